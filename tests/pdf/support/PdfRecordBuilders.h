#pragma once

#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/model/PdfLexoraWord.h"
#include "pdf/parser/PdfParserWord.h"

#include <QStringList>

#include <algorithm>

namespace qzo::test {

// A word by text and box; the baseline sits at the bottom of the box, the size is its height.
inline PdfLexoraWord Word(const QString& text, double left, double bottom, double right, double top,
                          qint32 sourceIndex = 0)
{
    PdfLexoraWord word;
    word.Text = text;
    word.Left = left;
    word.Right = right;
    word.Top = top;
    word.Bottom = bottom;
    word.PointSize = top - bottom;
    word.BaselineY = bottom;
    word.SourceIndex = sourceIndex;
    return word;
}

// A positioned line over the given words, in their order, joined by one space.
inline PdfLexoraTextLinePtr Line(const std::vector<PdfLexoraWord>& words)
{
    QStringList texts;
    double left = words.front().Left;
    double top = words.front().Top;
    double bottom = words.front().Bottom;
    for (const PdfLexoraWord& word : words) {
        texts << word.Text;
        left = std::min(left, word.Left);
        top = std::max(top, word.Top);
        bottom = std::min(bottom, word.Bottom);
    }
    return std::make_shared<const PdfLexoraTextLine>(texts.join(QLatin1Char(' ')), words, left, top, bottom,
                                                     words.front().PointSize, qint32(words.size()), false);
}

// A one-word line spelling `text` between left and left + 6 points per character.
inline PdfLexoraTextLinePtr Line(const QString& text, double left, double bottom, double height = 10.0)
{
    return Line({Word(text, left, bottom, left + 6.0 * text.size(), bottom + height)});
}

// A parser word made of one letter per character, 6 points wide each, on the given baseline.
inline PdfParserWord ParserWord(const QString& text, double left, double baseline, double size = 10.0,
                                const QString& fontName = QStringLiteral("Helvetica"))
{
    PdfParserWord word;
    word.Text = text;
    word.FontName = fontName;
    double x = left;
    for (QChar c : text) {
        PdfParserLetter letter;
        letter.Code = c.unicode();
        letter.Box = {x, baseline - 0.2 * size, x + 0.6 * size, baseline + 0.8 * size};
        letter.OriginX = x;
        letter.OriginY = baseline;
        letter.PointSize = size;
        word.Letters.push_back(letter);
        x += 0.6 * size;
    }
    word.Box = {left, baseline - 0.2 * size, x, baseline + 0.8 * size};
    return word;
}

// The texts of lines or words, in order, for comparing with an expected list.
inline QStringList Texts(const PdfLexoraTextLineList& lines)
{
    QStringList texts;
    for (const auto& line : lines) {
        texts << line->Text();
    }
    return texts;
}

inline QStringList Texts(const std::vector<PdfParserWord>& words)
{
    QStringList texts;
    for (const PdfParserWord& word : words) {
        texts << word.Text;
    }
    return texts;
}

} // namespace qzo::test
