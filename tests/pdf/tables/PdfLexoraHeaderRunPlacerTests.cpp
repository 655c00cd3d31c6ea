#include "pdf/tables/PdfLexoraHeaderRunPlacer.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;

// A code, a code, a text and right-aligned figures ending at x 340, each row on one line.
const std::vector<QStringList> Body = {{"A-1@40", "G-7@100", "Bridge@180", "12.5@320"},
                                       {"B-2@40", "H-8@100", "Roads@180", "9.8@325"},
                                       {"C-3@40", "J-9@100", "Quay works@180", "140.0@315"}};
const std::vector<QStringList> BodyGrid = {{"A-1", "G-7", "Bridge", "12.5"},
                                           {"B-2", "H-8", "Roads", "9.8"},
                                           {"C-3", "J-9", "Quay works", "140.0"}};

struct PlacerCase
{
    std::string Name;
    QStringList HeaderLine;
    QStringList HeaderRow; // as the table holds it
    std::string Expected;  // the header row after placing
};

class HeaderRunPlacerTest : public ::testing::TestWithParam<PlacerCase>
{
};

TEST_P(HeaderRunPlacerTest, HeaderRunsGoOverTheirColumns)
{
    const PlacerCase& c = GetParam();
    std::vector<QStringList> rows{c.HeaderLine};
    rows.insert(rows.end(), Body.begin(), Body.end());
    std::vector<QStringList> grid{c.HeaderRow};
    grid.insert(grid.end(), BodyGrid.begin(), BodyGrid.end());
    const PdfLexoraTablePtr placed = PdfLexoraHeaderRunPlacer::Place(TableLines(rows, 700, 20), GridTable(grid, 1, 0, 3));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(Dump(placed->Rows()[0]), c.Expected);
    for (std::size_t r = 1; r < grid.size(); ++r)
        EXPECT_EQ(Dump(placed->Rows()[r]), Dump(GridRows(grid)[r]));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderRunPlacerTest,
    ::testing::Values(
        // A header of two words that reaches past its column's values stays whole.
        PlacerCase{"HeaderWiderThanItsValuesStaysWhole",
                   {"Ref.@40", "Order no.@100", "Action required@180", "Units@320"},
                   {"Ref.", "Order", "no. Action required", "Units"},
                   "H [Ref.] [Order no.] [Action required] [Units]"},
        // A short header set flush left over figures set flush right overlaps none of them: it
        // heads the column on its right, not the text column before it.
        PlacerCase{"FlushLeftHeaderOverFiguresSetFlushRight",
                   {"Ref.@40", "Code@100", "Scope@180", "Units@270"},
                   {"Ref.", "Code", "Scope Units", ""},
                   "H [Ref.] [Code] [Scope] [Units]"},
        // Two headers part at a gap narrower than the line is high but wider than a word space.
        PlacerCase{"NarrowGutterBetweenTwoColumnHeaders",
                   {"Ref.@40", "Code@100", "Work done@180", "Share (%)@235"},
                   {"Ref.", "Code", "Work done Share (%)", ""},
                   "H [Ref.] [Code] [Work done] [Share (%)]"}),
    CaseName());

TEST(HeaderRunPlacerTest, HeaderOfTwoLinesTakesOneRowPerLine)
{
    // "Length (km)" wrapped over two lines, flush left over its figures; the table had glued its
    // first line to the text column before it.
    std::vector<QStringList> rows{{"Ref.@40", "Code@100", "Scope@180", "Length@275"}, {"(km)@275"}};
    rows.insert(rows.end(), Body.begin(), Body.end());
    std::vector<QStringList> grid{{"Ref.", "Code", "Scope Length", ""}, {"", "", "", "(km)"}};
    grid.insert(grid.end(), BodyGrid.begin(), BodyGrid.end());
    const PdfLexoraTablePtr placed =
        PdfLexoraHeaderRunPlacer::Place(TableLines(rows, 700, 20), GridTable(grid, 2, 0, 4));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(Dump(placed), "lines 0-4\n"
                            "H [Ref.] [Code] [Scope] [Length]\n"
                            "H [] [] [] [(km)]\n"
                            "B [A-1] [G-7] [Bridge] [12.5]\n"
                            "B [B-2] [H-8] [Roads] [9.8]\n"
                            "B [C-3] [J-9] [Quay works] [140.0]");
}

TEST(HeaderRunPlacerTest, SecondHeaderLineTakenForABodyRowJoinsTheHeader)
{
    // The second line stands a cell's leading below the first, the body a padding more.
    PdfLexoraTextLineList lines{TableLine({"Ref.@40", "Code@100", "Scope of@180", "Length@275"}, 700),
                                TableLine({"works@180", "(km)@275"}, 687)};
    for (std::size_t r = 0; r < Body.size(); ++r)
        lines.push_back(TableLine(Body[r], 664 - 20 * double(r)));
    std::vector<QStringList> grid{{"Ref.", "Code", "Scope of", "Length"}, {"", "", "works", "(km)"}};
    grid.insert(grid.end(), BodyGrid.begin(), BodyGrid.end());
    const PdfLexoraTablePtr placed = PdfLexoraHeaderRunPlacer::Place(lines, GridTable(grid, 1, 0, 4));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(Dump(placed->Rows()[0]), "H [Ref.] [Code] [Scope of] [Length]");
    EXPECT_EQ(Dump(placed->Rows()[1]), "H [] [] [works] [(km)]");
    EXPECT_EQ(Dump(placed->Rows()[2]), "B [A-1] [G-7] [Bridge] [12.5]");
    // A padding below, the same line is a body row.
    lines[1] = TableLine({"works@180", "(km)@275"}, 680);
    const PdfLexoraTablePtr apart = GridTable(grid, 1, 0, 4);
    EXPECT_EQ(PdfLexoraHeaderRunPlacer::Place(lines, apart), apart);
}

TEST(HeaderRunPlacerTest, BodyRowsOfATableSetWithoutPaddingStayBodyRows)
{
    // Header and rows all a cell's leading apart: the first body rows are not the header's
    // second and third lines, though each stands as close below the line above it.
    std::vector<QStringList> rows{{"Ref.@40", "Code@100", "Scope@180", "Units@270"}};
    rows.insert(rows.end(), Body.begin(), Body.end());
    std::vector<QStringList> grid{{"Ref.", "Code", "Scope", "Units"}};
    grid.insert(grid.end(), BodyGrid.begin(), BodyGrid.end());
    const PdfLexoraTablePtr table = GridTable(grid, 1, 0, 3);
    const PdfLexoraTablePtr placed = PdfLexoraHeaderRunPlacer::Place(TableLines(rows, 700, 13), table);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(Dump(placed), Dump(table));
}

TEST(HeaderRunPlacerTest, HeaderCentredOverATextColumnEndingShortOfItsCell)
{
    // Two columns, their headers centred over their cells: "Area" stands right of the names'
    // words, "Status" right of the states'. Each heads the column on its left.
    const PdfLexoraTextLineList lines = TableLines({{"Area@140", "Status@250"},
                                                    {"Office boilers@40", "Open@200"},
                                                    {"Council crossings@40", "Pending@200"},
                                                    {"Mill@40", "Closed@200"}},
                                                   700, 20);
    const PdfLexoraTablePtr table = GridTable({{"Area Status", ""},
                                               {"Office boilers", "Open"},
                                               {"Council crossings", "Pending"},
                                               {"Mill", "Closed"}},
                                              1, 0, 3);
    const PdfLexoraTablePtr placed = PdfLexoraHeaderRunPlacer::Place(lines, table);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(Dump(placed->Rows()[0]), "H [Area] [Status]");
}

TEST(HeaderRunPlacerTest, TablesItLeavesAsTheyAre)
{
    std::vector<QStringList> rows{{"Ref.@40", "Code@100", "Scope@180", "Units@270"}};
    rows.insert(rows.end(), Body.begin(), Body.end());
    const PdfLexoraTextLineList lines = TableLines(rows, 700, 20);
    std::vector<QStringList> grid{{"Ref.", "Code", "Scope", "Units"}};
    grid.insert(grid.end(), BodyGrid.begin(), BodyGrid.end());
    // Already in place.
    const PdfLexoraTablePtr placed = GridTable(grid, 1, 0, 3);
    EXPECT_EQ(PdfLexoraHeaderRunPlacer::Place(lines, placed), placed);
    // A header row that is not the line's words.
    grid[0] = {"Ref.", "Code", "Scope", "Total"};
    const PdfLexoraTablePtr other = GridTable(grid, 1, 0, 3);
    EXPECT_EQ(PdfLexoraHeaderRunPlacer::Place(lines, other), other);
    // No header row.
    const PdfLexoraTablePtr bare = GridTable(grid, 0, 0, 3);
    EXPECT_EQ(PdfLexoraHeaderRunPlacer::Place(lines, bare), bare);
}

} // namespace
} // namespace qzo
