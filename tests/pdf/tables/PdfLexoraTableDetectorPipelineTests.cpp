#include "pdf/tables/PdfLexoraTableDetector.h"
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
    EXPECT_TRUE(Detector::CutsCellsOf(*cutting, *ruled));
    EXPECT_FALSE(Detector::CutsCellsOf(*ruled, *ruled));
    EXPECT_FALSE(Detector::ShouldPreferMergedTable(*cutting, *ruled));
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

TEST(PdfLexoraTableDetectorPipelineTest, RuledRecordEvidenceNeedsAHeaderAndNamedRecords)
{
    EXPECT_TRUE(Detector::HasRuledRecordEvidence(*GridTable({{"Term", "Meaning"}, {"a", "b"}, {"~", "c"}}, 1, 0, 2)));
    // A name whose value is left empty is still a record of the grid.
    EXPECT_TRUE(Detector::HasRuledRecordEvidence(
        *GridTable({{"Branch", "Length (km)"}, {"Council maintenance", ""}, {"Council outfalls", "39.7"}, {"Authority", "69.1"}},
                   1, 0, 3)));
    EXPECT_FALSE(Detector::HasRuledRecordEvidence(*GridTable({{"Term", "Meaning"}, {"a", "b"}, {"c", "d"}}, 0, 0, 2)));
    EXPECT_FALSE(Detector::HasRuledRecordEvidence(*GridTable({{"Term", "Meaning"}, {"", "b"}, {"", "d"}}, 1, 0, 2)));
    EXPECT_FALSE(Detector::HasRuledRecordEvidence(*GridTable({{"Term", "Meaning"}, {"a", ""}, {"c", ""}, {"e", "f"}}, 1, 0, 3)));
    EXPECT_FALSE(Detector::HasRuledRecordEvidence(*GridTable({{"Box of text"}, {"a"}, {"b"}}, 1, 0, 2)));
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
    if (boldFirstLine) {
        std::vector<PdfLexoraWord> words = lines[0]->Words();
        for (PdfLexoraWord& word : words)
            word.IsBold = true;
        lines[0] = std::make_shared<const PdfLexoraTextLine>(lines[0]->Text(), words, lines[0]->Left(),
                                                             lines[0]->Top(), lines[0]->Bottom(),
                                                             lines[0]->FontSize(), lines[0]->WordCount(), true);
    }
    return lines;
}

std::vector<PdfLexoraTableRuling> FrameWithRulesDown(const std::vector<double>& xs, double top, double bottom)
{
    std::vector<PdfLexoraTableRuling> rulings{H(top, xs.front(), xs.back()), H(bottom, xs.front(), xs.back())};
    for (double x : xs)
        rulings.push_back(V(x, bottom, top));
    return rulings;
}

TEST(PdfLexoraTableDetectorPipelineTest, FrameWithRulesDownOnlyTakesItsRowsFromTheLineGaps)
{
    const std::vector<PdfLexoraTableRuling> frame = FrameWithRulesDown({60, 160, 300, 380, 460}, 712, 584);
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
