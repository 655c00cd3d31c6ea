/*
 * Pins down what the page model's value types answer for degenerate input: swapped edges,
 * non-finite baselines, spans below one, and missing boundaries or words. Each test builds its
 * records by hand and reads the derived measures back, so no PDF is parsed. The shared rule is
 * that a measure falls back to a usable finite value instead of turning negative or NaN.
 */
#include "pdf/model/PdfLexoraImage.h"
#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTableGrid.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/model/PdfLexoraWord.h"

#include <gtest/gtest.h>

#include <limits>

namespace qzo {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(PdfRecordsTest, InvertedBoxesNeverHaveNegativeExtent)
{
    PdfLexoraWord word;
    word.Left = 50;
    word.Right = 40;
    word.Top = 10;
    word.Bottom = 20;
    // Y grows upwards, so height is top minus bottom: 10 - 20 would be -10 and is clamped to 0.
    // The centres stay plain midpoints, (50 + 40) / 2 = 45.
    EXPECT_EQ(word.Width(), 0.0);
    EXPECT_EQ(word.Height(), 0.0);
    EXPECT_EQ(word.CenterX(), 45.0);
    EXPECT_EQ(word.CenterY(), 15.0);

    PdfLexoraImage image;
    image.Left = 30;
    image.Right = 10;
    EXPECT_EQ(image.Width(), 0.0);

    const PdfLexoraTextLine line(QStringLiteral("x"), {}, 0, 5, 9, 10, 1, false);
    EXPECT_EQ(line.Height(), 0.0);
}

TEST(PdfRecordsTest, LineYFallsBackToCentreOnlyForNonFiniteBaseline)
{
    PdfLexoraWord word;
    word.Top = 20;
    word.Bottom = 10;
    for (double baseline : {kNaN, kInf, -kInf}) {
        word.BaselineY = baseline;
        EXPECT_EQ(word.LineY(), 15.0) << baseline;
    }
    // Zero is a finite baseline and must not be taken for a missing one, which would give the
    // centre, 15.
    word.BaselineY = 0.0;
    EXPECT_EQ(word.LineY(), 0.0);
}

TEST(PdfRecordsTest, CellSpansBelowOneBecomeOne)
{
    const PdfLexoraTableCell zero(QStringLiteral("a"), 0, -3, true);
    EXPECT_EQ(zero.ColumnSpan(), 1);
    EXPECT_EQ(zero.RowSpan(), 1);
    EXPECT_TRUE(zero.IsCovered());
    const PdfLexoraTableCell wide(QStringLiteral("b"), 2, 2, false);
    EXPECT_EQ(wide.ColumnSpan(), 2);
    EXPECT_EQ(wide.RowSpan(), 2);
}

TEST(PdfRecordsTest, GridMeasuresOfShortAndEmptyBoundaryLists)
{
    PdfLexoraTableGrid grid;
    EXPECT_EQ(grid.ColumnCount(), 0);
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.Left(), 0.0);
    EXPECT_EQ(grid.Right(), 0.0);
    EXPECT_EQ(grid.Top(), 0.0);
    EXPECT_EQ(grid.Bottom(), 0.0);

    // N boundaries enclose N - 1 columns or rows, never fewer than 0: one x gives no column, three
    // y values give two rows.
    grid.XBoundaries = {12};
    grid.YBoundaries = {700, 680, 660};
    EXPECT_EQ(grid.ColumnCount(), 0);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Top(), 700.0);
    EXPECT_EQ(grid.Bottom(), 660.0);
}

TEST(PdfRecordsTest, TextOnlyLineHasNoPosition)
{
    const PdfLexoraTextLinePtr line = PdfLexoraTextLine::FromText(QStringLiteral("hello world"));
    EXPECT_FALSE(line->HasPosition());
    // The count stays 0 although the text holds two words, since no positioned words back it.
    EXPECT_EQ(line->WordCount(), 0);
    EXPECT_TRUE(line->Words().empty());
    EXPECT_EQ(line->Left(), 0.0);
    EXPECT_EQ(line->Top(), 0.0);
    EXPECT_EQ(line->Bottom(), 0.0);
    EXPECT_EQ(line->Height(), 0.0);
    EXPECT_EQ(line->RightEdge(), 0.0);
    EXPECT_FALSE(line->IsBold());
}

TEST(PdfRecordsTest, RightEdgeIsTheLargestWordRightOrTheLeftWithoutWords)
{
    PdfLexoraWord a;
    a.Left = 10;
    a.Right = 80;
    PdfLexoraWord b;
    b.Left = 20;
    b.Right = 40;
    const PdfLexoraTextLine line(QStringLiteral("a b"), {a, b}, 10, 20, 10, 10, 2, false);
    // The last word ends at 40, but the earlier one reaches 80, so every word has to be
    // considered.
    EXPECT_EQ(line.RightEdge(), 80.0);
    const PdfLexoraTextLine merged(QStringLiteral("joined"), {}, 33, 20, 10, 10, 1, false);
    EXPECT_EQ(merged.RightEdge(), 33.0);
}

} // namespace
} // namespace qzo
