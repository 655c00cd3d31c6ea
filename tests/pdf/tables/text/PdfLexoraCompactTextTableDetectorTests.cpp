/*
 * Lays out pages as lists of positioned text lines and checks which stretches the compact text
 * table detector reports as tables, and with which rows, header and cells. Cells are written as
 * text@x, with baselines falling down the page. The expected results compare dumped tables or the
 * indexes of their first and last lines, which count positions in the list handed to the detector.
 * Small helpers build the pieces and join them in reading order, so adding or moving a line shifts
 * the expected indexes after it. Accepted layouts stand beside close neighbours that must give no
 * table: prose, bullets, parallel columns and stretches of wider tables.
 */
#include "pdf/tables/text/PdfLexoraCompactTextTableDetector.h"

#include "tables/TableKit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qzo {
namespace {

using test::Bold;
using test::ConstructionError;
using test::Dump;
using test::TableLine;
using test::TableLines;

// Joins the dumps with a line of two dashes between tables and none before the first. An empty
// list gives an empty string, so comparing with "" asserts that no table was found, and a failure
// then prints the tables that were.
std::string DumpAll(const PdfLexoraTableList& tables)
{
    std::string text;
    for (const PdfLexoraTablePtr& table : tables)
        text += (text.empty() ? "" : "\n--\n") + Dump(table);
    return text;
}

// Four points between 12-point lines: enough for the row grouper to see each line as a row.
constexpr double Pitch = 16.0;

// Four key/value rows with cells at x 50 and 200, on baselines from firstBaseline down to
// firstBaseline - 48. None is bold or larger than the others, so on their own they come out as
// body rows without a header. A caller that puts a header above has to place it one Pitch higher,
// as 700 over 684.
PdfLexoraTextLineList Settings(double firstBaseline)
{
    return TableLines({{"Font size@50", "12 pt@200"},
                       {"Line spacing@50", "1.5@200"},
                       {"Zoom@50", "150%@200"},
                       {"Cursor width@50", "3 px@200"}},
                      firstBaseline, Pitch);
}

// Takes the first list by value and appends to that copy, so the caller's list stays as it was and
// the same list can be extended in a loop. Nothing is sorted by baseline: the arguments must come
// in page order, because the line indexes in the results follow the list.
PdfLexoraTextLineList Concat(PdfLexoraTextLineList first, const PdfLexoraTextLineList& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The paragraphs stand close enough to share the table's region: 746 to 700 leaves 34 points clear
// of a 12-point line and 636 to 600 leaves 24, both under the 42 that part regions. The table's
// edges therefore have to be found from the lines themselves. Two lines above put the header at
// index 2 and the last row at 6.
TEST(CompactTextTableDetectorTest, FindsKeyValueTableBetweenParagraphs)
{
    const PdfLexoraTextLineList above = {
        TableLine({"The settings below are kept for every page you open in the browser.@50"}, 760),
        TableLine({"You can change them at any time from the reading menu at the top.@50"}, 746),
    };
    const PdfLexoraTextLineList below = {
        TableLine({"Changes take effect at once and stay in place after a restart of it.@50"}, 600),
        TableLine({"A printed page keeps the font and spacing but not the colour scheme.@50"}, 586),
    };
    const PdfLexoraTextLineList table =
        Concat({Bold(TableLine({"Setting@50", "Value@200"}, 700))}, Settings(684));
    const PdfLexoraTextLineList page = Concat(Concat(above, table), below);

    EXPECT_EQ(DumpAll(PdfLexoraCompactTextTableDetector().DetectTables(page)),
              "lines 2-6\n"
              "H [Setting] [Value]\n"
              "B [Font size] [12 pt]\n"
              "B [Line spacing] [1.5]\n"
              "B [Zoom] [150%]\n"
              "B [Cursor width] [3 px]");
}

// The best-scoring window stops before a last record that leaves its last cell empty; that record
// goes on the table, the paragraph below it does not.
TEST(CompactTextTableDetectorTest, LastRecordWithAnEmptyCellGoesOnTheTable)
{
    // Three full records come before the short one. Southbay, at baseline 636, fills only the
    // first two of three columns, and its row must still be dumped with an empty third cell rather
    // than cut to two.
    const PdfLexoraTextLineList table = Concat(
        {Bold(TableLine({"Branch@50", "Actual@200", "Cost@300"}, 700))},
        TableLines({{"Highcross 27@50", "93,715@200", "EUR 244,589@300"},
                    {"Works 29 network hedges@50", "33,139@200", "EUR 34,169@300"},
                    {"Bridge ponds@50", "81,909@200", "EUR 164,100@300"},
                    {"Southbay@50", "58,601@200"}},
                   684, Pitch));
    // From 636 down to 580 leaves 44 points clear of a 12-point line, just over the 42 that end a
    // region. Moving the paragraph up by a few points would turn this into a different case.
    const PdfLexoraTextLineList page = Concat(
        table, {TableLine({"Changes take effect at once and stay in place after a restart of it.@50"}, 580),
                TableLine({"A printed page keeps the font and spacing but not the colour scheme.@50"}, 566)});
    EXPECT_EQ(DumpAll(PdfLexoraCompactTextTableDetector().DetectTables(page)),
              "lines 0-4\n"
              "H [Branch] [Actual] [Cost]\n"
              "B [Highcross 27] [93,715] [EUR 244,589]\n"
              "B [Works 29 network hedges] [33,139] [EUR 34,169]\n"
              "B [Bridge ponds] [81,909] [EUR 164,100]\n"
              "B [Southbay] [58,601] []");
}

// The first group ends at baseline 652 and the second starts at 586: 66 points apart, less the
// 12-point line, gives the 54. The floor of 42 decides here, since 3.4 x 12 is only 40.8. The
// second table's lines are numbered on from the first, 4 to 7, and not from zero.
TEST(CompactTextTableDetectorTest, RegionBreakEndsOneTableAndTheScanGoesOn)
{
    // 54 points of space between two key/value groups: more than max(42, 3.4 x 12).
    const PdfLexoraTextLineList page = Concat(Settings(700), Settings(586));
    EXPECT_EQ(DumpAll(PdfLexoraCompactTextTableDetector().DetectTables(page)),
              "lines 0-3\n"
              "B [Font size] [12 pt]\nB [Line spacing] [1.5]\nB [Zoom] [150%]\nB [Cursor width] [3 px]\n"
              "--\n"
              "lines 4-7\n"
              "B [Font size] [12 pt]\nB [Line spacing] [1.5]\nB [Zoom] [150%]\nB [Cursor width] [3 px]");
}

TEST(CompactTextTableDetectorTest, UnpositionedOrBlankLineEndsTheRegion)
{
    // The break line belongs to neither table.
    for (const PdfLexoraTextLinePtr& breaker :
         {PdfLexoraTextLine::FromText("Zoom 150%"), PdfLexoraTextLine::WithoutWords(" ", 50, 656, 644, 12, 12, 0, false)}) {
        // The last line of the first group is at 652 and the next group starts at 630, which
        // leaves only 10 points clear. Space alone would not part them, so two tables can come
        // only from the line put between.
        PdfLexoraTextLineList page = Settings(700);
        page.push_back(breaker);
        page = Concat(page, Settings(630));
        const PdfLexoraTableList tables = PdfLexoraCompactTextTableDetector().DetectTables(page);
        // Stops the test here if the count is wrong, since the checks below index both entries.
        ASSERT_EQ(tables.size(), 2u);
        EXPECT_EQ(tables[0]->StartLineIndex(), 0);
        EXPECT_EQ(tables[0]->EndLineIndex(), 3);
        // The breaker holds index 4, so the second table starts at 5. Seeing 4 here, or as the end
        // of the first table, would mean that the breaker had been taken into a table.
        EXPECT_EQ(tables[1]->StartLineIndex(), 5);
        EXPECT_EQ(tables[1]->EndLineIndex(), 8);
    }
}

TEST(CompactTextTableDetectorTest, LargerFirstRowIsHeaderOnlyFromTwelvePercentUp)
{
    // The body is set at 10 points and the first row is never bold, so size alone decides. 12
    // points is 20 percent larger and gives a header; 11 points is 10 percent larger, under the
    // limit, and stays a body row.
    for (const auto& [headerSize, expected] : std::vector<std::pair<double, std::string>>{{12.0, "H"}, {11.0, "B"}}) {
        PdfLexoraTextLineList page = {TableLine({"Setting@50", "Value@200"}, 700, headerSize)};
        // Rebuilds each row at 10 points from its first two words and its last, so each source
        // line needs at least two words. "Font size" with "12 pt" becomes "Font size" with "pt";
        // the cell texts are not compared. Reusing the old bottom as the new baseline keeps the
        // rows at their even spacing.
        for (const PdfLexoraTextLinePtr& line : Settings(684))
            page.push_back(TableLine({line->Words()[0].Text + " " + line->Words()[1].Text + "@50",
                                      line->Words().back().Text + "@200"},
                                     line->Bottom(), 10.0));
        const PdfLexoraTableList tables = PdfLexoraCompactTextTableDetector().DetectTables(page);
        ASSERT_EQ(tables.size(), 1u) << headerSize;
        // The first character of a dumped row is its kind, H or B, so one letter is enough to tell
        // header from body. The size check above must come first, because front() on an empty list
        // is undefined.
        EXPECT_EQ(Dump(tables.front()->Rows().front()).substr(0, 1), expected) << headerSize;
    }
}

// Three refusals on lines that are otherwise evenly spaced. Three rows are too few, while the same
// four rows are a table in the region break test. Four columns are too many even with five regular
// rows of figures, and one column is too few.
TEST(CompactTextTableDetectorTest, TooFewLinesOrWrongColumnCountGiveNoTable)
{
    const PdfLexoraCompactTextTableDetector detector;
    const PdfLexoraTextLineList settings = Settings(700);
    EXPECT_TRUE(detector.DetectTables(PdfLexoraTextLineList(settings.begin(), settings.begin() + 3)).empty());
    EXPECT_TRUE(detector
                    .DetectTables(TableLines({{"North@50", "12@150", "15@250", "9@350"},
                                              {"South@50", "22@150", "25@250", "19@350"},
                                              {"East@50", "8@150", "10@250", "7@350"},
                                              {"West@50", "14@150", "18@250", "12@350"},
                                              {"Centre@50", "30@150", "33@250", "28@350"}},
                                             700, Pitch))
                    .empty());
    EXPECT_TRUE(detector
                    .DetectTables(TableLines(
                        {{"North 12@50"}, {"South 22@50"}, {"East 8@50"}, {"West 14@50"}, {"Centre 30@50"}}, 700, Pitch))
                    .empty());
}

// The full lines are at indexes 0 and 4, with two-column lines at 1 to 3 and 5 to 7, all on one
// even pitch so that spacing does not part them.
TEST(CompactTextTableDetectorTest, NarrowStretchOfAWiderTableIsNotATable)
{
    // A five-column table whose records wrap in their first two columns: between its full lines the
    // wrapped lines look like a two-column table of their own.
    const PdfLexoraTextLineList page = TableLines({{"North@50", "12@150", "15 pt@250", "9@350", "Open@450"},
                                                   {"Font size@50", "12 pt@200"},
                                                   {"Line spacing@50", "1.5@200"},
                                                   {"Zoom@50", "150%@200"},
                                                   {"South@50", "22@150", "25 pt@250", "19@350", "Shut@450"},
                                                   {"Cursor width@50", "3 px@200"},
                                                   {"Margin@50", "20 mm@200"},
                                                   {"Gutter@50", "5 mm@200"}},
                                                  700, Pitch);
    // The condition refuses a table that runs from the first full line through the second, index
    // 4, which would squeeze five columns into a narrow one. A result without tables passes too,
    // as the loop body then does not run.
    for (const PdfLexoraTablePtr& table : PdfLexoraCompactTextTableDetector().DetectTables(page))
        EXPECT_FALSE(table->StartLineIndex() <= 0 && table->EndLineIndex() >= 4) << Dump(table);
}

// Figures set flush right end ten points before the dates beside them: less than a line's height,
// so neither starts a column of its own, yet on every line the gap parts two columns. Two columns
// would put each figure and its date in one cell.
TEST(CompactTextTableDetectorTest, ColumnsPartedByLessThanALineHeightAreNotJoined)
{
    // The figures end at x 230 and the dates start at 240. "8,418" is one character shorter than
    // the others and starts at 205 instead of 200 to keep that right edge. Starting it at 200
    // would widen its gap and spoil the case.
    const PdfLexoraTextLineList page = Concat(
        {Bold(TableLine({"Description@50", "Amount@200", "Issued@240"}, 700))},
        TableLines({{"Sluices works transport@50", "29,711@200", "2015-12-03@240"},
                    {"New of@50", "8,418@205", "2022-06-09@240"},
                    {"Marsh equipment ferry@50", "69,766@200", "2015-12-21@240"},
                    {"Kerbs@50", "62,449@200", "2027-06-11@240"},
                    {"Lifts and hours@50", "84,495@200", "2015-12-13@240"}},
                   684, Pitch));
    EXPECT_EQ(DumpAll(PdfLexoraCompactTextTableDetector().DetectTables(page)), "");
}

// No body cell holds a digit, so figures cannot mark this as a table. The first row has the same
// size and spacing as the rest and differs only in being bold; it must come out as the header.
TEST(CompactTextTableDetectorTest, WordsUnderABoldHeaderAreATableWithoutFigures)
{
    const PdfLexoraTextLineList page =
        Concat({Bold(TableLine({"Scope of works@50", "Approved@200"}, 700))},
               TableLines({{"Crossings Trust@50", "Closed@200"},
                           {"Delivery maintenance@50", "Done@200"},
                           {"Castle monitoring@50", "Not yet@200"},
                           {"Design benches Kingsway@50", "Done@200"},
                           {"Depot Board@50", "Open to review@200"}},
                          700 - Pitch, Pitch));
    EXPECT_EQ(DumpAll(PdfLexoraCompactTextTableDetector().DetectTables(page)),
              "lines 0-5\n"
              "H [Scope of works] [Approved]\n"
              "B [Crossings Trust] [Closed]\n"
              "B [Delivery maintenance] [Done]\n"
              "B [Castle monitoring] [Not yet]\n"
              "B [Design benches Kingsway] [Done]\n"
              "B [Depot Board] [Open to review]");
}

// 12-point lines set solid, 13 points apart: one point between a line and the next.
constexpr double SolidPitch = 13.0;

// A bold header and five records of words in three columns, at x 50, 170 and 330, on baselines
// from firstBaseline down to firstBaseline - 65. It serves both as a table alone and as the
// stretch after a wider line, so a change here affects both tests.
PdfLexoraTextLineList SolidWorks(double firstBaseline)
{
    return Concat({Bold(TableLine({"Item@50", "Details@170", "Action required@330"}, firstBaseline))},
                  TableLines({{"Harbour records@50", "Design lifts drains@170", "Stairs defence@330"},
                              {"Bridge@50", "Results@170", "Access gates@330"},
                              {"Works health@50", "Consultation@170", "Gullies@330"},
                              {"Section@50", "Flood hours crossings@170", "Roads meters@330"},
                              {"Mill lane@50", "Meters delivery renewal@170", "Quality water@330"}},
                             firstBaseline - SolidPitch, SolidPitch));
}

TEST(CompactTextTableDetectorTest, TableOfWordsSetSolidIsFoundRowByRow)
{
    EXPECT_EQ(DumpAll(PdfLexoraCompactTextTableDetector().DetectTables(SolidWorks(700))),
              "lines 0-5\n"
              "H [Item] [Details] [Action required]\n"
              "B [Harbour records] [Design lifts drains] [Stairs defence]\n"
              "B [Bridge] [Results] [Access gates]\n"
              "B [Works health] [Consultation] [Gullies]\n"
              "B [Section] [Flood hours crossings] [Roads meters]\n"
              "B [Mill lane] [Meters delivery renewal] [Quality water]");
}

// The added line stands at 713, one solid pitch above the header. It has cells at the same x 50,
// 170 and 330 as the lines below, and more at 130, 290 and 450. As the lines below alone give a
// table in the test before, this one line must be what rules it out.
TEST(CompactTextTableDetectorTest, SolidStretchNextToAWiderLineIsNotATable)
{
    // The same lines run on from a line of five columns at their pitch: the wrapped stretch of a
    // wider table.
    const PdfLexoraTextLineList wider = {
        TableLine({"North@50", "12@130", "Open@170", "9@290", "Shut@330", "15 pt@450"}, 700 + SolidPitch)};
    EXPECT_EQ(DumpAll(PdfLexoraCompactTextTableDetector().DetectTables(Concat(wider, SolidWorks(700)))), "");
}

// A narrow table whose last column wraps onto three lines in every record: the first two columns
// start blocks on the records' first lines only, fewer than half of the lines, and are columns
// all the same.
TEST(CompactTextTableDetectorTest, ColumnsBesideACellWrappedOnManyLinesAreColumns)
{
    // In each record only the first line fills all three columns; the two after it carry just the
    // wrapped last cell. The first two columns thus start on 4 of the 12 body lines, or 5 of 13
    // with the header.
    const std::vector<std::vector<QStringList>> records{
        {{"Harbour@50", "63,573@130", "Quay walls and@200"}, {"gates renewed@200"}, {"in spring@200"}},
        {{"Castle@50", "69,948@130", "Roof over the@200"}, {"north hall@200"}, {"and stairs@200"}},
        {{"Mill@50", "20,903@130", "Drains and@200"}, {"culverts@200"}, {"cleared@200"}},
        {{"Office@50", "71,900@130", "Lifts in the@200"}, {"east wing@200"}, {"repaired@200"}},
    };
    PdfLexoraTextLineList page{Bold(TableLine({"Site@50", "Units@130", "Details@200"}, 700))};
    double baseline = 700 - Pitch;
    for (const std::vector<QStringList>& record : records) {
        page = Concat(page, TableLines(record, baseline, SolidPitch));
        // Three lines and 6 points more to the next record. A record from 684 ends at 658 and the
        // next starts at 639, which leaves 7 points clear between records against 1 inside them.
        // The lines of one record must be joined into one row, so this difference should stay.
        baseline -= 3 * SolidPitch + 6;
    }
    EXPECT_EQ(DumpAll(PdfLexoraCompactTextTableDetector().DetectTables(page)),
              "lines 0-12\n"
              "H [Site] [Units] [Details]\n"
              "B [Harbour] [63,573] [Quay walls and gates renewed in spring]\n"
              "B [Castle] [69,948] [Roof over the north hall and stairs]\n"
              "B [Mill] [20,903] [Drains and culverts cleared]\n"
              "B [Office] [71,900] [Lifts in the east wing repaired]");

    // Bullets whose items wrap the same way stay a list.
    PdfLexoraTextLineList bullets;
    // Each item has more than seven words, so that the split below into four, three and the
    // remaining words always leaves text for the third line.
    const QStringList items{u"Choose a larger font for the long pages you read"_qs,
                            u"Raise the line spacing a little when lines are long"_qs,
                            u"Pick a calm colour scheme for reading in the evening"_qs,
                            u"Turn on the reading cursor to follow each line"_qs};
    // The bullets are a page of their own, so the baseline starts again at the top. Their spacing
    // repeats that of the records, and the bullet signs too start on only 4 of 12 lines; the
    // narrow first column must not make a table here.
    baseline = 700;
    for (const QString& item : items) {
        const QStringList words = item.split(u' ');
        bullets = Concat(bullets, TableLines({{u"\u2022@50"_qs, words.mid(0, 4).join(u' ') + u"@70"_qs},
                                              {words.mid(4, 3).join(u' ') + u"@70"_qs},
                                              {words.mid(7).join(u' ') + u"@70"_qs}},
                                             baseline, SolidPitch));
        baseline -= 3 * SolidPitch + 6;
    }
    EXPECT_EQ(DumpAll(PdfLexoraCompactTextTableDetector().DetectTables(bullets)), "");
}

// Each sample has five lines at an even spacing, more than the four that are enough for the
// key/value table, so a low line count cannot explain the empty results.
TEST(CompactTextTableDetectorTest, ProseBulletsAndParallelColumnsAreNotTables)
{
    const PdfLexoraCompactTextTableDetector detector;
    const PdfLexoraTextLineList prose = {
        TableLine({"Reading on a screen is easier when the letters are large and the@50"}, 700),
        TableLine({"lines are short. The reader follows each line back to its start and@50"}, 684),
        TableLine({"finds the next one without effort. Good spacing between the words@50"}, 668),
        TableLine({"helps as much as a clear font, and a calm colour scheme keeps the@50"}, 652),
        TableLine({"eyes from tiring during a long session in the evening.@50"}, 636),
    };
    EXPECT_TRUE(detector.DetectTables(prose).empty());

    // Two blocks on every line, at x 50 and 70, just like a label and its value; only the bullet
    // sign in the first sets these lines apart from a two-column table.
    const PdfLexoraTextLineList bullets = TableLines({{"•@50", "Choose a larger font for long pages@70"},
                                                      {"•@50", "Raise the line spacing a little@70"},
                                                      {"•@50", "Pick a calm colour scheme for evenings@70"},
                                                      {"•@50", "Turn on the reading cursor@70"},
                                                      {"•@50", "Print the page when you need paper@70"}},
                                                     700, Pitch);
    EXPECT_TRUE(detector.DetectTables(bullets).empty());

    // Two columns of running text side by side also give two aligned blocks per line, at x 50 and
    // 320. Here both sides are long phrases that read on downwards, not labels with values.
    const PdfLexoraTextLineList columns =
        TableLines({{"the river runs past the old mill@50", "farmers bring their grain from far@320"},
                    {"and the wheel turns slowly through@50", "valleys along roads that wind between@320"},
                    {"every season of the long year while@50", "the hills until modern engines came@320"},
                    {"the miller keeps his stones sharp@50", "and replaced the quiet work of water@320"},
                    {"for the next harvest of the valley@50", "with noise and smoke over the fields@320"}},
                   700, Pitch);
    EXPECT_TRUE(detector.DetectTables(columns).empty());
}

TEST(CompactTextTableDetectorTest, MissingCollaboratorIsNamed)
{
    const auto grouper = std::make_shared<PdfLexoraTableRowGrouper>();
    const auto assigner = std::make_shared<PdfLexoraTableCellAssigner>();
    const auto flows = std::make_shared<PdfLexoraTextFlowAnalyzer>();
    // With all three missing, the row grouper is the one named, so it is checked before the
    // others. The next two cases leave out a single collaborator each, which ties the name to that
    // argument.
    EXPECT_EQ(ConstructionError([&] { PdfLexoraCompactTextTableDetector(nullptr, nullptr, nullptr); }), "rowGrouperInstance");
    EXPECT_EQ(ConstructionError([&] { PdfLexoraCompactTextTableDetector(grouper, nullptr, flows); }), "cellAssignerInstance");
    EXPECT_EQ(ConstructionError([&] { PdfLexoraCompactTextTableDetector(grouper, assigner, nullptr); }), "flowAnalyzerInstance");
}

} // namespace
} // namespace qzo
