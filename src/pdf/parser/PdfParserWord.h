#pragma once

#include "pdf/parser/PdfParserLetter.h"

#include <QString>

#include <vector>

namespace qzo {

// A word as grouped from letters by one of the parser's word extractors. FontName is a null
// QString when the parser reports no font. The letters' FontIndex points into the font names of
// the page's text they were grouped from (PdfParserPageText), which the word does not carry:
// the word's own font is FontName.
struct PdfParserWord
{
    QString Text;
    QString FontName;
    PdfParserRect Box;
    std::vector<PdfParserLetter> Letters;
};

} // namespace qzo
