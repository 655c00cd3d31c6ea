#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"
#include "tables/TableKit.h"
#include "tables/grid/RulingFixtures.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;
using Assembler = PdfLexoraRuledTableAssembler;

PdfLexoraTableGrid GridOf(const std::vector<double>& xs, const std::vector<double>& ys,
                          const std::vector<PdfLexoraTableRuling>& rulings)
{
    PdfLexoraTableGrid grid;
    grid.XBoundaries = xs;
    grid.YBoundaries = ys;
    for (const PdfLexoraTableRuling& ruling : rulings)
        (ruling.Y1 == ruling.Y2 ? grid.HorizontalRulings : grid.VerticalRulings).push_back(ruling);
    return grid;
}

// Three ruled columns 100 wide, a header row and two body rows, 20 high, from y 200 down.
PdfLexoraTableGrid ThreeByThree()
{
    return GridOf({0, 100, 200, 300}, {200, 180, 160, 140}, Lattice({0, 100, 200, 300}, {200, 180, 160, 140}));
}

PdfLexoraTextLineList TableAbove()
{
    return TableLines({{"Region@10", "Q1@110", "Q2@210"}, {"North@10", "12@110", "15@210"}, {"South@10", "9@110", "11@210"}},
                      185, 20);
}

PdfLexoraTextLineList Joined(PdfLexoraTextLineList lines, const PdfLexoraTextLineList& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

TEST(PdfLexoraRuledTableAssemblerRowsTest, WordsTwoPointsOutsideTheFrameStillBelong)
{
    const PdfLexoraTableGrid grid = ThreeByThree();
    // Words 10 high: a baseline at y 197 puts the centre 2 above the top, 198 puts it 3 above.
    const PdfLexoraTextLineList lines{TableLine({"a@10"}, 197, 10), TableLine({"b@10"}, 198, 10),
                                      PdfLexoraTextLine::FromText(QStringLiteral("no position"))};
    EXPECT_EQ(Assembler::FindOwnedLineIndexes(grid, lines), (std::vector<qint32>{0}));
    const Assembler::CellWords cells = Assembler::AssignWordsToCells(grid, lines);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells.begin()->second.front().Text, QStringLiteral("a"));
}

TEST(PdfLexoraRuledTableAssemblerRowsTest, TextEmptyGridColumnsAreDroppedUnlessPreserved)
{
    // Two vertical rulings only (the frame): the grid's columns are not all drawn.
    const auto frame = std::vector<PdfLexoraTableRuling>{H(200, 0, 300), H(140, 0, 300), V(0, 140, 200), V(300, 140, 200)};
    const PdfLexoraTableGrid grid = GridOf({0, 100, 200, 300}, {200, 170, 140}, frame);
    ASSERT_FALSE(Assembler::ShouldPreservePhysicalGridColumns(grid));
    const PdfLexoraTextLineList lines = TableLines({{"a@10", "b@210"}, {"c@10", "d@210"}}, 185, 20);
    const PdfLexoraTableGrid reduced = Assembler::RemoveTextEmptyColumns(grid, lines);
    EXPECT_EQ(Describe(reduced.XBoundaries), "0 150 300");
    EXPECT_EQ(Describe(reduced.SyntheticXBoundaries), "150");
    EXPECT_TRUE(Assembler::ShouldPreservePhysicalGridColumns(reduced));

    // Text in one column only, or in every column: unchanged.
    EXPECT_EQ(Describe(Assembler::RemoveTextEmptyColumns(grid, TableLines({{"a@10"}}, 185)).XBoundaries), "0 100 200 300");
    EXPECT_EQ(Describe(Assembler::RemoveTextEmptyColumns(grid, TableLines({{"a@10", "b@110", "c@210"}}, 185)).XBoundaries),
              "0 100 200 300");
    // A centre 2.5 left of the first column still counts for it.
    EXPECT_TRUE(Assembler::HasTextInColumn(grid, {TableLine({"ab@-7.5"}, 185)}, 0));
    EXPECT_FALSE(Assembler::HasTextInColumn(grid, {TableLine({"ab@-8"}, 185)}, 0));
    // A centre on an inner boundary belongs to the column on its right.
    EXPECT_FALSE(Assembler::HasTextInColumn(grid, {TableLine({"ab@95"}, 185)}, 0));
    EXPECT_TRUE(Assembler::HasTextInColumn(grid, {TableLine({"ab@95"}, 185)}, 1));
}

TEST(PdfLexoraRuledTableAssemblerRowsTest, CellsSpanWhereRulingsAreMissing)
{
    // The rule at x 100 stops below the header row, the rule at y 160 leaves the last column.
    const std::vector<PdfLexoraTableRuling> rulings{H(200, 0, 300), H(180, 0, 300), H(160, 0, 200), H(140, 0, 300),
                                                    V(0, 140, 200), V(100, 140, 180), V(200, 140, 200), V(300, 140, 200)};
    const PdfLexoraTableGrid grid = GridOf({0, 100, 200, 300}, {200, 180, 160, 140}, rulings);
    struct Case { const char* name; std::vector<QStringList> rows; std::string expected; };
    const Case cases[] = {
        {"a header over two columns and a value over two rows",
         {{"Region@10", "Total@210"}, {"North@10", "12@110", "27@210"}, {"South@10", "9@110"}},
         "B [Region{c2}] [~] [Total]\nB [North] [12] [27{r2}]\nB [South] [9] [~]"},
        {"a header set in the middle of the columns it spans",
         {{"Region@110", "Total@210"}, {"North@10", "12@110", "27@210"}, {"South@10", "9@110"}},
         "B [Region{c2}] [~] [Total]\nB [North] [12] [27{r2}]\nB [South] [9] [~]"},
        {"a value at the foot of a cell over two rows",
         {{"Region@10", "Total@210"}, {"North@10", "12@110"}, {"South@10", "9@110", "27@210"}},
         "B [Region{c2}] [~] [Total]\nB [North] [12] [27{r2}]\nB [South] [9] [~]"},
        {"one heading run on over a boundary its cell spans",
         {{"Sales figures@70", "Total@210"}, {"North@10", "12@110", "27@210"}, {"South@10", "9@110"}},
         "B [Sales figures{c2}] [~] [Total]\nB [North] [12] [27{r2}]\nB [South] [9] [~]"},
        {"text in the neighbour stops a span",
         {{"Region@10", "Code@110", "Total@210"}, {"North@10", "12@110", "27@210"}, {"South@10", "9@110", "11@210"}},
         "B [Region] [Code] [Total]\nB [North] [12] [27]\nB [South] [9] [11]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dump(Assembler::BuildRowsFromGrid(grid, TableLines(c.rows, 185, 20))), c.expected);
    }
    EXPECT_EQ(Assembler::CountColumnSpan(grid, 0, 0), 2);
    EXPECT_EQ(Assembler::CountColumnSpan(grid, 1, 0), 1);
    EXPECT_EQ(Assembler::CountColumnSpan(grid, 0, 2), 1);
    EXPECT_EQ(Assembler::CountRowSpan(grid, 1, 2), 2);
}

// In a frame whose rows come from its lines, an empty cell stays empty: no rule shows the cell
// above reaching down over it.
TEST(PdfLexoraRuledTableAssemblerRowsTest, EmptyCellsOfAFrameWithoutRowRulesSpanNothing)
{
    const std::vector<PdfLexoraTableRuling> frame{H(200, 0, 300), H(180, 0, 300), H(100, 0, 300), V(0, 100, 200),
                                                  V(100, 100, 200), V(200, 100, 200), V(300, 100, 200)};
    const PdfLexoraTableGrid grid = GridOf({0, 100, 200, 300}, {200, 180, 100}, frame);
    const PdfLexoraTextLineList lines = Joined(
        TableLines({{"Region@10", "Q1@110", "Q2@210"}}, 185),
        TableLines({{"North@10", "12@110", "15@210"}, {"South@10", "9@110"}, {"East@10", "7@110", "8@210"}}, 165));
    EXPECT_EQ(Dump(Assembler::BuildRowsFromGrid(grid, lines)),
              "B [Region] [Q1] [Q2]\nB [North] [12] [15]\nB [South] [9] []\nB [East] [7] [8]");
}

TEST(PdfLexoraRuledTableAssemblerRowsTest, DataLinesBelowTheGridContinueTheTable)
{
    const PdfLexoraTextLineList below = TableLines(
        {{"East@10", "14@110", "16@210"}, {"West@10", "8@110", "10@210"}, {"Centre@10", "5@110", "7@210"}}, 125);
    const PdfLexoraTextLinePtr prose = TableLine(
        {"This table shows the sales of each region, and it was made by the office in the spring.@10"}, 60);
    const PdfLexoraTextLineList lines = Joined(Joined(TableAbove(), below), {prose});
    const PdfLexoraTablePtr table = Assembler().TryCreateTable(ThreeByThree(), lines);
    ASSERT_TRUE(table);
    EXPECT_EQ(Dump(table), "lines 0-5\n"
                           "H [Region] [Q1] [Q2]\n"
                           "B [North] [12] [15]\n"
                           "B [South] [9] [11]\n"
                           "B [East] [14] [16]\n"
                           "B [West] [8] [10]\n"
                           "B [Centre] [5] [7]");
}

TEST(PdfLexoraRuledTableAssemblerRowsTest, ALabelLineBelowTheGridNeedsADataLineAhead)
{
    const PdfLexoraTableGrid grid = ThreeByThree();
    struct Case { const char* name; PdfLexoraTextLineList below; std::vector<qint32> taken; };
    const Case cases[] = {
        {"label then data", TableLines({{"Subtotal@10"}, {"All@10", "21@110", "26@210"}}, 125), {3, 4}},
        {"label without data", TableLines({{"Subtotal@10"}, {"Notes follow here@10"}}, 125), {}},
        {"one odd line is skipped once",
         TableLines({{"see@10", "note@150"}, {"All@10", "21@110", "26@210"}}, 125), {4}},
        {"two odd lines end the walk",
         TableLines({{"see@10", "note@150"}, {"and@10", "more@150"}, {"All@10", "21@110", "26@210"}}, 125), {}},
        {"data too far below", TableLines({{"All@10", "21@110", "26@210"}}, -100), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfLexoraTextLineList lines = Joined(TableAbove(), c.below);
        std::vector<qint32> taken;
        const auto rows = Assembler::BuildContinuationRows(grid, lines, 2, Assembler::BuildRowsFromGrid(grid, lines), taken);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(rows.size(), c.taken.size());
    }
}

TEST(PdfLexoraRuledTableAssemblerRowsTest, ContinuationScoresPreferValuesInSeveralColumns)
{
    const PdfLexoraTableGrid grid = ThreeByThree();
    const auto rows = Assembler::BuildRowsFromGrid(grid, TableAbove());
    EXPECT_GE(Assembler::CalculateContinuationDataScore(grid, *TableLine({"East@10", "14@110", "16@210"}, 125), rows), 0.5);
    EXPECT_EQ(Assembler::CalculateContinuationDataScore(grid, *TableLine({"East@10"}, 125), rows), 0.0);
    EXPECT_EQ(Assembler::CalculateContinuationDataScore(grid, *TableLine({"East West@10"}, 125), rows), 0.0);
    EXPECT_LT(Assembler::CalculateContinuationDataScore(grid, *TableLine({"East@10", "side@110"}, 125), rows),
              0.48);
    EXPECT_TRUE(Assembler::IsAlignedContinuationLabelLine(grid, *TableLine({"Sub total@10"}, 125)));
    EXPECT_FALSE(Assembler::IsAlignedContinuationLabelLine(grid, *TableLine({"Sub@10", "total@110"}, 125)));
    EXPECT_EQ(Dump(Assembler::CreateContinuationRow(grid, *TableLine({"East@10", "14@210", "x@900"}, 125))),
              "B [East] [] [14 x]");
}

TEST(PdfLexoraRuledTableAssemblerRowsTest, GridsWithoutEnoughTextGiveNoTable)
{
    const Assembler assembler;
    EXPECT_FALSE(assembler.TryCreateTable(ThreeByThree(), TableLines({{"far@900"}}, 900)));
    EXPECT_FALSE(assembler.TryCreateTable(ThreeByThree(), TableLines({{"a@10", "b@110"}}, 185)));
    const PdfLexoraTableGrid oneColumn = GridOf({0, 300}, {200, 180, 160}, Lattice({0, 300}, {200, 180, 160}));
    EXPECT_FALSE(assembler.TryCreateTable(oneColumn, TableAbove()));
}

} // namespace
} // namespace qzo
