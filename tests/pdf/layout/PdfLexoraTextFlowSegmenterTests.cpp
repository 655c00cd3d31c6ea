#include "pdf/layout/PdfLexoraTextFlowSegmenter.h"

#include "layout/LayoutFixtures.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace test;

TEST(PdfLexoraTextFlowSegmenterTest, MissingAnalyzerIsAnArgumentErrorNamingIt)
{
    try {
        PdfLexoraTextFlowSegmenter segmenter(nullptr);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "flowAnalyzerInstance");
    }
}

TEST(PdfLexoraTextFlowSegmenterTest, SplitsEveryLineAtTheGutterIntoOneLinePerColumn)
{
    const QStringList left = ProseLines(40, 46, 0);
    const QStringList right = ProseLines(40, 46, 7);
    const PdfLexoraTextLineList lines = ColumnPage({50, 310}, 40, 46);

    const PdfLexoraTextFlowSegmentationResult result = PdfLexoraTextFlowSegmenter().Segment(lines, {}, 600);

    ASSERT_EQ(result.Lines.size(), 80u);
    for (int row = 0; row < 40; ++row) {
        const PdfLexoraTextLine& leftPiece = *result.Lines[2 * row];
        const PdfLexoraTextLine& rightPiece = *result.Lines[2 * row + 1];
        EXPECT_EQ(leftPiece.Text(), left.at(row));
        EXPECT_EQ(rightPiece.Text(), right.at(row));
        EXPECT_DOUBLE_EQ(leftPiece.Left(), 50);
        EXPECT_DOUBLE_EQ(rightPiece.Left(), 310);
        EXPECT_DOUBLE_EQ(rightPiece.Top(), lines[row]->Top());
        EXPECT_DOUBLE_EQ(rightPiece.Bottom(), lines[row]->Bottom());
        EXPECT_EQ(rightPiece.WordCount(), static_cast<qint32>(rightPiece.Words().size()));
        EXPECT_LE(leftPiece.RightEdge(), 290);
    }
}

TEST(PdfLexoraTextFlowSegmenterTest, ThreeColumnsGiveThreeLinesPerRow)
{
    const PdfLexoraTextFlowSegmentationResult result =
        PdfLexoraTextFlowSegmenter().Segment(ColumnPage({50, 230, 410}, 30, 30), {}, 600);

    ASSERT_EQ(result.Lines.size(), 90u);
    EXPECT_DOUBLE_EQ(result.Lines[0]->Left(), 50);
    EXPECT_DOUBLE_EQ(result.Lines[1]->Left(), 230);
    EXPECT_DOUBLE_EQ(result.Lines[2]->Left(), 410);
}

TEST(PdfLexoraTextFlowSegmenterTest, KeepsLinesThatDoNotBreakAtTheCut)
{
    PdfLexoraTextLineList lines = ColumnPage({50, 310}, 30, 46);
    // A heading whose words run across the gutter.
    const PdfLexoraTextLinePtr heading =
        TextLine(u"a heading that runs right across both of the columns below it"_qs, 150, 780);
    // 8 points between the words at the cut, below the minimum of max(9, 1.2 x 12) = 14.4.
    const PdfLexoraTextLinePtr tight = TextLine({{u"the left side"_qs, 237}, {u"runs on"_qs, 310}}, 320);
    const PdfLexoraTextLinePtr unpositioned = PdfLexoraTextLine::FromText(u"left text      right text"_qs);
    lines.insert(lines.begin(), heading);
    lines.push_back(tight);
    lines.push_back(unpositioned);

    const PdfLexoraTextFlowSegmentationResult result = PdfLexoraTextFlowSegmenter().Segment(lines, {}, 600);

    ASSERT_EQ(result.Lines.size(), 1u + 60u + 2u);
    EXPECT_EQ(result.Lines.front(), heading);
    EXPECT_EQ(result.Lines[result.Lines.size() - 2], tight);
    EXPECT_EQ(result.Lines.back(), unpositioned);
}

TEST(PdfLexoraTextFlowSegmenterTest, TableLinesStayWholeAndRangesFollowTheSplit)
{
    const PdfLexoraTextLineList lines = ColumnPage({50, 310}, 40, 46);
    const PdfLexoraTablePtr middle = Table(10, 12);
    const PdfLexoraTablePtr pastEnd = Table(38, 45);
    const PdfLexoraTablePtr negativeStart = Table(-3, 1);
    const PdfLexoraTablePtr reversed = Table(20, 15);

    const PdfLexoraTextFlowSegmentationResult result =
        PdfLexoraTextFlowSegmenter().Segment(lines, {middle, pastEnd, negativeStart, reversed}, 600);

    // Rows 0-1, 10-12 and 38-39 stay whole; every other row splits in two.
    ASSERT_EQ(result.Lines.size(), 2u + 2 * 8 + 3 + 2 * 25 + 2);
    ASSERT_EQ(result.Tables.size(), 4u);
    struct Expected { qint32 start; qint32 end; };
    const Expected expected[] = {{18, 20}, {71, 72}, {0, 1}, {35, 36}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.Tables[i]->StartLineIndex(), expected[i].start);
        EXPECT_EQ(result.Tables[i]->EndLineIndex(), expected[i].end);
    }
    EXPECT_NE(result.Tables[0], middle);
    EXPECT_EQ(result.Tables[0]->Rows().front().Cells().front().Text(), u"cell"_qs);
    EXPECT_EQ(result.Lines[18], lines[10]);
    EXPECT_EQ(result.Lines[20], lines[12]);
    EXPECT_EQ(result.Lines[0], lines[0]);
    EXPECT_EQ(result.Lines[72], lines[39]);
}

// A framed table in the left column: the right column's words on its lines are no cells of it
// and follow it as lines of their own instead of vanishing into its range.
TEST(PdfLexoraTextFlowSegmenterTest, ProseBesideAFramedTableFollowsItAsLinesOfItsOwn)
{
    const QStringList left = ProseLines(40, 46, 0);
    const QStringList right = ProseLines(40, 46, 7);
    const PdfLexoraTextLineList lines = ColumnPage({50, 310}, 40, 46);
    std::vector<PdfLexoraTableRow> rows;
    for (int row = 10; row <= 12; ++row)
        rows.emplace_back(std::vector<PdfLexoraTableCell>{PdfLexoraTableCell(left.at(row), 1, 1, false)}, false);
    const PdfLexoraTablePtr framed = PdfLexoraTable::Create(rows, 10, 12, true);

    const PdfLexoraTextFlowSegmentationResult result = PdfLexoraTextFlowSegmenter().Segment(lines, {framed}, 600);

    ASSERT_EQ(result.Lines.size(), 80u);
    ASSERT_EQ(result.Tables.size(), 1u);
    EXPECT_TRUE(result.Tables[0]->IsFramed());
    EXPECT_EQ(result.Tables[0]->StartLineIndex(), 20);
    EXPECT_EQ(result.Tables[0]->EndLineIndex(), 22);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.Lines[std::size_t(20 + i)]->Text(), left.at(10 + i));
        EXPECT_EQ(result.Lines[std::size_t(23 + i)]->Text(), right.at(10 + i));
    }
    EXPECT_EQ(result.Lines[26]->Text(), left.at(13));
}

TEST(PdfLexoraTextFlowSegmenterTest, WithoutACutReturnsTheGivenLinesAndTables)
{
    const PdfLexoraTextLineList lines = ColumnPage({50}, 20, 90);
    const PdfLexoraTablePtr table = Table(3, 4);

    const PdfLexoraTextFlowSegmentationResult result = PdfLexoraTextFlowSegmenter().Segment(lines, {table}, 600);

    EXPECT_EQ(result.Lines, lines);
    ASSERT_EQ(result.Tables.size(), 1u);
    EXPECT_EQ(result.Tables.front(), table);
}

} // namespace
} // namespace qzo
