/*
 * Checks how a ruled grid and positioned text lines become table rows, with hand-set coordinates
 * instead of a PDF. The y axis points up, so row boundaries fall from the top and row 0 is the
 * highest, while column boundaries rise from the left. GridOf and ThreeByThree supply the geometry
 * and TableLines the words, and most tests then take one step of the assembly alone: owning lines,
 * dropping empty columns, spanning cells or walking on below the frame. Two tests run
 * TryCreateTable as a whole. Line indexes are positions in the list, so the order in which lists
 * are joined decides the expected numbers.
 */
#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"
#include "tables/TableKit.h"
#include "tables/grid/RulingFixtures.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;
using Assembler = PdfLexoraRuledTableAssembler;

// Sorts one mixed list of rulings into the two lists a grid keeps. The boundaries are stored as
// they come, so xs must already rise and ys must already fall. The synthetic boundaries stay
// empty; a test that wants inferred columns sets them on the result.
PdfLexoraTableGrid GridOf(const std::vector<double>& xs, const std::vector<double>& ys,
                          const std::vector<PdfLexoraTableRuling>& rulings)
{
    PdfLexoraTableGrid grid;
    grid.XBoundaries = xs;
    grid.YBoundaries = ys;
    // Only exactly equal y values make a ruling horizontal. One that sloped even slightly would
    // land among the vertical ones, so the rulings passed in must be straight.
    for (const PdfLexoraTableRuling& ruling : rulings)
        (ruling.Y1 == ruling.Y2 ? grid.HorizontalRulings : grid.VerticalRulings).push_back(ruling);
    return grid;
}

// Three ruled columns 100 wide, a header row and two body rows, 20 high, from y 200 down.
PdfLexoraTableGrid ThreeByThree()
{
    return GridOf({0, 100, 200, 300}, {200, 180, 160, 140}, Lattice({0, 100, 200, 300}, {200, 180, 160, 140}));
}

// Baselines 185, 165 and 145 put one line into each row of ThreeByThree, and x 10, 110 and 210 put
// one word into each column. The lines take indexes 0 to 2, so the first line a test adds after
// them has index 3.
PdfLexoraTextLineList TableAbove()
{
    return TableLines({{"Region@10", "Q1@110", "Q2@210"}, {"North@10", "12@110", "15@210"}, {"South@10", "9@110", "11@210"}},
                      185, 20);
}

// The first list arrives by value, so growing it leaves the caller's list as it was, and calls can
// be nested.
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
    // Index 0 is the only one owned: the centre of b at 203 is 3 above the top at 200, and the
    // line made from text alone has no place on the page.
    EXPECT_EQ(Assembler::FindOwnedLineIndexes(grid, lines), (std::vector<qint32>{0}));
    const Assembler::CellWords cells = Assembler::AssignWordsToCells(grid, lines);
    // Placing words must keep the same margin as owning lines. The word a goes into a cell
    // although its centre at 202 is above the top row, and b makes no entry.
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells.begin()->second.front().Text, QStringLiteral("a"));
}

TEST(PdfLexoraRuledTableAssemblerRowsTest, TextEmptyGridColumnsAreDroppedUnlessPreserved)
{
    // Two vertical rulings only (the frame): the grid's columns are not all drawn.
    const auto frame = std::vector<PdfLexoraTableRuling>{H(200, 0, 300), H(140, 0, 300), V(0, 140, 200), V(300, 140, 200)};
    const PdfLexoraTableGrid grid = GridOf({0, 100, 200, 300}, {200, 170, 140}, frame);
    // An assertion, because the results below only make sense for a grid whose columns may be
    // dropped.
    ASSERT_FALSE(Assembler::ShouldPreservePhysicalGridColumns(grid));
    const PdfLexoraTextLineList lines = TableLines({{"a@10", "b@210"}, {"c@10", "d@210"}}, 185, 20);
    // Column 1, from 100 to 200, gets no word. Its neighbours then meet at its middle, 150, and
    // that boundary is listed as synthetic because no rule is drawn there.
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
    // A letter is 5 wide, so ab is 10 wide: starting at -8 its centre is -3 and too far out, while
    // starting at -7.5 it is -2.5 and still counts.
    EXPECT_FALSE(Assembler::HasTextInColumn(grid, {TableLine({"ab@-8"}, 185)}, 0));
    // A centre on an inner boundary belongs to the column on its right.
    EXPECT_FALSE(Assembler::HasTextInColumn(grid, {TableLine({"ab@95"}, 185)}, 0));
    // From 95 to 105 the centre is exactly 100. The two checks together show that such a word
    // counts for one of the two columns and not for both.
    EXPECT_TRUE(Assembler::HasTextInColumn(grid, {TableLine({"ab@95"}, 185)}, 1));
}

TEST(PdfLexoraRuledTableAssemblerRowsTest, CellsSpanWhereRulingsAreMissing)
{
    // The rule at x 100 stops below the header row, the rule at y 160 leaves the last column.
    const std::vector<PdfLexoraTableRuling> rulings{H(200, 0, 300), H(180, 0, 300), H(160, 0, 200), H(140, 0, 300),
                                                    V(0, 140, 200), V(100, 140, 180), V(200, 140, 200), V(300, 140, 200)};
    // Row 0 has no rule at x 100 between y 200 and 180, so its first two columns form one cell.
    // Column 2 has no rule at y 160, so its two body rows form one cell. In the dumps {c2} and
    // {r2} mark these spans, and ~ marks a position that a span covers.
    const PdfLexoraTableGrid grid = GridOf({0, 100, 200, 300}, {200, 180, 160, 140}, rulings);
    struct Case { const char* name; std::vector<QStringList> rows; std::string expected; };
    // Wherever a word sits in a merged cell, its text goes to the top left position. Region at x
    // 110 lies in column 1 and 27 at baseline 145 lies in the bottom row, yet both are reported
    // where their span starts. In the heading case Sales ends at 95 and figures starts at 100, so
    // one heading lies in two columns and has to be joined again.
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
    // These counts get the grid and no lines, so they follow the rulings alone. The last case
    // above, where Code and 11 undo both spans, therefore depends on a text check made while the
    // rows are built, not on these numbers.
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
    // The grid has a single body row, from 180 to 100, yet three body rows are expected, because
    // building the rows also splits such a band at its lines. With no rule between those rows, the
    // gap beside South could pass for the lower part of the cell holding 15; it must come out as
    // [] and not as ~.
    const PdfLexoraTableGrid grid = GridOf({0, 100, 200, 300}, {200, 180, 100}, frame);
    const PdfLexoraTextLineList lines = Joined(
        TableLines({{"Region@10", "Q1@110", "Q2@210"}}, 185),
        TableLines({{"North@10", "12@110", "15@210"}, {"South@10", "9@110"}, {"East@10", "7@110", "8@210"}}, 165));
    EXPECT_EQ(Dump(Assembler::BuildRowsFromGrid(grid, lines)),
              "B [Region] [Q1] [Q2]\nB [North] [12] [15]\nB [South] [9] []\nB [East] [7] [8]");
}

// Rules across only, one under every row: a row's wrapped lines stay one record, also where a
// wrapped line fills most of the columns as a record's first line would.
TEST(PdfLexoraRuledTableAssemblerRowsTest, RowsRuledOffOneByOneKeepTheirWrappedLines)
{
    // Lines 12.4 high at a pitch of 10.2, so a cell's wrapped lines touch; a rule across under
    // every row and no rule down.
    const auto linesFrom = [](const std::vector<QStringList>& rows, double baseline) {
        PdfLexoraTextLineList lines;
        for (const QStringList& row : rows) {
            lines.push_back(TableLine(row, baseline, 12.4));
            baseline -= 10.2;
        }
        return lines;
    };
    // Six rules make five rows, a header and four records of very uneven height. Nine lines fit
    // between 592.6 and 495.7, on baselines 582.4 to 500.8, and twelve between 470.4 and 342.7, on
    // baselines 460.1 to 347.9.
    const std::vector<double> ys{618.0, 592.6, 495.7, 470.4, 342.7, 286.7};
    std::vector<PdfLexoraTableRuling> rules;
    for (double y : ys)
        rules.push_back(H(y, 72, 294));
    PdfLexoraTableGrid grid = GridOf({72, 129.6, 194, 253.9, 294}, ys, rules);
    // No vertical rule is given, so the three inner column boundaries are marked as inferred. The
    // outer two, 72 and 294, are where the rules across begin and end.
    grid.SyntheticXBoundaries = {129.6, 194, 253.9};
    const PdfLexoraTextLineList lines = Joined(
        Joined({Bold(TableLine({"Region@86.8", "Details@148.6", "Summary of@200.4", "Amount@258.9"}, 607.7, 12.4)),
                Bold(TableLine({"findings@209.2"}, 597.5, 12.4))},
               linesFrom({{"Council@76.1", "Site review@134.2", "Alarms Mill@198.7", "8,849@267.4"},
                          {"defence@76.1", "+2 flood@134.2", "Quay@198.7"},
                          {"surface lifts@76.1", "lighting@134.2", "Southbay@198.7"},
                          {"Kingsway@134.2", "new pipes@198.7"},
                          {"surface@134.2"},
                          {"Council@134.2"},
                          {"equipment@134.2"},
                          {"paths with@134.2"},
                          {"Southbay@134.2"}},
                         582.4)),
        Joined(linesFrom({{"Harbourside@76.1", "Consultation@134.2", "Survey@198.7", "79,365@262.4"}, {"cables@198.7"}}, 485.4),
               linesFrom({{"Depot 10@76.1", "Bridges old@134.2", "Crossings@198.7", "10,330@262.4"},
                          {"survey@76.1", "members@134.2", "public@198.7"},
                          {"doors@76.1", "permits pipes@134.2", "survey@198.7"},
                          {"network fuel@134.2", "benches@198.7"},
                          {"Kingsway@134.2", "Harbour@198.7"},
                          {"depots@134.2", "Works@198.7"},
                          {"Agency paths@134.2", "transport@198.7"},
                          {"efficiency@134.2", "valves@198.7"},
                          {"supply locks@134.2", "consultation@198.7"},
                          {"km 12@134.2", "ferry.@198.7"},
                          {"phase and@134.2"},
                          {"75%.@134.2"}},
                         460.1)));
    // Five lines from baseline 332.5 down to 291.7 stay above the bottom rule at 286.7, so the
    // last record also lies wholly inside the frame.
    const PdfLexoraTextLineList last = linesFrom(
        {{"Works@76.1", "Collection@134.2", "Northfield@198.7", "46,054@262.4"}, {"2019@198.7"}, {"Agency see@198.7"},
         {"ramps@198.7"}, {"gates@198.7"}},
        332.5);
    // The page's other column goes on beside the table, its lines between the table's.
    PdfLexoraTextLineList page = Joined(lines, last);
    // These lines start at x 318, 24 to the right of the frame, and step by 11.25 against the
    // table's 10.2, so they fall at changing heights among its lines. They are appended last,
    // which also means the list does not run from top to bottom. None of their words may enter a
    // cell or part a record.
    for (double baseline = 596.8; baseline > 280; baseline -= 11.25)
        page.push_back(TableLine({"although summary every several values which further@318"}, baseline, 12.4));
    // Each record must come out as one row, with every cell read down its own column before the
    // next one starts: Survey and cables join, and the text beside them does not come between.
    EXPECT_EQ(Dump(Assembler::BuildRowsFromGrid(grid, page)),
              "B [Region] [Details] [Summary of findings] [Amount]\n"
              "B [Council defence surface lifts] [Site review +2 flood lighting Kingsway surface Council equipment "
              "paths with Southbay] [Alarms Mill Quay Southbay new pipes] [8,849]\n"
              "B [Harbourside] [Consultation] [Survey cables] [79,365]\n"
              "B [Depot 10 survey doors] [Bridges old members permits pipes network fuel Kingsway depots Agency paths "
              "efficiency supply locks km 12 phase and 75%.] [Crossings public survey benches Harbour Works transport "
              "valves consultation ferry.] [10,330]\n"
              "B [Works] [Collection] [Northfield 2019 Agency see ramps gates] [46,054]");
}

TEST(PdfLexoraRuledTableAssemblerRowsTest, DataLinesBelowTheGridContinueTheTable)
{
    // Baseline 125 is 15 below the frame's bottom at 140. The three lines set a name and two
    // figures at the table's own column positions and take indexes 3 to 5.
    const PdfLexoraTextLineList below = TableLines(
        {{"East@10", "14@110", "16@210"}, {"West@10", "8@110", "10@210"}, {"Centre@10", "5@110", "7@210"}}, 125);
    // The sentence starts in the first column as a label would, but it holds no figure and runs
    // far past the right edge at 300. It has index 6, and the expected range ends at 5.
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
    // A label is held back until a data line shows that the table goes on: Subtotal at index 3 is
    // taken only together with the figures at 4. One odd line may be passed over, so 4 can be
    // taken without 3, but a second one ends the walk before the data is reached. Distance ends it
    // too: baseline -100 is 240 below the frame's bottom.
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
        // The 2 is the index of the last line inside the grid, so the walk begins at 3. The call
        // fills taken, which is why each case starts with a new list, and it returns one row for
        // each index taken, with none for a skipped line.
        const auto rows = Assembler::BuildContinuationRows(grid, lines, 2, Assembler::BuildRowsFromGrid(grid, lines), taken);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(rows.size(), c.taken.size());
    }
}

TEST(PdfLexoraRuledTableAssemblerRowsTest, ContinuationScoresPreferValuesInSeveralColumns)
{
    const PdfLexoraTableGrid grid = ThreeByThree();
    const auto rows = Assembler::BuildRowsFromGrid(grid, TableAbove());
    // The score depends on columns as well as on figures. A line within one column scores exactly
    // 0, even with two words, and two columns of plain words stay below 0.48, while a name with
    // two figures reaches at least 0.5.
    EXPECT_GE(Assembler::CalculateContinuationDataScore(grid, *TableLine({"East@10", "14@110", "16@210"}, 125), rows), 0.5);
    EXPECT_EQ(Assembler::CalculateContinuationDataScore(grid, *TableLine({"East@10"}, 125), rows), 0.0);
    EXPECT_EQ(Assembler::CalculateContinuationDataScore(grid, *TableLine({"East West@10"}, 125), rows), 0.0);
    EXPECT_LT(Assembler::CalculateContinuationDataScore(grid, *TableLine({"East@10", "side@110"}, 125), rows),
              0.48);
    EXPECT_TRUE(Assembler::IsAlignedContinuationLabelLine(grid, *TableLine({"Sub total@10"}, 125)));
    EXPECT_FALSE(Assembler::IsAlignedContinuationLabelLine(grid, *TableLine({"Sub@10", "total@110"}, 125)));
    // The word x at 900 is far beyond the right edge at 300 and still goes to the last column,
    // after 14. The middle column gets an empty cell, so the row keeps the width of the grid.
    EXPECT_EQ(Dump(Assembler::CreateContinuationRow(grid, *TableLine({"East@10", "14@210", "x@900"}, 125))),
              "B [East] [] [14 x]");
}

TEST(PdfLexoraRuledTableAssemblerRowsTest, GridsWithoutEnoughTextGiveNoTable)
{
    const Assembler assembler;
    // Three ways to end without a table: no word inside the frame, two filled cells on a single
    // row, and a grid of one column, where all the words of a line share a cell. The result is
    // then empty, so callers have to test it before use.
    EXPECT_FALSE(assembler.TryCreateTable(ThreeByThree(), TableLines({{"far@900"}}, 900)));
    EXPECT_FALSE(assembler.TryCreateTable(ThreeByThree(), TableLines({{"a@10", "b@110"}}, 185)));
    const PdfLexoraTableGrid oneColumn = GridOf({0, 300}, {200, 180, 160}, Lattice({0, 300}, {200, 180, 160}));
    EXPECT_FALSE(assembler.TryCreateTable(oneColumn, TableAbove()));
}

} // namespace
} // namespace qzo
