/*
 * Exercises a detector that finds tables from words recurring at the same places line after line.
 * The tests enter it at four levels: the search of a whole page, the rebuilding of a region
 * already known to be a table, the derivation of columns from word positions, and the scoring of
 * finished rows. Page tests compare a text dump of the table, so line range, header rows, cells
 * and spans are checked together. The column and score tests call static functions, so they need
 * no detector object.
 */
#include "pdf/tables/text/PdfLexoraRectangularWordTableDetector.h"
#include "tables/TableKit.h"
#include "support/PdfRecordBuilders.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <ostream>
#include <tuple>
#include <utility>

namespace qzo {
namespace {

using namespace qzo::test;
using Detector = PdfLexoraRectangularWordTableDetector;

const QStringList Header = {"Region@40", "Q1@120", "Q2@180", "Q3@240", "Q4@300"};

// Five value columns, one line per row, 20 points apart so that every line is a row of its own.
std::vector<QStringList> QuarterRows()
{
    return {Header,
            {"North@40", "12.5@120", "13.1@180", "9.8@240", "11.0@300"},
            {"South@40", "8.2@120", "7.7@180", "10.4@240", "9.9@300"},
            {"East@40", "15.0@120", "14.2@180", "13.3@240", "12.1@300"},
            {"West@40", "6.4@120", "6.9@180", "7.2@240", "8.8@300"},
            {"Central@40", "10.0@120", "10.5@180", "11.6@240", "12.0@300"}};
}

// Joins the three parts into one run of lines, the first at height 760 and the next ones 20 points
// apart. The table's first line index therefore equals the number of rows in `before`: one line of
// prose puts it at 1.
PdfLexoraTextLineList Page(const std::vector<QStringList>& before, const std::vector<QStringList>& table,
                           const std::vector<QStringList>& after)
{
    std::vector<QStringList> all = before;
    all.insert(all.end(), table.begin(), table.end());
    all.insert(all.end(), after.begin(), after.end());
    return TableLines(all, 760, 20);
}

const QStringList Prose = {"The regional figures below were gathered by the survey team last spring.@40"};
const QStringList Closing = {"These results are discussed at length in the following section of the report.@40"};

// The dump marks header rows with H and body rows with B and puts each cell in brackets. The
// leading "lines a-b" is left out here, so that a test can put its own range in front.
const std::string QuarterTable = "H [Region] [Q1] [Q2] [Q3] [Q4]\n"
                                 "B [North] [12.5] [13.1] [9.8] [11.0]\n"
                                 "B [South] [8.2] [7.7] [10.4] [9.9]\n"
                                 "B [East] [15.0] [14.2] [13.3] [12.1]\n"
                                 "B [West] [6.4] [6.9] [7.2] [8.8]\n"
                                 "B [Central] [10.0] [10.5] [11.6] [12.0]";

TEST(RectangularWordTableDetectorTest, MissingCollaboratorsAreNamedInOrder)
{
    auto grouper = std::make_shared<const PdfLexoraTableRowGrouper>();
    auto assigner = std::make_shared<const PdfLexoraTableCellAssigner>();
    auto inferer = std::make_shared<const PdfLexoraTableSpanInferer>();
    // Three arguments are null in this call and two in the next, so the name that comes back shows
    // which one is checked first.
    EXPECT_EQ(ConstructionError([&] { Detector(nullptr, nullptr, nullptr); }), "rowGrouperInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(grouper, nullptr, nullptr); }), "cellAssignerInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(grouper, assigner, nullptr); }), "spanInfererInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(grouper, assigner, inferer); }), "no error");
}

TEST(RectangularWordTableDetectorTest, FindsTheTableBetweenProseLines)
{
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, QuarterRows(), {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-6\n" + QuarterTable);
}

TEST(RectangularWordTableDetectorTest, CaptionLineAboveIsTakenUpward)
{
    const PdfLexoraTableList tables =
        Detector().DetectTables(Page({Prose, {"Figures in millions@120"}}, QuarterRows(), {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    // The caption becomes the header row, its words kept in one cell; the table's own header
    // row is then a body row.
    EXPECT_EQ(Dump(tables[0]), "lines 1-7\n"
                               "H [] [] [Figures in millions{c3}] [~] [~]\n"
                               "B [Region] [Q1] [Q2] [Q3] [Q4]\n"
                               "B [North] [12.5] [13.1] [9.8] [11.0]\n"
                               "B [South] [8.2] [7.7] [10.4] [9.9]\n"
                               "B [East] [15.0] [14.2] [13.3] [12.1]\n"
                               "B [West] [6.4] [6.9] [7.2] [8.8]\n"
                               "B [Central] [10.0] [10.5] [11.6] [12.0]");
}

TEST(RectangularWordTableDetectorTest, FewerThanFiveLinesGiveNoTable)
{
    std::vector<QStringList> rows = QuarterRows();
    // Leaves the header and three value rows. All six rows in this layout do give a table in the
    // test with prose lines around them.
    rows.resize(4);
    EXPECT_TRUE(Detector().DetectTables(TableLines(rows, 760, 20)).empty());
}

TEST(RectangularWordTableDetectorTest, GroupLabelInsideTheTableDoesNotEndIt)
{
    std::vector<QStringList> rows = QuarterRows();
    // Goes between West and Central. With the Harbour row added below, two full rows follow the
    // label, so an early end of the table would show as an end index below 8.
    rows.insert(rows.begin() + 5, {"Imports@40"});
    rows.push_back({"Harbour@40", "3.5@120", "4.1@180", "2.8@240", "3.0@300"});
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, rows, {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->StartLineIndex(), 1);
    EXPECT_EQ(tables[0]->EndLineIndex(), 8);
}

TEST(RectangularWordTableDetectorTest, RebuildsAKnownRegionWithoutScoring)
{
    // Names only: the columns recur but no row holds values, so the page search rejects it.
    const std::vector<QStringList> rows = {{"Name@40", "Town@120", "Role@180", "Team@240"},
                                           {"Alice@40", "Paris@120", "Nurse@180", "Blue@240"},
                                           {"Bruno@40", "Lyon@120", "Clerk@180", "Green@240"},
                                           {"Chen@40", "Nice@120", "Cook@180", "Red@240"},
                                           {"Dana@40", "Metz@120", "Pilot@180", "Gold@240"}};
    const PdfLexoraTextLineList lines = TableLines(rows, 700, 20);
    // Shows first that the page search refuses these lines, so the success below can only come
    // from skipping its score.
    EXPECT_TRUE(Detector().DetectTables(lines).empty());
    PdfLexoraTablePtr table;
    // The first argument is the index of the region's first line on its page, not an offset into
    // `lines`: five lines from 12 give the range 12-16.
    ASSERT_TRUE(Detector().TryRebuildKnownRegion(12, lines, table));
    EXPECT_EQ(Dump(table), "lines 12-16\n"
                           "H [Name] [Town] [Role] [Team]\n"
                           "B [Alice] [Paris] [Nurse] [Blue]\n"
                           "B [Bruno] [Lyon] [Clerk] [Green]\n"
                           "B [Chen] [Nice] [Cook] [Red]\n"
                           "B [Dana] [Metz] [Pilot] [Gold]");
}

TEST(RectangularWordTableDetectorTest, RebuildFailsWithoutFourColumns)
{
    const PdfLexoraTextLineList lines =
        TableLines({{"Name@40", "Town@120"}, {"Alice@40", "Paris@120"}, {"Bruno@40", "Lyon@120"},
                    {"Chen@40", "Nice@120"}, {"Dana@40", "Metz@120"}},
                   700, 20);
    // Starts out non-null, so the last check shows that a failed rebuild resets the output and
    // does not leave an old table in it.
    PdfLexoraTablePtr table = GridTable({{"x"}});
    EXPECT_FALSE(Detector().TryRebuildKnownRegion(0, lines, table));
    EXPECT_EQ(table, nullptr);
}

TEST(RectangularWordTableDetectorTest, FifteenLeftEdgeClustersLoseTheClosestInnerAnchor)
{
    QStringList line;
    // Left edges run 40, 70, 100 and so on up to 460, except that the fourth is 127 in place of
    // 130. The digit k % 10 keeps every word one character long.
    for (int k = 0; k < 15; ++k)
        line.push_back(QStringLiteral("%1@%2").arg(k % 10).arg(k == 3 ? 127 : 40 + 30 * k));
    const PdfLexoraTableColumnList columns =
        Detector::DetectColumnsFromRepeatedWordRectangles(TableLines({line, line, line, line, line}, 700, 20));
    // 100 and 127 are the closest pair; both are 27 from a neighbour and the first one goes.
    ASSERT_EQ(columns.size(), 14u);
    // Boundaries lie midway between neighbouring left edges. With 100 gone, the third column
    // starts at 127, so it runs from (70 + 127) / 2 = 98.5 to (127 + 160) / 2 = 143.5.
    EXPECT_DOUBLE_EQ(columns[2].Left, 98.5);
    EXPECT_DOUBLE_EQ(columns[2].Right, 143.5);
}

TEST(RectangularWordTableDetectorTest, ColumnsAreBoundedWhereTheLinesKeepAGutter)
{
    // A monospaced table: "hold" of "On hold" starts where "progress" of "In progress" does, and
    // the figures are set flush right, so two midpoints between word starts run through cells.
    const PdfLexoraTableColumnList columns = Detector::DetectColumnsFromRepeatedWordRectangles(BoxedLines({
        {658.9, 671.5, "Code@103.7-125.3 Visitors@183.2-226.4 Status@281.7-314.1 Result@382.9-415.3 Ref.@486.7-508.3"},
        {582.4, 593.6, "B-2865@77.9-110.3 138@230.6-246.8 Done@258.6-280.2 late@349.0-370.6"},
        {566.9, 578.2, "Z-2531@77.9-110.3 282@230.6-246.8 Done@258.6-280.2 Done@349.0-370.6 W-6015@460.9-493.3"},
        {551.5, 562.7, "G-7912@77.9-110.3 260@230.6-246.8 Open@258.6-280.2 yes@349.0-365.2 Q-9130@460.9-493.3"},
        {536.0, 547.3, "S-248@77.9-104.9 162@230.6-246.8 Closed@258.6-291.0 On@349.0-359.8 hold@365.2-386.8 R-1901@460.9-493.3"},
        {520.6, 531.8, "O-8437@77.9-110.3 357@230.6-246.8 yes@349.0-365.2 E-7413@460.9-493.3"},
        {505.1, 516.4, "A-7513@77.9-110.3 108@230.6-246.8 n/a@258.6-274.8 Closed@349.0-381.4 S-541@460.9-487.9"},
        {489.7, 500.9, "M-7541@77.9-110.3 15@236.0-246.8 Open@258.6-280.2 yes@349.0-365.2 O-3656@460.9-493.3"},
        {474.2, 485.5, "A-9235@77.9-110.3 332@230.6-246.8 n/a@258.6-274.8 In@349.0-359.8 progress@365.2-408.4 R-4594@460.9-493.3"},
    }));
    ASSERT_EQ(columns.size(), 5u);
    // The two ranges are the extent of the figures and that of "In progress". Halfway between the
    // word starts 230.6 and 258.6 lies 244.6, inside the figures; halfway between 349.0 and 365.2
    // lies 357.1, inside "In". A boundary exactly on the edge of a range passes.
    for (const auto& [left, right] : std::vector<std::pair<double, double>>{{230.6, 246.8}, {349.0, 408.4}}) {
        for (const PdfLexoraTableColumn& column : columns)
            EXPECT_FALSE(column.Right > left && column.Right < right) << "a boundary at " << column.Right;
    }
}

TEST(RectangularWordTableDetectorTest, CentredColumnsFallBackToWordCentres)
{
    // Left edges of the centred values never recur; their centres do (150, 250, 350, 450).
    const QStringList values = {"1", "1234", "1234567", "1234567890", "1234567890123"};
    std::vector<QStringList> rows;
    for (int row = 0; row < 5; ++row) {
        QStringList items = {QStringLiteral("R%1@40").arg(row)};
        for (int column = 0; column < 4; ++column) {
            // Shifting the value by one for each row and column gives a column five different text
            // lengths. At 5 points a character, half the width is size * 2.5, so the first column
            // starts at 147.5 in row 0 and at 140 in row 1, both centred on 150.
            const QString& text = values[(row + column) % 5];
            items.push_back(QStringLiteral("%1@%2").arg(text).arg(150 + 100 * column - text.size() * 2.5));
        }
        rows.push_back(items);
    }
    const PdfLexoraTableColumnList columns =
        Detector::DetectColumnsFromRepeatedWordRectangles(TableLines(rows, 700, 20));
    ASSERT_EQ(columns.size(), 5u);
    // The third column is centred on 250 and the next on 350, so the boundary between them is
    // their midpoint.
    EXPECT_DOUBLE_EQ(columns[2].Right, 300.0);
}

// `Body` holds the rows below the header, four cells each with "" for an empty one; the test puts
// the header row on top itself.
struct ScoreCase
{
    std::string Name;
    std::vector<QStringList> Body;
    bool Accepted;
};

// Cases print by their name, never as a dump of their bytes.
void PrintTo(const ScoreCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RectangularScoreTest : public ::testing::TestWithParam<ScoreCase>
{
};

TEST_P(RectangularScoreTest, AcceptanceFollowsEachThreshold)
{
    std::vector<QStringList> grid = {{"Item", "A", "B", "C"}};
    grid.insert(grid.end(), GetParam().Body.begin(), GetParam().Body.end());
    EXPECT_EQ(Detector::ScoreRows(GridRows(grid, 1), 4).IsAccepted, GetParam().Accepted);
}

std::vector<QStringList> Repeat(const QStringList& row, int count)
{
    return std::vector<QStringList>(static_cast<size_t>(count), row);
}

// Builds ten body rows, the last `sentences` of them a sentence in the first cell with three empty
// cells after it. The argument must lie between 0 and 10, as a negative count would turn into a
// huge size in Repeat. Two sentences still leave a mean of (8 * 4 + 2) / 10 = 3.4 occupied cells,
// so that mean is not what refuses the case.
std::vector<QStringList> WithSentenceRows(int sentences)
{
    std::vector<QStringList> body = Repeat({"North", "1.5", "2.5", "3.5"}, 10 - sentences);
    for (int k = 0; k < sentences; ++k)
        body.push_back({"These numbers were not reported by the office.", "", "", ""});
    return body;
}

// The mean cases have 12 occupied cells in four rows, a mean of 3, against 11, a mean of 2.75.
// ThreeStableColumns also has a mean of 3 but is refused: its fourth column is empty in every row,
// so the mean alone does not decide.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectangularScoreTest,
    ::testing::Values(
        ScoreCase{"FourStableColumns", Repeat({"North", "1.5", "2.5", "3.5"}, 4), true},
        ScoreCase{"ThreeStableColumns", Repeat({"North", "1.5", "2.5", ""}, 4), false},
        ScoreCase{"ThreeBodyRowsAreTooFew", Repeat({"North", "1.5", "2.5", "3.5"}, 3), false},
        ScoreCase{"MeanOfThreeOccupiedCells",
                  {{"North", "1.5", "2.5", ""}, {"South", "1.5", "", "3.5"}, {"East", "", "2.5", "3.5"},
                   {"West", "1.5", "2.5", ""}},
                  true},
        ScoreCase{"MeanBelowThreeOccupiedCells",
                  {{"North", "1.5", "2.5", ""}, {"South", "1.5", "", "3.5"}, {"East", "", "2.5", "3.5"},
                   {"West", "1.5", "", ""}},
                  false},
        ScoreCase{"OneSentenceRowInTenIsTheMost", WithSentenceRows(1), true},
        ScoreCase{"TwoSentenceRowsInTen", WithSentenceRows(2), false}),
    CaseName());
}
} // namespace qzo
