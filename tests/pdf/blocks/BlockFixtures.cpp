/*
 * Builds text lines with computed word positions for the block tests and turns resulting blocks
 * into short strings to compare. LineStack keeps track of the last bottom edge and places each new
 * line below it through PlacedLine.
 */
#include "blocks/BlockFixtures.h"

#include "pdf/kvd/KvdHeadingBlock.h"
#include "pdf/kvd/KvdListBlock.h"
#include "pdf/kvd/KvdParagraphBlock.h"

namespace qzo::test {

PdfLexoraTextLinePtr PlacedLine(const QString& text, double top, const LineStyle& style)
{
    // Vertical positions grow upwards, so the bottom is the smaller number.
    const double bottom = top - style.Height;
    const double charWidth = style.Height * 0.5;
    const double fontSize = style.Height * 0.8;
    std::vector<PdfLexoraWord> words;
    double x = style.Left;
    // With the default style, ab cd puts ab at 72 to 82 and starts cd at 84.5. Repeated spaces add
    // no empty words and no extra width.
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
    // The count must be taken before the words are moved into the line.
    const auto count = static_cast<qint32>(words.size());
    return std::make_shared<const PdfLexoraTextLine>(text, std::move(words), style.Left, top, bottom, fontSize,
                                                     count, style.Bold);
}

LineStack& LineStack::Add(const QString& text, double gapAbove, const LineStyle& style)
{
    // The gap is ignored for the first line. From 700 with height 10, the bottom is 690, and a gap
    // of 2 puts the next top at 688.
    const double top = m_first ? m_top : m_lastBottom - gapAbove;
    m_first = false;
    m_lines.push_back(PlacedLine(text, top, style));
    m_lastBottom = top - style.Height;
    return *this;
}

LineStack& LineStack::Blank()
{
    // A blank line has no position and leaves the last bottom untouched, so the following gap is
    // measured from the last placed line.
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

namespace {

QString RunText(const KvdInlineRunList& runs)
{
    QString text;
    for (const auto& run : runs)
        text += run->Text;
    return text;
}

} // namespace

// Tests each block for heading, paragraph and list in turn; a block of another type adds no entry,
// so the result can be shorter than the input.
QStringList DescribeBlocks(const KvdBlockList& blocks)
{
    QStringList description;
    for (const auto& block : blocks) {
        if (const auto* heading = dynamic_cast<const KvdHeadingBlock*>(block.get())) {
            // The text is inserted last, so a percent sequence within it is not taken for a
            // placeholder.
            description << QStringLiteral("H%1 %2").arg(heading->Level).arg(RunText(heading->Runs));
        } else if (const auto* paragraph = dynamic_cast<const KvdParagraphBlock*>(block.get())) {
            description << QStringLiteral("P ") + RunText(paragraph->Runs);
        } else if (const auto* list = dynamic_cast<const KvdListBlock*>(block.get())) {
            QStringList items;
            for (const KvdListItem& item : list->Items)
                items << RunText(item.Runs);
            description << (list->Kind == KvdListKind::Ordered ? QStringLiteral("OL[") : QStringLiteral("UL["))
                    + items.join(u'|') + u']';
        }
    }
    return description;
}

} // namespace qzo::test
