#include "pdf/tables/PdfLexoraTableRowRepairs.h"
#include "tables/RepairCases.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;
using Repairs = PdfLexoraTableRowRepairs;

const QString Sentence = QStringLiteral("The figures in this table were checked by the regional offices in March.");
const QString Another = QStringLiteral("Later figures will be published in the annual report of the next year.");

// A header row and `count` data rows of four columns.
std::vector<QStringList> Data(int count)
{
    std::vector<QStringList> grid{{"Region", "Q1", "Q2", "Q3"}};
    for (int i = 0; i < count; ++i)
        grid.push_back({QStringLiteral("Area %1").arg(i), QString::number(10 + i), QString::number(20 + i),
                        QString::number(30 + i)});
    return grid;
}

std::vector<QStringList> With(std::vector<QStringList> grid, const std::vector<QStringList>& rows)
{
    grid.insert(grid.end(), rows.begin(), rows.end());
    return grid;
}

// One line per row of the grid, holding the row's texts.
PdfLexoraTextLineList LinesOf(const std::vector<QStringList>& grid)
{
    PdfLexoraTextLineList lines;
    for (const QStringList& row : grid)
        lines.push_back(PdfLexoraTextLine::FromText(row.join(u' ').simplified()));
    return lines;
}

std::string DataDump(int count, qint32 last)
{
    return Dump(GridTable(Data(count), 1, 0, last));
}

class TrimTrailingProseRowsTest : public ::testing::TestWithParam<RepairCase>
{
};

TEST_P(TrimTrailingProseRowsTest, Trims)
{
    ExpectRepair(GetParam(), [](const PdfLexoraTablePtr& t) { return Repairs::TrimTrailingProseRows(t); });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrimTrailingProseRowsTest,
    ::testing::Values(
        RepairCase{"TwoClosingSentencesGo", With(Data(7), {{Sentence, "", "", ""}, {Another, "", "", ""}}), 1,
                   DataDump(7, 7), 9},
        RepairCase{"ASentenceAmongValueRowsStays",
                   With(With(Data(4), {{Sentence, "", "", ""}}), {{"A", "1", "2", "3"}, {"B", "4", "5", "6"},
                                                                  {"C", "7", "8", "9"}, {"D", "1", "2", "3"}}),
                   1, "same", 9},
        RepairCase{"ALastSentenceGoesFromTheBottomUp", With(Data(2), {{Sentence, "", "", ""}}), 1, DataDump(2, 2), 3},
        RepairCase{"NoProse", Data(6), 1, "same", 6},
        // A last record whose label wraps over several lines keeps its figures beside it.
        RepairCase{"ALastRecordWithALongLabelStays",
                   With(Data(4), {{Sentence, "07/13/2023", "64.2", "12/13/2016"}}), 1, "same", 5},
        RepairCase{"ALastRecordWithAmountsAndDatesInWordsStays",
                   With(Data(4), {{Sentence, "EUR 31,854", "16 May 2022", ""}}), 1, "same", 5},
        RepairCase{"ThreeRows", With(Data(1), {{Sentence, "", "", ""}}), 1, "same", 2}),
    CaseName());

TEST(PdfLexoraTableRowRepairsTest, ProseRowsOfSeveralLinesTakeAllTheirLines)
{
    // The first closing sentence was read from two lines, so the table loses three lines.
    const std::vector<QStringList> grid = With(Data(7), {{Sentence, "", "", ""}, {Another, "", "", ""}});
    PdfLexoraTextLineList lines = LinesOf(Data(7));
    lines.push_back(PdfLexoraTextLine::FromText(QStringLiteral("The figures in this table were checked")));
    lines.push_back(PdfLexoraTextLine::FromText(QStringLiteral("by the regional offices in March.")));
    lines.push_back(PdfLexoraTextLine::FromText(Another));
    const PdfLexoraTablePtr trimmed = Repairs::TrimTrailingProseRows(GridTable(grid, 1, 0, 10), lines);
    EXPECT_EQ(Dump(trimmed), DataDump(7, 7));

    const PdfLexoraTable table(GridRows(grid, 1), 0, 10);
    EXPECT_EQ(Repairs::EstimateTrimmedEndLineIndex(lines, table, 2), 7);
    EXPECT_EQ(Repairs::EstimateTrimmedEndLineIndex(lines, table, 0), 10);
    // Lines that do not hold the removed rows' words: one line per row.
    EXPECT_EQ(Repairs::EstimateTrimmedEndLineIndex(LinesOf(Data(10)), table, 2), 8);
    // Never beyond the page's last line, never before the first line.
    EXPECT_EQ(Repairs::EstimateTrimmedEndLineIndex(LinesOf(Data(3)), table, 2), 3);
    EXPECT_EQ(Repairs::EstimateTrimmedEndLineIndex(LinesOf(Data(10)), PdfLexoraTable(GridRows(grid, 1), 4, 5), 3), 4);
    EXPECT_EQ(Repairs::EstimateTrimmedEndLineIndex(lines, PdfLexoraTable(GridRows(grid, 1), 4, 2), 1), 2);
}

class SplitMergedBodyRowsTest : public ::testing::TestWithParam<RepairCase>
{
};

TEST_P(SplitMergedBodyRowsTest, Splits)
{
    ExpectRepair(GetParam(), Repairs::SplitMergedBodyRows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitMergedBodyRowsTest,
    ::testing::Values(
        RepairCase{"TwoRecordsOnOneLine",
                   {{"Site", "Rice", "Salt", "Oil", "Tea"},
                    {"North", "12 kg 14 kg", "3 g 5 g", "7 l 9 l", "2 kg 4 kg"},
                    {"South", "8 kg", "2 g", "5 l", "1 kg"},
                    {"East", "6 kg", "1 g", "4 l", "3 kg"}},
                   1,
                   "lines 0-3\n"
                   "H [Site] [Rice] [Salt] [Oil] [Tea]\n"
                   "B [North{r2}] [12 kg] [3 g] [7 l] [2 kg]\n"
                   "B [~] [14 kg] [5 g] [9 l] [4 kg]\n"
                   "B [South] [8 kg] [2 g] [5 l] [1 kg]\n"
                   "B [East] [6 kg] [1 g] [4 l] [3 kg]",
                   3},
        RepairCase{"SingleWordsAreNeverSplit",
                   {{"Site", "Rice", "Salt", "Oil"}, {"North", "plenty", "some", "none"}, {"South", "some", "none", "plenty"},
                    {"East", "none", "some", "some"}},
                   1, "same", 3},
        RepairCase{"ThreeColumns", {{"A", "B", "C"}, {"1 2 3 4", "5 6 7 8", "9 1 2 3"}, {"1", "2", "3"}, {"4", "5", "6"}},
                   1, "same", 3}),
    CaseName());

// Rows of four cells, each the line of the page below the one before by its step; a step of 12
// sets a line closer than the 20 between records.
struct JoinCase
{
    const char* Name;
    std::vector<std::pair<double, QStringList>> Rows;
    std::string Expected;
};

TEST(PdfLexoraTableRowRepairsTest, LinesOfOneCellJoinIntoItWhateverTheyStartWith)
{
    const JoinCase cases[] = {
        {"title case, small letters and digits going on",
         {{0, {"Project", "Purpose", "Partner", "Start"}},
          {20, {"Outer", "Shelter the fishing", "Coastal", "2024"}},
          {12, {"Breakwater", "Port From Winter Storms", "Agency", ""}},
          {20, {"Ferry ramp", "Lift the ramp for", "Ferry", "2025"}},
          {12, {"", "larger ferries", "Company", ""}},
          {12, {"", "4 times a day", "", ""}}},
         "lines 0-5\n"
         "H [Project] [Purpose] [Partner] [Start]\n"
         "B [Outer Breakwater] [Shelter the fishing Port From Winter Storms] [Coastal Agency] [2024]\n"
         "B [Ferry ramp] [Lift the ramp for larger ferries 4 times a day] [Ferry Company] [2025]"},
        // In a column of figures an amount set under its currency completes it; a figure under a
        // cell that has one already is a record of its own.
        {"an amount under its currency",
         {{0, {"Project", "Cost", "Partner", "Start"}},
          {20, {"Outer", "EUR", "Coastal", "2024"}},
          {12, {"Breakwater", "188,015", "Agency", ""}},
          {20, {"Ferry ramp", "EUR 9,165", "Ferry", "2025"}},
          {20, {"Quay", "EUR 12,400", "Town", "2026"}},
          {12, {"", "300", "", ""}}},
         "lines 0-5\n"
         "H [Project] [Cost] [Partner] [Start]\n"
         "B [Outer Breakwater] [EUR 188,015] [Coastal Agency] [2024]\n"
         "B [Ferry ramp] [EUR 9,165] [Ferry] [2025]\n"
         "B [Quay] [EUR 12,400] [Town] [2026]\n"
         "B [] [300] [] []"},
        // A record set as far below as the others, text after a full stop, a figure alone, a cell
        // under an empty one.
        {"records stay apart",
         {{0, {"Project", "Purpose", "Partner", "Start"}},
          {20, {"Outer", "Shelter the port", "Coastal", "2024"}},
          {20, {"Channel", "Markers", "Pilot", ""}},
          {20, {"Quay", "Light the quay.", "Town", "2026"}},
          {12, {"", "At night", "", ""}},
          {20, {"Dredging", "Deepen the berths", "Port", "2027"}},
          {12, {"", "12", "", ""}},
          {20, {"Pier", "", "Harbour", "2028"}},
          {12, {"", "And its steps", "", ""}}},
         "same"},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<QStringList> grid;
        PdfLexoraTextLineList lines;
        double baseline = 700;
        for (const auto& [step, cells] : c.Rows) {
            baseline -= step;
            QStringList items;
            for (qsizetype k = 0; k < cells.size(); ++k)
                if (!cells[k].isEmpty())
                    items << cells[k] + QStringLiteral("@%1").arg(40 + 110 * k);
            lines.push_back(TableLine(items, baseline));
            grid.push_back(cells);
        }
        const PdfLexoraTablePtr table = GridTable(grid, 1, 0, qint32(grid.size()) - 1);
        const PdfLexoraTablePtr joined = Repairs::JoinCellContinuationRows(table, lines);
        if (std::string(c.Expected) == "same")
            EXPECT_EQ(joined, table) << Dump(joined);
        else
            EXPECT_EQ(Dump(joined), c.Expected);
    }
}

// A column found as one over the partners and the start years: the partner's second line joins
// its first, and the year set beside the first line stays after both, not between them.
TEST(PdfLexoraTableRowRepairsTest, JoinedLinesOfACellThatTookInTwoColumnsKeepEachColumnTogether)
{
    const std::vector<std::pair<QStringList, QStringList>> rows{
        {{"Project@40", "Purpose@150", "Partner@260", "Start@330", "Budget@420"},
         {"Project", "Purpose", "Partner Start", "Budget"}},
        {{"Outer@40", "Shelter the fishing@150", "Coastal@260", "2024@330", "1,200@420"},
         {"Outer", "Shelter the fishing", "Coastal 2024", "1,200"}},
        {{"Breakwater@40", "Port From Winter Storms@150", "Agency@260"},
         {"Breakwater", "Port From Winter Storms", "Agency", ""}},
        {{"Ferry ramp@40", "Lift the ramp for@150", "Ferry@260", "2025@330", "800@420"},
         {"Ferry ramp", "Lift the ramp for", "Ferry 2025", "800"}},
        {{"larger ferries@150", "Company@260"}, {"", "larger ferries", "Company", ""}},
    };
    const double steps[] = {0, 20, 12, 20, 12};
    PdfLexoraTextLineList lines;
    std::vector<QStringList> grid;
    double baseline = 700;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        lines.push_back(TableLine(rows[i].first, baseline -= steps[i]));
        grid.push_back(rows[i].second);
    }
    const PdfLexoraTablePtr joined =
        Repairs::JoinCellContinuationRows(GridTable(grid, 1, 0, qint32(grid.size()) - 1), lines);
    EXPECT_EQ(Dump(joined), "lines 0-4\n"
                            "H [Project] [Purpose] [Partner Start] [Budget]\n"
                            "B [Outer Breakwater] [Shelter the fishing Port From Winter Storms] [Coastal Agency 2024] [1,200]\n"
                            "B [Ferry ramp] [Lift the ramp for larger ferries] [Ferry Company 2025] [800]");
}

// A drawn grid split a cell's first line at a word space and its two columns were joined back by
// their texts, the second line of the left one before the right one's word: the cell reads its
// lines in order again, and cells whose words are not all found keep their texts.
TEST(PdfLexoraTableRowRepairsTest, CellsJoinedByTextAreReadFromTheirLinesAgain)
{
    const std::vector<std::pair<QStringList, QStringList>> rows{
        {{"Action required@40", "Date@200", "Count@300"}, {"Action required", "Date", "Count"}},
        {{"Public renewal@40", "2019-08-11@200", "38@300"}, {"Public renewal", "2019-08-11", "38"}},
        {{"Surface windows \"green\"@40", "2016-12-05@200", "238@300"},
         {"Surface windows Northfield \"green\"", "2016-12-05", "238"}},
        {{"Northfield@40"}, {"", "", ""}},
        {{"Grants Ministry@40", "2017-05-05@200", "133@300"}, {"Grants Ministry", "2017-05-05", "133"}},
    };
    const double steps[] = {0, 14, 14, 12, 14};
    PdfLexoraTextLineList lines;
    std::vector<QStringList> grid;
    double baseline = 700;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        lines.push_back(TableLine(rows[i].first, baseline -= steps[i]));
        if (!rows[i].second.join(QString()).isEmpty())
            grid.push_back(rows[i].second);
    }
    const PdfLexoraTablePtr read =
        Repairs::ReadCellsFromLines(GridTable(grid, 1, 0, qint32(lines.size()) - 1), lines);
    EXPECT_EQ(Dump(read), "lines 0-4\n"
                          "H [Action required] [Date] [Count]\n"
                          "B [Public renewal] [2019-08-11] [38]\n"
                          "B [Surface windows \"green\" Northfield] [2016-12-05] [238]\n"
                          "B [Grants Ministry] [2017-05-05] [133]");

    // A word the cells do not spell leaves the table as it was.
    lines[3] = TableLine({"Northfield@40", "Annex@200"}, 660);
    const PdfLexoraTablePtr table = GridTable(grid, 1, 0, qint32(lines.size()) - 1);
    EXPECT_EQ(Repairs::ReadCellsFromLines(table, lines), table);
}

// A record's first word also stands in the wrapped purpose of the record above: its row is found
// on the line that holds the first words of all its cells, so its own second line joins it.
TEST(PdfLexoraTableRowRepairsTest, RecordWhoseFirstWordTheRowAboveHoldsTooIsFoundOnItsOwnLine)
{
    const PdfLexoraTextLineList lines{
        TableLine({"Project@40", "Purpose@150", "Partner@260", "Start@370", "Budget@450"}, 700),
        TableLine({"Outer@40", "Shelter the fishing@150", "Coastal@260", "2024@370", "1,200@450"}, 680),
        TableLine({"Breakwater@40", "port from the@150", "Agency@260"}, 668),
        TableLine({"Channel storms@150"}, 656),
        TableLine({"Channel@40", "Mark the@150", "Pilot@260", "2025@370", "800@450"}, 636),
        TableLine({"buoys@150", "Service@260"}, 624)};
    const PdfLexoraTablePtr table = GridTable({{"Project", "Purpose", "Partner", "Start", "Budget"},
                                               {"Outer", "Shelter the fishing", "Coastal", "2024", "1,200"},
                                               {"Breakwater", "port from the Channel storms", "Agency", "", ""},
                                               {"Channel", "Mark the", "Pilot", "2025", "800"},
                                               {"", "buoys", "Service", "", ""}},
                                              1, 0, 5);
    EXPECT_EQ(Dump(Repairs::JoinCellContinuationRows(table, lines)),
              "lines 0-5\n"
              "H [Project] [Purpose] [Partner] [Start] [Budget]\n"
              "B [Outer Breakwater] [Shelter the fishing port from the Channel storms] [Coastal Agency] [2024] [1,200]\n"
              "B [Channel] [Mark the buoys] [Pilot Service] [2025] [800]");
}

// A table shaded in alternate rows, its lines all 16 points apart: only the bands tell which lines
// make one row. Band A holds "North" and its wrapped line, "South" stands between the bands, band
// B holds "East" and its wrapped line, and "West" is the unshaded last row. "South" also stands in
// the wrapped line above its own row.
struct BandedTable
{
    std::vector<QStringList> Grid{{"Site", "Notes", "Cost"},  {"North", "Pumps and", "12"}, {"depot", "South valves", ""},
                                  {"South", "Roads", "7"},    {"East", "Lights and", "9"},  {"", "poles", ""},
                                  {"West", "Paths", "3"}};
    std::vector<Repairs::Band> Bands{{692, 664}, {644, 612}};

    PdfLexoraTextLineList Lines(const std::vector<QStringList>& grid, double firstBaseline = 700) const
    {
        PdfLexoraTextLineList lines;
        double baseline = firstBaseline;
        for (const QStringList& cells : grid) {
            QStringList items;
            for (qsizetype k = 0; k < cells.size(); ++k)
                if (!cells[k].isEmpty())
                    items << cells[k] + QStringLiteral("@%1").arg(40 + 110 * k);
            lines.push_back(TableLine(items, baseline));
            baseline -= 16;
        }
        return lines;
    }
};

TEST(PdfLexoraTableRowRepairsTest, EachShadedBandAndEachStretchBetweenBandsIsOneRow)
{
    const BandedTable banded;
    const PdfLexoraTextLineList lines = banded.Lines(banded.Grid);
    const PdfLexoraTablePtr table = GridTable(banded.Grid, 1, 0, qint32(banded.Grid.size()) - 1);
    // The steps are even, so the line gaps alone join nothing.
    EXPECT_EQ(Repairs::JoinCellContinuationRows(table, lines), table);
    EXPECT_EQ(Dump(Repairs::JoinRowsWithinBands(table, lines, banded.Bands)),
              "lines 0-6\n"
              "H [Site] [Notes] [Cost]\n"
              "B [North depot] [Pumps and South valves] [12]\n"
              "B [South] [Roads] [7]\n"
              "B [East] [Lights and poles] [9]\n"
              "B [West] [Paths] [3]");
    // A row that already holds both lines of its band: the row under it starts on its own line, not
    // on the wrapped line where its first word also stands.
    std::vector<QStringList> grouped = banded.Grid;
    grouped[1] = {"North depot", "Pumps and South valves", "12"};
    grouped.erase(grouped.begin() + 2);
    const PdfLexoraTablePtr groupedTable = GridTable(grouped, 1, 0, 6);
    EXPECT_EQ(Dump(Repairs::JoinRowsWithinBands(groupedTable, lines, banded.Bands)),
              "lines 0-6\n"
              "H [Site] [Notes] [Cost]\n"
              "B [North depot] [Pumps and South valves] [12]\n"
              "B [South] [Roads] [7]\n"
              "B [East] [Lights and poles] [9]\n"
              "B [West] [Paths] [3]");
    EXPECT_EQ(Repairs::JoinRowsWithinBands(table, lines, {}), table);
    EXPECT_EQ(Repairs::JoinRowsWithinBands(table, lines, {banded.Bands.front()}), table);
}

// A cell that took in the words of two columns (the notes and the costs read as one column) keeps
// each column's lines together when the rows of its band are joined: the figure of the first line
// never stands between the two lines of the note.
TEST(PdfLexoraTableRowRepairsTest, RowsJoinedWithinABandKeepEachColumnOfAMergedCellTogether)
{
    const BandedTable banded;
    const PdfLexoraTextLineList lines = banded.Lines(banded.Grid);
    const std::vector<QStringList> merged{{"Site", "Notes Cost"}, {"North", "Pumps and 12"}, {"depot", "South valves"},
                                          {"South", "Roads 7"},    {"East", "Lights and 9"},  {"", "poles"},
                                          {"West", "Paths 3"}};
    const PdfLexoraTablePtr table = GridTable(merged, 1, 0, qint32(merged.size()) - 1);
    EXPECT_EQ(Dump(Repairs::JoinRowsWithinBands(table, lines, banded.Bands)),
              "lines 0-6\n"
              "H [Site] [Notes Cost]\n"
              "B [North depot] [Pumps and South valves 12]\n"
              "B [South] [Roads 7]\n"
              "B [East] [Lights and poles 9]\n"
              "B [West] [Paths 3]");
}

TEST(PdfLexoraTableRowRepairsTest, CellTextsSplitIntoTwoRecords)
{
    struct Case { const char* text; const char* first; const char* second; };
    const Case cases[] = {
        {"Total Total 12 14", "Total 12", "Total 14"}, {"New York", "New", "York"}, {"12 kg 14 kg", "12 kg", "14 kg"},
        {"one two three", "one two", "three"},          {"12 kg", nullptr, nullptr}, {"Northwestern Territories", nullptr, nullptr},
        {"single", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parts = Repairs::TrySplitCellTextIntoTwoRecords(QString::fromUtf8(c.text));
        ASSERT_EQ(parts.has_value(), c.first != nullptr);
        if (parts) {
            EXPECT_EQ(parts->first, QString::fromUtf8(c.first));
            EXPECT_EQ(parts->second, QString::fromUtf8(c.second));
        }
    }
    EXPECT_TRUE(Repairs::HasStrongTwoRecordSplitEvidence(QStringLiteral("12 kg 14 kg")));
    EXPECT_TRUE(Repairs::HasStrongTwoRecordSplitEvidence(QStringLiteral("Red Green Blue")));
    EXPECT_FALSE(Repairs::HasStrongTwoRecordSplitEvidence(QStringLiteral("12 14")));
    EXPECT_FALSE(Repairs::HasStrongTwoRecordSplitEvidence(QStringLiteral("Red 12 Blue")));
    EXPECT_FALSE(Repairs::HasStrongTwoRecordSplitEvidence(QStringLiteral("a b c d e f")));
}

TEST(PdfLexoraTableRowRepairsTest, TableLikeRowsHoldValues)
{
    EXPECT_TRUE(Repairs::IsStructurallyTableLikeRow(GridRows({{"North", "12", "15"}}).front()));
    EXPECT_FALSE(Repairs::IsStructurallyTableLikeRow(GridRows({{"North", "12", ""}}).front()));
    EXPECT_TRUE(Repairs::IsStructurallyTableLikeRow(GridRows({{"North", "12", "a", "b"}}).front()));
    EXPECT_FALSE(Repairs::IsStructurallyTableLikeRow(GridRows({{"North", "12", "a b", "c"}}).front()));
    EXPECT_FALSE(Repairs::IsStructurallyTableLikeRow(GridRows({{Sentence, ""}}).front()));
}

TEST(PdfLexoraTableRowRepairsTest, TailRowsThatLeaveTheBodysShapeAreCut)
{
    const std::vector<QStringList> grid = With(Data(6), {{Sentence, "", "", ""}});
    const PdfLexoraTextLineList lines = LinesOf(grid);
    const PdfLexoraTablePtr table = GridTable(grid, 1, 0, 7);
    EXPECT_EQ(Dump(Repairs::TrimDistributionShiftTailRows(lines, table)), DataDump(6, 6));

    struct Case { const char* name; std::vector<QStringList> grid; };
    const Case same[] = {
        {"a sparse row without numbers that is no sentence", With(Data(6), {{"see notes", "", "", ""}})},
        {"five rows", With(Data(3), {{Sentence, "", "", ""}})},
        {"four body rows", With(Data(4), {{"", "", "", ""}})},
        {"a sentence within the first four body rows",
         With(With(Data(3), {{Sentence, "", "", ""}}), {{"A", "1", "2", "3"}, {"B", "4", "5", "6"}})},
    };
    for (const Case& c : same) {
        SCOPED_TRACE(c.name);
        const PdfLexoraTablePtr unchanged = GridTable(c.grid, 1, 0, qint32(c.grid.size()) - 1);
        EXPECT_EQ(Repairs::TrimDistributionShiftTailRows(LinesOf(c.grid), unchanged), unchanged);
    }
    const auto feature = Repairs::CreateRowDistributionFeature(GridRows({{"North 12", "15", "", "~x"}}).front(), 4);
    EXPECT_DOUBLE_EQ(feature.Fill, 0.5);
    EXPECT_DOUBLE_EQ(feature.ValueTokenRatio, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(feature.DominantCellShare, 2.0 / 3.0);
    EXPECT_EQ(Repairs::CreateRowDistributionFeature(GridRows({{"", ""}}).front(), 4).Fill, 0.0);
}

} // namespace
} // namespace qzo
