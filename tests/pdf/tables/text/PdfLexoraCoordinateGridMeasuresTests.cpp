/*
 * Checks the static measuring steps of the coordinate table detector one by one: finding columns
 * from projected cells, trimming trailing lines and rows, accepting a grid and scoring how regular
 * it is. Helpers turn short cell strings, with an x position after the @ where text lines are
 * needed, into lines or table rows that go straight to a Detector function. Many expectations sit
 * right at a limit, with a neighbouring input on its other side, so a shifted constant fails a
 * test. The last test covers the object that picks a window end; it keeps state between calls, so
 * the order of its offers matters.
 */
#include "pdf/tables/text/PdfLexoraCoordinateTableDetector.h"
#include "pdf/tables/text/PdfLexoraWindowScoreChoice.h"
#include "tables/TableKit.h"
#include "support/PdfRecordBuilders.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace qzo {
namespace {

using namespace qzo::test;
using Detector = PdfLexoraCoordinateTableDetector;

// One-character cells at the given x positions, one line per row, 20 points apart.
PdfLexoraTextLineList CellLines(const std::vector<std::vector<int>>& rows)
{
    std::vector<QStringList> items;
    for (const std::vector<int>& row : rows) {
        QStringList line;
        for (int x : row)
            line.push_back(QStringLiteral("1@%1").arg(x));
        items.push_back(line);
    }
    return TableLines(items, 700, 20);
}

// Four rows of four cells give 16 fragments, which is just enough. Dropping one cell from the last
// row leaves 15, and the result is empty even though the other rows still line up.
TEST(ProjectedColumnsTest, SixteenFragmentsFindColumnsFifteenDoNot)
{
    const std::vector<int> full = {100, 200, 300, 400};
    const PdfLexoraTableColumnList columns = Detector::DetectColumnsFromProjectedCellCenters(
        CellLines({full, full, full, full}));
    ASSERT_EQ(columns.size(), 4u);
    // Left edges and centres space equally well: the boundaries lie between the left edges.
    EXPECT_DOUBLE_EQ(columns[0].Left, 99.0);
    // Halfway between the left edges 100 and 200. Cell centres would have put the boundary at
    // 152.5, as a one-character cell is 5 points wide.
    EXPECT_DOUBLE_EQ(columns[0].Right, 150.0);
    // The last column has no right neighbour, so its edge follows its own cells: they end at 405,
    // and one point is added, just as one is taken off at the left.
    EXPECT_DOUBLE_EQ(columns[3].Right, 406.0);

    EXPECT_TRUE(Detector::DetectColumnsFromProjectedCellCenters(CellLines({full, full, full, {100, 200, 300}}))
                    .empty());
}

TEST(ProjectedColumnsTest, ShortAndLongCellsOfOneLeftAlignedColumnStayOneColumn)
{
    // A monospaced table: the third column's short cells centre well left of its long ones, but
    // every cell starts at one edge and the long ones run across the midpoint between the two.
    const PdfLexoraTableColumnList columns = Detector::DetectColumnsFromProjectedCellCenters(BoxedLines({
        {692.8, 707.5, "Notes@80.5-112.0 Actual@274.0-311.8 Action@328.9-366.7 required@373.0-423.4"},
        {675.4, 688.5, "Pipes@80.5-112.0 #4@118.3-130.9 monitoring@137.2-200.2 26,552@274.0-311.8 Repairs@328.9-373.0 delayed@379.3-423.4 400@429.7-448.6 Abbey@454.9-486.4"},
        {657.2, 670.3, "Abbey@80.5-112.0 benches@118.3-162.4 4th@168.7-187.6 members@193.9-238.0 81,273@274.0-311.8 Fences.@328.9-373.0"},
        {639.0, 652.1, "Grants.@80.5-124.6 14,763@274.0-311.8 Section@328.9-373.0 library@379.3-423.4"},
        {620.8, 633.9, "Annex@80.5-112.0 95,371@274.0-311.8 Boilers@328.9-373.0 planned@379.3-423.4 Harbour@429.7-473.8"},
        {602.6, 615.8, "Weirs@80.5-112.0 9@118.3-124.6 48,120@274.0-311.8 Local@328.9-360.4 training@366.7-417.1 3.5@423.4-442.3 surface.@448.6-499.0"},
        {584.5, 597.6, "Inspection@80.5-143.5 250@149.8-168.7 Quay@175.0-200.2 2024.@206.5-238.0 68,805@274.0-311.8 Shelters@328.9-379.3 flood@385.6-417.1 fences@423.4-461.2 trees@467.5-499.0"},
        {566.3, 579.4, "Southbay@80.5-130.9 for.@137.2-162.4 88,633@274.0-311.8 Equipment@328.9-385.6"},
        {548.1, 561.2, "Regional@80.5-130.9 permits@137.2-181.3 66,372@274.0-311.8 Health@328.9-366.7 public@373.0-410.8"},
        {529.9, 543.0, "Major@80.5-112.0 monitoring@118.3-181.3 6.2@187.6-206.5 Harbour@212.8-256.9 72,022@274.0-311.8 Equipment@328.9-385.6 Highway@391.9-436.0 water@442.3-473.8"},
    }));
    // Without this check an empty result would skip the loop and pass.
    ASSERT_FALSE(columns.empty());
    for (const PdfLexoraTableColumn& column : columns) {
        // The third column's cells start at 328.9 and the longest end at 499.0. A right boundary
        // on either limit is fine; one strictly between them would split a cell's words over two
        // columns.
        EXPECT_FALSE(column.Right > 328.9 && column.Right < 499.0)
            << "a boundary at " << column.Right << " cuts the third column's cells";
    }
}

TEST(ProjectedColumnsTest, ThreeLinesNeverGiveColumns)
{
    // Eight cells on each of three lines make 24 fragments, well over the 16 that suffice on four
    // lines, so it is the number of lines that rules this input out.
    const std::vector<int> wide = {100, 200, 300, 400, 500, 600, 700, 800};
    EXPECT_TRUE(Detector::DetectColumnsFromProjectedCellCenters(CellLines({wide, wide, wide})).empty());
}

TEST(ProjectedColumnsTest, CellGapThresholdFloors)
{
    // Touching words leave no positive gap.
    const PdfLexoraTextLineList touching = {TableLine({"ab@100", "cd@110"}, 700, 10)};
    // With no gap to measure, the line height decides. A height of 10 gives 8, but a height of 3
    // gives 4 and not the proportional 2.4, so a fixed minimum takes over for small text.
    EXPECT_DOUBLE_EQ(Detector::CalculateCellGapThreshold(touching, 10.0), 8.0);
    EXPECT_DOUBLE_EQ(Detector::CalculateCellGapThreshold(touching, 3.0), 4.0);
    // Gaps of one point: never below 0.55 of the line height.
    const PdfLexoraTextLineList tight = {TableLine({"ab@100", "cd@111", "ef@122"}, 700, 10)};
    EXPECT_DOUBLE_EQ(Detector::CalculateCellGapThreshold(tight, 10.0), 5.5);
}

TEST(ProjectedColumnsTest, FragmentsBreakAtGapsOfTheThreshold)
{
    // The right-hand words are listed first on purpose: the first fragment must still be "a", so
    // fragments come out ordered by x and not by input order.
    const PdfLexoraTextLinePtr line = TableLine({"c d@200", "a b@100"}, 700);
    // "a" 100-105, "b" 110-115, "c" 200-205, "d" 210-215: the gaps of 5 join at a threshold of 6
    // and break at exactly 5.
    EXPECT_EQ(Detector::SplitLineIntoProjectedCellFragments(*line, 6.0).size(), 2u);
    // The gap between "b" and "c" is 85 and breaks at both thresholds. At 5 the two inner gaps
    // break as well, which makes four fragments of one word each.
    const auto fragments = Detector::SplitLineIntoProjectedCellFragments(*line, 5.0);
    ASSERT_EQ(fragments.size(), 4u);
    EXPECT_EQ(fragments[0][0].Text, "a");
}

TEST(ProjectedColumnsTest, ClustersNeedSupportFromSeveralLines)
{
    const std::vector<Detector::ProjectedAnchorPoint> points = {{10, 0}, {11, 0}, {12, 0}, {50, 0}, {51, 1}};
    // Support counts distinct lines, not points, so a minimum of 2 drops the larger cluster. A
    // surviving cluster is reported as the mean of its points: (50 + 51) / 2 = 50.5.
    EXPECT_EQ(Detector::ClusterProjectedCenters(points, 5.0, 2), std::vector<double>({50.5}));
    EXPECT_EQ(Detector::ClusterProjectedCenters(points, 5.0, 1), std::vector<double>({11.0, 50.5}));
}

// The first argument holds the centres and the second the left edges. With four anchors each, left
// edges win a tie in spacing but lose when they are less even.
TEST(ProjectedColumnsTest, AnchorListChoice)
{
    const std::vector<double> even = {10, 20, 30, 40};
    const std::vector<double> evenLefts = {5, 15, 25, 35};
    const std::vector<double> uneven = {5, 6, 30, 40};
    EXPECT_EQ(Detector::ChooseProjectedAnchorList(even, evenLefts), evenLefts);
    EXPECT_EQ(Detector::ChooseProjectedAnchorList(even, uneven), even);
    // Unequal lengths: the longer list is taken, here the left edges with three anchors against
    // two.
    EXPECT_EQ(Detector::ChooseProjectedAnchorList({1, 2}, {1, 2, 3}), std::vector<double>({1, 2, 3}));
    // Three anchors on each side are evenly spaced too, yet the centres are kept, so the
    // preference for left edges on a tie seen with four anchors does not apply to lists this
    // short.
    EXPECT_EQ(Detector::ChooseProjectedAnchorList({1, 2, 3}, {4, 5, 6}), std::vector<double>({1, 2, 3}));
    // The gaps are 1, 24 and 10, which score two thirds. Two anchors leave a single gap with
    // nothing to compare it to, and that scores 0.
    EXPECT_DOUBLE_EQ(Detector::CalculateAnchorSpacingScore(uneven), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(Detector::CalculateAnchorSpacingScore({1, 2}), 0.0);
}

TEST(CoordinateGridTrimTest, TrailingLinesNeverBelowFive)
{
    // Three one-cell lines follow four two-cell lines. Only "x" and "end" go, because removing
    // "note" as well would leave four lines.
    PdfLexoraTextLineList lines = TableLines({{"a@40", "1@100"}, {"b@40", "2@100"}, {"c@40", "3@100"},
                                              {"d@40", "4@100"}, {"note@40"}, {"end@40"}, {"x@40"}},
                                             700, 20);
    EXPECT_EQ(Detector::TrimRegionLines(lines).size(), 5u);
    lines.resize(5);
    EXPECT_EQ(Detector::TrimRegionLines(lines).size(), 5u);
}

// One row of cell texts and whether it counts as weak, meaning that the trim may drop it from the
// end of a table.
struct WeakRowCase
{
    std::string Name;
    QStringList Cells;
    bool Weak;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// type. Failure messages then show the case name instead of a byte dump.
void PrintTo(const WeakRowCase& c, std::ostream* os)
{
    *os << c.Name;
}

class WeakTrailingRowTest : public ::testing::TestWithParam<WeakRowCase>
{
};

TEST_P(WeakTrailingRowTest, ByCellsTokensValuesAndPunctuation)
{
    EXPECT_EQ(Detector::IsWeakTrailingRow(GridRows({GetParam().Cells})[0]), GetParam().Weak);
}

// The last two sentences differ only in the full stop: nine words with it are weak, the same nine
// without it are not. Two numbers, 12 and 14, keep an eight-word row although it ends in a full
// stop, so values outweigh prose. A single occupied cell is weak even if it holds a value.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeakTrailingRowTest,
    ::testing::Values(
        WeakRowCase{"OneOccupiedCell", {"12.5", "", ""}, true},
        WeakRowCase{"SevenTokensWithoutPunctuation", {"some plain words here", "and three more"}, false},
        WeakRowCase{"EightTokensOfProseWithAFullStop", {"the office did not report", "these figures at all."}, true},
        WeakRowCase{"EightTokensWithTwoValues", {"the office reported 12", "and 14 in total."}, false},
        WeakRowCase{"EightTokensWithoutPunctuation", {"the office did not report", "these figures at all"}, false}),
    CaseName());

// The count must not be negative, since the cast to an unsigned size would turn it into a huge
// number.
std::vector<QStringList> Repeat(const QStringList& row, int count)
{
    return std::vector<QStringList>(std::size_t(count), row);
}

TEST(CoordinateGridTrimTest, WeakTrailingRowsGoDownToFiveRows)
{
    // Four full rows and two one-cell rows. Both of the latter are weak, but the trim stops at
    // five rows, so "note" stays; after the pop the grid is already at that minimum.
    std::vector<QStringList> grid = Repeat({"North", "1.5", "2.5"}, 4);
    grid.push_back({"note", "", ""});
    grid.push_back({"more", "", ""});
    EXPECT_EQ(Detector::TrimWeakTrailingRows(GridRows(grid, 1)).size(), 5u);
    grid.pop_back();
    EXPECT_EQ(Detector::TrimWeakTrailingRows(GridRows(grid, 1)).size(), 5u);
}

TEST(CoordinateGridTrimTest, RowsOutsideTheDominantShapeAreTrimmed)
{
    // The usual row fills columns 0 to 3 and the odd one columns 3 to 5. They share one column out
    // of six in total, hence the similarity of 1/6 checked below.
    std::vector<QStringList> grid = Repeat({"North", "1.5", "2.5", "3.5", "", ""}, 6);
    grid.push_back({"", "", "", "x", "y", "z"});
    const auto rows = GridRows(grid, 1);
    EXPECT_DOUBLE_EQ(Detector::CalculateShapeSimilarityToPreviousRows(rows, 6), 1.0 / 6.0);
    EXPECT_EQ(Detector::TrimRowsOutsideDominantShape(rows, 6).size(), 6u);
    // Fewer than six rows come back whole.
    const auto five = GridRows({grid[0], grid[1], grid[2], grid[3], grid[6]}, 1);
    EXPECT_EQ(Detector::TrimRowsOutsideDominantShape(five, 6).size(), 5u);
}

// Body leaves out the heading row, which the test adds itself. Its rows need as many cells as
// Columns says, with empty strings for blank cells.
struct GridCase
{
    std::string Name;
    std::vector<QStringList> Body;
    int Columns;
    bool Reliable;
};

void PrintTo(const GridCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ReliableGridTest : public ::testing::TestWithParam<GridCase>
{
};

TEST_P(ReliableGridTest, AcceptanceFollowsEachTest)
{
    std::vector<QStringList> grid = {QStringList(GetParam().Columns, QStringLiteral("Head"))};
    grid.insert(grid.end(), GetParam().Body.begin(), GetParam().Body.end());
    EXPECT_EQ(Detector::HasReliableCoordinateGrid(GridRows(grid, 1), GetParam().Columns), GetParam().Reliable);
}

// The first case is the accepted baseline, and the rejected ones each lower one thing: columns to
// three, body rows to three, or filled cells to two of four. Text without any numbers can still
// pass, but only when enough cells hold several words: three of four do in the accepted case, none
// in the rejected one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReliableGridTest,
    ::testing::Values(
        GridCase{"ValueGrid", Repeat({"North", "1.5", "2.5", "3.5"}, 5), 4, true},
        GridCase{"ThreeColumns", Repeat({"North", "1.5", "2.5"}, 5), 3, false},
        GridCase{"ThreeBodyRows", Repeat({"North", "1.5", "2.5", "3.5"}, 3), 4, false},
        GridCase{"OneWordNames", Repeat({"Alice", "Paris", "Nurse", "Blue"}, 5), 4, false},
        GridCase{"MultiWordNames", Repeat({"Alice Brown", "Paris north", "Nurse", "Blue team"}, 5), 4, true},
        GridCase{"SparseRows", Repeat({"North", "1.5", "", ""}, 5), 4, false}),
    CaseName());

// `sizes` groups of identical rows over nine columns, each group on its own three columns.
std::vector<PdfLexoraTableRow> ShapeGroups(const std::vector<int>& sizes)
{
    std::vector<QStringList> grid;
    for (std::size_t group = 0; group < sizes.size(); ++group) {
        QStringList row(9, QString());
        for (std::size_t k = 0; k < 3; ++k)
            row[qsizetype(group * 3 + k)] = QStringLiteral("7");
        for (int i = 0; i < sizes[group]; ++i)
            grid.push_back(row);
    }
    return GridRows(grid);
}

TEST(CoordinateGridMeasureTest, RepeatedShapeExactlyAtTheThreshold)
{
    // 6, 7 and 12 rows: 15 + 21 + 66 = 102 of the 300 pairs share a shape, a score of 0.34.
    EXPECT_DOUBLE_EQ(Detector::CalculateRepeatedOccupancyScore(ShapeGroups({6, 7, 12}), 9), 0.34);
    // Both inputs have 25 rows, so only the split into groups differs. The second scores 98 / 300,
    // about 0.327, and is refused.
    EXPECT_TRUE(Detector::HasRepeatedOccupancyShape(ShapeGroups({6, 7, 12}), 9));
    // 6, 8 and 11 rows: 98 pairs.
    EXPECT_FALSE(Detector::HasRepeatedOccupancyShape(ShapeGroups({6, 8, 11}), 9));
}

TEST(CoordinateGridMeasureTest, JaccardAndStableColumns)
{
    // Columns 0 and 1 are shared and five are used in total, so 2 / 5. Two empty sets are defined
    // as 0, which avoids dividing by zero.
    EXPECT_DOUBLE_EQ(Detector::CalculateJaccardSimilarity({0, 1, 2}, {0, 1, 3, 4}), 0.4);
    EXPECT_DOUBLE_EQ(Detector::CalculateJaccardSimilarity({}, {}), 0.0);
    // Six rows need ceil(2.1) = 3 occupied cells in a column.
    const auto rows = GridRows({{"a", "b"}, {"a", "b"}, {"a", ""}, {"", ""}, {"", ""}, {"", ""}});
    // The first column has three filled cells and counts; the second has two and does not.
    EXPECT_EQ(Detector::CountStableColumns(rows, 2), 1);
    // A grid without a single word gives 1.0, the least favourable ratio, rather than a division
    // by zero.
    EXPECT_DOUBLE_EQ(Detector::CalculateOneWordCellRatio(GridRows({{"", " "}})), 1.0);
}

TEST(CoordinateGridMeasureTest, VisualRowSpacing)
{
    const PdfLexoraTextLineList lines = TableLines({{"a@40"}, {"b@40"}, {"c@40"}, {"d@40"}, {"e@40"}}, 700, 20);
    PdfLexoraTableTextRowList rows;
    for (const PdfLexoraTextLinePtr& line : lines)
        rows.push_back({{line}});
    EXPECT_DOUBLE_EQ(Detector::CalculateVisualRowSpacingScore(rows), 1.0);
    // Moving the last row from 620 to 500 turns the gaps into 20, 20, 20 and 140, and three of
    // four still agree.
    rows.back() = {{TableLine({"e@40"}, 500)}};
    EXPECT_DOUBLE_EQ(Detector::CalculateVisualRowSpacingScore(rows), 0.75);
    // Four rows on the same line have gaps of zero. These are equal, yet they must not score as
    // regular spacing.
    const PdfLexoraTableTextRowList same(4, PdfLexoraTableTextRow{{lines[0]}});
    EXPECT_DOUBLE_EQ(Detector::CalculateVisualRowSpacingScore(same), 0.0);
}

TEST(WindowScoreChoiceTest, LaterWindowWinsWithinTheMargin)
{
    PdfLexoraWindowScoreChoice choice(0.03);
    EXPECT_FALSE(choice.HasBest());
    EXPECT_TRUE(choice.Offer(1.20, 10));
    EXPECT_TRUE(choice.Offer(1.18, 11));
    EXPECT_EQ(choice.BestEnd(), 11);
    EXPECT_FALSE(choice.Offer(1.10, 12));
    EXPECT_EQ(choice.BestEnd(), 11);
    EXPECT_DOUBLE_EQ(choice.BestScore(), 1.18);
}

} // namespace
} // namespace qzo
