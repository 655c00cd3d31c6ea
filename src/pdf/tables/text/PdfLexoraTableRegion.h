#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

#include <vector>

namespace qzo {

// A run of consecutive page lines that may hold a table: Lines are the page lines from
// StartLineIndex to EndLineIndex (inclusive), in page order.
struct PdfLexoraTableRegion
{
    PdfLexoraTextLineList Lines;
    qint32 StartLineIndex = 0;
    qint32 EndLineIndex = -1;
};

using PdfLexoraTableRegionList = std::vector<PdfLexoraTableRegion>;

} // namespace qzo
