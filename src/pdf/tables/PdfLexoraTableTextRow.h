#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

#include <vector>

namespace qzo {

// One visual row of a table region: the page lines it is made of, in page order. A row holds
// several lines when the text of a cell wraps.
struct PdfLexoraTableTextRow
{
    PdfLexoraTextLineList Lines;
};

using PdfLexoraTableTextRowList = std::vector<PdfLexoraTableTextRow>;

} // namespace qzo
