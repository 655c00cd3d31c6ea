#include "pdf/tables/PdfLexoraTableCellAssigner.h"
#include "pdf/tables/PdfLexoraTableRowGrouper.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>
#include <ostream>

namespace qzo {
namespace {

using namespace qzo::test;

// Three columns: names, prices, stock.
const PdfLexoraTableColumnList ThreeColumns = {{40, 130}, {140, 200}, {240, 300}};
// Five narrow columns.
const PdfLexoraTableColumnList FiveColumns = {{40, 90}, {100, 150}, {160, 210}, {220, 270}, {280, 330}};

// Every visual row of the lines through the cell assigner, as the table detectors build them.
std::vector<PdfLexoraTableRow> AssignRows(const PdfLexoraTextLineList& lines, const PdfLexoraTableColumnList& columns)
{
    std::vector<PdfLexoraTableRow> rows;
    for (const PdfLexoraTableTextRow& row : PdfLexoraTableRowGrouper().GroupRows(lines, columns))
        rows.push_back(PdfLexoraTableCellAssigner().CreateRow(row, columns));
    return rows;
}

struct GroupingCase
{
    std::string Name;
    PdfLexoraTextLineList Lines;
    PdfLexoraTableColumnList Columns;
    std::string Expected;
};

// Cases print by their name, never as a dump of their bytes.
void PrintTo(const GroupingCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TableRowAssemblyTest : public ::testing::TestWithParam<GroupingCase>
{
};

TEST_P(TableRowAssemblyTest, LinesBecomeRowsOfCells)
{
    EXPECT_EQ(Dump(AssignRows(GetParam().Lines, GetParam().Columns)), GetParam().Expected);
}

// Lines 14 points apart leave a gap of 2 between 12-point lines; 15 apart a gap of 3, which is
// above the 2.16 under which a line always stays in its row.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableRowAssemblyTest,
    ::testing::Values(
        GroupingCase{"NoLinesNoRows", {}, ThreeColumns, ""},
        GroupingCase{"OneLineOneRow", {TableLine({"Apples@50", "1.20@150", "40@250"}, 700)}, ThreeColumns,
                     "B [Apples] [1.20] [40]"},
        GroupingCase{"EveryLineItsRowAtEvenGaps",
                     TableLines({{"Apples@50", "1.20@150", "40@250"}, {"Pears@50", "0.90@150", "12@250"}}, 700, 20),
                     ThreeColumns, "B [Apples] [1.20] [40]\nB [Pears] [0.90] [12]"},
        GroupingCase{"WrappedNameContinuesItsRow",
                     {TableLine({"Long name@50", "12@150", "40@250"}, 700), TableLine({"continued@50"}, 685),
                      TableLine({"Pears@50", "3@150", "7@250"}, 660)},
                     ThreeColumns, "B [Long name continued] [12] [40]\nB [Pears] [3] [7]"},
        GroupingCase{"OverlappingLinesShareARow",
                     {TableLine({"Total@50"}, 700), TableLine({"99@250"}, 695), TableLine({"Net@50", "5@250"}, 670)},
                     ThreeColumns, "B [Total] [] [99]\nB [Net] [] [5]"},
        GroupingCase{"LineSharingMostColumnsOpensARowBelowTheGap",
                     {TableLine({"a@110", "b@170", "c@230", "d@290"}, 700),
                      TableLine({"e@50", "f@110", "g@170"}, 685)},
                     FiveColumns, "B [] [a] [b] [c] [d]\nB [e] [f] [g] [] []"},
        GroupingCase{"IndentedLineOverSeveralColumnsContinues",
                     {TableLine({"a@50", "b@110", "c@170", "d@230", "e@290"}, 700),
                      TableLine({"x@115", "y@175", "z@235"}, 685)},
                     FiveColumns, "B [a] [b x] [c y] [d z] [e]"},
        GroupingCase{"UnindentedLineOverSeveralColumnsOpensARow",
                     {TableLine({"a@50", "b@110", "c@170", "d@230", "e@290"}, 700),
                      TableLine({"x@50", "y@175", "z@235"}, 685)},
                     FiveColumns, "B [a] [b] [c] [d] [e]\nB [x] [] [y] [z] []"},
        // Lines 18 apart: even gaps of 6 tell nothing; a figure does not wrap under a figure.
        GroupingCase{"NameWithAFigureUnderAFigureOpensARow",
                     TableLines({{"Mill@50", "62,918@150", "52.8%@250"},
                                 {"Market@50", "73.5%@250"},
                                 {"Harbour@50", "72,627@150", "70.3%@250"}},
                                700, 18),
                     ThreeColumns, "B [Mill] [62,918] [52.8%]\nB [Market] [] [73.5%]\nB [Harbour] [72,627] [70.3%]"},
        // Lines 18 apart: a bold header over a record that leaves its last cell empty; the
        // record's line would read as the header's wrapped second line but for its weight.
        GroupingCase{"BoldHeaderDoesNotGoOnInALineOfTheBody",
                     {Bold(TableLine({"Depot@50", "Ref.@150", "Change@250"}, 700)),
                      TableLine({"March@50", "K-7624@150"}, 682),
                      TableLine({"January@50", "J-7239@150", "34.6@250"}, 664)},
                     ThreeColumns, "B [Depot] [Ref.] [Change]\nB [March] [K-7624] []\nB [January] [J-7239] [34.6]"},
        GroupingCase{"WordsOutsideEveryColumnGoToTheNearestCentre",
                     {TableLine({"Note@5", "12@205", "x@400"}, 700)}, ThreeColumns, "B [Note] [12] [x]"},
        GroupingCase{"LineWithoutWordsJoinsByGapAlone",
                     {TableLine({"Apples@50", "1.20@150"}, 700),
                      PdfLexoraTextLine::WithoutWords("", 50, 686, 674, 12, 12, 0, false),
                      TableLine({"Pears@50", "0.90@150"}, 640)},
                     ThreeColumns, "B [Apples] [1.20] []\nB [Pears] [0.90] []"}),
    CaseName());

// Lines 10 high whose neighbours are the given gaps apart.
PdfLexoraTextLineList LinesWithGaps(const std::vector<double>& gaps)
{
    PdfLexoraTextLineList lines{TableLine({"a@50"}, 700, 10)};
    for (double gap : gaps)
        lines.push_back(TableLine({"a@50"}, lines.back()->Bottom() - gap - 10, 10));
    return lines;
}

TEST(PdfLexoraTableRowGrouperTest, RowBreakGapSitsInTheLargestJumpAboveTheMedian)
{
    struct Case { std::vector<double> gaps; double expected; };
    const Case cases[] = {
        {{2, 2, 2, 12, 12}, 7},   // jump 2 -> 12
        {{3, 3, 3}, 3.5},         // no jump: median + 0.5
        {{0, 0, 0}, 3.5},         // 0.35 of the line height
        {{1, 1, 1.2}, 3.5},       // too small a jump counts for nothing
        {{2, 6, 20, 20}, 13},     // only a jump to a gap above median + 1 counts
        {{}, 0},                  // one line
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PdfLexoraTableRowGrouper::CalculateRowBreakGap(LinesWithGaps(c.gaps)), c.expected);
    EXPECT_DOUBLE_EQ(PdfLexoraTableRowGrouper::CalculateRowBreakGap({}), 0);
}

TEST(PdfLexoraTableRowGrouperTest, WithoutColumnsOnlyLargeGapsBreak)
{
    // Gaps of 2 and 14 between 12-point lines: 14 stays under 1.35 x 12, 17 does not.
    const PdfLexoraTextLineList lines = {TableLine({"a@50", "b@150"}, 700), TableLine({"c@150"}, 686),
                                         TableLine({"d@50"}, 660), TableLine({"e@50"}, 631)};
    const PdfLexoraTableTextRowList rows = PdfLexoraTableRowGrouper().GroupRows(lines, {});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Texts(rows[0].Lines), QStringList({"a b", "c", "d"}));
    EXPECT_EQ(Texts(rows[1].Lines), QStringList({"e"}));
}

TEST(PdfLexoraTableRowGrouperTest, LinesTallerThanTheirPitchAreToldApartByAWiderPitch)
{
    // 16-point boxes at a pitch of 12 inside a record and 16 between records: every line touches
    // the next, so gaps cannot part the records; the pitch can.
    const double pitches[] = {0, 12, 12, 16, 12, 16};
    const char* texts[][3] = {{"North pier@40", "north@140", "Open@240"}, {"landing@40", "", "until May@240"},
                              {"", "", "weekdays@240"},                   {"Quay@40", "east@140", "Shut@240"},
                              {"steps@40", "", ""},                        {"Mill@40", "west@140", "Open@240"}};
    PdfLexoraTextLineList lines;
    double baseline = 700;
    for (std::size_t i = 0; i < std::size(pitches); ++i) {
        baseline -= pitches[i];
        QStringList items;
        for (const char* item : texts[i])
            if (*item)
                items << QString::fromUtf8(item);
        lines.push_back(TableLine(items, baseline, 16));
    }
    using Touching = PdfLexoraTableRowGrouper::TouchingLines;
    EXPECT_TRUE(PdfLexoraTableRowGrouper::SetsRowsApartByPitch(lines));
    const PdfLexoraTableTextRowList rows =
        PdfLexoraTableRowGrouper().GroupRows(lines, ThreeColumns, Touching::ApartByPitch);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Texts(rows[0].Lines), QStringList({"North pier north Open", "landing until May", "weekdays"}));
    EXPECT_EQ(Texts(rows[1].Lines), QStringList({"Quay east Shut", "steps"}));
    EXPECT_EQ(Texts(rows[2].Lines), QStringList({"Mill west Open"}));
    // Parted by their gaps, the touching lines would make one row.
    EXPECT_EQ(PdfLexoraTableRowGrouper().GroupRows(lines, ThreeColumns).size(), 1u);
    // At one pitch all through, nothing sets rows apart.
    EXPECT_FALSE(PdfLexoraTableRowGrouper::SetsRowsApartByPitch(LinesWithGaps({2, 2, 2})));
}

} // namespace
} // namespace qzo
