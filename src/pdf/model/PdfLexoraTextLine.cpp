/*
 * Builds shared text lines of two kinds: bare text whose numbers stay 0, and positioned lines with
 * a box, font size and word count. WithoutWords passes an empty word list to WithHeight, which
 * runs the positioned constructor and then replaces the height derived there. The factories return
 * pointers to const, so a changed line means a new object.
 */
#include "pdf/model/PdfLexoraTextLine.h"

#include <algorithm>

namespace qzo {

PdfLexoraTextLine::PdfLexoraTextLine(QString text)
    : m_text(std::move(text))
{
}

PdfLexoraTextLine::PdfLexoraTextLine(QString text, std::vector<PdfLexoraWord> words, double left,
                                     double top, double bottom, double fontSize, qint32 wordCount,
                                     bool isBold)
    : m_text(std::move(text))
    , m_words(std::move(words))
    , m_left(left)
    , m_top(top)
    , m_bottom(bottom)
    , m_height(std::max(0.0, top - bottom))
    , m_fontSize(fontSize)
    , m_wordCount(wordCount)
    , m_hasPosition(true)
    , m_isBold(isBold)
{
}

// Words, box, height and position flag come from the copy, so the words need not spell the new
// text.
PdfLexoraTextLine::PdfLexoraTextLine(const PdfLexoraTextLine& other, QString text, qint32 wordCount)
    : PdfLexoraTextLine(other)
{
    m_text = std::move(text);
    m_wordCount = wordCount;
}

PdfLexoraTextLinePtr PdfLexoraTextLine::FromText(const QString& text)
{
    return std::make_shared<const PdfLexoraTextLine>(text);
}

PdfLexoraTextLinePtr PdfLexoraTextLine::WithoutWords(const QString& text, double left, double top, double bottom,
                                                     double height, double fontSize, qint32 wordCount, bool isBold)
{
    return WithHeight(text, {}, left, top, bottom, height, fontSize, wordCount, isBold);
}

PdfLexoraTextLinePtr PdfLexoraTextLine::WithHeight(const QString& text, std::vector<PdfLexoraWord> words, double left,
                                                   double top, double bottom, double height, double fontSize,
                                                   qint32 wordCount, bool isBold)
{
    auto line = std::make_shared<PdfLexoraTextLine>(text, std::move(words), left, top, bottom, fontSize, wordCount,
                                                    isBold);
    // Possible only while the pointer is still non-const. With top 120, bottom 90 and height 12,
    // the box stays 30 high but Height gives 12.
    line->m_height = std::max(0.0, height);
    return line;
}

double PdfLexoraTextLine::RightEdge() const
{
    if (m_words.empty()) {
        return m_left;
    }
    // Starting from a word rather than 0 keeps the result right when all words lie at negative x.
    double right = m_words.front().Right;
    for (const PdfLexoraWord& word : m_words) {
        right = std::max(right, word.Right);
    }
    return right;
}

} // namespace qzo
