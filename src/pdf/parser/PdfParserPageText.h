#pragma once

#include "pdf/parser/PdfParserLetter.h"

#include <QString>

#include <vector>

namespace qzo {

// The text of a page as the parser read it: its letters in content order and where the text
// lines of the content begin. Plain data: the page's words and texts are worked out from it.
struct PdfParserPageText
{
    std::vector<PdfParserLetter> Letters;
    // Letters[i] begins a text line of the content when LineStarts[i] is set.
    std::vector<bool> LineStarts;

    // The text in content order, one line per text line of the content.
    QString ContentOrderText() const;
    // The letters joined as they come, without layout.
    QString RawText() const;
};

} // namespace qzo
