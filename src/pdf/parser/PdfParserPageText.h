#pragma once

#include "pdf/parser/PdfParserLetter.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace qzo {

// The text of a page as the parser read it: its letters in content order, the names of the fonts
// they are drawn in and where the text lines of the content begin. Plain data: the page's words
// and texts are worked out from it.
struct PdfParserPageText
{
    std::vector<PdfParserLetter> Letters;
    // Letters[i] begins a text line of the content when LineStarts[i] is set.
    std::vector<bool> LineStarts;
    // The font names the letters' FontIndex points into, each name once.
    std::vector<QString> FontNames;

    // The name of the letter's font; a null QString when the letter has none.
    QString FontName(const PdfParserLetter& letter) const
    {
        return letter.FontIndex >= 0 && std::size_t(letter.FontIndex) < FontNames.size()
            ? FontNames[std::size_t(letter.FontIndex)]
            : QString();
    }
    // The text in content order, one line per text line of the content.
    QString ContentOrderText() const;
    // The letters joined as they come, without layout.
    QString RawText() const;
};

} // namespace qzo
