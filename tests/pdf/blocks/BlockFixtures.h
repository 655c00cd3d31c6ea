#pragma once

// Text lines for the block stages, placed from the top of a page downwards. Every character is
// half the line height wide and words are separated by a quarter of the line height, roughly as
// a text font sets them. The font size is 0.8 times the line height, as a glyph box is taller than
// the type size.

#include "pdf/kvd/KvdBlock.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << "{\n  " << texts.join(QStringLiteral("\n  ")).toStdString() << "\n}";
}

namespace qzo::test {

struct LineStyle
{
    double Left = 72.0;
    double Height = 10.0;
    bool Bold = false;
    QString FontName = QStringLiteral("Helvetica");
};

// A positioned line whose top is at `top`, one word per space-separated piece of the text.
PdfLexoraTextLinePtr PlacedLine(const QString& text, double top, const LineStyle& style = {});

// Lines stacked downwards; each is added with the gap to the line above it.
class LineStack
{
public:
    explicit LineStack(double top = 700.0) : m_top(top) {}

    LineStack& Add(const QString& text, double gapAbove = 2.0, const LineStyle& style = {});
    LineStack& Blank();

    const PdfLexoraTextLineList& Lines() const { return m_lines; }

private:
    double m_top;
    double m_lastBottom = 0.0;
    bool m_first = true;
    PdfLexoraTextLineList m_lines;
};

// Lines without positions, one per text; an empty text is a blank line.
PdfLexoraTextLineList TextOnlyLines(const QStringList& texts);

// One entry per block: "H2 text", "P text", "OL[item|item]" or "UL[item]", texts taken from the runs.
QStringList DescribeBlocks(const KvdBlockList& blocks);

} // namespace qzo::test
