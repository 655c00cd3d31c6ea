#include "pdf/tables/PdfLexoraRuledCellComparison.h"
#include "pdf/tables/PdfLexoraTableDetector.h"
#include "pdf/tables/ruled/PdfLexoraRuledTableDetector.h"
#include "support/FakePdfPage.h"
#include "tables/TableKit.h"
#include "tables/grid/RulingFixtures.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace test;
using Detector = PdfLexoraTableDetector;

// A plain figures grid of `rows` body rows under one header row: no spans, one name column.
PdfLexoraTablePtr FiguresTable(qint32 first, qint32 last, int rows)
{
    std::vector<QStringList> grid{{"Site", "Visits", "Sales"}};
    for (int i = 0; i < rows; ++i)
        grid.push_back({QStringLiteral("Depot%1").arg(i), QString::number(120 + i * 7), QString::number(40 + i)});
    return GridTable(grid, 1, first, last);
}

std::string Ranges(const PdfLexoraTableList& tables)
{
    std::string text;
    for (const PdfLexoraTablePtr& table : tables)
        text += std::to_string(table->StartLineIndex()) + "-" + std::to_string(table->EndLineIndex()) + " ";
    return text;
}

struct OverlapCase
{
    std::string Name;
    qint32 FirstStart, FirstEnd, SecondStart, SecondEnd;
    bool Expected;
};

void PrintTo(const OverlapCase& item, std::ostream* out)
{
    *out << item.Name;
}

class PdfLexoraTableOverlapTest : public ::testing::TestWithParam<OverlapCase>
{
};

TEST_P(PdfLexoraTableOverlapTest, NeedsAShareOfTheShorterTable)
{
    const OverlapCase& item = GetParam();
    const auto first = FiguresTable(item.FirstStart, item.FirstEnd, 2);
    const auto second = FiguresTable(item.SecondStart, item.SecondEnd, 2);
    EXPECT_EQ(Detector::Overlaps(*first, *second), item.Expected);
    EXPECT_EQ(Detector::Overlaps(*second, *first), item.Expected);
}

INSTANTIATE_TEST_SUITE_P(Ranges, PdfLexoraTableOverlapTest,
                         ::testing::Values(OverlapCase{"Apart", 0, 4, 6, 9, false},
                                           OverlapCase{"OneSharedLine", 0, 4, 4, 8, false},
                                           OverlapCase{"TwoSharedLines", 0, 4, 3, 8, true},
                                           OverlapCase{"ThreeOfTenAndTwenty", 0, 9, 7, 26, false},
                                           OverlapCase{"FourOfTenAndTwenty", 0, 9, 6, 25, true}),
                         CaseName());

// A ruled table ends at its outer rulings: a text table reaching past them, however complete,
// replaces no ruled table; one within a ruled table's lines and more complete replaces it.
TEST(PdfLexoraTableDetectorPipelineTest, OnlyATextTableWithinTheFrameReplacesARuledTable)
{
    const auto upper = FiguresTable(2, 6, 4);
    const auto lower = FiguresTable(7, 11, 4);
    EXPECT_EQ(Ranges(Detector::MergeRuledAndTextTables({upper, lower}, {FiguresTable(0, 11, 11)})), "2-6 7-11 ");
    const auto within = FiguresTable(2, 8, 6);
    const PdfLexoraTableList kept = Detector::MergeRuledAndTextTables({FiguresTable(2, 8, 2)}, {within});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], within);
    // Starting on the frame's first line but ending lines short of its last, the text table left
    // out rows the rulings hold, however complete the rows it has.
    const auto ruled = FiguresTable(2, 12, 2);
    const PdfLexoraTableList framed = Detector::MergeRuledAndTextTables({ruled}, {within});
    ASSERT_EQ(framed.size(), 1u);
    EXPECT_EQ(framed[0], ruled);
}

// A ruled table that found no header over its first line is not replaced by a text table over the
// same lines that heads itself with that line, however complete its header makes it look.
TEST(PdfLexoraTableDetectorPipelineTest, TextTableHeadingRecordsOfAnUnheadedRuledTableNeverReplacesIt)
{
    const std::vector<QStringList> records{{"Section", "Approved", "I-8753", "233"}, {"Station", "Site", "I-8478", "195"},
                                           {"Moorland", "Sheds", "N-7926", "197"}, {"January", "Grants", "V-2804", "208"}};
    const auto ruled = GridTable(records, 0, 0, 3);
    const auto text = GridTable(records, 1, 0, 3);
    const PdfLexoraTableList kept = Detector::MergeRuledAndTextTables({ruled}, {text});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], ruled);
    // A headed ruled table still gives way to a more complete text table within its lines.
    const auto headedRuled = GridTable({records[0], records[1]}, 1, 0, 3);
    EXPECT_EQ(Detector::MergeRuledAndTextTables({headedRuled}, {text}).front(), text);
}

// A text table that replaces a ruled one heads its rows as the rules do: the ruled header (a rule
// under it) over the same first line is the text table's header too.
TEST(PdfLexoraTableDetectorPipelineTest, TextTableReplacingARuledTableKeepsTheRuledHeader)
{
    const std::vector<QStringList> rows{{"Branch", "Actual"}, {"Quay costs", "85"}, {"Mill", "19"},
                                        {"Harbour", "42"}, {"Depot", "7"}};
    const PdfLexoraTableList kept =
        Detector::MergeRuledAndTextTables({GridTable({rows[0], rows[1]}, 1, 0, 4)}, {GridTable(rows, 0, 0, 4)});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Dump(kept[0]), "lines 0-4\nH [Branch] [Actual]\nB [Quay costs] [85]\nB [Mill] [19]\nB [Harbour] [42]\n"
                             "B [Depot] [7]");
    // Two ruled header rows, a group name over two labels: the text table that heads the group
    // name alone heads the labels under it too.
    const std::vector<QStringList> body{{"O-9040", "389", "97.6"}, {"C-8661", "374", "60.9"},
                                        {"I-7387", "135", "32.7"}, {"B-9757", "284", "29.0"}};
    std::vector<QStringList> ruled{{"Order no.{r2}", "Measured values{c2}", "~"}, {"~", "Spring", "Summer"}, body[0]};
    std::vector<QStringList> text{{"", "", "Measured values"}, {"Order no.", "Spring", "Summer"}};
    text.insert(text.end(), body.begin(), body.end());
    const PdfLexoraTableList grouped =
        Detector::MergeRuledAndTextTables({GridTable(ruled, 2, 0, 5)}, {GridTable(text, 1, 0, 5)});
    ASSERT_EQ(grouped.size(), 1u);
    EXPECT_EQ(Dump(grouped[0]), "lines 0-5\nH [] [] [Measured values]\nH [Order no.] [Spring] [Summer]\n"
                                "B [O-9040] [389] [97.6]\nB [C-8661] [374] [60.9]\nB [I-7387] [135] [32.7]\n"
                                "B [B-9757] [284] [29.0]");
}

// A text table whose detector set a wrapped label's second line ("served", under "Households")
// in the column before: the line ends the label it stands under, before the header band is
// flattened column by column ("Remarks served").
TEST(PdfLexoraTableDetectorPipelineTest, WrappedLabelsSecondLineEndsTheLabelItStandsUnder)
{
    const std::vector<QStringList> body{{"Highcross", "March Trust", "26", "12/09/2015"},
                                        {"Riverside", "Shelters", "307", "07/12/2022"},
                                        {"Moorland", "Westholm staff", "41", "03/02/2019"},
                                        {"Southbay", "Housing waste", "218", "11/05/2020"}};
    PdfLexoraTextLineList lines{Bold(TableLine({"Project@40", "Remarks@120", "Households@200", "Date@300"}, 700)),
                                Bold(TableLine({"served@200"}, 687))};
    std::vector<QStringList> grid{{"Project{r2}", "Remarks", "Households{r2}", "Date{r2}"}, {"~", "served", "~", "~"}};
    for (std::size_t r = 0; r < body.size(); ++r) {
        lines.push_back(TableLine({body[r][0] + "@40", body[r][1] + "@120", body[r][2] + "@200", body[r][3] + "@300"},
                                  667 - 20 * double(r)));
        grid.push_back(body[r]);
    }
    const PdfLexoraTableList tables = Detector().NormalizeFinalTables(lines, {GridTable(grid, 2, 0, 5)}, {});
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]->Rows()[0]), "H [Project] [Remarks] [Households served] [Date]");
}

// A wide ruled grid of short figures, codes and dates looks over-split to the measure made for
// text tables; a text table over the same lines that glues whole ruled header cells into one
// ("Ref. Due date") lost the columns the rulings draw and never replaces it.
TEST(PdfLexoraTableDetectorPipelineTest, WideRuledGridOfShortCellsKeepsItsColumnsAgainstAGluedTextTable)
{
    const auto ruled = GridTable({{"Details", "Ref.", "Due date", "Remarks", "Change", "Households served", "State",
                                   "Visitors", "Share (%)"},
                                  {"Equipment", "Y-1345", "2017-03-18", "The Council", "-3.5%", "26", "yes", "51", ""},
                                  {"Parks windows verges.", "G-4295", "2023-12-20", "Opening 400 service alarms.",
                                   "56.0%", "113", "Pending", "240", "203"},
                                  {"Contract", "H-9354", "2024-01-17", "Funding.", "48.8%", "95", "no", "87", "387"},
                                  {"Alarms Southbay new Works", "R-7016", "2015-05-20", "Weirs site schools", "86.0%",
                                   "70", "", "0", "70"}},
                                 1, 2, 10);
    const auto glued = GridTable({{"Details", "Ref. Due date", "Remarks Change Households served State"},
                                  {"Equipment", "Y-1345 2017-03-18", "The Council -3.5% 26 yes 51"},
                                  {"Parks verges.", "windows G-4295 2023-12-20", "Opening 400 service alarms. 56.0% 113"},
                                  {"Contract", "H-9354 2024-01-17", "Funding. 48.8% 95 no 87 387"},
                                  {"Alarms Southbay Works", "R-7016 2015-05-20 new", "Weirs site schools 86.0% 70 0 70"}},
                                 1, 2, 10);
    EXPECT_FALSE(Detector::ShouldPreferMergedTable(*glued, *ruled));
    const PdfLexoraTableList kept = Detector::MergeRuledAndTextTables({ruled}, {glued});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], ruled);
}

// A text table that cuts a ruled header cell at its word space ("Review | date" under the rulings'
// "Review date") split a drawn column by the gaps of its dates, and never replaces the ruled table.
TEST(PdfLexoraTableDetectorPipelineTest, TextTableSplittingARuledHeaderCellNeverReplacesIt)
{
    const auto ruled = GridTable({{"Ref.", "Review date"},
                                  {"M-6054", "11 Jun 2017"},
                                  {"V-4370", "1 Mar 2016"},
                                  {"J-7195", "2 May 2019"},
                                  {"I-3692", "28 Mar 2016"},
                                  {"P-5028", "5 Jun 2015"}},
                                 1, 2, 7);
    const auto split = GridTable({{"Ref.", "", "Review", "date"},
                                  {"M-6054", "11", "Jun", "2017"},
                                  {"V-4370", "1", "Mar", "2016"},
                                  {"J-7195", "2", "May", "2019"},
                                  {"I-3692", "28", "Mar", "2016"},
                                  {"P-5028", "5", "Jun", "2015"}},
                                 1, 2, 7);
    EXPECT_FALSE(Detector::ShouldPreferMergedTable(*split, *ruled));
    const PdfLexoraTableList kept = Detector::MergeRuledAndTextTables({ruled}, {split});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], ruled);
}

// A wide ruled grid of short figures against a text table of three columns whose cells part the
// words of drawn cells ("Depot lifts local | waste ...", "Start | date"): the text table cut
// through the rulings and never replaces the grid, header row or not.
TEST(PdfLexoraTableDetectorPipelineTest, TextTableCuttingDrawnCellsNeverReplacesTheRuledGrid)
{
    const auto ruled = GridTable({{"Area", "Change", "Grant", "Start date", "Staff", "Units", "Count", "Code"},
                                  {"Park", "", "$84,243.24", "06/28/2027", "61.0", "", "81.5", "S-1982"},
                                  {"Coastal 11", "370", "$240,013.69", "10/19/2015", "38.8", "81.8", "12.7", "I-7238"},
                                  {"Depot lifts local waste", "325", "$192,340.39", "05/13/2015", "", "30.5", "50.4",
                                   "B-1024"},
                                  {"Crown", "135", "$19,429.53", "", "55.8", "18.9", "46.9", "Y-3106"}},
                                 1, 9, 14);
    const auto cutting = GridTable({{"Area", "Change Grant Start", "date Staff Units Count Code"},
                                    {"Park", "$84,243.24", "06/28/2027 61.0 81.5 S-1982"},
                                    {"Coastal 11", "370 $240,013.69", "10/19/2015 38.8 81.8 12.7 I-7238"},
                                    {"Depot lifts local", "waste 325 $192,340.39", "05/13/2015 30.5 50.4 B-1024"},
                                    {"Crown", "135 $19,429.53", "55.8 18.9 46.9 Y-3106"}},
                                   0, 9, 14);
    EXPECT_TRUE(PdfLexoraRuledCellComparison::CutsCellsOf(*cutting, *ruled));
    EXPECT_FALSE(PdfLexoraRuledCellComparison::CutsCellsOf(*ruled, *ruled));
    EXPECT_FALSE(Detector::ShouldPreferMergedTable(*cutting, *ruled));
}

// A wide ruled grid of figures against a text table that glues five of its columns of figures
// into one ("45.4 45,552 12.6% 5.4% 43,659"): values of neighbouring drawn cells glued in row
// after row are no wrapped label read as columns, and the text table never replaces the grid.
TEST(PdfLexoraTableDetectorPipelineTest, TextTableGluingColumnsOfFiguresNeverReplacesTheRuledGrid)
{
    const auto ruled = GridTable({{"Comments", "Description", "Results Min", "Results Max", "Results Mean", "Total",
                                   "Hours", "Amount", "Visitors"},
                                  {"Members schools.", "Annex regional.", "45.4", "45,552", "12.6%", "5.4%", "43,659", "",
                                   "74,537"},
                                  {"Harbour", "Housing.", "63.6", "49,268", "92.0%", "2.7%", "40,714", "6.5", "64,308"},
                                  {"Pumps 18.", "Lifts the", "87.8", "52,104", "31.0%", "49.1%", "2,144", "96.9", "8,661"},
                                  {"Lifts roads", "Inspection efficiency", "40.0", "63,816", "73.9%", "77.3%", "35,484",
                                   "35.2", "39,321"}},
                                 1, 7, 12);
    const auto glued = GridTable({{"", "", "Results", "", ""},
                                  {"Comments", "Description", "Min Max Mean Total Hours", "Amount", "Visitors"},
                                  {"Members schools.", "Annex regional.", "45.4 45,552 12.6% 5.4% 43,659", "", "74,537"},
                                  {"Harbour", "Housing.", "63.6 49,268 92.0% 2.7% 40,714", "6.5", "64,308"},
                                  {"Pumps 18.", "Lifts the", "87.8 52,104 31.0% 49.1% 2,144", "96.9", "8,661"},
                                  {"Lifts roads", "Inspection efficiency", "40.0 63,816 73.9% 77.3% 35,484", "35.2",
                                   "39,321"}},
                                 2, 7, 12);
    EXPECT_TRUE(PdfLexoraRuledCellComparison::GluesValueCellsOf(*glued, *ruled));
    EXPECT_FALSE(PdfLexoraRuledCellComparison::GluesValueCellsOf(*ruled, *ruled));
    EXPECT_FALSE(Detector::ShouldPreferMergedTable(*glued, *ruled));
    // Words of a wrapped label parted by drawn columns and read whole again are no glued values.
    const auto parted = GridTable({{"Name", "", "Notes", ""},
                                   {"Harbour", "works", "Quay", "repairs 12"},
                                   {"Lifts", "roads", "Gates", "new 4"}},
                                  1, 0, 2);
    const auto whole = GridTable({{"Name", "Notes"}, {"Harbour works", "Quay repairs 12"}, {"Lifts roads", "Gates new 4"}},
                                 1, 0, 2);
    EXPECT_FALSE(PdfLexoraRuledCellComparison::GluesValueCellsOf(*whole, *parted));
}

// The text detectors' windows have a largest height: a long table comes as windows that share
// or touch lines, joined here with the shared lines taken once.
TEST(PdfLexoraTableDetectorPipelineTest, WindowsOfOneLongTextTableAreJoined)
{
    const auto first = FiguresTable(0, 5, 5);  // a header and five rows, one row per line
    const auto second = FiguresTable(4, 9, 5); // its first two lines are the first's last two
    const PdfLexoraTableList joined = Detector::JoinContinuedTextTables({second, first});
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(Ranges(joined), "0-9 ");
    ASSERT_EQ(joined[0]->Rows().size(), 10u);
    EXPECT_EQ(joined[0]->Rows()[6].Cells()[0].Text(), "Depot1");
    EXPECT_FALSE(joined[0]->Rows()[6].IsHeader());
    EXPECT_EQ(Ranges(Detector::JoinContinuedTextTables({first, FiguresTable(6, 11, 5)})), "0-11 ");
    // Apart by a line, or of another width, they stay two tables.
    EXPECT_EQ(Ranges(Detector::JoinContinuedTextTables({first, FiguresTable(7, 12, 5)})), "0-5 7-12 ");
    EXPECT_EQ(Ranges(Detector::JoinContinuedTextTables({first, GridTable({{"a", "b"}, {"c", "d"}}, 0, 5, 6)})),
              "0-5 5-6 ");
}

TEST(PdfLexoraTableDetectorPipelineTest, TextTableInsideARuledTableIsDropped)
{
    const auto ruled = FiguresTable(2, 8, 6);
    EXPECT_EQ(Ranges(Detector::MergeRuledAndTextTables({ruled}, {FiguresTable(3, 5, 2)})), "2-8 ");
}

TEST(PdfLexoraTableDetectorPipelineTest, OverlappingTextCandidatesKeepTheEarlierLongerOneOnEqualScores)
{
    const auto longer = FiguresTable(0, 5, 5);
    const auto shorter = FiguresTable(0, 3, 3);
    EXPECT_EQ(Ranges(Detector::ResolveOverlappingTextTables({shorter, longer})), "0-5 ");
    EXPECT_EQ(Ranges(Detector::ResolveOverlappingTextTables({FiguresTable(0, 3, 3), FiguresTable(3, 6, 3)})),
              "0-3 3-6 ");
}

TEST(PdfLexoraTableDetectorPipelineTest, FinalTablesSharingOneLineKeepTheMoreCompleteOne)
{
    const auto small = FiguresTable(0, 4, 4);
    const auto large = FiguresTable(4, 12, 8);
    EXPECT_EQ(Ranges(Detector::SeparateFinalTables({small, large})), "4-12 ");
    EXPECT_EQ(Ranges(Detector::SeparateFinalTables({large, FiguresTable(13, 15, 2), small})), "4-12 13-15 ");
}

TEST(PdfLexoraTableDetectorPipelineTest, ShallowWideGridsOfSingleWordsAreNoDataTables)
{
    const QStringList keyRow{"low", "mid", "high", "peak", "rest", "", "", ""};
    std::vector<QStringList> grid(7, keyRow);
    EXPECT_TRUE(Detector::FilterNonDataTables({GridTable(grid, 1, 0, 6)}).empty());
    grid.push_back(keyRow);
    EXPECT_EQ(Detector::FilterNonDataTables({GridTable(grid, 1, 0, 7)}).size(), 1u);
}

TEST(PdfLexoraTableDetectorPipelineTest, CellTopologyAndCompleteness)
{
    EXPECT_FALSE(Detector::HasExplicitCellTopology(*FiguresTable(0, 2, 2)));
    EXPECT_TRUE(Detector::HasExplicitCellTopology(*GridTable({{"Region{c2}", "~"}, {"a", "b"}}, 1, 0, 1)));
    EXPECT_GT(Detector::CalculateTableCompletenessScore(*FiguresTable(0, 6, 6)),
              Detector::CalculateTableCompletenessScore(*FiguresTable(0, 3, 3)));
    EXPECT_EQ(Detector::CalculateTextTablePreferenceScore(*GridTable({{"only"}}, 1, 0, 0)), 0.0);
}

TEST(PdfLexoraTableDetectorPipelineTest, PageWithoutLinesHasNoTables)
{
    FakePdfPage page;
    EXPECT_TRUE(Detector().DetectTables(page, {}).empty());
}

TEST(PdfLexoraTableDetectorPipelineTest, AlignedFiguresBecomeOneTableWithAHeaderRow)
{
    FakePdfPage page;
    const PdfLexoraTextLineList lines =
        TableLines({{"Depot@60", "Visits@200", "Sales@300", "Returns@400"},
                    {"Harbour@60", "1,204@200", "388@300", "12@400"},
                    {"Mill@60", "987@200", "1,045@300", "9@400"},
                    {"Station@60", "1,560@200", "702@300", "31@400"},
                    {"Bridge@60", "842@200", "903@300", "7@400"},
                    {"Quarry@60", "615@200", "488@300", "5@400"}},
                   700, 16);
    const PdfLexoraTableList tables = Detector().DetectTables(page, lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 0-5\n"
                               "H [Depot] [Visits] [Sales] [Returns]\n"
                               "B [Harbour] [1,204] [388] [12]\n"
                               "B [Mill] [987] [1,045] [9]\n"
                               "B [Station] [1,560] [702] [31]\n"
                               "B [Bridge] [842] [903] [7]\n"
                               "B [Quarry] [615] [488] [5]");
}

// Records keyed by short codes with two columns of wrapped text and a column of figures, set
// without rules: the two text columns run beside each other like two flows of prose, but each
// record starts on one line across every column.
TEST(PdfLexoraTableDetectorPipelineTest, KeyedRecordsWithTwoWrappedTextColumnsAreATable)
{
    FakePdfPage page;
    const PdfLexoraTextLineList lines{
        TableLine({"ID@92.7", "Summary of findings@164.4", "Details@378.7", "Staff@500.4"}, 567.3),
        TableLine({"Z-7723@81.9", "Wells lifts pending review /km@134", "Highcross roads ramps 2024@317.2",
                   "3,540@503.1"}, 547.6),
        TableLine({"Highcross bridges Trust.@134", "Park monitoring Harbour@317.2"}, 536.6),
        TableLine({"review with results (north)@317.2"}, 525.6),
        TableLine({"schools@317.2"}, 514.6),
        TableLine({"E-2930@81.9", "Pipes network vehicles valves@134", "Benches major new.@317.2", "5,293@503.1"},
                  494.9),
        TableLine({"(draft) (b) kerbs.@134"}, 483.9),
        TableLine({"D-9369@81.9", "Public culverts repairs@134", "Weirs (b) maintenance@317.2", "77,657@497.7"}, 464.2),
        TableLine({"culverts roofs 40%@134", "Southbay paths cables Highway@317.2"}, 453.3),
        TableLine({"tender & Board@317.2"}, 442.3),
        TableLine({"G-2890@81.9", "Vehicles Fund drains 1998@134", "Windows service storage hours@317.2",
                   "44,260@497.7"}, 422.6),
        TableLine({"extended March (est.) members@134", "site 400 Grange@317.2"}, 411.6),
        TableLine({"results Kingsway records@134"}, 400.6),
        TableLine({"Northfield.@134"}, 389.6)};
    const PdfLexoraTableList tables = Detector().DetectTables(page, lines);
    ASSERT_EQ(tables.size(), 1u);
    const std::string dump = Dump(tables[0]);
    EXPECT_NE(dump.find("H [ID] [Summary of findings] [Details] [Staff]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("B [G-2890]"), std::string::npos) << dump;
}

// The rest of a table carried over to the top of the next page: four records under no header,
// two columns of figures and a column of dates beside names and notes, then prose. Too few rows
// for the candidate scorer, but figures set under each other in two columns are a table.
TEST(PdfLexoraTableDetectorPipelineTest, FewRecordsWithColumnsOfFiguresAtAPageTopAreATable)
{
    FakePdfPage page;
    const PdfLexoraTextLineList lines{
        TableLine({"Marsh permits@72", "48.2@180", "In progress@220", "Grants Highway@290", "11/22/2021@440",
                   "53,843@510"}, 717.5),
        TableLine({"Annex of@72", "21.8@180", "late@220", "Poles tender@290", "08/09/2015@440",
                   "82,878@510"}, 702.1),
        TableLine({"Harbour lighting@72", "42.2@180", "Open@220", "Renewal bridges consultation@290",
                   "31,923@510"}, 686.8),
        TableLine({"Section collection@72", "47.1@180", "no@220", "Equipment design@290", "04/28/2018@440",
                   "2,087@515"}, 671.4),
        TableLine({"May appendix appear suppliers final because should meet items next which when.@72"}, 652.4),
        TableLine({"Meet which in chapter held about describes shows programme each teams accounts comments@72"},
                  635.3),
        TableLine({"trends next items. Progress close summary how across suppliers values have how across@72"}, 624.0)};
    const PdfLexoraTableList tables = Detector().DetectTables(page, lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->StartLineIndex(), 0);
    EXPECT_EQ(tables[0]->EndLineIndex(), 3);
    const std::string dump = Dump(tables[0]);
    EXPECT_NE(dump.find("[Section collection] [47.1] [no] [Equipment design] [04/28/2018] [2,087]"), std::string::npos)
        << dump;
}

// The part of a table carried over to the next page opens the page with the table's header line
// again: a few records under it, one column of figures that one record leaves empty, then a note.
// Too few records for the candidate scorer and one column of figures only, but records set under
// a page's opening line of column labels are a table.
TEST(PdfLexoraTableDetectorPipelineTest, FewRecordsUnderTheHeaderOpeningAPageAreATable)
{
    FakePdfPage page;
    const PdfLexoraTextLineList lines{
        TableLine({"Depot@78", "Share (%)@275", "Status@358", "Approved@452"}, 722.0),
        TableLine({"Lakeside equipment@78", "21,304@314", "On hold@358", "no@452"}, 705.0),
        TableLine({"Kingsway@78", "37,585@314", "Pending@358", "Pending@452"}, 688.0),
        TableLine({"Harbour tender@78", "47,770@314", "no@358", "late@452"}, 671.0),
        TableLine({"Forest paths@78", "In progress@358", "late@452"}, 654.0),
        TableLine({"* Suppliers during are across trends close tables change detailed broadly period were.@78"},
                  630.0),
        TableLine({"Spring dates values which main slipped trends this teams appear every of the year.@78"}, 606.0)};
    const PdfLexoraTableList tables = Detector().DetectTables(page, lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->StartLineIndex(), 0);
    EXPECT_EQ(tables[0]->EndLineIndex(), 4);
    const std::string dump = Dump(tables[0]);
    EXPECT_NE(dump.find("[Harbour tender] [47,770] [no] [late]"), std::string::npos) << dump;
}

// A wide table's page-two part: a header of nine labels, two of them with a unit on a second line,
// and two records whose text columns wrap. A shallow grid this wide is kept when it opens the page
// under its labels.
TEST(PdfLexoraTableDetectorPipelineTest, WideRecordsUnderATwoLineHeaderOpeningAPageAreKept)
{
    const PdfLexoraTablePtr part = GridTable(
        {{"Order no.", "Details", "Remarks", "Length (km)", "Share", "Review", "Units", "Due date", "Actual"},
         {"", "", "", "", "(%)", "date", "", "", ""},
         {"S-5228", "Trust design quality gates grants approved", "Ramps renewal for meters", "319", "170",
          "06/14/2025", "73.5", "08/09/2027", "24.9"},
         {"K-1459", "Mill (north) mains tender.", "Quality waste housing", "211", "45", "01/07/2015", "51.2",
          "06/10/2016", "70.6"}},
        1, 0, 5);
    EXPECT_EQ(Detector::FilterNonDataTables({part}).size(), 1u);
    // The same grid further down the page is weighed as any shallow wide grid.
    const PdfLexoraTablePtr lower = GridTable(
        {{"Order no.", "Details", "Remarks", "Length (km)", "Share", "Review", "Units", "Due date", "Actual"},
         {"", "", "", "", "(%)", "date", "", "", ""},
         {"S-5228", "Trust design quality gates grants approved", "Ramps renewal for meters", "319", "170",
          "06/14/2025", "73.5", "08/09/2027", "24.9"},
         {"K-1459", "Mill (north) mains tender.", "Quality waste housing", "211", "45", "01/07/2015", "51.2",
          "06/10/2016", "70.6"}},
        1, 6, 11);
    EXPECT_TRUE(Detector::FilterNonDataTables({lower}).empty());
}

// A table's page-two part under its header line again: records whose name and remarks columns
// wrap over up to five lines beside two columns of sums, then a source note and prose. The two
// wrapped columns run beside each other like two flows of prose, but sums set under each other
// in two columns, each record starting on one line across every column, are a table.
TEST(PdfLexoraTableDetectorPipelineTest, WrappedRecordsWithColumnsOfSumsAreATableThoughTheyReadAsTwoFlows)
{
    FakePdfPage page;
    const PdfLexoraTextLineList lines = BoxedLines({
        {714.2, 729.3, "Details@77.2-113.3 Estimated@230.6-283.2 Remarks@311.1-357.5 Cost@468.7-493.2"},
        {700.8, 715.9, "cost@230.6-253.2"},
        {682.6, 697.7, "Authority@77.2-120.6 250@123.7-142.0 7@145.1-151.2 ramps@154.3-184.8 £102,059@254.7-300.6 Delivery@311.1-350.8 EUR@468.7-492.0 137,509@495.0-534.8"},
        {669.2, 684.3, "contract@77.2-116.4 delayed@119.4-157.9 approved@161.0-206.9"},
        {655.7, 670.9, "library@77.2-107.2 pumps@110.2-143.2 training@146.3-182.4"},
        {637.5, 652.6, "Site@77.2-96.2 40%@99.2-121.3 contract@124.3-163.4 heating@166.5-202.6 £64,432@260.9-300.6 Supply@311.1-344.7 mains@347.8-377.1 Agency@380.2-416.8 ponds@419.9-449.9 EUR@474.9-498.1 87,096@501.1-534.8"},
        {624.1, 639.2, "+5%@77.2-99.6 gullies@102.6-133.8 public@136.8-165.6 opening@168.6-207.8 shelters@311.1-349.6 delivery@352.6-390.5 approved@393.6-439.5"},
        {610.6, 625.7, "ferry@77.2-99.2 supply@102.3-134.1 2024@137.1-161.6 Valley@164.7-194.6 ferry@197.7-219.7 approved@311.1-356.9 Riverside@360.0-405.8 mains@408.9-438.2"},
        {597.2, 612.3, "local@77.2-99.8 review@311.1-342.9 150@345.9-364.3 31@367.3-379.5 planned@382.6-421.7 wells@424.8-449.2"},
        {583.8, 598.9, "housing.@311.1-352.7"},
        {565.5, 580.6, "Health@77.2-109.0 Highcross@112.1-161.0 replaced@164.0-206.2 £6,753@267.0-300.6 Bridge@311.1-342.9 trees@345.9-370.4 Office@373.4-402.2 EUR@474.9-498.1 20,545@501.1-534.8"},
        {552.1, 567.2, "trees@77.2-101.7 ...@104.7-113.9 the@117.0-132.3 survey.@135.3-170.8 consultation@311.1-369.8 lighting@372.8-407.7"},
        {533.8, 549.0, "Maintenance@77.2-140.2 March@143.3-173.8 Crown@176.9-208.7 £79,859@260.9-300.6 Highway@311.1-353.2 40%@356.3-378.3 (est.)@381.4-406.4 [note]@409.5-437.0 EUR@474.9-498.1 25,404@501.1-534.8"},
        {520.4, 535.5, "15@77.2-89.5 minor@92.5-120.0 Valley@123.1-153.0 the@156.1-171.4 the@174.4-189.7 3rd@192.8-208.7"},
        {507.0, 522.1, "Eastmoor@77.2-124.3 health@127.4-157.3 [note]@160.4-187.9"},
        {493.5, 508.7, "monitoring@77.2-128.6 Highway@131.6-173.8"},
        {480.1, 495.2, "Lakeside@77.2-121.3 Kingsway@124.3-171.4 2019@174.4-198.9"},
        {461.9, 477.0, "Bridges@77.2-114.5 design@117.6-150.0 trees@153.0-177.5 new@180.6-200.7 3.5@203.8-219.1 £168,241@254.7-300.6 Southbay@311.1-357.5 2024@360.6-385.1 meters@388.1-421.7 EUR@474.9-498.1 17,755@501.1-534.8"},
        {448.4, 463.5, "Agency@77.2-113.9 Works@117.0-148.1 replaced@151.2-193.4 3rd@196.4-212.3 including@311.1-354.5 gullies@357.5-388.7 Forest@391.8-422.9"},
        {435.0, 450.1, "Council@77.2-113.9 depots@117.0-150.0 staff@153.0-173.8 boilers@176.9-209.3 (north)@311.1-343.5 district@346.5-378.3 90@381.4-393.6 delivery@396.7-434.5"},
        {421.6, 436.7, "March@77.2-107.8 15@110.8-123.1 /km@126.1-143.9 parks@146.9-173.8 review@176.9-208.6 &@211.7-219.0"},
        {401.5, 413.8, "Source:@72.0-103.0 Not@105.5-119.5 by@122.0-131.5 most@134.0-153.5 suppliers@156.0-192.0 not@194.5-207.1 readers@209.6-240.1 every@242.6-264.6 below@267.1-290.6 most@293.1-312.6 from@315.1-333.1 describes@335.6-374.1 although@376.6-411.1 this@413.6-427.6 asked@430.1-454.1 accounts@456.7-492.7 progress@495.2-530.2"},
        {390.2, 402.6, "1307@72.0-92.0 that.@94.5-112.0"},
        {369.3, 384.4, "Although@72.0-115.4 main@121.8-145.7 residents@152.1-196.7 describes@203.1-250.2 note@256.6-278.0 could@284.4-310.7 timing@317.2-346.5 change@352.9-389.0 because@395.4-437.0 agreed@443.4-477.7 which@484.1-512.2 year@518.6-540.0"},
        {355.6, 370.7, "readers@72.0-109.3 chapter@114.0-150.6 final@155.3-175.5 detailed@180.1-218.7 values@223.3-255.1 168@259.8-278.1 remains@282.8-321.9 change.@326.5-365.7 Meetings@370.3-415.0 held@419.6-440.4 several@445.1-480.5 note@485.2-506.6 below@511.3-540.0"},
        {341.8, 356.9, "chapter@72.0-108.7 asked@113.3-142.7 comments@147.3-198.0 values@202.7-234.5 figure@239.1-266.6 in@271.2-279.8 have.@284.4-311.3 Next@316.0-338.6 in@343.2-351.8 dates@356.4-383.3 some@387.9-414.8 gathered@419.5-462.9 when@467.5-493.8 received@498.4-540.0"},
        {328.1, 343.2, "next@72.0-92.8 several@95.8-131.3 tables@134.4-163.7 which@166.8-194.9 broadly@197.9-234.0 area@237.1-259.1 main@262.1-286.0 describes@289.0-336.1 gathered@339.2-382.6 from@385.6-407.6 slipped.@410.7-448.6"},
    });
    const PdfLexoraTableList tables = Detector().DetectTables(page, lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->StartLineIndex(), 0);
    EXPECT_EQ(tables[0]->EndLineIndex(), 20);
    const std::string dump = Dump(tables[0]);
    EXPECT_NE(dump.find("[£64,432]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("[EUR 17,755]"), std::string::npos) << dump;
}

// The part of a table that fills its page to the end before the table goes on over the page: a
// header on two lines and two records whose text columns wrap, the last record's wrapped lines
// closing the page. Too few records for the candidate scorer, but records under a line of column
// labels with nothing after them but their own wrapped lines are a table. The same records
// followed by a line of prose at the margin are weighed as any few records.
TEST(PdfLexoraTableDetectorPipelineTest, FewRecordsUnderTheirHeaderClosingAPageAreATable)
{
    FakePdfPage page;
    PdfLexoraTextLineList lines = BoxedLines({
        {462.9, 478.9, "Note@72.0-95.3 could@99.8-126.5 autumn@131.0-167.0 while@171.5-198.2 trends@202.7-232.0 meet@236.5-259.8 visited@264.4-296.4 this.@300.9-321.2 Agreed@325.7-361.0 several@365.5-399.5 area@404.0-424.0 chapter@428.5-463.8 have@468.3-491.0 at@495.5-504.2 during@508.7-540.0"},
        {447.9, 463.9, "how@72.0-92.7 estimates@97.3-142.0 tables@146.6-174.6 suppliers@179.3-222.6 from@227.2-250.6 readers@255.2-289.9 describes.@294.5-342.2 Agreed@346.8-382.1 on@386.8-398.8 1682@403.4-427.4 several@432.1-466.1 have@470.7-493.4 although@498.0-540.0"},
        {432.9, 448.9, "were@72.0-95.3 close@98.3-123.0 have@126.0-148.6 below@151.6-181.0 were@184.0-207.3 detailed@210.3-248.3 how@251.3-271.9 gathered@274.9-316.2 each@319.2-341.2 gathered@344.2-385.5 meetings@388.5-431.9 close@434.9-459.5 chapter@462.5-497.9 are.@500.9-518.5"},
        {402.6, 418.5, "Item@77.4-100.4 Summary@141.6-190.2 of@193.1-202.6 Details@223.4-257.3 Review@306.1-341.9 date@344.8-365.8 Units@376.7-402.9 Start@413.8-438.7 date@441.6-462.7 Order@486.0-516.7"},
        {388.9, 404.8, "findings@141.6-181.3 no.@486.0-501.0"},
        {369.5, 384.8, "Valley@77.4-108.1 Of@141.6-153.8 [note]@156.6-184.1 Mill@223.4-243.2 (est.)@246.1-269.4 06/21/2024@306.1-358.5 19@413.8-425.3 Aug@428.2-448.0 2024@450.9-473.9"},
        {355.8, 371.1, "access@77.4-106.8 Harbour@141.6-179.9 lifts@182.8-200.7 valves@223.4-252.8 review@255.7-287.0"},
        {342.1, 357.5, "regional@77.4-115.1 Office@223.4-252.8"},
        {328.4, 343.8, "doors@77.4-103.0 Riverside@223.4-267.5"},
        {314.8, 330.1, "hedges@223.4-255.4 Agency@258.2-294.0"},
        {301.1, 316.4, "400@223.4-240.7 400@243.6-260.8"},
        {287.4, 302.8, "pending@223.4-260.5 4th@263.4-278.1"},
        {273.7, 289.1, "Park@223.4-244.5 renewal@247.4-283.8"},
        {260.1, 275.4, "ferry@223.4-245.8"},
        {246.4, 261.7, "Kingsway@223.4-270.1"},
        {232.7, 248.1, "flood@223.4-247.7 Quay@250.6-275.5 +2@278.4-290.6"},
        {219.0, 234.4, "2024@223.4-246.4 heating@249.3-283.2"},
        {205.4, 220.7, "planned.@223.4-262.7"},
        {185.2, 200.6, "Moorland@77.4-122.8 Site@141.6-159.5 health@162.4-190.5 Eastmoor@223.4-267.5 07/26/2026@306.1-358.5 49.7@382.8-402.9 17@413.8-425.3 Jul@428.2-441.6 2015@444.5-467.5"},
        {171.6, 186.9, "mains@141.6-169.1 site@172.0-188.0 permits@223.4-257.9"},
        {157.9, 173.2, "bridges@141.6-175.5 paths@178.4-202.6 consultation@223.4-279.7"},
        {144.2, 159.6, "contract@141.6-178.7 Authority@223.4-268.2"},
        {130.5, 145.9, "schools@141.6-176.1 January@223.4-259.2 [a]@262.1-274.8 3.5@277.7-292.1"},
        {116.9, 132.2, "Harbour@141.6-179.9 Forest@182.8-211.6 access@223.4-252.8 ...@255.7-264.3"},
        {103.2, 118.5, "...@141.6-150.3 (draft)@153.1-182.5"},
        {89.5, 104.9, "benches@141.6-178.7"},
    });
    const PdfLexoraTableList tables = Detector().DetectTables(page, lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->StartLineIndex(), 3);
    const std::string dump = Dump(tables[0]);
    EXPECT_NE(dump.find("[Moorland]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("[07/26/2026]"), std::string::npos) << dump;

    lines.push_back(TableLine({"Across close timing meet shows when values held by teams area readers.@72"}, 70.0));
    EXPECT_TRUE(Detector().DetectTables(page, lines).empty());
}

// A page-two part whose header names a group of three columns above their own labels: the group
// label's line leaves the cells over the group empty, and the labels of the two lines together
// name the columns. Three records of figures under them open the page, then a note.
TEST(PdfLexoraTableDetectorPipelineTest, FewRecordsUnderAGroupedHeaderOpeningAPageAreATable)
{
    FakePdfPage page;
    const PdfLexoraTextLineList lines = BoxedLines({
        {715.7, 727.5, "Site@80.0-93.6 Spending@206.3-240.3 Description@297.8-339.8 Date@423.4-440.3 Spend@484.6-507.3 (USD)@509.4-532.0"},
        {698.1, 709.9, "North@164.6-186.3 South@202.2-223.5 West@239.4-257.8"},
        {680.5, 692.4, "Board@80.0-102.6 124@173.6-186.3 96.8@208.6-223.5 $112,629.93@239.4-281.9 Collection@297.8-333.2 1998@335.4-352.4 9@423.4-427.6 Jan@429.7-441.1 2018@443.2-460.2 £65,950@504.4-532.0"},
        {662.9, 674.7, "Authority@80.0-115.8 safety@118.0-139.2 199@173.6-186.3 92.3@208.6-223.5 $97,569.87@243.7-281.9 Cables@297.8-320.9 'old'@323.1-337.0 13@423.4-431.9 Mar@434.0-448.1 2027@450.3-467.3 £22,694@504.4-532.0"},
        {645.3, 657.1, "Westholm@80.0-116.8 97@177.8-186.3 $93,056.98@243.7-281.9 Major@297.8-318.6 4@423.4-427.6 Jul@429.7-439.6 2022@441.8-458.8 £26,758@504.4-532.0"},
        {627.1, 636.5, "*@72.0-75.5 Later@77.2-92.0 several@93.8-113.6 accounts@115.3-139.8 602@141.6-152.1 should@153.8-172.5 period@174.3-192.1 some@193.9-208.7 progress@210.4-234.1 when@235.9-251.0 could@252.8-268.4 describes@270.1-296.1 some@297.9-312.7 gathered@314.4-338.5 when@340.3-355.4 chapter@357.2-377.8 appear@379.5-398.2 next.@399.9-413.7"},
    });
    const PdfLexoraTableList tables = Detector().DetectTables(page, lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->StartLineIndex(), 0);
    EXPECT_EQ(tables[0]->EndLineIndex(), 4);
    const std::string dump = Dump(tables[0]);
    EXPECT_NE(dump.find("[$93,056.98]"), std::string::npos) << dump;
}

// Records in four columns under a bold two-line header, their first and last cells wrapped over up
// to seven lines that run on in lower case, then a caption and a note. Each side of a gutter reads
// like a column of running prose, but channels of white space run down the whole body between
// four columns the header labels.
TEST(PdfLexoraTableDetectorPipelineTest, WrappedRecordsBetweenChannelsUnderABoldHeaderAreATable)
{
    FakePdfPage page;
    PdfLexoraTextLineList lines = BoxedLines({
        {696.7, 708.0, "Dates@72-99 about@104-131 during@137-169 not@175-191 next@196-218 gathered@223-266 shows@272-299 close@304-331 have@337-358 autumn@364-396 tables@401-434 held.@439-466"},
        {679.6, 690.9, "Appendix@72-115 held@123-144 on@152-163 this@170-192 final@199-226 chapter@234-271 progress@279-322 spring@330-362 some@370-391 year@399-420 because.@428-471 Below@478-505 about@513-540"},
        {622.4, 635.0, "Action@106-139 required@144-187 Approved@240-283 Order@321-348 Description@425-484"},
        {611.6, 624.2, "no.@327-343"},
        {597.2, 608.4, "Planned@82-120 verges@125-157 Coastal@163-201 In@232-242 progress@248-291 Q-7185@310-343 Efficiency@379-433 kerbs@438-465 January@470-508 [a]@514-530"},
        {586.4, 597.6, "training@82-125 Office@130-163 Depot@168-195 for@379-395"},
        {575.6, 586.8, "upgrade@82-120 quality@125-163"},
        {564.8, 576.0, "Riverside@82-130 31@136-147 Abbey@152-179 flood@184-211"},
        {554.0, 565.2, "Office@82-114 new@120-136 gates@141-168 planned@174-211"},
        {543.2, 554.5, "energy@82-114 trees@120-147 local@152-179"},
        {532.4, 543.7, "Castle@82-114"},
        {517.3, 528.6, "Review@82-114 boilers@120-157 In@232-242 progress@248-291 E-619@310-337 Highway@379-416 storage@422-460 funding@465-503"},
        {506.5, 517.8, "tanks@379-406"},
        {491.4, 502.7, "District@82-125 local@130-157 #4@163-174 no@232-242 L-4288@310-343 Extended@379-422 efficiency@427-481 surface@487-524"},
        {480.6, 491.9, "Lakeside@82-125 (north)@130-168 vehicles@379-422 pending@427-465 locks@470-497 150@503-519"},
        {469.9, 481.1, "transport@82-130 lifts@136-163 2nd@168-184 drainage@379-422 fences@427-460 Office@465-497"},
        {459.1, 470.3, "housing@82-120 31@125-136 outfalls@141-184 cables@379-411 new@416-433 Valley@438-470"},
        {448.3, 459.5, "results@82-120 1998@125-147 wells@152-179"},
        {437.5, 448.7, "Station@82-120 equipment@125-174"},
        {426.7, 437.9, "drainage@82-125 housing.@130-174"},
        {411.6, 422.8, "Network@82-120 locks@125-152 Abbey@157-184 Open@232-253 K-5746@310-343 Public@379-411 Office@416-449 design@454-487 +2@492-503"},
        {400.8, 412.0, "energy@379-411 ponds@416-443 opening@449-487"},
        {390.0, 401.2, "vehicles@379-422 costs@427-454 &@460-465 +5%@470-487 *@492-497"},
        {379.2, 390.4, "access@379-411 [note]@416-449 roofs@454-481"},
        {364.1, 375.4, "Grange@82-114 Mill@120-141 75%@147-163 replaced@168-211 Mains@379-406"},
        {353.3, 364.6, "Board@82-109 weirs@114-141 alarms@147-179 'old'@184-211"},
        {342.5, 353.8, "kerbs@82-109 (b)@114-130 3rd@136-152"},
        {327.4, 338.7, "Harbour@82-120 18@125-136 lifts@141-168 On@232-242 hold@248-269 R-9578@310-343 Ministry@379-422 6.2@427-443 \"phase@449-481 Bridge@487-519"},
        {316.6, 327.9, "Highcross@82-130 \"green\"@136-174 consultation@379-443"},
        {305.8, 317.1, "outfalls@82-125 Ministry@130-174 supply@179-211"},
        {295.1, 306.3, "tanks@82-109 library@114-152 pumps@157-184"},
        {284.3, 295.5, "bridges@82-120 valves@125-157 Westholm@163-206"},
        {273.5, 284.7, "housing@82-120"},
        {258.4, 269.6, "Roads@82-109 40%@114-130 records@136-174 &@179-184 Y-7539@310-343 Mill@379-400"},
        {247.6, 258.8, "water@82-109 crossings@114-163 repairs@168-206"},
        {232.5, 243.7, "Lakeside@82-125 +2@130-141 *@147-152 2024@157-179 late@232-253 V-1394@310-343 Delivery@379-422 6.2@427-443 3.5@449-465 with@470-492 parks@497-524"},
        {221.7, 232.9, "signals@82-120 members@125-163 Lakeside@168-211 inspection@379-433 Valley@438-470 Works@476-503"},
        {210.9, 222.1, "Park@82-103 costs@109-136 defence@141-179 90@184-195 #4@201-211 upgrade@379-416 alarms@422-454 cooling@460-497"},
        {200.1, 211.4, "approved@82-125 funding@130-168 fences@379-411 Forest@416-449 4th@454-470 replaced@476-519"},
        {189.3, 200.6, "Authority@82-130 Moorland@136-179 flood@379-406 drainage@411-454 opening@460-497"},
        {178.5, 189.8, "tender@379-411 sheds@416-443 Valley@449-481 7.@487-497"},
        {157.5, 168.8, "Table@72-99 2:@104-115 Were@121-142 figure@148-180 are@185-202 asked@207-234 later@239-266 which@272-299 spring@304-337"},
        {146.5, 155.2, "Source:@72-101 Tables@106-131 how@135-148 slipped@152-181 wider@185-206 autumn@211-236 further@240-269 track@274-295 although@299-332 shows@337-358 tables.@362-391"},
        {129.3, 140.6, "Each@72-94 later@102-129 at@138-149 residents@157-206 tables@215-247 area@256-277 were@286-308 comments@316-360 meetings@368-411 estimates@420-469 during@477-510 were@518-540"}});
    lines[2] = Bold(lines[2]);
    lines[3] = Bold(lines[3]);
    const PdfLexoraTableList tables = Detector().DetectTables(page, lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->StartLineIndex(), 2);
    EXPECT_EQ(tables[0]->EndLineIndex(), 40);
    const std::string dump = Dump(tables[0]);
    EXPECT_NE(dump.find("[Approved]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("[Description]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("[K-5746]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("[V-1394]"), std::string::npos) << dump;
}

// Records in three columns under a bold header, between paragraphs and a caption: a name that
// wraps, a date, and notes wrapped over up to three lines. The lines' boxes are taller than their
// pitch, so every line touches the next; only a wider pitch sets the records apart. No left edge
// of the name or date column recurs on half the lines, but channels of white space run down the
// whole body between the three columns.
TEST(PdfLexoraTableDetectorPipelineTest, ThreeColumnRecordsWhoseLinesTouchAreToldApartByTheirPitch)
{
    FakePdfPage page;
    PdfLexoraTextLineList lines = BoxedLines({
        {652.3, 665.3, "Agreed@72-103 have@105-126 although@129-165 teams@168-193 main@196-217 were@219-240 residents@243-281 values.@284-314 Autumn@316-349 area@352-371 later@374-392 final@395-412 on@415-425 asked@428-453 some@456-479 gathered@482-519"},
        {640.4, 653.4, "note@72-90 below@93-118 below@121-145 when.@148-173 Suppliers@176-216 across@218-246 accounts@249-287 several@290-320 across@323-351 by@353-363 estimates@366-407 appear@409-439 later@442-460 should@463-491 final@493-511"},
        {628.5, 641.6, "chapter@72-104 in@106-114 chapter@116-148 note@151-169 year@172-190 next@193-211 visited@214-240 remains@243-277 wider.@280-305 Visited@307-336 final@339-356 322@359-375 next@377-395 trends@398-424 that@427-443 note@445-464 because@466-502 further@505-532"},
        {616.6, 629.7, "meetings.@72-113"},
        {594.3, 607.4, "Item@80-100 Due@169-187 date@189-209 Notes@234-260"},
        {579.8, 592.9, "Westholm@80-122 30@125-136 2021-08-13@169-217 Hours@234-259 safety@262-287 Fenwick@290-325 Board@327-353 Quay@355-378 new@381-398 January@401-434 [a]@437-448 2024@450-471 budget@474-503"},
        {568.4, 581.5, "and@80-96 records@99-130 Authority@234-271 heating@274-305 7@308-313 roads@316-339 efficiency@342-382 Section@384-416 Annex@419-446 windows@448-485 funding@487-518"},
        {553.9, 566.9, "Board@80-106 safety@108-134 2026-06-24@169-217 Marsh@234-260 &@263-269 Southbay@272-312 mains@315-340 7@343-348 Trust@350-372 design@375-403 Agency@405-437 weirs@440-462 cooling@465-495 staff@497-515"},
        {542.5, 555.6, "contract@80-114 ramps@234-260 75%@263-282 safety@284-310 1998@312-334 January@336-370 including@373-410 sluices@413-442 water@444-468 stairs@470-493"},
        {531.1, 544.2, "inspection@234-277 31.@279-292"},
        {516.6, 529.6, "Market@80-109 crossings@112-152 2021-09-07@169-217 The@234-250"},
        {492.7, 505.8, "Table@72-97 10:@99-113 Values@116-146 values@149-179 how@181-200 wider@203-228 gathered@230-271 held@273-293 appear@295-326"},
        {481.0, 491.4, "*@72-75 Below@77-97 each@100-116 appendix@118-148 1918@150-167 that@169-182 meetings@184-214 values@216-238 how@240-254 each@256-272 several@274-298 who.@300-316"}});
    lines[4] = Bold(lines[4]);
    lines[11] = Bold(lines[11]);
    const PdfLexoraTableList tables = Detector().DetectTables(page, lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->StartLineIndex(), 4);
    EXPECT_EQ(tables[0]->EndLineIndex(), 10);
    const std::string dump = Dump(tables[0]);
    EXPECT_NE(dump.find("H [Item] [Due date] [Notes]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("[Westholm 30 and records] [2021-08-13]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("[Board safety contract] [2026-06-24]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("[Market crossings] [2021-09-07] [The]"), std::string::npos) << dump;
}

// Prose that names figures stays prose: a paragraph whose lines each hold a year and a share is
// no table of figures.
TEST(PdfLexoraTableDetectorPipelineTest, ParagraphLinesWithFiguresAreNoTable)
{
    FakePdfPage page;
    const PdfLexoraTextLineList lines{
        TableLine({"In 2019 the depots served 48.2 thousand homes, a rise of 3.5% on the year before.@72"}, 717.5),
        TableLine({"By 2021 the figure was 52.6 thousand and the share of late repairs fell to 4.1% again.@72"}, 703.5),
        TableLine({"In 2023 the board set 60 thousand as its aim, with 2.5% of its spending on new mains.@72"}, 689.5),
        TableLine({"Most of the 14 sites met it, and 9 of them did so before the end of March 2024.@72"}, 675.5)};
    EXPECT_TRUE(Detector().DetectTables(page, lines).empty());
}

// A fully ruled table of terms and their definitions: every body cell on the right is a
// sentence, which no text table test accepts, but the rulings make it a table, and its last
// row, inside the frame, is no trailing prose.
TEST(PdfLexoraTableDetectorPipelineTest, RuledTermsAndDefinitionsAreOneTableWithEveryRow)
{
    const PdfLexoraTextLineList lines =
        TableLines({{"Term@64", "Definition@164"},
                    {"Berth@64", "A place where a vessel is moored for loading or waiting.@164"},
                    {"Draught@64", "The depth of water a vessel needs to float in the channel.@164"},
                    {"Pilotage@64", "Guidance of a vessel through a channel by a licensed pilot.@164"},
                    {"Tonnage@64", "The carrying capacity of a vessel, counted in gross tons.@164"}},
                   700, 20);
    const PdfLexoraTableList tables =
        Detector().DetectTables(Lattice({60, 160, 500}, {716, 696, 676, 656, 636, 616}), lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 0-4\n"
                               "H [Term] [Definition]\n"
                               "B [Berth] [A place where a vessel is moored for loading or waiting.]\n"
                               "B [Draught] [The depth of water a vessel needs to float in the channel.]\n"
                               "B [Pilotage] [Guidance of a vessel through a channel by a licensed pilot.]\n"
                               "B [Tonnage] [The carrying capacity of a vessel, counted in gross tons.]");
    // Marked as taken from rulings, so that no later stage heads or rebuilds it from the page's lines.
    EXPECT_TRUE(tables[0]->IsFramed());
}

// A fully ruled table whose first records hold words only, as its header does: the rule drawn
// across the table under the header closes the header, and the records under it stay records
// through the whole detection, none read into the header band.
TEST(PdfLexoraTableDetectorPipelineTest, RecordsOfWordsUnderARuledHeaderStayRecords)
{
    const PdfLexoraTextLineList lines =
        TableLines({{"Branch@64", "Approved@164", "Details@224", "Action required@364"},
                    {"Trust depots@64", "Closed@164", "Waste paths new.@224", "Bridges (est.)@364"},
                    {"March weirs@64", "Windows Castle@224", "Benches@364"},
                    {"Eastmoor alarms@64", "n/a@164", "Verges public.@224", "Fuel (draft)@364"},
                    {"Authority contract@64", "yes@164", "Mill (ii) outfalls.@224", "Defence 2024 4th equipment.@364"},
                    {"Riverside ramps@64", "Open@164", "Renewal safety outfalls@224", "Sewers records@364"}},
                   700, 20);
    const std::vector<PdfLexoraTableRuling> rulings =
        Lattice({60, 160, 220, 360, 540}, {716, 696, 676, 656, 636, 616, 596});
    const std::string expected = "lines 0-5\n"
                                 "H [Branch] [Approved] [Details] [Action required]\n"
                                 "B [Trust depots] [Closed] [Waste paths new.] [Bridges (est.)]\n"
                                 "B [March weirs] [] [Windows Castle] [Benches]\n"
                                 "B [Eastmoor alarms] [n/a] [Verges public.] [Fuel (draft)]\n"
                                 "B [Authority contract] [yes] [Mill (ii) outfalls.] [Defence 2024 4th equipment.]\n"
                                 "B [Riverside ramps] [Open] [Renewal safety outfalls] [Sewers records]";
    ExpectOneRuledTableKeptWhole(rulings, lines, expected);
}

// The header band of a framed table takes in a wrapped label's second line read as a row of its
// own (it fills one cell), never a record under the header rows (it fills most cells).
TEST(PdfLexoraTableDetectorPipelineTest, FramedHeaderBandTakesAWrappedLabelLineButNoRecord)
{
    const std::vector<QStringList> header{{"Order", "Budget", "Hours", "Staff", "Actual"}};
    const std::vector<QStringList> records{{"C-5009", "EUR 24,282", "63.9%", "93.7", "241"},
                                           {"S-8011", "EUR 35,836", "66.4%", "22.7", "84"},
                                           {"R-2595", "EUR 73,932", "28.9%", "40.2", ""}};
    std::vector<QStringList> wrapped = header;
    wrapped.push_back({"no.", "", "", "", ""});
    wrapped.insert(wrapped.end(), records.begin(), records.end());
    EXPECT_EQ(Dump(Detector::BuildBestLogicalTableCandidate(GridTable(wrapped, 1, 0, 4), {}, true)),
              "lines 0-4\n"
              "H [Order no.] [Budget] [Hours] [Staff] [Actual]\n"
              "B [C-5009] [EUR 24,282] [63.9%] [93.7] [241]\n"
              "B [S-8011] [EUR 35,836] [66.4%] [22.7] [84]\n"
              "B [R-2595] [EUR 73,932] [28.9%] [40.2] []");
    std::vector<QStringList> labels{{"Branch", "Approved", "Details", "Action required"},
                                    {"Trust depots", "Closed", "Waste paths new.", "Bridges (est.)"},
                                    {"March weirs", "", "Windows Castle", "Benches"},
                                    {"Eastmoor alarms", "n/a", "Verges public.", "Fuel (draft)"},
                                    {"Authority contract", "yes", "Mill (ii) outfalls.", "Defence 2024 4th equipment."}};
    const PdfLexoraTablePtr framed = GridTable(labels, 1, 0, 4);
    EXPECT_EQ(Detector::BuildBestLogicalTableCandidate(framed, {}, true), framed);
}

TEST(PdfLexoraTableDetectorPipelineTest, RuledRecordEvidenceNeedsNamedRecordsUnderAHeaderOrOneMoreWithout)
{
    EXPECT_TRUE(Detector::HasRuledRecordEvidence(*GridTable({{"Term", "Meaning"}, {"a", "b"}, {"~", "c"}}, 1, 0, 2)));
    // A name whose value is left empty is still a record of the grid.
    EXPECT_TRUE(Detector::HasRuledRecordEvidence(
        *GridTable({{"Branch", "Length (km)"}, {"Council maintenance", ""}, {"Council outfalls", "39.7"}, {"Authority", "69.1"}},
                   1, 0, 3)));
    EXPECT_FALSE(Detector::HasRuledRecordEvidence(*GridTable({{"Term", "Meaning"}, {"a", "b"}, {"c", "d"}}, 0, 0, 2)));
    // Continued from the page before, with no header: four records.
    EXPECT_TRUE(Detector::HasRuledRecordEvidence(
        *GridTable({{"Term", "Meaning"}, {"a", "b"}, {"c", "d"}, {"e", "f"}}, 0, 0, 3)));
    EXPECT_FALSE(Detector::HasRuledRecordEvidence(*GridTable({{"Term", "Meaning"}, {"", "b"}, {"", "d"}}, 1, 0, 2)));
    EXPECT_FALSE(Detector::HasRuledRecordEvidence(*GridTable({{"Term", "Meaning"}, {"a", ""}, {"c", ""}, {"e", "f"}}, 1, 0, 3)));
    EXPECT_FALSE(Detector::HasRuledRecordEvidence(*GridTable({{"Box of text"}, {"a"}, {"b"}}, 1, 0, 2)));
    EXPECT_FALSE(Detector::HasRuledRecordEvidence(*PdfLexoraTable::Create({}, 0, 0)));
}

// A drawn column rule parts the last word of each record's first line from the words before it;
// the parted column is folded back into its neighbour, and each joined cell reads its lines in
// order, never the second line before the parted word.
TEST(PdfLexoraTableDetectorPipelineTest, ColumnFoldedBackIntoItsNeighbourKeepsEachCellsLinesInOrder)
{
    const PdfLexoraTextLineList lines{
        TableLine({"Action required@64", "Date@204", "Count@304"}, 700),
        TableLine({"Public renewal including.@64", "2019-08-11@204", "38@304"}, 676),
        TableLine({"Harbour@64"}, 664),
        TableLine({"Surface windows \"green\"@64", "2016-12-05@204", "238@304"}, 648),
        TableLine({"Northfield@64"}, 636),
        TableLine({"Grants Ministry (ii)@64", "2017-05-05@204", "133@304"}, 620),
        TableLine({"Castle@64"}, 608),
    };
    const PdfLexoraTableList tables =
        Detector().DetectTables(Lattice({60, 150, 200, 300, 360}, {714, 690, 656, 628, 600}), lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 0-6\n"
                               "H [Action required] [Date] [Count]\n"
                               "B [Public renewal including. Harbour] [2019-08-11] [38]\n"
                               "B [Surface windows \"green\" Northfield] [2016-12-05] [238]\n"
                               "B [Grants Ministry (ii) Castle] [2017-05-05] [133]");
}

// Records of wrapped text with few figures, every cell filled under a header row, hold as a table
// where the scorer (made for figures) would not; gaps, sentences, a missing header or too few
// records or columns do not.
TEST(PdfLexoraTableDetectorPipelineTest, FullRecordGridEvidenceNeedsEveryCellOfWholeRecords)
{
    const std::vector<QStringList> grid{{"Project", "Purpose", "Partner", "Start"},
                                        {"Outer breakwater", "Shelter the port", "Coastal agency", "2024"},
                                        {"Channel markers", "Replace the buoys", "Pilot service", "2025"},
                                        {"Ferry ramp", "Lift the ramp", "Ferry company", "2025"},
                                        {"Quay lights", "Light the old quay", "Town council", "2026"}};
    EXPECT_TRUE(Detector::HasFullRecordGridEvidence(*GridTable(grid, 1, 0, 4)));
    EXPECT_FALSE(Detector::HasFullRecordGridEvidence(*GridTable(grid, 0, 0, 4)));
    EXPECT_FALSE(Detector::HasFullRecordGridEvidence(
        *GridTable(std::vector<QStringList>(grid.begin(), grid.end() - 1), 1, 0, 3)));
    std::vector<QStringList> gap = grid;
    gap[2][1] = QString();
    EXPECT_FALSE(Detector::HasFullRecordGridEvidence(*GridTable(gap, 1, 0, 4)));
    std::vector<QStringList> sentence = grid;
    sentence[3][1] = QStringLiteral("The ramp is lifted for larger ferries.");
    EXPECT_FALSE(Detector::HasFullRecordGridEvidence(*GridTable(sentence, 1, 0, 4)));
    std::vector<QStringList> three;
    for (const QStringList& row : grid)
        three.push_back(row.mid(0, 3));
    EXPECT_FALSE(Detector::HasFullRecordGridEvidence(*GridTable(three, 1, 0, 4)));
}

// A header set on two lines, years centred over pairs of columns: the years span their pairs
// and no column is lost; a name centred over its own column spans nothing.
TEST(PdfLexoraTableDetectorPipelineTest, TwoLineHeaderKeepsTheSpanOfItsGroupNames)
{
    const std::vector<QStringList> body{{"Dredging@72", "4,151@220", "25.0@290", "4,480@360", "24.1@430"},
                                        {"Lighthouses@72", "2,075@220", "12.5@290", "2,310@360", "12.4@430"}};
    std::vector<QStringList> page{{"Programme@72", "2024@250", "2025@390"},
                                  {"$000's@220", "%@300", "$000's@360", "%@440"}};
    page.insert(page.end(), body.begin(), body.end());
    const auto flattened = GridTable({{"Programme", "2024 $000's", "%", "2025 $000's", "%"},
                                      {"Dredging", "4,151", "25.0", "4,480", "24.1"},
                                      {"Lighthouses", "2,075", "12.5", "2,310", "12.4"}},
                                     1, 0, 3);
    EXPECT_EQ(Dump(Detector::SplitTwoLineHeaderRow(TableLines(page, 700, 16), flattened)),
              "lines 0-3\n"
              "H [Programme] [2024{c2}] [~] [2025{c2}] [~]\n"
              "H [] [$000's] [%] [$000's] [%]\n"
              "B [Dredging] [4,151] [25.0] [4,480] [24.1]\n"
              "B [Lighthouses] [2,075] [12.5] [2,310] [12.4]");

    page[0] = {"Programme@72", "2024@222", "2025@362"};
    EXPECT_EQ(Detector::SplitTwoLineHeaderRow(TableLines(page, 700, 16), flattened), flattened);
    // A header of one line over the body: nothing to split.
    const auto oneLine = GridTable({{"", "$000's", "%", "$000's", "%"},
                                    {"Dredging", "4,151", "25.0", "4,480", "24.1"},
                                    {"Lighthouses", "2,075", "12.5", "2,310", "12.4"}},
                                   1, 0, 2);
    EXPECT_EQ(Detector::SplitTwoLineHeaderRow(TableLines({page[1], body[0], body[1]}, 700, 16), oneLine), oneLine);
}

// Headers set flush left over figures set flush right: the header line's runs of words, as many
// as the columns, are the column headers in order.
TEST(PdfLexoraTableDetectorPipelineTest, HeaderRowFollowsTheRunsOfItsLine)
{
    const PdfLexoraTextLineList lines = TableLines({{"Harbour@72", "Vessels@200", "Cargo (t)@300", "Passengers@400"},
                                                    {"North pier@72", "1,412@250", "88,240@330", "12,905@440"},
                                                    {"Old quay@72", "806@260", "41,300@330", "30,118@440"}},
                                                   700, 16);
    const auto glued = GridTable({{"Harbour", "Vessels Cargo", "(t)", "Passengers"},
                                  {"North pier", "1,412", "88,240", "12,905"},
                                  {"Old quay", "806", "41,300", "30,118"}},
                                 1, 0, 2);
    EXPECT_EQ(Dump(Detector::AlignHeaderRowWithItsRuns(lines, glued)),
              "lines 0-2\n"
              "H [Harbour] [Vessels] [Cargo (t)] [Passengers]\n"
              "B [North pier] [1,412] [88,240] [12,905]\n"
              "B [Old quay] [806] [41,300] [30,118]");
    // As many runs as columns only: a header of three runs over four columns stays as it is.
    const PdfLexoraTextLineList three = TableLines({{"Harbour@72", "Vessels Cargo (t)@200", "Passengers@400"},
                                                    {"North pier@72", "1,412@250", "88,240@330", "12,905@440"},
                                                    {"Old quay@72", "806@260", "41,300@330", "30,118@440"}},
                                                   700, 16);
    EXPECT_EQ(Detector::AlignHeaderRowWithItsRuns(three, glued), glued);
}

// Row labels of two words cut at their space into two columns, the first without a header, are
// joined again; a first column of group names, filled in fewer than half the rows, stays.
TEST(PdfLexoraTableDetectorPipelineTest, LabelsCutInTwoColumnsAreJoined)
{
    const auto cut = GridTable({{"", "Office", "Pilots", "Clerks"},
                                {"North", "pier", "14", "3"},
                                {"Old", "quay", "9", "2"},
                                {"Ferry{r2}", "terminal", "11", "4"},
                                {"~", "Marina", "3", "1"}},
                               1, 0, 4);
    EXPECT_EQ(Dump(Detector::JoinSplitLabelColumns(cut)), "lines 0-4\n"
                                                         "H [Office] [Pilots] [Clerks]\n"
                                                         "B [North pier] [14] [3]\n"
                                                         "B [Old quay] [9] [2]\n"
                                                         "B [Ferry terminal] [11] [4]\n"
                                                         "B [Marina] [3] [1]");
    const auto groups = GridTable({{"", "Office", "Pilots", "Clerks"},
                                   {"North", "pier", "14", "3"},
                                   {"", "quay", "9", "2"},
                                   {"", "terminal", "11", "4"},
                                   {"South", "Marina", "3", "1"},
                                   {"", "Dock", "3", "1"}},
                                  1, 0, 5);
    EXPECT_EQ(Detector::JoinSplitLabelColumns(groups), groups);
    const auto figures = GridTable({{"", "Office", "Pilots"}, {"2024", "pier", "14"}, {"2025", "quay", "9"}}, 1, 0, 2);
    EXPECT_EQ(Detector::JoinSplitLabelColumns(figures), figures);
    // The labels' words kept whole in the second column leave the first one empty.
    const auto whole = GridTable(
        {{"Shop{c2}", "~", "Q1"}, {"", "Harbour Road", "2,410"}, {"", "Market Square", "1,733"}}, 1, 0, 2);
    EXPECT_EQ(Dump(Detector::JoinSplitLabelColumns(whole)), "lines 0-2\n"
                                                           "H [Shop] [Q1]\n"
                                                           "B [Harbour Road] [2,410]\n"
                                                           "B [Market Square] [1,733]");
}

// Two words in a row's first cell beside empty cells: in a text table they may be values glued
// into one cell, but in a framed table the drawn rules put them in one cell.
TEST(PdfLexoraTableDetectorPipelineTest, FramedCellsAreNotSpreadOverEmptyNeighbours)
{
    const auto table = GridTable({{"Details", "Cost", "Code", "Comments", "Total"},
                                  {"Records site", "EUR 71,736", "", "Ponds depots", "54.4%"},
                                  {"Safety health", "", "", "Replaced", "-1.6%"},
                                  {"Valley Castle", "EUR 43,947", "Q-5852", "Approved", "45.5%"},
                                  {"Survey planned", "EUR 53,393", "C-6544", "Fund.", "76.9%"}},
                                 1, 0, 4);
    EXPECT_EQ(Dump(Detector::BuildBestLogicalTableCandidate(table, {}, true)), Dump(table));
    EXPECT_NE(Dump(Detector::BuildBestLogicalTableCandidate(table, {}, false)), Dump(table));
}

// A table continued in a frame with rules down between its columns and no rule across inside
// it: the rules part the columns, the line gaps part the records, the last record inside the
// frame stays whole, and a first line set like the others is a record, not a header.
PdfLexoraTextLineList ContinuedFrameLines(bool boldFirstLine)
{
    PdfLexoraTextLineList lines{
        TableLine({"Section@64", "Approved parks@164", "I-8753@304", "233@384"}, 700),
        TableLine({"schools local@164"}, 688),
        TableLine({"Moorland 36@64", "Sheds including@164", "N-7926@304", "197@384"}, 668),
        TableLine({"hedges@64", "design.@164"}, 656),
        TableLine({"Station@64", "Site storage@164", "I-8478@304", "195@384"}, 636),
        TableLine({"January poles@64", "Grants old water@164", "V-2804@304", "208@384"}, 616),
        TableLine({"tender replaced@164"}, 604),
        TableLine({"Trust gullies.@164"}, 592),
    };
    if (boldFirstLine)
        lines[0] = Bold(lines[0]);
    return lines;
}

TEST(PdfLexoraTableDetectorPipelineTest, FrameWithRulesDownOnlyTakesItsRowsFromTheLineGaps)
{
    const std::vector<PdfLexoraTableRuling> frame = Lattice({60, 160, 300, 380, 460}, {712, 584});
    const PdfLexoraTableList tables = Detector().DetectTables(frame, ContinuedFrameLines(false));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 0-7\n"
                               "B [Section] [Approved parks schools local] [I-8753] [233]\n"
                               "B [Moorland 36 hedges] [Sheds including design.] [N-7926] [197]\n"
                               "B [Station] [Site storage] [I-8478] [195]\n"
                               "B [January poles] [Grants old water tender replaced Trust gullies.] [V-2804] [208]");

    const PdfLexoraTableList headed = Detector().DetectTables(frame, ContinuedFrameLines(true));
    ASSERT_EQ(headed.size(), 1u);
    ASSERT_FALSE(headed[0]->Rows().empty());
    EXPECT_TRUE(headed[0]->Rows().front().IsHeader());
    EXPECT_FALSE(headed[0]->Rows().back().IsHeader());
}

TEST(PdfLexoraTableDetectorPipelineTest, MissingCollaboratorsAreNamed)
{
    const auto ruled = std::make_shared<PdfLexoraRuledTableDetector>();
    const auto text = std::make_shared<PdfLexoraTextNetworkTableDetector>();
    const auto scorer = std::make_shared<PdfLexoraTableCandidateScorer>();
    const auto normalizer = std::make_shared<PdfLexoraTableStructureNormalizer>();
    EXPECT_EQ(ConstructionError([&] { Detector(nullptr, text, scorer, normalizer); }), "ruledTableDetectorInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(ruled, nullptr, scorer, normalizer); }),
              "textNetworkTableDetectorInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(ruled, text, nullptr, normalizer); }), "tableCandidateScorerInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(ruled, text, scorer, nullptr); }), "tableStructureNormalizerInstance");
}

} // namespace
} // namespace qzo
