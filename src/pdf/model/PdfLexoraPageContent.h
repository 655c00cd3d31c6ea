#pragma once

#include "pdf/model/PdfLexoraImage.h"
#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <QString>

#include <vector>

namespace qzo {

// One analysed page: lines top to bottom (then left to right), images in the parser's order and
// tables whose line ranges index Lines.
struct PdfLexoraPageContent
{
    PdfLexoraTextLineList Lines;
    std::vector<PdfLexoraImage> Images;
    PdfLexoraTableList Tables;
    double Width = 0.0;
    double Height = 0.0;
    qint32 PageNumber = 0;
    // Why the page could not be read (it is then left empty); empty for a page that was read.
    QString ReadError;
};

} // namespace qzo
