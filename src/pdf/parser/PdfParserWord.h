#pragma once

#include "pdf/parser/PdfParserLetter.h"

#include <QString>

#include <vector>

namespace qzo {

// A word as grouped from letters by one of the parser's word extractors. FontName is a null
// QString when the parser reports no font.
struct PdfParserWord
{
    QString Text;
    QString FontName;
    PdfParserRect Box;
    std::vector<PdfParserLetter> Letters;
};

} // namespace qzo
