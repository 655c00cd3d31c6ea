#include "blocks/BlockFixtures.h"

namespace qzo::test {

PdfLexoraTextLinePtr PlacedLine(const QString& text, double top, const LineStyle& style)
{
    const double bottom = top - style.Height;
    const double charWidth = style.Height * 0.5;
    const double fontSize = style.Height * 0.8;
    std::vector<PdfLexoraWord> words;
    double x = style.Left;
    for (const QString& piece : text.split(u' ', Qt::SkipEmptyParts)) {
        PdfLexoraWord word;
        word.Text = piece;
        word.FontName = style.FontName;
        word.Left = x;
        word.Right = x + charWidth * piece.size();
        word.Top = top;
        word.Bottom = bottom;
        word.PointSize = fontSize;
        word.BaselineY = bottom;
        word.IsBold = style.Bold;
        words.push_back(word);
        x = word.Right + style.Height * 0.25;
    }
    const auto count = static_cast<qint32>(words.size());
    return std::make_shared<const PdfLexoraTextLine>(text, std::move(words), style.Left, top, bottom, fontSize,
                                                     count, style.Bold);
}

LineStack& LineStack::Add(const QString& text, double gapAbove, const LineStyle& style)
{
    const double top = m_first ? m_top : m_lastBottom - gapAbove;
    m_first = false;
    m_lines.push_back(PlacedLine(text, top, style));
    m_lastBottom = top - style.Height;
    return *this;
}

LineStack& LineStack::Blank()
{
    m_lines.push_back(PdfLexoraTextLine::FromText(QString()));
    return *this;
}

PdfLexoraTextLineList TextOnlyLines(const QStringList& texts)
{
    PdfLexoraTextLineList lines;
    for (const QString& text : texts)
        lines.push_back(PdfLexoraTextLine::FromText(text));
    return lines;
}

} // namespace qzo::test
