/*
 * Checks where lines that run through several columns are cut into separate text flows, and
 * whether the line range of a table holds such flows instead of cells. The fixtures put all
 * columns on shared baselines, so a gutter shows as a gap that recurs from line to line. A cut is
 * given as the left edge of the flow to its right, such as 310.
 */
#include "pdf/layout/PdfLexoraTextFlowAnalyzer.h"

#include "layout/LayoutFixtures.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace test;

// Two flows whose gutter sits at `firstRight` on the first `firstRows` lines and at `secondRight`
// on the rest.
PdfLexoraTextLineList ShiftedGutterPage(int firstRows, double firstRight, int secondRows, double secondRight)
{
    // The second part starts one pitch below the last line of the first: after 25 rows, on 750 -
    // 350 = 400.
    return Concat(ColumnPage({50, firstRight}, firstRows, 46),
                  ColumnPage({50, secondRight}, secondRows, 46, 750 - 14 * firstRows));
}

PdfLexoraTextLineList PageWithRightEdgeWords()
{
    // The prose ends by 450, so each line has a gap of at least 78 points before the words at 528,
    // and still no cut is expected.
    const QStringList prose = ProseLines(40, 80);
    PdfLexoraTextLineList lines;
    for (int row = 0; row < 40; ++row)
        lines.push_back(TextLine({{prose.at(row), 50}, {u"a b"_qs, 528}}, 750 - 14 * row));
    return lines;
}

PdfLexoraTextLineList NumberColumnsPage()
{
    // Starts at 50 and 310 like the two prose columns; what differs is the text.
    const QStringList left = NumberLines(40, 3);
    const QStringList right = NumberLines(40, 3);
    PdfLexoraTextLineList lines;
    for (int row = 0; row < 40; ++row)
        lines.push_back(TextLine({{left.at(row), 50}, {right.at(row), 310}}, 750 - 14 * row));
    return lines;
}

TEST(PdfLexoraTextFlowAnalyzerTest, FindFlowCutsFindsGuttersBetweenProseFlows)
{
    struct Case
    {
        const char* name;
        PdfLexoraTextLineList lines;
        double width;
        std::vector<double> cuts;
    };
    // In the last two cases 25 lines support the gutter at 310 and 15 the other one. At 330, 20
    // points away, the weaker is dropped; at 350, 40 points away, both stay. The heading spans 150
    // to 440 without hiding the gutter.
    const Case cases[] = {
        {"two columns", ColumnPage({50, 310}, 40, 46), 600, {310}},
        {"width taken from the lines", ColumnPage({50, 310}, 40, 46), 0, {310}},
        {"three columns", ColumnPage({50, 230, 410}, 30, 30), 600, {230, 410}},
        {"heading across the gutter",
         Concat({TextLine(u"a heading that runs right across both of the columns below"_qs, 150, 780)},
                ColumnPage({50, 310}, 40, 46)),
         600,
         {310}},
        {"single column", ColumnPage({50}, 40, 90), 600, {}},
        {"two lines", ColumnPage({50, 310}, 2, 46), 600, {}},
        {"columns of numbers", NumberColumnsPage(), 600, {}},
        {"words hugging the right edge", PageWithRightEdgeWords(), 600, {}},
        {"weaker gutter too close to a stronger one", ShiftedGutterPage(25, 310, 15, 330), 600, {310}},
        {"two gutters far enough apart", ShiftedGutterPage(25, 310, 15, 350), 600, {310, 350}},
    };
    const PdfLexoraTextFlowAnalyzer analyzer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(analyzer.FindFlowCuts(c.lines, c.width), c.cuts);
    }
}

TEST(PdfLexoraTextFlowAnalyzerTest, FindFlowCutsIgnoresLinesWithoutPositionOrWithOneWord)
{
    // Two gutter lines alone give no cut, and the 40 lines added below must not make up the
    // missing support.
    PdfLexoraTextLineList lines = ColumnPage({50, 310}, 2, 46);
    for (int i = 0; i < 20; ++i) {
        lines.push_back(PdfLexoraTextLine::FromText(u"plain text without any position at all"_qs));
        lines.push_back(TextLine(u"single"_qs, 50, 700 - 14 * i));
    }
    EXPECT_TRUE(PdfLexoraTextFlowAnalyzer().FindFlowCuts(lines, 600).empty());
}

TEST(PdfLexoraTextFlowAnalyzerTest, LooksLikeIndependentFlowsChecksTheTableRange)
{
    const PdfLexoraTextLineList prose = ColumnPage({50, 310}, 20, 46);
    const PdfLexoraTextLineList numbers = NumberColumnsPage();
    struct Case
    {
        const char* name;
        // A reference, so the lists must outlive the cases.
        const PdfLexoraTextLineList& lines;
        qint32 start;
        qint32 end;
        bool expected;
    };
    // Both ends are inclusive: 0..3 is four lines, enough, and 0..2 one too few. 5..500 is cut
    // down to 5..19, while a start of 20 is already past the last line.
    const Case cases[] = {
        {"prose columns", prose, 0, 19, true},
        {"range running past the end", prose, 5, 500, true},
        {"numbers", numbers, 0, 39, false},
        {"four lines", prose, 0, 3, true},
        {"three lines", prose, 0, 2, false},
        {"negative start", prose, -1, 19, false},
        {"end before start", prose, 10, 9, false},
        {"start past the end", prose, 20, 30, false},
    };
    const PdfLexoraTextFlowAnalyzer analyzer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(analyzer.LooksLikeIndependentFlows(c.lines, *Table(c.start, c.end)), c.expected);
    }
}

} // namespace
} // namespace qzo
