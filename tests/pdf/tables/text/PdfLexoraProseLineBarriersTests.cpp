#include "pdf/tables/text/PdfLexoraProseLineBarriers.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace test;
using Barriers = PdfLexoraProseLineBarriers;

struct LineCase
{
    const char* Name;
    QStringList Items; // "text@x"
    bool Barrier;
};

// The content width of these cases is 468 points, a report page's text width.
TEST(PdfLexoraProseLineBarriersTest, ProseAndCaptionsAreBarriersRowsAreNot)
{
    const LineCase cases[] = {
        {"a wide line of running prose", {"the cooperative counts its sales in every branch at the close of each season@72"}, true},
        {"a sentence of eight words in a narrow column", {"Tickets are sold on board and at kiosks.@72"}, true},
        {"a short phrase", {"in thousands of units@72"}, false},
        {"a row of words in columns", {"North pier@72", "Pilot service@200", "Coastal agency@330", "2024@460"}, false},
        {"a row of figures", {"Northfield 1,204 1,388 1,190 3,782 2,616 4,760 3,455@72"}, false},
        {"a caption", {"Table 3: Sales by region@72"}, true},
        {"a source note", {"Source: ledgers of the branch offices@72"}, true},
        {"a figure caption", {"Figure 12 Calls per harbour@72"}, true},
        {"a row whose first cell says table", {"Table@72", "3@200", "chairs@330"}, false},
        {"a table name in a sentence", {"Tables 3 and 4 show it@72"}, false},
    };
    for (const LineCase& c : cases) {
        const PdfLexoraTextLineList lines{TableLine({"x@72"}, 760), TableLine(QStringList{"y@534"}, 740),
                                          TableLine(c.Items, 720)};
        EXPECT_EQ(Barriers::IsBarrier(*lines[2], Barriers::ContentWidth(lines)), c.Barrier) << c.Name;
    }
}

TEST(PdfLexoraProseLineBarriersTest, RunsLieBetweenBarriersAndHoldTwoLinesOrMore)
{
    const PdfLexoraTextLineList lines{
        TableLine({"Region@72", "Spring@200", "Summer@330"}, 760),
        TableLine({"North@72", "12@200", "14@330"}, 740),
        TableLine({"Table 2: Calls at the harbours of the district@72"}, 720),
        TableLine({"Harbour@72", "Vessels@200", "Cargo@330"}, 700),
        TableLine({"Source: the harbour master's count@72"}, 680),
        TableLine({"Mill@72", "9@200", "4@330"}, 660),
    };
    EXPECT_EQ(Barriers::FindRuns(lines), (std::vector<std::pair<int, int>>{{0, 2}}));
    const PdfLexoraTextLineList rows(lines.begin(), lines.begin() + 2);
    EXPECT_EQ(Barriers::FindRuns(rows), (std::vector<std::pair<int, int>>{{0, 2}}));
}

// The lines of a two-column page put in column order: a table at the top of the left column, then
// the right column's prose from the top of the page down. No run reaches from the table into the
// next column, and the right column's prose lines, too narrow to be prose against the page's
// width, are prose against their column's: none of them makes a run.
TEST(PdfLexoraProseLineBarriersTest, RunsStayInOneColumnAndProseIsJudgedByItsColumn)
{
    PdfLexoraTextLineList lines = TableLines({{"Region@72", "Spring@160", "Summer@240"},
                                              {"North@72", "12@160", "14@240"},
                                              {"South@72", "9@160", "11@240"}},
                                             600);
    const PdfLexoraTextLineList column = TableLines({{"the ferry calls at every pier of the@318"},
                                                     {"bay twice a day in the summer and@318"},
                                                     {"once a day from the autumn until the@318"},
                                                     {"spring when the timetable changes and@318"},
                                                     {"the morning boat calls at the mill@318"}},
                                                    760);
    lines.insert(lines.end(), column.begin(), column.end());
    ASSERT_EQ(Barriers::FindColumnStarts(lines), (std::vector<int>{0, 3}));

    EXPECT_EQ(Barriers::FindRuns(lines), (std::vector<std::pair<int, int>>{{0, 3}}));
}

// Lines 12 points high set 12 points apart touch: a paragraph. Its short last line goes on with
// it and is no row of the table under it; a row of columns set as tight under prose is one.
TEST(PdfLexoraProseLineBarriersTest, TheTailOfAParagraphStaysOutOfTheRunBelowIt)
{
    const QString wide = QStringLiteral("the cooperative counts its sales in every branch at the close of each season@72");
    const PdfLexoraTextLineList paragraph{
        TableLine({wide}, 760),
        TableLine({wide}, 748),
        TableLine({"and in spring.@72"}, 736),
        TableLine({"Region@80", "Spring@200", "Summer@330"}, 712),
        TableLine({"North@80", "12@200", "14@330"}, 696),
        TableLine({"South@80", "9@200", "11@330"}, 680),
    };
    EXPECT_EQ(Barriers::FindRuns(paragraph), (std::vector<std::pair<int, int>>{{3, 6}}));
    EXPECT_TRUE(Barriers::IsParagraphTail(*paragraph[1], *paragraph[2]));
    EXPECT_FALSE(Barriers::IsParagraphTail(*paragraph[2], *paragraph[3]));

    const PdfLexoraTextLineList rows{
        TableLine({wide}, 760),
        TableLine({"Region@72", "Spring@200", "Summer@330"}, 748),
        TableLine({"North@72", "12@200", "14@330"}, 736),
    };
    EXPECT_EQ(Barriers::FindRuns(rows), (std::vector<std::pair<int, int>>{{1, 3}}));
}

// A wrapped cell's last line may read as a sentence. Set on right under its row, from the left
// edge of one of the row's columns, it is that cell's line and the table's run goes on through
// it; the same line set a row's gap below, or from the row's own left edge, is prose.
TEST(PdfLexoraProseLineBarriersTest, AWrappedCellsSentenceLineUnderItsRowIsNoBarrier)
{
    struct Case
    {
        const char* Name;
        QString Line; // "text@x"
        double Y;
        std::vector<std::pair<int, int>> Runs;
    };
    const QString sentence = QStringLiteral("piers and the ferry landing of the bay.");
    const Case cases[] = {
        {"under its row in the remarks column", sentence + QStringLiteral("@200"), 708, {{1, 7}}},
        {"on under the cell's second line", sentence + QStringLiteral("@200"), 696, {{1, 7}}},
        {"a row's gap below, its short line after it a tail", sentence + QStringLiteral("@200"), 700, {{1, 3}, {5, 7}}},
        {"from the row's left edge", sentence + QStringLiteral("@72"), 708, {{1, 3}, {4, 7}}},
        {"between two columns", sentence + QStringLiteral("@170"), 708, {{1, 3}, {4, 7}}},
    };
    for (const Case& c : cases) {
        const bool third = c.Y == 696;
        const PdfLexoraTextLineList lines{
            TableLine({"the cooperative counts its sales in every branch at the close of each season@72"}, 760),
            TableLine({"ID@72", "Date@130", "Remarks@200", "Share@460"}, 736),
            TableLine({"R-8096@72", "03/10/2019@130", "Collection of harbour dues at@200", "370@460"}, 720),
            third ? TableLine({"the quays and@200"}, 708) : TableLine({c.Line}, c.Y),
            third ? TableLine({c.Line}, c.Y) : TableLine({"and@200"}, c.Y - 12),
            TableLine({"D-4406@72", "05/27/2020@130", "Storage@200", "72@460"}, 676),
            TableLine({"P-1839@72", "08/23/2018@130", "Drainage@200", "40@460"}, 660),
        };
        EXPECT_EQ(Barriers::FindRuns(lines), c.Runs) << c.Name;
    }
}

// A narrow column from 318 to 540 points: justified prose spreads its few words over the whole
// width with every space alike, however wide; a row of cells leaves gaps unlike each other.
TEST(PdfLexoraProseLineBarriersTest, JustifiedProseInANarrowColumnIsALineOfProse)
{
    struct Case
    {
        const char* Name;
        const char* Words;
        bool Justified;
    };
    const Case cases[] = {
        {"four words, even spaces", "values@318-352 remains.@372-420 Meetings@440-488 each@508-540", true},
        {"three words, wide even spaces", "dates@318-350 every@409-443 residents@502-540", true},
        {"a row of cells edge to edge", "North@318-350 pier@353-375 12@500-512 14@528-540", false},
        {"figures evenly spaced", "12.5@318-340 1,204@440-470 3,388@510-540", false},
        {"even spaces short of the right edge", "that@318-340 autumn@344-380 came@384-410", false},
        {"two words", "visited@318-360 remains.@490-540", false},
    };
    for (const Case& c : cases) {
        const PdfLexoraTextLineList lines = BoxedLines({{700, 712, c.Words}});
        EXPECT_EQ(Barriers::IsJustifiedProseLine(*lines[0], 318, 540), c.Justified) << c.Name;
    }

    // The justified lines of a paragraph and its ragged last line stand outside the table below.
    const PdfLexoraTextLineList column = BoxedLines({
        {748, 760, "values@318-352 remains.@372-420 Meetings@440-488 each@508-540"},
        {734, 746, "appear@318-356 meetings@377-431 chapter@452-500 on@521-540"},
        {720, 732, "dates@318-350 every@409-443 residents@502-540"},
        {706, 718, "that@318-340 autumn.@344-390"},
        {684, 696, "Region@330-366 Spend@470-500 (USD)@503-532"},
        {670, 682, "Coastal@330-368 safety@371-405 36,050@500-532"},
        {656, 668, "Northfield@330-380 145,973@495-532"},
    });
    EXPECT_EQ(Barriers::FindRuns(column), (std::vector<std::pair<int, int>>{{4, 7}}));
}

} // namespace
} // namespace qzo
