/*
 * Checks how lines left as text above a detected table are joined to it as header rows, and when
 * the table must be left alone. Most tests build a page whose line indexes agree with the table's
 * line range, pass TryAttach the lines above as pending, then compare the returned table and the
 * consumed count. That count covers pending lines nearest the table, so the range grows upward by
 * the same number. The last two tests call the attacher's helper predicates directly, with small
 * tables built for one condition at a time.
 */
#include "pdf/tables/PdfLexoraPendingTableHeaderAttacher.h"
#include "pdf/tables/PdfLexoraTableDetector.h"
#include "tables/TableKit.h"
#include "support/PdfRecordBuilders.h"

#include <gtest/gtest.h>

#include <tuple>

namespace qzo {
namespace {

using namespace test;
using Attacher = PdfLexoraPendingTableHeaderAttacher;

// Page lines: what stands above the table, then five body lines (the table's own range).
struct Page
{
    // The page's text lines from the top down; the table's line range holds indexes into this
    // list.
    PdfLexoraTextLineList Lines;
    // A table with no header row yet, so a header in a result can only have come from the
    // attacher.
    PdfLexoraTablePtr Table;
    // The lines before the table's first line, in page order, which leaves the nearest candidate
    // for a header at the end.
    PdfLexoraTextLineList Pending;
};

// Builds a page from the given lines followed by a fixed body of five rows and four columns
// starting at 60, 200, 300 and 400. A heading lines up with the body when its labels use those
// same positions.
Page FiguresPage(const std::vector<QStringList>& above)
{
    // The lines above and the body are laid out in one go, so they share one line spacing and one
    // run of indexes.
    std::vector<QStringList> rows = above;
    const std::vector<QStringList> body{{"Harbour@60", "1,204@200", "388@300", "12@400"},
                                        {"Mill@60", "987@200", "1,045@300", "9@400"},
                                        {"Station@60", "1,560@200", "702@300", "31@400"},
                                        {"Bridge@60", "842@200", "903@300", "7@400"},
                                        {"Quarry@60", "615@200", "488@300", "5@400"}};
    rows.insert(rows.end(), body.begin(), body.end());
    Page page;
    page.Lines = TableLines(rows, 700, 16);
    const qint32 first = qint32(above.size());
    page.Table = GridTable({{"Harbour", "1,204", "388", "12"},
                            {"Mill", "987", "1,045", "9"},
                            {"Station", "1,560", "702", "31"},
                            {"Bridge", "842", "903", "7"},
                            {"Quarry", "615", "488", "5"}},
                           0, first, first + 4);
    // Pending has to end exactly where the table's range begins, or the consumed count would no
    // longer match the shift of the start line.
    page.Pending.assign(page.Lines.begin(), page.Lines.begin() + first);
    return page;
}

// Guards the column count when the pending lines are wrapped body text and not a heading. All
// seven lines have words starting at 77.5, 211.7 and 407.8, the real columns. Others nearly agree
// by chance, such as "weirs." at 274.9 and "trees" at 275.5, and must not open a column there.
TEST(PdfLexoraPendingTableHeaderAttacherTest, LinesAboveATableNeverSplitItsColumns)
{
    // Two rows of a three-column table were left above it as text. Words that start at one place
    // on two of the lines by chance give no columns: attached or not, the table keeps its three
    // columns, with at most one more for a header over a column of its own.
    const PdfLexoraTextLineList lines = BoxedLines({
        {474.0, 489.3, "Consultation@77.5-136.3 signals@139.1-171.1 [a]@173.9-186.7 Valves@211.7-243.6 the@246.5-260.5 library@263.4-294.1 75%.@296.9-320.9 74.9@407.8-428.0"},
        {455.0, 470.3, "Stairs@77.5-103.7 permits@106.5-141.0 regional@143.9-181.6 Pending@211.7-249.4 Mill@252.2-272.1 weirs.@274.9-302.7 93.8@407.8-428.0"},
        {436.0, 451.3, "Safety@77.5-106.8 Harbourside@211.7-268.5 fences@271.4-300.8 63.4@407.8-428.0"},
        {416.9, 432.3, "Forest@77.5-106.2 Depot@109.1-137.2 Parks@211.7-237.2 service@240.1-272.7 trees@275.5-297.3 trees.@300.1-324.7 94.6@407.8-428.0"},
        {397.9, 413.3, "Approved@77.5-123.5 Park@126.3-147.4 3rd@150.3-165.6 Authority@211.7-256.4 2019@259.3-282.3 budget@285.1-316.4 14.6@407.8-428.0"},
        {378.9, 394.2, "Castle@77.5-106.2 Pumps@211.7-243.0 delayed.@245.9-284.5 46.1@407.8-428.0"},
        {359.9, 375.2, "Tender@77.5-110.0 [note]@112.9-140.4 Harbour@143.2-181.6 Fuel@211.7-232.1 alarms@235.0-265.7 75.9@407.8-428.0"},
    });
    const PdfLexoraTablePtr table = GridTable({{"Safety", "Harbourside fences", "63.4"},
                                               {"Forest Depot", "Parks service trees trees.", "94.6"},
                                               {"Approved Park 3rd", "Authority 2019 budget", "14.6"},
                                               {"Castle", "Pumps delayed.", "46.1"},
                                               {"Tender [note] Harbour", "Fuel alarms", "75.9"}},
                                              0, 2, 6);
    // The two lines at 474 and 455 are pending, and the table begins at index 2 with the line at
    // 436.
    const PdfLexoraTextLineList pending(lines.begin(), lines.begin() + 2);
    PdfLexoraTablePtr result;
    int consumed = -1;
    // The return value is left unchecked on purpose of the rule above: refusing is as good as
    // attaching, but a table has to come back either way.
    Attacher().TryAttach(pending, lines, table, result, consumed);
    ASSERT_TRUE(result);
    // Four cells is the limit, three for the real columns plus the one allowed for a header.
    for (const PdfLexoraTableRow& row : result->Rows())
        EXPECT_LE(row.Cells().size(), 4u) << Dump(result);
}

TEST(PdfLexoraPendingTableHeaderAttacherTest, HeadingLineAboveTheTableBecomesItsHeaderRow)
{
    // Both lines are pending, but the first is a sentence running across the columns, and the
    // second alone has a label at each column start.
    const Page page = FiguresPage({{"Figures for every depot in spring, as reported.@60"},
                                   {"Depot@60", "Visits@200", "Sales@300", "Returns@400"}});
    PdfLexoraTablePtr result;
    int consumed = -1;
    ASSERT_TRUE(Attacher().TryAttach(page.Pending, page.Lines, page.Table, result, consumed));
    // Of the two pending lines one is taken, and the sentence stays outside the table. The range
    // therefore goes from 2-6 to 1-6, not to 0-6.
    EXPECT_EQ(consumed, 1);
    EXPECT_EQ(Dump(result), "lines 1-6\n"
                            "H [Depot] [Visits] [Sales] [Returns]\n"
                            "B [Harbour] [1,204] [388] [12]\n"
                            "B [Mill] [987] [1,045] [9]\n"
                            "B [Station] [1,560] [702] [31]\n"
                            "B [Bridge] [842] [903] [7]\n"
                            "B [Quarry] [615] [488] [5]");
}

TEST(PdfLexoraPendingTableHeaderAttacherTest, AbbreviationsDoNotMakeTheHeadingASentence)
{
    // "Ref." and "no." end in full stops, which must not be read as the end of a sentence, because
    // then the heading would be refused like the one in the refusals test.
    const Page page = FiguresPage({{"Ref.@60", "Order no.@200", "Sales@300", "Returns@400"}});
    PdfLexoraTablePtr result;
    int consumed = -1;
    ASSERT_TRUE(Attacher().TryAttach(page.Pending, page.Lines, page.Table, result, consumed));
    EXPECT_EQ(consumed, 1);
    EXPECT_EQ(Dump(result->Rows()[0]), "H [Ref.] [Order no.] [Sales] [Returns]");
    EXPECT_EQ(result->Rows().size(), 6u);
}

TEST(PdfLexoraPendingTableHeaderAttacherTest, TwoLineHeadingIsConsumedWithTheLineBelowItAsABodyRow)
{
    // Three lines are pending: two that form the heading, and a row of figures that was left out
    // of the table's top.
    const Page page = FiguresPage({{"Depot@60", "Visits in@200", "Sales in@300", "Returns in@400"},
                                   {"name@60", "spring@200", "spring@300", "spring@400"},
                                   {"Ferry@60", "733@200", "264@300", "3@400"}});
    PdfLexoraTablePtr result;
    int consumed = 0;
    ASSERT_TRUE(Attacher().TryAttach(page.Pending, page.Lines, page.Table, result, consumed));
    EXPECT_EQ(consumed, 3);
    EXPECT_EQ(result->StartLineIndex(), 0);
    EXPECT_EQ(result->Rows().size(), 8u);
    EXPECT_TRUE(result->Rows()[0].IsHeader());
    EXPECT_EQ(Dump(result->Rows()[2]), "B [Ferry] [733] [264] [3]");
}

TEST(PdfLexoraPendingTableHeaderAttacherTest, RefusalsLeaveTheTableAndConsumeNothing)
{
    const Page sentence = FiguresPage({{"Depot visits and sales rose again, as the tables show.@60"}});
    const Page heading = FiguresPage({{"Depot@60", "Visits@200", "Sales@300", "Returns@400"}});
    // A caption set as one run across the columns lines up with none of them.
    const Page caption = FiguresPage({{"Table 3 Visits and sales by depot@60"}});
    // A short caption set at the text's margin, left of every column, that ends in the gap before
    // the second column.
    const Page margin = FiguresPage({{"Table 3 Depot visits@52"}});
    const PdfLexoraTablePtr outside = GridTable({{"a", "b"}}, 0, 40, 41);
    // A table taken from rulings ends at its frame, even under a line that would head it: on a
    // page of two columns that line also holds the other column's words.
    const PdfLexoraTablePtr framed = PdfLexoraTable::Create(heading.Table->Rows(), heading.Table->StartLineIndex(),
                                                            heading.Table->EndLineIndex(), true);
    // One refused input; the name is printed when an expectation fails, since the loop would not
    // otherwise tell which attempt it was.
    struct Attempt
    {
        const char* Name;
        PdfLexoraTextLineList Pending;
        PdfLexoraTablePtr Table;
    };
    for (const Attempt& attempt : {Attempt{"sentence above", sentence.Pending, sentence.Table},
                                   Attempt{"caption above", caption.Pending, caption.Table},
                                   Attempt{"caption at the margin", margin.Pending, margin.Table},
                                   Attempt{"nothing pending", {}, heading.Table},
                                   Attempt{"first line outside the page", heading.Pending, outside},
                                   Attempt{"framed table", heading.Pending, framed}}) {
        PdfLexoraTablePtr result;
        // Starting from 7 and an unset result shows that a refusal writes both outputs: the count
        // goes to 0 and the result becomes the very table passed in, so a caller can use the
        // result without looking at the return value.
        int consumed = 7;
        EXPECT_FALSE(Attacher().TryAttach(attempt.Pending, heading.Lines, attempt.Table, result, consumed))
            << attempt.Name;
        EXPECT_EQ(result, attempt.Table) << attempt.Name;
        EXPECT_EQ(consumed, 0) << attempt.Name;
    }
}

TEST(PdfLexoraPendingTableHeaderAttacherTest, LinesAndColumnCounts)
{
    // This line carries text but no separate word records, and the count must still be 3.
    const PdfLexoraTextLinePtr wordless = PdfLexoraTextLine::WithoutWords("three loose words", 0, 10, 0, 10, 10, 3, false);
    EXPECT_EQ(Attacher::CountWords(*wordless), 3);
    const PdfLexoraTextLinePtr upper = TableLine({"Depot@60", "Visits@200"}, 700);
    // The same limit of 5.5 accepts a line set at 621 under one at 700, a distance of 79, and
    // refuses one at 600, a distance of 100.
    EXPECT_TRUE(Attacher::IsCloseAbove(*upper, *TableLine({"x@60"}, 621), 5.5));
    EXPECT_FALSE(Attacher::IsCloseAbove(*upper, *TableLine({"x@60"}, 600), 5.5));
    const PdfLexoraTextLineList band{upper};
    // The number of columns comes from the last argument: the lines hold two words each, yet four
    // columns are returned. With no lines there is no width to divide, and the list is empty even
    // though four were asked for.
    EXPECT_EQ(Attacher::CreateUniformColumns(band, {TableLine({"1@60", "2@300"}, 680)}, 4).size(), 4u);
    EXPECT_TRUE(Attacher::CreateUniformColumns({}, {}, 4).empty());
}

// The attacher's own rebuild test: a closing row of a sentence with three figures (10 tokens, 3 of
// them values) is no prose row by it, although the table detector's header test would call it so.
TEST(PdfLexoraPendingTableHeaderAttacherTest, RebuildIsJudgedByTheAttachersOwnTest)
{
    // The table being replaced has four columns and no header, which is what the three rebuilds
    // below are measured against.
    const PdfLexoraTablePtr table = GridTable({{"x", "1", "2", "3"}, {"y", "4", "5", "6"}}, 0, 1, 2);
    const PdfLexoraTablePtr rebuilt = GridTable({{"Name", "First", "Second", "Third"},
                                                 {"x", "1", "2", "3"},
                                                 {"y", "4", "5", "6"},
                                                 {"Seven tokens in this row end", "7", "8", "9 now."}},
                                                1, 0, 3);
    EXPECT_TRUE(Attacher::IsUsableRectangularRebuild(*rebuilt, *table));
    EXPECT_FALSE(PdfLexoraTableDetector::IsUsableHeaderAttachedRebuild(*rebuilt, *table));
    // Three columns against the table's four: a rebuild that loses a column is refused even though
    // it gains a header.
    const PdfLexoraTablePtr narrow = GridTable({{"Name", "First", "Second"}, {"x", "1", "2"}, {"y", "4", "5"}}, 1, 0, 2);
    EXPECT_FALSE(Attacher::IsUsableRectangularRebuild(*narrow, *table));
    // The same rows and columns without a header row bring nothing the table lacked, so this
    // rebuild is refused as well.
    const PdfLexoraTablePtr headless = GridTable({{"x", "1", "2", "3"}, {"y", "4", "5", "6"}}, 0, 0, 1);
    EXPECT_FALSE(Attacher::IsUsableRectangularRebuild(*headless, *table));
}

} // namespace
} // namespace qzo
