/*
 * Feeds made-up pages of text lines to the geometric table detector and compares the tables it
 * returns, mostly written out by Dump, with the rows a reader of the page would expect. Pages are
 * made in two ways: lists of cells placed by left edge and baseline, and lines of words with full
 * boxes, used where the widths of words and of the spaces between them decide the result. The row
 * and line builders return fresh values, so a test may change its page without touching another's.
 * Line indexes in the expectations count from the first line of the page, so a prose line on top
 * moves a table to start at 1. Tests assert the number of tables before they read the first one.
 */
#include "pdf/tables/text/PdfLexoraGeometricTableDetector.h"
#include "tables/TableKit.h"
#include "support/PdfRecordBuilders.h"

#include <gtest/gtest.h>


namespace qzo {
namespace {

using namespace qzo::test;
using Detector = PdfLexoraGeometricTableDetector;

// An item is written as its text, an at sign and its left edge in points. The prose is one long
// item at 40, the same left edge as the first column of most of the tables, so its position alone
// does not tell it from a row.
const QStringList Prose = {"The regional figures below were gathered by the survey team last spring.@40"};
const QStringList Closing = {"These results are discussed at length in the following section of the report.@40"};

// A header and five records in five left-aligned columns 80 points apart. Several tests take this
// as a plain table and change one thing in their copy, so a change to these rows must be carried
// into QuarterTable and into the tests that spell the records out.
std::vector<QStringList> QuarterRows()
{
    return {{"Region@40", "First@120", "Second@200", "Third@280", "Fourth@360"},
            {"North@40", "12.5@120", "13.1@200", "9.8@280", "11.0@360"},
            {"South@40", "8.2@120", "7.7@200", "10.4@280", "9.9@360"},
            {"East@40", "15.0@120", "14.2@200", "13.3@280", "12.1@360"},
            {"West@40", "6.4@120", "6.9@200", "7.2@280", "8.8@360"},
            {"Central@40", "10.0@120", "10.5@200", "11.6@280", "12.0@360"}};
}

// Lays the three parts out as one run of lines. With one prose line before, the six quarter rows
// get indexes 1 to 6 and a closing line index 7; with nothing before, the table would start at 0.
PdfLexoraTextLineList Page(const std::vector<QStringList>& before, const std::vector<QStringList>& table,
                           const std::vector<QStringList>& after)
{
    std::vector<QStringList> all = before;
    all.insert(all.end(), table.begin(), table.end());
    all.insert(all.end(), after.begin(), after.end());
    // The first baseline is 760 and each further line is 20 lower, across the borders between
    // prose and table too. Prose therefore stands at 760, the header at 740 and the closing line
    // under six rows at 620: no wider gap gives away where the table starts or ends.
    return TableLines(all, 760, 20);
}

// What Dump writes for QuarterRows without its leading "lines" part: H opens a header row, B a
// body row, and each cell stands in brackets. There is no newline at the end, so a test can add a
// further row by starting it with one.
const std::string QuarterTable = "H [Region] [First] [Second] [Third] [Fourth]\n"
                                 "B [North] [12.5] [13.1] [9.8] [11.0]\n"
                                 "B [South] [8.2] [7.7] [10.4] [9.9]\n"
                                 "B [East] [15.0] [14.2] [13.3] [12.1]\n"
                                 "B [West] [6.4] [6.9] [7.2] [8.8]\n"
                                 "B [Central] [10.0] [10.5] [11.6] [12.0]";

TEST(GeometricTableDetectorTest, FindsTheTableBetweenProseLines)
{
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, QuarterRows(), {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-6\n" + QuarterTable);
}

// Findings by site: a site without staff figures, and summaries whose last ones end as sentences.
std::vector<QStringList> FindingRows()
{
    // The "March housing" record has three items: its share stands at 200, under "Total", and
    // nothing stands at 150. The detector has to place the cells by position; counting them from
    // the left would put 38.3% under "Staff". The last two summaries end in a period, as prose
    // does.
    return {{"Site@40", "Staff@150", "Total@200", "Summary of findings@250"},
            {"Highcross works@40", "10.4@150", "47.9%@200", "Lighting for training@250"},
            {"Park doors@40", "4.9@150", "20.4%@200", "The new kerbs@250"},
            {"March housing@40", "38.3%@200", "Harbour works@250"},
            {"Annex@40", "82.5@150", "90.5%@200", "Verges Westholm@250"},
            {"Depot transport@40", "60.6@150", "51.6%@200", "Maintenance gullies signals@250"},
            {"Lakeside verges@40", "68.2@150", "24.7%@200", "Phase Abbey opening fences.@250"},
            {"Depot yard@40", "36.2@150", "59.4%@200", "Forest lighting near gates.@250"}};
}

// A best window may stop short of the table's end where a record leaves a cell empty or its last
// cell reads as a sentence; the rows below that go on its records in its columns join it, and
// the note set in smaller type under the table does not.
TEST(GeometricTableDetectorTest, RowsThatGoOnTheRecordsBelowTheBestWindowJoinTheTable)
{
    // Prose at 760 and eight rows below it put the last record, "Depot yard", at line index 8 and
    // baseline 600. The two lines added next get the indexes 9 and 10.
    PdfLexoraTextLineList lines = Page({Prose}, FindingRows(), {});
    // At 584 the note is 16 points under the last record, closer than the 20 points between the
    // records. Distance alone would let it in; what sets it apart is its size of 9 and its one
    // item running across the columns.
    lines.push_back(TableLine({"Note: staff figures are estimates of the annual count.@40"}, 584, 9));
    lines.push_back(TableLine(Closing, 560));
    const PdfLexoraTableList tables = Detector().DetectTables(lines);
    ASSERT_EQ(tables.size(), 1u);
    // The table ends at 8, before the note. The missing staff figure is written as an empty cell,
    // so each row keeps four cells and later cells do not move to the left.
    EXPECT_EQ(Dump(tables[0]), "lines 1-8\n"
                               "H [Site] [Staff] [Total] [Summary of findings]\n"
                               "B [Highcross works] [10.4] [47.9%] [Lighting for training]\n"
                               "B [Park doors] [4.9] [20.4%] [The new kerbs]\n"
                               "B [March housing] [] [38.3%] [Harbour works]\n"
                               "B [Annex] [82.5] [90.5%] [Verges Westholm]\n"
                               "B [Depot transport] [60.6] [51.6%] [Maintenance gullies signals]\n"
                               "B [Lakeside verges] [68.2] [24.7%] [Phase Abbey opening fences.]\n"
                               "B [Depot yard] [36.2] [59.4%] [Forest lighting near gates.]");
}

// Records of works whose best window ends on the first line of the "Lakeside" record, whose label
// and scope wrap onto a second line.
PdfLexoraTextLineList WorksLines()
{
    return {
        TableLine(Prose, 628),
        TableLine({"Item@81", "State@182", "Price@242", "Scope of works@329", "Issued@474"}, 598),
        TableLine({"Works@81", "On hold@182", "EUR 203,215@242", "Monitoring Harbour.@329", "10/28/2023@474"}, 573),
        TableLine({"Mill meters@81", "Pending@182", "EUR 135,553@242", "Weirs (b) defence@329", "03/03/2015@474"}, 548),
        TableLine({"Grange training@81", "Pending@182", "EUR 143,163@242", "Eastmoor boilers@329", "07/11/2022@474"},
                  524),
        TableLine({"March surface@81", "Done@182", "EUR 226,895@242", "Outfalls (est.)@329", "11/01/2020@474"}, 499),
        TableLine({"Lakeside@81", "no@182", "EUR 161,342@242", "Safety +5% survey@329", "10/03/2021@474"}, 474),
        TableLine({"hedges@81", "mains.@329"}, 460),
        TableLine({"Southbay the@81", "Pending@182", "EUR 65,367@248", "Waste design records.@329", "01/10/2017@474"},
                  435),
        TableLine({"Harbour waste@81", "no@182", "Phase@329", "09/14/2016@474"}, 410),
        TableLine(Closing, 380)};
}

// Gives the last rows of a dump, for tests that care only about how a table ends. It steps back
// from the end one newline at a time and returns what follows the last newline reached; for a
// count of 3 that is the text after the third newline from the end.
std::string LastRows(const PdfLexoraTablePtr& table, std::size_t count)
{
    std::string dump = Dump(table);
    std::size_t at = dump.size();
    // The search starts one character before the newline found last, or it would find the same one
    // again. The check against zero comes first, so that the subtraction cannot wrap round to a
    // huge position.
    for (std::size_t row = 0; row < count && at != std::string::npos && at > 0; ++row)
        at = dump.rfind('\n', at - 1);
    // When the dump has fewer newlines than asked for, the search ends in npos and the whole dump
    // is returned. A failed comparison then shows all there is of the table.
    return at == std::string::npos ? dump : dump.substr(at + 1);
}

// The best window may end on the first line of a record whose label wraps: the label's next line
// and the records below it join the table.
TEST(GeometricTableDetectorTest, RecordsBelowAWrappedLabelWhereTheBestWindowEndsJoinTheTable)
{
    const PdfLexoraTableList tables = Detector().DetectTables(WorksLines());
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->EndLineIndex(), 9);
    // The line at 460 has two items, at 81 and 329. They go to the label and to the scope of the
    // Lakeside record, and the cells between them stay as they were: "hedges" follows "Lakeside"
    // and "mains." follows "survey".
    EXPECT_EQ(LastRows(tables[0], 3),
              "B [Lakeside hedges] [no] [EUR 161,342] [Safety +5% survey mains.] [10/03/2021]\n"
              "B [Southbay the] [Pending] [EUR 65,367] [Waste design records.] [01/10/2017]\n"
              "B [Harbour waste] [no] [] [Phase] [09/14/2016]");
}

// Where the wrapped record is the table's last, its next line joins it: it is set as closely under
// the record's words as a wrapped cell's lines are.
TEST(GeometricTableDetectorTest, TheWrappedLastRecordOfTheTableKeepsItsLines)
{
    PdfLexoraTextLineList lines = WorksLines();
    // Drops the lines from index 8 on: Southbay, Harbour waste and the closing text. The wrapped
    // line at index 7 is then the last of the table, with no record below it to show that the
    // table goes on.
    lines.erase(lines.begin() + 8, lines.end());
    // The closing line is put back 40 points under the wrapped line at 460. The wrapped line
    // itself is only 14 points under its record, so the two differ clearly in how close they stand
    // to what is above them.
    lines.push_back(TableLine(Closing, 420));
    const PdfLexoraTableList tables = Detector().DetectTables(lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->EndLineIndex(), 7);
    EXPECT_EQ(LastRows(tables[0], 1), "B [Lakeside hedges] [no] [EUR 161,342] [Safety +5% survey mains.] [10/03/2021]");
}

// A line that holds a value under a value of the record above is a record of its own, however
// few cells it fills: values are not wrapped.
TEST(GeometricTableDetectorTest, ShortRowWithAValueUnderAValueIsARecordOfItsOwn)
{
    std::vector<QStringList> rows = QuarterRows();
    // Fills three of the five columns, with 4.1 under 10.0 and 3.9 under 10.5. It stands 20 points
    // under "Central" like any other record, and its figures are what keeps it from being read as
    // more text for the cells of that row.
    rows.push_back({"Islands@40", "4.1@120", "3.9@200"});
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, rows, {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-7\n" + QuarterTable + "\nB [Islands] [4.1] [3.9] [] []");
}

// A wrapped text may go on in lines that hold a number alone: the record's text there is no value,
// so the lines go on the record.
TEST(GeometricTableDetectorTest, WrappedTextGoingOnInNumbersStaysInItsRecord)
{
    // The two years stand at 120, the left edge of the remarks, 12 points apart and 12 under the
    // North record; the records that follow are 25 points apart. The column holds text on the
    // North line, which is why a bare number below it is more of that text.
    PdfLexoraTextLineList lines{TableLine(Prose, 760),
                                TableLine({"Region@40", "Remarks@120", "First@260", "Second@340"}, 735),
                                TableLine({"North@40", "Repairs due in@120", "12.5@260", "13.1@340"}, 710),
                                TableLine({"2024@120"}, 698),
                                TableLine({"2025@120"}, 686)};
    const std::vector<QStringList> rest{{"South@40", "None@120", "8.2@260", "7.7@340"},
                                        {"East@40", "Roof done@120", "15.0@260", "14.2@340"},
                                        {"West@40", "None@120", "6.4@260", "6.9@340"}};
    // Continues at 660, 26 points under the last wrapped line at 686, then 635 and 610. The index
    // is turned into a double so that the baseline is worked out in floating point, like the other
    // baselines.
    for (std::size_t index = 0; index < rest.size(); ++index)
        lines.push_back(TableLine(rest[index], 660 - 25 * double(index)));
    lines.push_back(TableLine(Closing, 580));
    const PdfLexoraTableList tables = Detector().DetectTables(lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-7\n"
                               "H [Region] [Remarks] [First] [Second]\n"
                               "B [North] [Repairs due in 2024 2025] [12.5] [13.1]\n"
                               "B [South] [None] [8.2] [7.7]\n"
                               "B [East] [Roof done] [15.0] [14.2]\n"
                               "B [West] [None] [6.4] [6.9]");
}

// Works by reference: a short key and a share beside a text column whose cells wrap over many
// lines, which start at the text column's left edge with nothing on their left.
PdfLexoraTextLineList KeyedWorksLines()
{
    // The first line of each of the six records; only these lines fill all seven columns. The
    // figures 8.3 at 95 and $60,817 at 310 start 5 points right of the others in their columns,
    // since the figures are set flush right: left edges in a column need not agree exactly.
    const std::vector<QStringList> firsts{
        {"X-5507@40", "64.1@90", "Results delayed@125", "Surface doors@215", "$154,109@305", "151@370", "Dec 2023@420"},
        {"H-3816@40", "26.4@90", "Library survey@125", "The Highway@215", "$248,988@305", "290@370", "Mar 2022@420"},
        {"U-5313@40", "84.3@90", "Extended stairs@125", "Signals ponds@215", "$105,335@305", "390@370", "Oct 2021@420"},
        {"D-4373@40", "8.3@95", "Ministry Office@125", "Supply roads@215", "$159,940@305", "400@370", "Jun 2020@420"},
        {"R-5931@40", "55.5@90", "Permits tanks@125", "Hours staff@215", "$118,872@305", "391@370", "Apr 2021@420"},
        {"L-8852@40", "39.8@90", "Mains members@125", "Depots moor@215", "$60,817@310", "177@370", "Sep 2022@420"}};
    // Eight actions and five descriptions are taken in turn, starting one further on with each
    // record, so that the wrapped lines differ from record to record without being spelled out.
    // Changing the order or the number of entries changes the expected text of the cells.
    const QStringList actions{"windows cables", "flood section", "public pumps", "Agency gullies", "pending tender",
                              "valves permits", "major phase", "new budget"};
    const QStringList descriptions{"local works", "maintenance", "Council verges", "January trees", "mains water"};
    PdfLexoraTextLineList lines{TableLine(Prose, 760),
                                TableLine({"Ref.@40", "Share@85", "Action required@125", "Description@215",
                                           "Budget@305", "Change@370", "Date@420"},
                                          735)};
    // Baseline of the first record, 23 points under the header at 735. The variable is carried
    // through both loops: wrapped lines lower it by 13 and the end of a record by 22, so a
    // record's lines stand closer together than two records do.
    double baseline = 712;
    for (std::size_t record = 0; record < firsts.size(); ++record) {
        lines.push_back(TableLine(firsts[record], baseline));
        // Five to seven further lines of the action, three of the description.
        for (std::size_t line = 0; line < 5 + record % 3; ++line) {
            // Lowered before the line is built, so the first wrapped line stands 13 points under
            // the record's own line. The first record runs from 712 to 647, and the second starts
            // at 625.
            baseline -= 13;
            QStringList items{actions[(record + line) % std::size_t(actions.size())] + "@125"};
            // The first three wrapped lines have an item in both text columns. The two to four
            // lines after them hold the action alone, at 125, with empty space on both sides; over
            // the six records that makes 18 such lines.
            if (line < 3)
                items.push_back(descriptions[(record + line) % std::size_t(descriptions.size())] + "@215");
            lines.push_back(TableLine(items, baseline));
        }
        baseline -= 22;
    }
    // The last record has already lowered the baseline by 22, so the closing text stands 42 points
    // under the last wrapped line, about twice the gap between records.
    lines.push_back(TableLine(Closing, baseline - 20));
    return lines;
}

// The gap beside the short key column is a gutter though the wrapped text on its right leaves it
// with words on one side only on most lines: no line crosses it.
TEST(GeometricTableDetectorTest, AShortKeyColumnBesideWrappedTextKeepsItsGutter)
{
    const PdfLexoraTableList tables = Detector().DetectTables(KeyedWorksLines());
    ASSERT_EQ(tables.size(), 1u);
    const std::string dump = Dump(tables[0]);
    // The dump is compared up to the start of the second record, which is enough to check the
    // header and one fully wrapped record. If that record is not found, find gives npos, substr
    // returns the whole dump, and the comparison fails with everything shown. The last line is 43:
    // one header, six first lines and 5+6+7+5+6+7, or 36, wrapped lines.
    EXPECT_EQ(dump.substr(0, dump.find("\nB [H-3816]")),
              "lines 1-43\n"
              "H [Ref.] [Share] [Action required] [Description] [Budget] [Change] [Date]\n"
              "B [X-5507] [64.1] [Results delayed windows cables flood section public pumps Agency gullies pending "
              "tender] [Surface doors local works maintenance Council verges] [$154,109] [151] [Dec 2023]");
    // This is the record whose share starts at 95 and not at 90. It must still have its key and
    // its share in two cells, and its action must begin a third.
    EXPECT_NE(dump.find("\nB [D-4373] [8.3] [Ministry Office "), std::string::npos);
}

// Costed works whose comments, set just past flush-right budgets under a centred label, wrap over
// many lines: only each record's first line fills the code, cost, budget and date columns.
PdfLexoraTextLineList CommentedBudgetLines()
{
    // The budgets start at 306, 311 or 316 according to their width, and the comments at 361. The
    // labels are centred, so "Comments" starts at 375, 14 points right of the text below it: the
    // header alone would put the left edge of that column in the wrong place.
    const std::vector<QStringList> firsts{
        {"W-3390@79", "15,078@132", "Minor@176", "R-528@265", "232,552@311", "Benches@361", "03/16/2026@441"},
        {"Z-3549@79", "224,158@127", "Hedges@176", "V-7008@265", "78,327@316", "Station@361", "11/14/2027@441"},
        {"Y-7538@79", "50,407@132", "Collection@176", "O-1017@265", "114,182@306", "Drains@361", "07/26/2026@441"},
        {"K-3660@79", "183,348@127", "Of kerbs@176", "Z-9566@265", "212,104@306", "Access@361", "02/03/2021@441"},
        {"U-827@79", "140,841@127", "Mill wells@176", "C-6720@265", "203,958@306", "Works@361", "06/19/2024@441"}};
    const QStringList comments{"fences [a]", "Westholm", "Highcross new", "Kingsway", "boilers", "Station Board",
                               "vehicles", "Bridge Crown", "Moorland for", "drainage", "Lakeside"};
    PdfLexoraTextLineList lines{TableLine(Prose, 760),
                                TableLine({"Code@84", "Cost@132", "Summary@189", "ID@274", "Budget@311",
                                           "Comments@375", "Date@455"},
                                          735)};
    double baseline = 712;
    for (std::size_t record = 0; record < firsts.size(); ++record) {
        lines.push_back(TableLine(firsts[record], baseline));
        for (std::size_t line = 0; line < 6 + record % 4; ++line) {
            // Wrapped lines are 10 points apart, and the step of 18 after a record is the gap to
            // the next one. The closing text ends up 38 points under the last comment line.
            baseline -= 10;
            QStringList items{comments[(record * 3 + line) % std::size_t(comments.size())] + "@361"};
            // Only the first wrapped line has a second item, which continues the summary. It is
            // put in front because it stands at 176, left of the comment at 361, and the items of
            // the other lines are listed from left to right too.
            if (line == 0)
                items.prepend("energy@176");
            lines.push_back(TableLine(items, baseline));
        }
        baseline -= 18;
    }
    lines.push_back(TableLine(Closing, baseline - 20));
    return lines;
}

// The columns filled on each record's first line alone still give their left edges, so the
// comments are parted from the budgets beside them.
TEST(GeometricTableDetectorTest, ColumnsFilledOnlyOnRecordsFirstLinesKeepTheirEdges)
{
    const PdfLexoraTableList tables = Detector().DetectTables(CommentedBudgetLines());
    ASSERT_EQ(tables.size(), 1u);
    const std::string dump = Dump(tables[0]);
    EXPECT_EQ(dump.substr(0, dump.find("\nB [Z-3549]")),
              "lines 1-42\n"
              "H [Code] [Cost] [Summary] [ID] [Budget] [Comments] [Date]\n"
              "B [W-3390] [15,078] [Minor energy] [R-528] [232,552] [Benches fences [a] Westholm Highcross new "
              "Kingsway boilers Station Board] [03/16/2026]");
    // The last record is checked as well, since its budget starts at 306 and not at 311. Its
    // summary takes "energy" from the second line, and its comments start a cell of their own.
    EXPECT_NE(dump.find("\nB [U-827] [140,841] [Mill wells energy] [C-6720] [203,958] [Works "), std::string::npos);
}

// The lower limit on rows: a header and two records, though perfectly aligned in five columns, are
// not reported as a table. A page with no lines at all must give an empty list too.
TEST(GeometricTableDetectorTest, ThreeVisualRowsGiveNoTable)
{
    // Keeps the header, North and South. The page gets neither prose nor closing text, so these
    // three lines are all the detector sees.
    std::vector<QStringList> rows = QuarterRows();
    rows.resize(3);
    EXPECT_TRUE(Detector().DetectTables(Page({}, rows, {})).empty());
    EXPECT_TRUE(Detector().DetectTables({}).empty());
}

TEST(GeometricTableDetectorTest, WordsOfSeveralLinesOnOneBaselineFormOneRow)
{
    // Each row comes as two page lines whose baselines differ by one point.
    PdfLexoraTextLineList lines{TableLine(Prose, 760)};
    double baseline = 740;
    for (const QStringList& row : QuarterRows()) {
        lines.push_back(TableLine(row.mid(0, 2), baseline));
        // The right part of the row has the higher baseline, so ordering lines strictly by
        // baseline would put the figures before the region they belong to. One point apart against
        // 20 between rows, the two parts must be read as one row and its words ordered from left
        // to right.
        lines.push_back(TableLine(row.mid(2), baseline + 1));
        baseline -= 20;
    }
    const PdfLexoraTableList tables = Detector().DetectTables(lines);
    ASSERT_EQ(tables.size(), 1u);
    // Six rows come from twelve page lines. The index range counts page lines and not table rows,
    // so it ends at 12, while the rows are the same as for the undivided table.
    EXPECT_EQ(Dump(tables[0]), "lines 1-12\n" + QuarterTable);
}

TEST(GeometricTableDetectorTest, LargeVerticalGapSeparatesTables)
{
    // 240 points between the tables: more than max(220, 18 x 12).
    PdfLexoraTextLineList lines = TableLines(QuarterRows(), 760, 20);
    // The upper table ends at 660, five steps of 20 under 760, and the lower one starts at 400. Of
    // the two limits named above, 18 x 12 is 216, so 220 is the one that counts.
    const PdfLexoraTextLineList lower = TableLines(QuarterRows(), 400, 20);
    lines.insert(lines.end(), lower.begin(), lower.end());
    const PdfLexoraTableList tables = Detector().DetectTables(lines);
    ASSERT_EQ(tables.size(), 2u);
    // Both tables hold the same rows and differ only in their index range. The indexes of the
    // second go on from the whole page, 6 to 11, and do not start again at 0.
    EXPECT_EQ(Dump(tables[0]), "lines 0-5\n" + QuarterTable);
    EXPECT_EQ(Dump(tables[1]), "lines 6-11\n" + QuarterTable);
}

TEST(GeometricTableDetectorTest, GroupLabelOpensTheFirstCellOfTheNextRecord)
{
    std::vector<QStringList> rows = QuarterRows();
    rows.insert(rows.begin() + 1, {"Imports@40"});
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, rows, {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    // Seven lines give six rows. The label is joined to the record below it and not to the header
    // above it, and it does not stand as a row with four empty cells.
    EXPECT_EQ(Dump(tables[0]), "lines 1-7\n"
                               "H [Region] [First] [Second] [Third] [Fourth]\n"
                               "B [Imports North] [12.5] [13.1] [9.8] [11.0]\n"
                               "B [South] [8.2] [7.7] [10.4] [9.9]\n"
                               "B [East] [15.0] [14.2] [13.3] [12.1]\n"
                               "B [West] [6.4] [6.9] [7.2] [8.8]\n"
                               "B [Central] [10.0] [10.5] [11.6] [12.0]");
}

// The first line of a record whose cells go on on the next line, set closer to it than to the
// header, is a body row and not a second header row, whatever letter the next line starts with:
// only the line of column names heads the table.
TEST(GeometricTableDetectorTest, FirstLineOfAMultiLineRecordIsNoHeaderRow)
{
    // Both spellings are run because a small letter at the start of a line is an easy sign that
    // text goes on, and capitals take that sign away. The spacing is the same in both runs, so the
    // result must be too.
    for (const bool capitals : {true, false}) {
        SCOPED_TRACE(capitals ? "going on in capitals" : "going on in small letters");
        // Applied only to the second lines of the records. The first lines and the header are the
        // same in both runs.
        const auto going = [capitals](QString text) { return capitals ? text : text.toLower(); };
        const std::vector<std::pair<QStringList, QStringList>> records{
            {{"Outer@40", "Shelter the fishing@140", "Coastal@300", "2024@430"},
             {going("Breakwater@40"), going("Port From Winter Storms@140"), going("Agency@300")}},
            {{"Channel@40", "Replace the buoys of@140", "Pilot@300", "2025@430"},
             {going("Markers@40"), going("The Northern Channel@140"), going("Service@300")}},
            {{"Ferry ramp@40", "Lift the ramp for@140", "Ferry@300", "2025@430"},
             {going("Larger Ferries@140"), going("Company@300")}},
            {{"Quay lights@40", "Light the old quay@140", "Town@300", "2026@430"},
             {going("At Night@140"), going("Council@300")}}};
        PdfLexoraTextLineList lines{TableLine(Prose, 760),
                                    TableLine({"Project@40", "Purpose@140", "Partner@300", "Start@420"}, 735)};
        double baseline = 735;
        for (const auto& [first, second] : records) {
            // The baseline is lowered inside the call: the first line stands 20 points under what
            // is above it, the second 12 points under the first. With the header at 735, "Outer"
            // is at 715 and "Breakwater" at 703, so "Outer" is nearer to its own second line than
            // to the header.
            lines.push_back(TableLine(first, baseline -= 20));
            lines.push_back(TableLine(second, baseline -= 12));
        }
        lines.push_back(TableLine(Closing, baseline - 30));
        const PdfLexoraTableList tables = Detector().DetectTables(lines);
        ASSERT_EQ(tables.size(), 1u);
        const std::vector<PdfLexoraTableRow>& written = tables[0]->Rows();
        // One header and four records are the fewest rows that can come out. The test leaves the
        // exact number open, as it is about which row is a header and not about how the wrapped
        // lines are joined.
        ASSERT_GE(written.size(), 5u);
        EXPECT_TRUE(written[0].IsHeader());
        EXPECT_FALSE(written[1].IsHeader()) << Dump(tables[0]);
        // The first body row has to start with the first line of the first record. Were that line
        // taken into the header, the row here would open with a later line and the header would
        // hold "Outer".
        EXPECT_EQ(written[1].Cells()[0].Text(), "Outer") << Dump(tables[0]);
    }
}

// Column labels shortened with a period ("No.", "Ref.") are labels, not the end of a sentence.
TEST(GeometricTableDetectorTest, HeaderLabelsClosedByAPeriodKeepTheHeaderRow)
{
    // Each case pairs a header line with the way Dump must write it. The period comes on the last
    // label, on the first, and on three labels of one line, so a check that looks only at how the
    // line ends, or only at how it begins, is not enough.
    const std::vector<std::pair<QStringList, std::string>> headers{
        {{"Region@40", "First@120", "Second@200", "Third@280", "Ref.@360"},
         "H [Region] [First] [Second] [Third] [Ref.]"},
        {{"No.@40", "First@120", "Second@200", "Third@280", "Fourth@360"},
         "H [No.] [First] [Second] [Third] [Fourth]"},
        {{"Region@40", "Qty.@120", "Second@200", "Amt.@280", "Ref.@360"},
         "H [Region] [Qty.] [Second] [Amt.] [Ref.]"}};
    for (const auto& [header, written] : headers) {
        SCOPED_TRACE(header.join(' ').toStdString());
        std::vector<QStringList> rows = QuarterRows();
        rows.front() = header;
        const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, rows, {Closing}));
        ASSERT_EQ(tables.size(), 1u);
        // Cutting QuarterTable at its first newline drops its header and keeps the newline, so the
        // header of this case can be put straight in front of the five unchanged records.
        EXPECT_EQ(Dump(tables[0]), "lines 1-6\n" + written + QuarterTable.substr(QuarterTable.find('\n')));
    }
}

// A sentence set over the table, even one led by a label at a gutter, heads no column.
TEST(GeometricTableDetectorTest, ASentenceOverTheRecordsIsNoHeaderRow)
{
    // The second form is the harder one: "Note:" stands at 40 and the sentence at 120, exactly
    // where the first two columns start, so by position alone the line looks like a header with
    // two labels.
    for (const QStringList& sentence : {QStringList{"The figures are in tonnes.@40"},
                                        QStringList{"Note:@40", "The figures are in tonnes.@120"}}) {
        SCOPED_TRACE(sentence.join(' ').toStdString());
        std::vector<QStringList> rows = QuarterRows();
        rows.front() = sentence;
        const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, rows, {Closing}));
        for (const PdfLexoraTablePtr& table : tables)
            EXPECT_GE(table->StartLineIndex(), 2) << Dump(table);
    }
}

// A table that goes on from the page before, with no header repeated: its first record, set
// like the others with its figures and wrapped lines, stays a record, whatever it holds; over the
// same records a line of column names still heads the table.
TEST(GeometricTableDetectorTest, FirstRecordAtTheTopOfAPageWithoutHeaderStaysARecord)
{
    // Each record has two lines, the second adding to the label at 40 and the note at 250. The
    // first record is built just like the four after it, with a count, a share and a number of
    // visitors, and that likeness is what shows it to be a record.
    const std::vector<std::pair<QStringList, QStringList>> records{
        {{"Collection@40", "281@150", "79.1%@200", "Trees and@250", "69,417@360", "Pending@420"},
         {"Valley funding@40", "public fences@250"}},
        {{"Verges schools@40", "167@150", "92.2%@200", "Public office@250", "95,373@360", "Open@420"},
         {"Depot yard@40", "regional budget@250"}},
        {{"Vehicles@40", "12@150", "69.5%@200", "Pipes and@250", "72,674@360", "On hold@420"},
         {"Cables gates@40", "drains works@250"}},
        {{"Depots waste@40", "201@150", "83.0%@200", "Sewers@250", "12,429@360", "Open@420"},
         {"Permits doors@40", "heating mains@250"}},
        {{"Market lights@40", "88@150", "41.2%@200", "Lamps and@250", "30,118@360", "Closed@420"},
         {"Poles@40", "cables@250"}}};
    // The same records are run without and with a line of names above them. The first run shows
    // that no header is made up, the second that a real one is still found, so a change that
    // favours one at the cost of the other fails.
    for (const bool headed : {false, true}) {
        SCOPED_TRACE(headed ? "under a line of column names" : "at the top of the page");
        PdfLexoraTextLineList lines;
        double baseline = 760;
        if (headed)
            lines.push_back(
                Bold(TableLine({"Site@40", "Staff@150", "Share@200", "Notes@250", "Visitors@360", "Result@420"},
                               baseline + 24)));
        for (const auto& [first, second] : records) {
            lines.push_back(TableLine(first, baseline));
            // The second line is 12 points under the first, and the next record starts 34 under
            // the first, which leaves 22 between records. The header of the second run stands at
            // 784, 24 above the first record, so it is set off about as far as the records are
            // from one another.
            lines.push_back(TableLine(second, baseline - 12));
            baseline -= 34;
        }
        lines.push_back(TableLine(Closing, baseline - 20));
        const PdfLexoraTableList tables = Detector().DetectTables(lines);
        ASSERT_EQ(tables.size(), 1u);
        const std::vector<PdfLexoraTableRow>& written = tables[0]->Rows();
        // Five rows, or six under a header: each pair of lines must have become one row. It is an
        // assertion because the row at index 1 is read below when there is a header.
        ASSERT_EQ(written.size(), records.size() + (headed ? 1u : 0u)) << Dump(tables[0]);
        EXPECT_EQ(written[0].IsHeader(), headed) << Dump(tables[0]);
        const PdfLexoraTableRow& first = written[headed ? 1 : 0];
        EXPECT_FALSE(first.IsHeader());
        // The label takes in the second line of the record, while the count, which has nothing
        // below it, stays "281". Together they show that the first record was joined like a body
        // row and not split between header and body.
        EXPECT_EQ(first.Cells()[0].Text(), "Collection Valley funding") << Dump(tables[0]);
        EXPECT_EQ(first.Cells()[1].Text(), "281") << Dump(tables[0]);
    }
}

TEST(GeometricTableDetectorTest, ParagraphRowEndsTheTable)
{
    std::vector<QStringList> rows = QuarterRows();
    rows.insert(rows.begin() + 5, {"the office did not report these figures at all this year.@40"});
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, rows, {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->StartLineIndex(), 1);
    EXPECT_EQ(tables[0]->EndLineIndex(), 5);
    EXPECT_EQ(tables[0]->Rows().size(), 5u);
}

// Checks where the border between two columns is put. The first two columns start at 40 and 104,
// so their midpoint is 72; a border drawn there would run through names such as "Northfield". It
// must lie in the free space between the end of the longest name and the figures.
TEST(GeometricTableDetectorTest, LongFirstColumnWordsKeepTheirOwnColumn)
{
    // Left-aligned columns 64 points apart: the region names reach past the midpoint between the
    // first two columns, so the boundary goes into the gap before the figures.
    const std::vector<QStringList> rows{{"Region@40", "Spring@104", "Summer@168", "Autumn@232", "Total@296"},
                                        {"Northfield@40", "1,204@104", "1,388@168", "1,190@232", "3,782@296"},
                                        {"Eastmoor@40", "987@104", "1,045@168", "1,002@232", "3,034@296"},
                                        {"Southbay@40", "1,560@104", "1,702@168", "1,498@232", "4,760@296"},
                                        {"Westholm@40", "842@104", "903@168", "871@232", "2,616@296"},
                                        {"Lakeside@40", "1,120@104", "1,230@168", "1,105@232", "3,455@296"}};
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, rows, {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-6\n"
                               "H [Region] [Spring] [Summer] [Autumn] [Total]\n"
                               "B [Northfield] [1,204] [1,388] [1,190] [3,782]\n"
                               "B [Eastmoor] [987] [1,045] [1,002] [3,034]\n"
                               "B [Southbay] [1,560] [1,702] [1,498] [4,760]\n"
                               "B [Westholm] [842] [903] [871] [2,616]\n"
                               "B [Lakeside] [1,120] [1,230] [1,105] [3,455]");
}

// A run of words aligned on all five records would by itself look like a column. Here "kg" stands
// at 160 with no label above it, between "Weight" at 120 and "Price" at 240, and so it counts as
// part of the weight.
TEST(GeometricTableDetectorTest, UnitColumnWithoutHeaderFoldsIntoTheFiguresBeforeIt)
{
    const std::vector<QStringList> rows{{"Item@40", "Weight@120", "Price@240", "Stock@320"},
                                        {"Apples@40", "12.5@120", "kg@160", "3.20@240", "140@320"},
                                        {"Pears@40", "8.0@120", "kg@160", "2.75@240", "95@320"},
                                        {"Plums@40", "4.2@120", "kg@160", "4.10@240", "60@320"},
                                        {"Grapes@40", "6.6@120", "kg@160", "5.40@240", "72@320"},
                                        {"Cherries@40", "2.1@120", "kg@160", "9.90@240", "30@320"}};
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, rows, {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    // Four cells in each row, as many as the header has labels. The unit follows its figure after
    // a space, and no empty header cell is made for it.
    EXPECT_EQ(Dump(tables[0]), "lines 1-6\n"
                               "H [Item] [Weight] [Price] [Stock]\n"
                               "B [Apples] [12.5 kg] [3.20] [140]\n"
                               "B [Pears] [8.0 kg] [2.75] [95]\n"
                               "B [Plums] [4.2 kg] [4.10] [60]\n"
                               "B [Grapes] [6.6 kg] [5.40] [72]\n"
                               "B [Cherries] [2.1 kg] [9.90] [30]");
}

// The text of the cell that holds `word`, empty when none does.
QString CellWith(const PdfLexoraTable& table, const QString& word)
{
    // Cells are searched row by row from left to right, and the first match wins, so a test should
    // ask for a word that occurs first in the cell it means. Words are compared whole and with
    // their case: "Gullies" finds neither "gullies" nor a longer word that contains it.
    for (const PdfLexoraTableRow& row : table.Rows())
        for (const PdfLexoraTableCell& cell : row.Cells())
            if (cell.Text().split(u' ').contains(word))
                return cell.Text();
    return {};
}

// Notes wrap over many lines beside a column of figures and a column of states; the columns are
// found as one. Whatever cell the notes land in, their lines read together, and the figure and
// the state of the row come after them, not between their first and second lines.
// A shaded table set in a monospaced font (words as a page records them): every space is one
// character wide, so word starts in the wrapped "Action required" column line up by chance.
PdfLexoraTextLineList MonospacedProjectLines()
{
    // Each line gives its lower and upper edge, then its words with their left and right edges. A
    // character is 5.4 points wide here, so after any seven-letter word at 331.4 the next one
    // starts at 331.4 + 37.8 + 5.4, or 374.6: "*" after "Opening", "&" after "heating" and "6.2"
    // after "upgrade" line up there though no column starts.
    return BoxedLines({
        {575.0, 586.2, "Project@88.6-126.4 Price@165.3-192.3 Count@220.7-247.7 Spend@259.8-286.8 (USD)@292.2-319.2 Action@353.0-385.4 Visitors@419.1-462.3 Approved@482.6-525.8"},
        {564.4, 575.6, "required@347.6-390.8"},
        {548.2, 559.4, "Moorland@78.1-121.3 $241,555.46@149.1-208.5 70.7@226.1-247.7 £23,056@281.4-319.2 District@331.4-374.6 -7.7%@435.3-462.3 late@474.5-496.1"},
        {537.6, 548.8, "quality@78.1-115.9 housing@331.4-369.2"},
        {526.9, 538.2, "cables@331.4-363.8 400@369.2-385.4"},
        {516.3, 527.6, "for@331.4-347.6 1998@353.0-374.6"},
        {505.7, 517.0, "[note]@331.4-363.8"},
        {462.8, 474.0, "Section@78.1-115.9 $71,668.79@154.5-208.5 85.8@226.1-247.7 £136,555@276.0-319.2 Opening@331.4-369.2 *@374.6-380.0 77.9%@435.3-462.3 Open@474.5-496.1"},
        {452.1, 463.4, "delivery@78.1-121.3 upgrade@331.4-369.2 6.2@374.6-390.8"},
        {441.5, 452.8, "housing@78.1-115.9 access@331.4-363.8 +2@369.2-380.0 400@385.4-401.6"},
        {430.9, 442.1, "permits@78.1-115.9 heating@331.4-369.2 &@374.6-380.0"},
        {420.3, 431.5, "Southbay@331.4-374.6 2024@380.0-401.6"},
        {409.7, 420.9, "approved@331.4-374.6 +5%@380.0-396.2"},
        {399.0, 410.3, "Kingsway@331.4-374.6 75%@380.0-396.2"},
        {388.4, 399.7, "heating@331.4-369.2"},
        {377.8, 389.0, "surface@331.4-369.2"},
        {367.2, 378.4, "[note]@331.4-363.8"},
        {356.6, 367.8, "Highcross@331.4-380.0"},
        {345.9, 357.2, "heating@331.4-369.2 kerbs@374.6-401.6"},
        {329.8, 341.0, "Bridge@78.1-110.5 $127,787.83@149.1-208.5 90.3@226.1-247.7 £236,784@276.0-319.2 Meters@331.4-363.8 fences@369.2-401.6 -5.0%@435.3-462.3 In@474.5-485.3 progress@490.7-533.9"},
        {319.2, 330.4, "inspection@78.1-132.1 +2@331.4-342.2 pumps@347.6-374.6"},
        {308.5, 319.8, "approved@78.1-121.3 (draft)@331.4-369.2"},
        {297.9, 309.2, "stairs@331.4-363.8 4th@369.2-385.4 90@390.8-401.6"},
        {238.8, 250.0, "Castle@78.1-110.5 $96,118.49@154.5-208.5 68.2@226.1-247.7 £180,999@276.0-319.2 Pending@331.4-369.2 phase@374.6-401.6 47.2%@435.3-462.3 n/a@474.5-490.7"},
        {228.2, 239.4, "roads@331.4-358.4 roofs@363.8-390.8"},
        {217.6, 228.8, "pumps@331.4-358.4 Agency@363.8-396.2"},
        {206.9, 218.2, "-@331.4-336.8 +5%@342.2-358.4"},
        {196.3, 207.6, "Westholm@331.4-374.6"},
        {185.7, 196.9, "Highcross@331.4-380.0"},
        {175.1, 186.3, "extended@331.4-374.6 31@380.0-390.8"},
        {164.5, 175.7, "heating@331.4-369.2"},
        {153.8, 165.1, "phase@331.4-363.8 (see@369.2-390.8"},
        {143.2, 154.5, "Kingsway@331.4-374.6"},
        {132.6, 143.8, "delivery@331.4-374.6"},
        {122.0, 133.2, "alarms@331.4-363.8 (b)@369.2-385.4"},
    });
}

TEST(GeometricTableDetectorTest, WrappedNotesTakenInWithTheColumnsBesideThemKeepTheirLinesTogether)
{
    const PdfLexoraTextLineList lines = MonospacedProjectLines();
    const PdfLexoraTableList tables = Detector().DetectTables(lines);
    ASSERT_EQ(tables.size(), 1u);
    const PdfLexoraTable& table = *tables[0];
    // Only the start of the cell is checked, because the figures and states beside the notes may
    // be found as one column with them and then follow in the same cell. Had -7.7% and "late" been
    // read with the first line, they would come between "District" and "housing" and the check
    // would fail.
    EXPECT_TRUE(CellWith(table, "District").startsWith("District housing cables 400 for 1998 [note]")) << Dump(table);
    // Most of these lines have two or three words, and one shares its line with a word of the
    // first column: "approved" stands left of "(draft)". The notes must read on line by line
    // without taking that word in.
    EXPECT_TRUE(CellWith(table, "Meters").startsWith("Meters fences +2 pumps (draft) stairs 4th 90")) << Dump(table);
    EXPECT_TRUE(CellWith(table, "Pending").startsWith("Pending phase roads roofs pumps Agency")) << Dump(table);
}

TEST(GeometricTableDetectorTest, WordsThatLineUpByChanceInsideCellsStartNoColumn)
{
    // Words as a page records them: the last words of three "Remarks" ("valves", "'old'", "[a]")
    // start at one place by chance, each a word space after the word before it.
    const PdfLexoraTableList tables = Detector().DetectTables(BoxedLines({
        {670.4, 683.4, "Project@78.7-110.9 Start@176.8-198.5 date@201.1-220.6 Remarks@237.7-277.8 Details@368.1-399.3 ID@501.7-511.2"},
        {650.3, 663.4, "Bridge@78.7-106.1 hours@108.8-132.5 08/22/2017@176.8-224.4 Shelters@237.7-272.5 7@275.2-280.4 Members@368.1-407.7 7@410.3-415.6 &@418.3-424.6 3.5@427.2-440.4 R-2586@501.7-532.8"},
        {630.2, 643.2, "Marsh@78.7-105.0 3@107.7-113.0 05/08/2025@176.8-224.4 Pipes@237.7-261.4 tender@264.1-291.0 [note]@293.6-317.4 valves@320.1-347.0 Repairs@368.1-400.8 depots@403.5-432.0 vehicles@434.6-468.9 G-4079@501.7-533.3"},
        {610.1, 623.1, "Highway@78.7-115.1 drains@117.7-143.6 07/08/2026@176.8-224.4 Fenwick@237.7-272.5 gullies@275.1-302.1 training@304.7-335.9 Ponds@368.1-395.0 &@397.7-404.0 T-7173@501.7-531.8"},
        {589.9, 603.0, "Southbay@78.7-118.8 03/13/2027@176.8-224.4 Safety@237.7-264.6 And@368.1-385.0 inspection@387.6-430.4 replaced@433.1-469.5 R-3361@501.7-532.8"},
        {579.3, 592.3, "monitoring@78.7-123.0"},
        {559.1, 572.2, "Monday@78.7-112.4 heating@115.1-146.2 04/28/2023@176.8-224.4 Schools@237.7-271.5 Annual@368.1-397.7 phase@400.3-426.2 flood@428.8-449.4 Q-3372@501.7-533.3"},
        {548.5, 561.5, "Lakeside@368.1-406.1"},
        {528.3, 541.4, "Highway@78.7-115.1 roofs@117.7-138.8 02/04/2020@176.8-224.4 Highway@237.7-274.1 Bridge@368.1-395.6 31@398.2-408.8 (est.)@411.4-433.0 schools.@435.7-470.5 E-9455@501.7-532.3"},
        {508.2, 521.3, "Works@78.7-105.6 12/16/2021@176.8-224.4 Gullies@237.7-266.7 +5%@269.3-288.6 Marsh@291.3-317.6 'old'@320.3-336.6 Pumps@368.1-397.7 U-9437@501.7-532.8"},
        {488.1, 501.2, "Authority@78.7-116.1 tanks@118.8-141.5 10/17/2019@176.8-224.4 Delayed@237.7-272.5 Schools@368.1-401.9 poles@404.5-427.2 windows@429.9-466.3 I-7885@501.7-528.6"},
        {477.4, 490.5, "roofs.@368.1-391.9"},
        {457.3, 470.3, "Park@78.7-98.2 09/01/2023@176.8-224.4 Weirs@237.7-261.9 2024@264.6-285.7 Market@288.4-317.4 [a]@320.0-330.6 Gullies@368.1-397.1 lifts@399.8-414.0 members@416.7-456.3 U-7172@501.7-532.8"},
        {437.2, 450.2, "Highcross@78.7-120.9 fuel@123.5-138.8 11/24/2018@176.8-224.4 Windows@237.7-276.2 Crown@278.8-306.3 *.@308.9-315.3 Council@368.1-399.8 D-8996@501.7-532.8"},
        {417.1, 430.1, "Trust@78.7-100.3 21@102.9-113.5 07/01/2017@176.8-224.4 Paths@237.7-262.0 cables@264.6-292.1 Grange@294.7-326.4 Meters@368.1-397.1 January@399.8-433.6 H-6197@501.7-532.8"},
        {406.4, 419.4, "Bridge.@237.7-267.8"},
        {386.9, 398.6, "Note:@72.0-92.3 Teams@94.7-120.7 on@123.0-132.5 held@134.8-150.9 describes@153.3-189.6 at@192.0-199.1 have@201.4-219.9 values@222.2-246.8 further@249.2-273.7 close@276.1-295.9 year@298.3-314.8 may@317.2-333.2 should@335.6-360.7 across@363.0-388.0 most@390.4-408.8 this@411.2-424.4 gathered.@426.8-462.7"},
    }));
    // Only the first table is looked at and further ones are allowed, since the test is about
    // where words are cut into cells and not about how many tables the page gives.
    ASSERT_FALSE(tables.empty());
    const PdfLexoraTable& table = *tables[0];
    // "valves" starts at 320.1, "'old'" at 320.3 and "[a]" at 320.0, and each follows its
    // neighbour after less than 3 points. The real gutter before the remarks runs from 224.4 to
    // 237.7, over 13 points. A column taken at 320 would cut the last word off in this cell and
    // the next two checked.
    EXPECT_EQ(CellWith(table, "Pipes"), "Pipes tender [note] valves") << Dump(table);
    EXPECT_EQ(CellWith(table, "Gullies"), "Gullies +5% Marsh 'old'") << Dump(table);
    EXPECT_EQ(CellWith(table, "Weirs"), "Weirs 2024 Market [a]") << Dump(table);
    // The columns to the right are checked too, so that the remarks are not kept whole at the cost
    // of the details or of the short codes at 501.7 beside them.
    EXPECT_EQ(CellWith(table, "Repairs"), "Repairs depots vehicles") << Dump(table);
    EXPECT_EQ(CellWith(table, "R-2586"), "R-2586") << Dump(table);
}

TEST(GeometricTableDetectorTest, WrappedCellsOfAMonospacedFontAreNotCutAtTheirWordSpaces)
{
    // Three columns: the "Remarks" wrap over several lines, and in a monospaced font their words
    // start on a grid of characters, so many line up on two rows; none bounds a column.
    const PdfLexoraTableList tables = Detector().DetectTables(BoxedLines({
        {663.9, 680.0, "Area@105.8-133.4 Remarks@295.9-344.2 Price@489.2-523.7"},
        {643.5, 659.6, "Station@78.0-126.3 Efficiency@173.1-242.1 90@249.0-262.8 shelters@269.7-324.9 trees@331.8-366.3 hedges@373.2-414.6 Annex@421.5-456.0 \u00a3240,498@478.8-534.0"},
        {630.5, 646.6, "tanks@78.0-112.5 (ii)@173.1-200.7 75%@207.6-228.3 planned@235.2-283.5 [a]@290.4-311.1 culverts@318.0-373.2 /km@380.1-400.8 the@407.7-428.4"},
        {610.1, 626.2, "Highcross@78.0-140.1 3@147.0-153.9 Verges@173.1-214.5 consultation@221.4-304.2 heating@311.1-359.4 valves@366.3-407.7 Grange@414.6-456.0 \u00a3115,905@478.8-534.0"},
        {598.0, 612.3, "cooling@173.1-221.4 including@228.3-290.4 service@297.3-345.6 Market@352.5-393.9 4th@400.8-421.5"},
        {576.7, 592.8, "Lakeside@78.0-133.2 Westholm@173.1-228.3 Trust@235.2-269.7 signals@276.6-324.9 4th@331.8-352.5 boilers@359.4-407.7 safety@414.6-456.0 \u00a3160,692@478.8-534.0"},
        {517.3, 533.4, "Southbay@78.0-133.2 Contract@173.1-228.3 vehicles@235.2-290.4 \"phase@297.3-338.7 -@345.6-352.5 roofs@359.4-393.9 signals@400.8-449.1 \u00a387,366@485.7-534.0"},
        {505.2, 519.6, "400@173.1-193.8 benches@200.7-249.0 training@255.9-311.1 -@318.0-324.9 75%@331.8-352.5 2024@359.4-387.0 *@393.9-400.8 budget@407.7-449.1"},
        {483.9, 500.0, "Coastal@78.0-126.3 District@173.1-228.3 outfalls@235.2-290.4 funding@297.3-345.6 public@352.5-393.9 \u00a321,483@485.7-534.0"},
        {470.9, 487.0, "housing@78.0-126.3 inspection@173.1-242.1 inspection@249.0-318.0 housing@324.9-373.2 3rd@380.1-400.8 for@407.7-428.4 3.5@435.3-456.0"},
        {411.5, 427.6, "Station@78.0-126.3 fuel@133.2-160.8 Collection@173.1-242.1 /km@249.0-269.7 pipes@276.6-311.1 1998.@318.0-352.5 \u00a385,687@485.7-534.0"},
        {398.5, 414.6, "sewers@78.0-119.4 the@126.3-147.0"},
        {378.2, 394.3, "Southbay@78.0-133.2 27@140.1-153.9 Tanks@173.1-207.6 \u00a3217,823@478.8-534.0"},
        {365.2, 381.3, "sheds@78.0-112.5 alarms@119.4-160.8"},
    }));
    // Characters are 6.9 points wide, so after an eight-letter word at 173.1 the next starts at
    // 173.1 + 55.2 + 6.9, or 235.2. "Trust", "vehicles" and "outfalls" all start there, below one
    // another, without a column between them.
    for (const PdfLexoraTablePtr& table : tables) {
        // An upper bound, not an exact layout: the page has three columns and one more cell is let
        // pass, but remarks cut at their word spaces would give more than four. The check covers
        // each row of whatever tables are found.
        for (const PdfLexoraTableRow& row : table->Rows())
            EXPECT_LE(row.Cells().size(), 4u) << Dump(table);
    }
}

// The cells of a row start on its first line (words as a page records them): under a record
// whose first column and notes wrap onto a second line comes a record that fills only some of
// the columns, among them the state and the total, whose cells ended on the record's first line.
// It starts a row of its own and does not go on with the wrapped cells above it.
TEST(GeometricTableDetectorTest, ALineUnderCellsThatEndedAboveStartsARow)
{
    // The wrapped line "Kingsway. consultation." lies 9.4 points under its record, and the line
    // that starts with "Major" 15.9 points under that, the same step as between the records
    // further down. "Major" has no price, fee, spend or units, so it is short like a wrapped line,
    // but it has a state and a total.
    const PdfLexoraTableList tables = Detector().DetectTables(BoxedLines({
        {600.9, 611.9, "Remarks@80.9-114.7 State@164.4-183.9 Description@207.1-251.1 Price@304.9-324.5 Total@356.1-375.2 Fee@393.1-406.9 Spend@444.3-468.8 (USD)@471.0-493.2 Units@511.1-531.1"},
        {585.1, 596.1, "Shelters@80.9-110.3 Open@164.4-183.9 Survey@207.1-232.0 schools@234.2-261.4 (b)@263.6-273.4 \u00a392,726@309.4-338.3 382@361.9-375.2 \u00a347,054@397.5-426.5 $179,897.40@448.7-493.2 370@517.7-531.1"},
        {575.7, 586.6, "Kingsway.@80.9-117.4 consultation.@207.1-252.0"},
        {559.8, 570.8, "Major@80.9-100.9 Southbay.@103.2-139.2 Done@164.4-183.5 Ramps@207.1-232.5 &@234.7-240.0 283@361.9-375.2"},
        {543.9, 554.9, "Windows@80.9-113.4 no@164.4-173.3 Repairs.@207.1-236.9 \u00a314,667@309.4-338.3 \u00a3249,173@393.1-426.5 $125.97@464.3-493.2 205@517.7-531.1"},
        {528.1, 539.0, "Housing@80.9-110.3 n/a@164.4-175.5 Of@207.1-215.6 Station@217.8-242.7 repairs@244.9-269.4 \u00a3201,178@304.9-338.3 84@366.3-375.2 \u00a337,147@397.5-426.5 $155,820.32@448.7-493.2 210@517.7-531.1"},
        {512.2, 523.2, "Alarms@80.9-105.8 paths@108.0-127.6 new@129.8-144.5 Closed@164.4-189.3 Inspection@207.1-243.6 inspection@245.8-281.8 \u00a322,209@309.4-338.3 196@361.9-375.2 \u00a3148,871@393.1-426.5 $127,182.14@448.7-493.2 202@517.7-531.1"},
        {496.3, 507.3, "Benches@80.9-112.1 Valley@114.3-136.1 Closed@164.4-189.3 Locks@207.1-228.0 delivery@230.2-257.8 trees@260.0-277.8 78@366.3-375.2 \u00a3100,358@393.1-426.5 $100,302.52@448.7-493.2 267@517.7-531.1"},
        {486.9, 497.9, "Station@80.9-105.8 (ii)@108.1-116.9 (north)@207.1-230.7"},
    }));
    ASSERT_EQ(tables.size(), 1u);
    const PdfLexoraTable& table = *tables[0];
    // The wrapped line has to go to the record above it before the next row starts: the label and
    // the description each take one word from it, and neither takes a word from the "Major" line.
    EXPECT_EQ(CellWith(table, "Shelters"), "Shelters Kingsway.") << Dump(table);
    EXPECT_EQ(CellWith(table, "Survey"), "Survey schools (b) consultation.") << Dump(table);
    EXPECT_EQ(CellWith(table, "Major"), "Major Southbay.") << Dump(table);
    // If the line were joined to the record above, this cell would read "Open Done" and the total
    // below "382 283". Both cells being single values shows that a new row was started.
    EXPECT_EQ(CellWith(table, "Done"), "Done") << Dump(table);
    EXPECT_EQ(CellWith(table, "283"), "283") << Dump(table);
    // The last line of the page, 9.4 points under "Benches", has words only in the label and the
    // description. It stands under no state and no total, so it does go on with the record above:
    // the counterpart to the "Major" line.
    EXPECT_EQ(CellWith(table, "Benches"), "Benches Valley Station (ii)") << Dump(table);
}

// Two columns of notes wrap over up to eight lines beside five columns of figures and dates that
// fill only each record's first line (words as a page records them). The lines of the notes
// carry no words right of them, so they say nothing of the gutters between the figures: each
// figure keeps a column of its own.
TEST(GeometricTableDetectorTest, FiguresBesideLongWrappedNotesKeepTheirOwnColumns)
{
    // The gutters between the figures are about 18 to 23 points wide, as from 393.4 to 411.3
    // between visitors and date, and can be seen only on the first lines of the five records. All
    // the other lines end by 312.3, before the first column of figures.
    const PdfLexoraTableList tables = Detector().DetectTables(BoxedLines({
        {712.0, 723.0, "Item@90.6-106.6 Action@144.1-166.7 required@168.7-198.5 Summary@233.5-267.3 of@269.3-275.9 findings@277.9-305.5 Total@330.6-348.8 Visitors@366.7-393.4 Date@421.5-437.5 Change@465.6-491.8 Count@509.7-531.1"},
        {695.6, 706.2, "Board@80.9-100.5 7@102.5-106.5 Monday@134.2-160.8 40%@162.8-177.5 cables@179.5-199.5 January@226.3-251.2 18@253.2-261.2 Crown@263.2-284.9 housing@286.9-312.3 64@340.8-348.8 75,449@371.4-393.4 02/20/2018@411.3-447.7 6,887@473.8-491.8"},
        {686.1, 696.8, "Board@134.2-153.7 vehicles@155.7-181.9 6.2@183.9-193.9 minor@226.3-245.4 Riverside@247.4-278.1 gates@280.1-296.5"},
        {676.7, 687.4, "Highcross@134.2-166.6 drainage@168.6-196.2 Southbay@226.3-256.5 boilers@258.5-280.3 31@282.3-290.3"},
        {667.2, 677.9, "/km@134.2-146.6 flood@148.6-165.5 of@167.5-174.2 ...@176.2-182.2 review@226.3-248.1 Station@250.1-272.7 Forest@274.7-294.7"},
        {657.8, 668.5, "Kingsway@134.2-166.6 housing@168.6-193.9 (north)@226.3-248.5 survey@250.5-271.8 Highway@273.8-303.2"},
        {648.4, 659.0, "Ministry.@134.2-163.7 Market@226.3-249.4 signals@251.4-273.6 Eastmoor@275.6-306.3"},
        {638.9, 649.6, "gates.@226.3-244.7"},
        {622.1, 632.7, "Marsh@80.9-101.4 1@103.4-107.4 Harbourside@134.2-173.7 of@175.7-182.4 90@184.4-192.4 Ferry@226.3-243.6 staff@245.6-259.8 150@261.8-273.8 #4@275.8-283.8 (see@285.8-298.7 16@340.8-348.8 09/06/2015@411.3-447.7 46,818@469.8-491.8 5.9%@514.4-531.1"},
        {612.6, 623.3, "sheds@134.2-151.9 Harbour@226.3-252.9 minor@254.9-274.1 grants@276.1-295.6 fuel@297.6-310.0"},
        {603.2, 613.8, "Ministry@226.3-253.8"},
        {586.3, 597.0, "Annex@80.9-102.3 Trees@134.2-151.9 housing@153.9-179.3 phase@181.3-199.5 Grants@226.3-247.6 sheds@249.6-267.4 culverts@269.4-294.7 160@336.8-348.8 96,251@371.4-393.4 07/01/2024@411.3-447.7 82,042@469.8-491.8 -4.8%@511.7-531.1"},
        {576.9, 587.5, "costs@80.9-96.9 Northfield@134.2-167.5 equipment@169.5-203.3 sewers@226.3-248.1 1998@250.1-266.1 Highway@268.1-297.4"},
        {567.4, 578.1, "signals@134.2-156.4 Council@158.4-183.7 hours@185.7-203.5 minor@226.3-245.4 schools@247.4-271.4 Market@273.4-296.5"},
        {558.0, 568.7, "access@134.2-154.6 Ministry@156.6-184.2"},
        {541.1, 551.8, "Abbey@80.9-102.3 of@104.3-110.9 Tanks@134.2-153.7 permits@155.7-179.7 90@181.7-189.7 Budget@226.3-249.4 hedges@251.4-273.6 service@275.6-298.3 349@336.8-348.8 83,481@371.4-393.4 01/05/2026@411.3-447.7 21,395@469.8-491.8"},
        {531.7, 542.4, "doors@80.9-98.7 Depot@134.2-153.7 with@155.7-169.9 boilers@171.9-193.7 Works@226.3-247.6 fuel@249.6-262.1 [note]@264.1-283.2"},
        {522.2, 532.9, "paths@80.9-97.8 delivery@134.2-160.4 trees@162.4-177.5 costs@179.5-195.5 efficiency@226.3-258.3 Eastmoor@260.3-290.9"},
        {512.8, 523.5, "'old'@134.2-147.3 2019@149.3-165.3 Castle@167.3-187.3 [note]@189.3-208.4 Station@226.3-249.0 (b)@251.0-260.3 sheds@262.3-280.1 Southbay@282.1-312.3"},
        {503.4, 514.0, "90@134.2-142.2 Highcross@144.2-176.6 access@178.6-199.0 valves@226.3-246.7 2nd@248.7-260.7 weirs@262.7-280.1"},
        {493.9, 504.6, "mains@134.2-153.3 Valley@155.3-176.6"},
        {477.1, 487.7, "March@80.9-101.8 2@103.8-107.8 Heating@134.2-159.5 \"phase@161.5-183.0 (est.)@185.0-201.2 Meters@226.3-248.5 safety@250.5-269.6 shelters@271.6-296.0 33@340.8-348.8 99,815@371.4-393.4 03/12/2015@411.3-447.7 50,671@469.8-491.8 22.8%@510.4-531.1"},
        {467.6, 478.3, "repairs@80.9-102.7 Moorland@134.2-165.7 Castle@167.7-187.7 #4@189.7-197.7 sluices@226.3-248.1 depots@250.1-271.0 schools@273.0-297.0"},
        {458.2, 468.8, "crossings@80.9-110.7 Bridge@134.2-155.9 local@157.9-173.5 Board@175.5-195.0 depots@226.3-247.2 *@249.2-253.2 maintenance@255.2-295.6"},
        {448.7, 459.4, "/km@134.2-146.6 consultation@148.6-187.7 gullies@226.3-247.6 sluices@249.6-271.4"},
        {439.3, 450.0, "Annex@134.2-155.5 stairs@157.5-174.4 Section@176.4-200.4"},
        {429.9, 440.5, "(ii)@134.2-143.9"},
    }));
    ASSERT_EQ(tables.size(), 1u);
    const PdfLexoraTable& table = *tables[0];
    EXPECT_EQ(CellWith(table, "75,449"), "75,449") << Dump(table);
    EXPECT_EQ(CellWith(table, "02/20/2018"), "02/20/2018") << Dump(table);
    // The Marsh record has no visitors, so its change figure follows a date that follows a gap. It
    // must still stand in a cell of its own, as must the share right of it.
    EXPECT_EQ(CellWith(table, "46,818"), "46,818") << Dump(table);
    EXPECT_EQ(CellWith(table, "5.9%"), "5.9%") << Dump(table);
    // The notes have to join down their own column: "Board vehicles" comes from the second line of
    // the action. The check after it makes sure that the summary, which starts at 226.3 on the
    // same lines, has not been drawn into this cell.
    EXPECT_TRUE(CellWith(table, "Monday").startsWith("Monday 40% cables Board vehicles")) << Dump(table);
    EXPECT_FALSE(CellWith(table, "Monday").contains("January")) << Dump(table);
}

// Four records whose notes wrap over ten lines and more: words of the short wrapped findings
// beside them line up by chance ("15", "90", "and", "(b)."). Their few rows that run across
// that line are many among the rows reaching it, though few among all the notes' lines.
TEST(GeometricTableDetectorTest, ChanceAlignmentsInsideAShortWrappedColumnStartNoColumn)
{
    // The words that line up start at 459.0 or 460.7, each 2.5 points after the word before it,
    // which is a plain word space. The findings of the "Agency" record cover seven lines and its
    // notes eleven, so over the page as a whole the lines crossing that place are a small share.
    const PdfLexoraTableList tables = Detector().DetectTables(BoxedLines({
        {686.0, 699.9, "Project@80.4-111.5 Visitors@148.7-182.1 Hours@198.9-225.6 Issued@242.4-269.6 Description@304.8-354.3 Change@379.7-412.5 Summary@429.3-471.5 Amount@496.6-531.6"},
        {674.2, 688.1, "of@429.3-437.7 findings@440.2-474.6"},
        {656.5, 669.9, "Park@80.4-98.8 budget@101.3-128.5 23.1@164.6-182.1 35.3%@199.7-225.6 01/13/2022@242.4-288.0 Approved@304.8-344.8 52.2@395.0-412.5 Depot@429.3-453.8 257@516.6-531.6"},
        {644.7, 658.1, "parks@304.8-326.5 weirs@329.0-350.6 Northfield@429.3-471.0 9@473.5-478.5"},
        {632.9, 646.3, "2nd@304.8-319.8 Ministry@322.3-356.8"},
        {621.1, 634.5, "paths@304.8-325.9"},
        {609.3, 622.7, "inspection@304.8-345.9"},
        {597.5, 610.9, "Office@304.8-330.4"},
        {585.7, 599.1, "consultation@304.8-353.7"},
        {573.9, 587.3, "[note]@304.8-328.7 Section@331.2-361.2"},
        {562.1, 575.5, "equipment@304.8-347.0"},
        {550.3, 563.7, "collection@304.8-344.3"},
        {538.5, 551.9, "regional@304.8-337.6"},
        {526.7, 540.1, "including@304.8-342.6"},
        {508.5, 521.8, "Southbay@80.4-118.2 0.6@169.6-182.1 12/19/2015@242.4-288.0 Harbour@304.8-338.1 Of.@429.3-442.4 84@521.6-531.6"},
        {496.7, 510.0, "ferry@80.4-99.9 annual@304.8-331.5 #4@334.0-344.0 lifts@346.5-362.0"},
        {484.9, 498.2, "1998@304.8-324.8 repairs@327.3-354.5"},
        {473.1, 486.4, "Office@304.8-330.4"},
        {461.3, 474.6, "training@304.8-335.9 [a]@338.4-349.5"},
        {449.5, 462.8, "Forest@304.8-329.8 Works@332.3-359.0"},
        {437.7, 451.0, "Board@304.8-329.3 poles@331.8-352.9"},
        {425.9, 439.2, "Authority@304.8-343.7"},
        {414.1, 427.4, "waste@304.8-327.6 site.@330.1-346.5"},
        {395.8, 409.1, "Agency@80.4-111.5 95.5@164.6-182.1 -1.8%@201.4-225.6 03/14/2019@242.4-288.0 Doors@304.8-329.3 lifts@331.8-347.3 Sluices@429.3-458.2 46@521.6-531.6"},
        {384.0, 397.3, "maintenance@80.4-131.0 consultation@304.8-353.7 hedges@429.3-457.1"},
        {372.2, 385.5, "kerbs@80.4-102.1 public@304.8-329.8 Council@429.3-461.0"},
        {360.4, 373.7, "Highway@304.8-341.5 Bridge@429.3-456.5 15@459.0-469.0"},
        {348.6, 361.9, "Fenwick@304.8-339.3 surface@429.3-458.2 90@460.7-470.7"},
        {336.8, 350.1, "vehicles@304.8-337.6 boilers@429.3-456.5 and@459.0-473.5"},
        {325.0, 338.3, "Harbourside@304.8-354.3 sewers@429.3-456.5 (b).@459.0-473.2"},
        {313.2, 326.5, "Works@304.8-331.5 meters@334.0-360.6"},
        {301.4, 314.7, "lifts@304.8-320.4 upgrade@322.9-355.1"},
        {289.6, 302.9, "hours@304.8-327.0 lifts@329.5-345.1 [a]@347.6-358.7"},
        {277.8, 291.1, "/km@304.8-320.4 schools@322.9-352.9"},
        {259.5, 272.8, "Park@80.4-98.8 19@101.3-111.3 90.3@164.6-182.1 18.0%@199.7-225.6 04/28/2020@242.4-288.0 Planned@304.8-337.0 12.9@395.0-412.5 Lighting@429.3-463.8 161@516.6-531.6"},
        {247.7, 261.0, "drains@304.8-329.3 repairs@331.8-359.0 parks@429.3-451.0 lifts@453.5-469.0"},
        {235.9, 249.2, "7@304.8-309.8 \"green\"@312.3-342.7 boilers@429.3-456.5 -@459.0-462.4"},
        {224.1, 237.4, "schools@304.8-334.8 Grange@429.3-458.8"},
        {212.3, 225.6, "lighting@304.8-335.9"},
        {200.5, 213.8, "transport@304.8-340.4"},
        {188.7, 202.0, "hours@304.8-327.0 ramps@329.5-354.0"},
        {176.9, 190.2, "Annex@304.8-331.5 \"phase@334.0-360.8"},
        {165.1, 178.4, "transport@304.8-340.4 local@342.9-362.3"},
        {153.3, 166.6, "training@304.8-335.9"},
        {141.5, 154.8, "Grange@304.8-334.3"},
        {129.7, 143.0, "Valley@304.8-331.5 +2@334.0-344.6"},
        {117.9, 131.2, "bridges@304.8-334.3"},
    }));
    ASSERT_EQ(tables.size(), 1u);
    const PdfLexoraTable& table = *tables[0];
    // All seven lines of the findings are in one cell in reading order, with "15", "90", "and" and
    // "(b)." after the words they follow on the page. A column started at 459 would have moved
    // these four into a cell of their own.
    EXPECT_EQ(CellWith(table, "Sluices"), "Sluices hedges Council Bridge 15 surface 90 boilers and sewers (b).")
        << Dump(table);
    // The same place seen from another record: "lifts" starts at 453.5 and runs across 459, where
    // the "-" two lines below starts. The amount checked next shows that the last column was not
    // drawn into the findings.
    EXPECT_EQ(CellWith(table, "Lighting"), "Lighting parks lifts boilers - Grange") << Dump(table);
    EXPECT_EQ(CellWith(table, "161"), "161") << Dump(table);
}

// The last line of a wrapped record reads like a sentence ("poles Ministry Council" beside
// "Riverside with (draft) minor."), but its words stand in two cells with a gutter between them,
// not a word space apart as running text: the record keeps it, and the records below stay in
// the table.
TEST(GeometricTableDetectorTest, AWrappedRecordsLastLineInTwoCellsIsNoParagraph)
{
    // On the line in question "Council" ends at 317.9 and "Riverside" starts at 355.8, a gap of
    // 37.9 points, while the words within each cell are 2.6 apart. The record that follows is 22.8
    // points lower, against 12.9 between the lines of one record.
    const PdfLexoraTableList tables = Detector().DetectTables(BoxedLines({
        {688.7, 703.3, "Region@78.6-110.1 Due@160.1-178.2 date@180.8-200.1 Action@221.1-250.8 required@253.5-292.6 Summary@355.8-400.1 of@402.8-411.5 findings@414.1-450.3 Hours@505.4-533.4"},
        {666.6, 680.7, "Authority@78.6-119.4 04/21/2023@160.1-208.0 Transport@221.1-261.9 Bridge@264.5-293.1 signals.@295.8-327.5 Monitoring@355.8-403.7 Fenwick@406.3-442.4 library@445.1-473.1 208@517.7-533.4"},
        {653.8, 667.8, "district@78.6-107.7 inspection@355.8-399.0"},
        {640.9, 654.9, "maintenance@78.6-131.6"},
        {628.1, 642.1, "funding@78.6-111.2"},
        {605.4, 619.4, "Westholm@78.6-121.7 03/08/2019@160.1-208.0 Approved@221.1-263.1 18@265.7-276.2 phase@278.8-302.7 ponds@305.4-330.5 Major@355.8-381.5 tender@384.1-410.3 depots@413.0-440.4 network@443.0-477.4"},
        {592.5, 606.5, "delayed@221.1-253.8 18@256.4-266.9 depots@269.5-296.9 shelters@299.5-331.6 Office@355.8-382.6 drains@385.3-410.9 budget@413.5-442.1 pumps@444.8-472.8 3rd@475.4-489.4"},
        {579.6, 593.6, "Abbey@221.1-249.1 with@355.8-374.5 Forest@377.1-403.4 Moorland@406.0-447.4 annual@450.0-478.0"},
        {566.8, 580.8, "Northfield@355.8-399.6 network@402.2-436.6 windows@439.2-477.1"},
        {553.9, 567.9, "hedges@355.8-385.0 grants@387.6-413.3"},
        {531.2, 545.2, "March@78.6-106.0 06/15/2021@160.1-208.0 Roads@221.1-247.3 Grants@355.8-383.8 208@517.7-533.4"},
        {508.5, 522.5, "Park@78.6-97.8 09/21/2026@160.1-208.0 Lifts@221.1-240.9 Kingsway@243.6-286.1 90@288.8-299.3 including@301.9-341.6 Efficiency@355.8-399.6 150@402.2-417.9 windows@420.6-458.5 250@461.1-476.8 120@517.7-533.4"},
        {495.6, 509.6, "stairs@221.1-243.3 stairs@245.9-268.1 windows@270.7-308.6 phase.@311.2-337.8"},
        {472.9, 486.9, "Moorland@78.6-120.0 10@122.6-133.1 07/18/2015@160.1-208.0 Lighting@221.1-257.3 2024@259.9-280.9 roofs@283.5-305.1 renewal@307.7-341.0 Riverside@355.8-396.1 parks@398.7-421.4 shelters@424.1-456.1 209@517.7-533.4"},
        {460.0, 474.0, "consultation@221.1-272.4 staff@275.1-293.7 maintenance@355.8-408.9 Eastmoor@411.5-451.8 3rd@454.4-468.4"},
        {447.2, 461.2, "consultation@221.1-272.4 #4@275.1-285.6 training.@288.2-323.5 sluices@355.8-384.4 meters@387.0-415.0 90@417.6-428.1 *@430.8-436.0 meters@438.6-466.6"},
        {434.3, 448.3, "major@355.8-380.3 3rd@382.9-396.9 Coastal@399.6-431.1 service@433.7-463.4"},
        {421.5, 435.5, "Highway@355.8-394.3 service@396.9-426.7 costs@429.3-450.3 benches@452.9-486.7"},
        {408.6, 422.6, "Annex@355.8-383.8 monitoring@386.4-433.1"},
        {385.9, 399.9, "Eastmoor@78.6-118.8 phase@121.4-145.3 02/20/2017@160.1-208.0 Cables@221.1-249.7 doors@252.3-275.6 new@278.3-295.8 energy@298.4-326.9 Valley@355.8-383.8 design@386.4-413.9 new@416.5-434.0 heating@436.6-467.5 90@522.9-533.4"},
        {373.0, 387.0, "local@78.6-99.0 Office@221.1-247.9 supply@250.5-278.5 Westholm@281.2-324.3 vehicles@355.8-390.2 waste@392.9-416.8 doors@419.4-442.7 Trust@445.3-467.5"},
        {360.2, 374.2, "schools@221.1-252.6 paths@255.2-277.4 access@280.0-306.8 mains@355.8-380.9 Harbourside@383.5-435.4 90@438.1-448.6 records@451.2-482.1"},
        {347.3, 361.3, "maintenance@221.1-274.2 Agency@276.8-309.4 pipes@312.1-334.2 ponds@355.8-380.9 results@383.5-410.9 Works@413.6-441.6 31@444.2-454.7 costs@457.3-478.3 ...@480.9-488.8"},
        {334.5, 348.5, "poles@221.1-243.3 Ministry@245.9-282.1 Council@284.7-317.9 Riverside@355.8-396.1 with@398.7-417.4 (draft)@420.0-446.8 minor.@449.4-477.1"},
        {311.7, 325.7, "Authority@78.6-119.4 04/14/2015@160.1-208.0 Collection@221.1-264.9 &@267.5-275.6 design@278.3-305.7 +2@308.3-319.5 Public.@355.8-385.3 379@517.7-533.4"},
        {298.9, 312.9, "members@78.6-117.1 minor@221.1-246.2 drainage@248.8-285.0 2nd@287.6-303.3 Section@306.0-337.5"},
        {286.0, 300.0, "defence@221.1-253.7"},
        {263.3, 277.3, "Marsh@78.6-105.4 07/03/2021@160.1-208.0 Monitoring@221.1-268.9 2019@271.6-292.6 planned@295.2-328.4 District@355.8-387.3 March@389.9-417.3 (see@420.0-436.9 site@439.5-454.1 service@456.7-486.4 246@517.7-533.4"},
        {250.4, 264.4, "public@221.1-247.3 Fund@250.0-271.6 Mill@274.2-292.3 Grange@294.9-325.8 waste@355.8-379.7 pipes@382.4-404.5"},
        {237.6, 251.6, "collection@221.1-262.5 depots@265.1-292.6 crossings@295.2-334.3"},
        {224.7, 238.7, "annual@221.1-249.1 Westholm@251.7-294.9 with@297.5-316.2"},
        {211.9, 225.9, "January@221.1-253.8 Highway@256.4-294.9 poles@297.5-319.7"},
        {189.1, 203.1, "Highway@78.6-117.1 flood@119.7-141.8 07/18/2027@160.1-208.0 Tanks@221.1-246.8 regional@249.4-283.8 Highcross.@286.4-331.6 Quality@355.8-387.3 90@389.9-400.4 housing.@403.1-438.9 36@522.9-533.4"},
        {166.4, 180.4, "Station@78.6-108.3 05/16/2022@160.1-208.0 Opening@221.1-257.3 Harbour@259.9-294.9 ...@297.5-305.4 Station@308.0-337.8 Valley@355.8-383.8 training@386.4-419.1 signals@421.7-450.9 results@453.5-480.9 200@517.7-533.4"},
        {153.6, 167.6, "windows@78.6-116.5 January@221.1-253.8 with@256.4-275.0 new@277.7-295.2 wells@297.8-320.0 benches@355.8-389.6 review@392.3-420.8 #4@423.5-434.0 extended@436.6-474.5"},
        {140.7, 154.7, "gullies@221.1-249.1 staff@251.7-270.4 (see@273.0-289.9 mains@292.5-317.6 service@355.8-385.6 budget@388.2-416.8 collection@419.4-460.8 +5%@463.4-483.3"},
        {127.8, 141.8, "library@221.1-249.1 Office@251.7-278.5 Harbour@281.2-316.1 ...@355.8-363.7 verges@366.3-393.7 contract@396.3-430.2 cooling@432.8-464.3 &@466.9-475.1"},
        {115.0, 129.0, "maintenance.@221.1-276.8 major@355.8-380.3 sheds@382.9-406.3 hours@408.9-432.2 ...@434.9-442.7 training.@445.4-480.6"},
    }));
    ASSERT_EQ(tables.size(), 1u);
    const PdfLexoraTable& table = *tables[0];
    // The check is on the end of the cell, because it is the last of five lines that might be
    // lost. The cell beside it must end with the other half of the same line, so the line is kept
    // whole and split at the gutter.
    EXPECT_TRUE(CellWith(table, "Cables").endsWith("poles Ministry Council")) << Dump(table);
    EXPECT_TRUE(CellWith(table, "Valley").endsWith("with (draft) minor.")) << Dump(table);
    // This word belongs to the first record below the line that reads like a sentence. Finding it
    // alone in its cell shows both that the table went on and that a new row began there.
    EXPECT_EQ(CellWith(table, "Public."), "Public.") << Dump(table);
}

// "Visitors" ends at 284.9 and the figures under it start at 295.6 or further right, so label and
// figures do not overlap at all; "Units" ends at 191.3 and its figures start at 202.0 or later.
// Only their order from left to right and the lack of anything else in between tie them together.
TEST(GeometricTableDetectorTest, HeadersSetLeftOverFlushRightFiguresStandOverTheirFigures)
{
    // A monospaced table whose headers start left of the figures under them: each header and its
    // figures make one column, with no column between them that only a header fills.
    const PdfLexoraTableList tables = Detector().DetectTables(BoxedLines({
        {649.9, 664.6, "Code@78.8-104.0 Units@159.8-191.3 Visitors@234.5-284.9 Length@328.1-365.9 (km)@372.2-397.4 Issued@440.6-478.4"},
        {628.9, 642.0, "X-4532@78.8-116.6 144@295.6-314.5 9,932@395.5-427.0 08/18/2024@440.6-503.6"},
        {607.1, 620.2, "J-7719@78.8-116.6 1@214.6-220.9 132@295.6-314.5 21,733@389.2-427.0 09/22/2016@440.6-503.6"},
        {585.3, 598.4, "Y-8203@78.8-116.6 258@202.0-220.9 179@295.6-314.5 74,711@389.2-427.0 09/04/2025@440.6-503.6"},
        {563.5, 576.6, "M-1318@78.8-116.6 29@208.3-220.9 213@295.6-314.5 40,891@389.2-427.0"},
        {541.6, 554.8, "I-1581@78.8-116.6 159@202.0-220.9 136@295.6-314.5 62,563@389.2-427.0 11/11/2021@440.6-503.6"},
        {519.8, 532.9, "O-7911@78.8-116.6 387@202.0-220.9 16@301.9-314.5 90,258@389.2-427.0 12/28/2022@440.6-503.6"},
        {498.0, 511.1, "D-7622@78.8-116.6 19@208.3-220.9 165@295.6-314.5 75,617@389.2-427.0 12/24/2026@440.6-503.6"},
        {476.2, 489.3, "I-2527@78.8-116.6 155@202.0-220.9 127@295.6-314.5 9,603@395.5-427.0 06/11/2022@440.6-503.6"},
        {454.4, 467.5, "F-2331@78.8-116.6 277@202.0-220.9 67@301.9-314.5 91,923@389.2-427.0"},
        {432.6, 445.7, "H-4217@78.8-116.6 267@202.0-220.9 93@301.9-314.5 11/03/2026@440.6-503.6"},
        {410.8, 423.9, "A-597@78.8-110.3 75@208.3-220.9 17@301.9-314.5 90,006@389.2-427.0 01/11/2026@440.6-503.6"},
        {389.0, 402.1, "C-1501@78.8-116.6 272@202.0-220.9 9,948@395.5-427.0 01/19/2022@440.6-503.6"},
        {367.1, 380.3, "X-5272@78.8-116.6 136@202.0-220.9 115@295.6-314.5 83,258@389.2-427.0 12/17/2017@440.6-503.6"},
    }));
    ASSERT_EQ(tables.size(), 1u);
    const std::vector<PdfLexoraTableRow>& rows = tables[0]->Rows();
    ASSERT_GE(rows.size(), 3u);
    // Five labels for five columns, with "(km)" kept in the cell of "Length". An extra column
    // holding only a label or only figures would show up here as a sixth cell.
    EXPECT_EQ(Dump(rows[0]), "H [Code] [Units] [Visitors] [Length (km)] [Issued]") << Dump(tables[0]);
    // The record is looked up by its code and not by its index, so the check does not depend on
    // how many rows come before it. "J-7719" is used because all of its five cells are filled,
    // while the record above it has no units.
    const auto first = std::find_if(rows.begin(), rows.end(), [](const PdfLexoraTableRow& row) {
        return row.Cells().front().Text() == QStringLiteral("J-7719");
    });
    // Must come before the iterator is read below, since the end iterator cannot be dereferenced.
    // The dump shows which rows were found instead.
    ASSERT_NE(first, rows.end()) << Dump(tables[0]);
    // A new row is made from the found cells with the header flag set to false, so the text starts
    // with B whatever flag the detector gave the row. Only the cells are compared here.
    EXPECT_EQ(Dump(PdfLexoraTableRow(first->Cells(), false)), "B [J-7719] [1] [132] [21,733] [09/22/2016]")
        << Dump(tables[0]);
}

// Guards the space between a currency and its amount, 2.5 points wide, from being taken for a
// gutter. All grants end at 371.1, so a five-figure amount starts at 343.6 with its currency at
// 322.1, and a six-figure one at 338.6 with its currency at 317.1: two sets of aligned starts in
// one column.
TEST(GeometricTableDetectorTest, AmountsWithTheirCurrencyAWordSpaceBeforeThemStayInOneCell)
{
    // Amounts set flush right, each a word space after its currency: the currencies of the
    // shorter amounts line up with one another, but the space before the figures is no gutter.
    const PdfLexoraTableList tables = Detector().DetectTables(BoxedLines({
        {682.5, 694.8, "Region@91.4-119.9 Cost@164.5-183.0 Approved@218.6-257.1 Total@278.7-298.7 Grant@332.9-355.4 Description@392.6-437.6 Change@459.0-490.5 Units@508.7-529.2"},
        {668.4, 680.8, "Council@79.3-112.3 EUR@146.7-165.7 202,340@168.2-200.7 yes@215.3-229.3 88,481@275.0-302.5 EUR@322.1-341.1 64,612@343.6-371.1 Grants@385.8-412.8 31@415.3-425.3 61.7@473.0-490.5 75,083@505.2-532.7"},
        {654.4, 666.8, "Valley@79.3-105.3 EUR@151.7-170.7 98,535@173.2-200.7 Pending@215.3-248.4 9,613@280.0-302.5 EUR@317.1-336.1 249,229@338.6-371.1 Health@385.8-411.8 flood@414.3-433.8 77.4@473.0-490.5 58,583@505.2-532.7"},
        {643.2, 655.6, "verges@79.3-108.3 1998@385.8-405.8 7@408.3-413.3"},
        {629.2, 641.6, "Moorland@79.3-119.8 EUR@146.7-165.7 100,441@168.2-200.7 late@215.3-229.8 47,962@275.0-302.5 EUR@317.1-336.1 165,692@338.6-371.1 And@385.8-401.8 +5%.@404.3-425.0 83.8@473.0-490.5 67,800@505.2-532.7"},
        {618.0, 630.3, "delayed@79.3-112.8"},
        {604.0, 616.4, "Market@79.3-108.3 EUR@146.7-165.7 245,712@168.2-200.7 In@215.3-222.8 10,049@275.0-302.5 EUR@317.1-336.1 228,617@338.6-371.1 Monday@385.8-417.8 Depot@420.3-444.3 25.6@473.0-490.5 43,107@505.2-532.7"},
        {592.8, 605.2, "progress@215.3-250.4 tanks.@385.8-409.8"},
        {578.7, 591.1, "Moorland@79.3-119.8 EUR@146.7-165.7 229,947@168.2-200.7 Closed@215.3-243.3 20,873@275.0-302.5 EUR@317.1-336.1 247,683@338.6-371.1 Efficiency.@385.8-426.8 78.6@473.0-490.5 80,867@505.2-532.7"},
        {567.5, 579.9, "ramps@79.3-106.3"},
        {553.5, 565.9, "Fund@79.3-101.3 EUR@146.7-165.7 231,960@168.2-200.7 no@215.3-225.3 44,142@275.0-302.5 Valley@385.8-410.3 93.6@473.0-490.5 840@517.7-532.7"},
        {542.3, 554.7, "culverts@79.3-113.8"},
        {528.3, 540.7, "Mill@79.3-94.3 EUR@146.7-165.7 133,360@168.2-200.7 no@215.3-225.3 2,455@280.0-302.5 EUR@322.1-341.1 90,291@343.6-371.1 Heating@385.8-416.8 costs@419.3-440.3 66.8@473.0-490.5 73,628@505.2-532.7"},
        {517.2, 529.5, "(est.)@385.8-406.3"},
    }));
    ASSERT_FALSE(tables.empty());
    const PdfLexoraTable& table = *tables[0];
    // A six-figure grant, its currency at 317.1. The next check takes a five-figure one with its
    // currency at 322.1, so both positions have to give the same single column.
    EXPECT_EQ(CellWith(table, "249,229"), "EUR 249,229") << Dump(table);
    EXPECT_EQ(CellWith(table, "90,291"), "EUR 90,291") << Dump(table);
    // The cost column is set in the same way, ending at 200.7, but nearly all of its amounts have
    // six figures. It shows that the currency also stays with the amount where the starts line up
    // almost all the way down.
    EXPECT_EQ(CellWith(table, "202,340"), "EUR 202,340") << Dump(table);
}

} // namespace
} // namespace qzo
