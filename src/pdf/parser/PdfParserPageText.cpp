/*
 * Joins a page's letters in their stored order, with or without line breaks.
 */
#include "pdf/parser/PdfParserPageText.h"

namespace qzo {

QString PdfParserPageText::ContentOrderText() const
{
    QString text;
    for (std::size_t i = 0; i < Letters.size(); ++i) {
        // The first letter gets no break even when marked, and letters beyond a shorter LineStarts
        // count as unmarked.
        if (i > 0 && i < LineStarts.size() && LineStarts[i])
            text += QLatin1Char('\n');
        Letters[i].AppendTextTo(text);
    }
    return text;
}

QString PdfParserPageText::RawText() const
{
    QString text;
    for (const PdfParserLetter& letter : Letters)
        letter.AppendTextTo(text);
    return text;
}

} // namespace qzo
