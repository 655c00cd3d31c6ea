/*
 * Checks how column boundaries are found for a grid of words, from the single helpers up to the
 * final choice. One route takes the wide gaps between words, clusters their positions over many
 * lines and prunes the weak ones; a second uses repeated word starts, and a third cuts the width
 * evenly by word count. The results meet where the gap and anchor sets are compared. The helper
 * lines give each character a width of 5 points, so most expected boundaries can be worked out by
 * hand.
 */
#include "pdf/tables/text/PdfLexoraWordGridTableDetector.h"
#include "support/PdfRecordBuilders.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace qzo {
namespace {

using namespace qzo::test;
using Detector = PdfLexoraWordGridTableDetector;

// Writes columns as "left-right" pairs. Neighbours share a boundary, so each inner number appears
// twice. The default number format drops trailing zeros, which is why 145 stands beside 67.5.
std::string DumpColumns(const PdfLexoraTableColumnList& columns)
{
    QStringList parts;
    for (const PdfLexoraTableColumn& column : columns)
        parts.append(QStringLiteral("%1-%2").arg(column.Left).arg(column.Right));
    return parts.join(u' ').toStdString();
}

// Six rows of four columns: five-letter names at 10, two-digit numbers at 100, 180 and 260.
PdfLexoraTextLineList FourColumnLines(int count = 6)
{
    const QStringList names = {"North", "South", "Coast", "Inner", "Outer", "Delta", "Ridge", "Plain"};
    std::vector<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({names[i % names.size()] + "@10", QString::number(10 + i) + "@100",
                        QString::number(20 + i) + "@180", QString::number(30 + i) + "@260"});
    return TableLines(rows, 700, 16);  // 4 points between lines: one row per line
}

// The columns from ranked gaps, filled line by line, must equal those from gaps collected in one
// go. The three inputs are a very small table, a normal one and a page without columns, where both
// ways have to give an empty set.
TEST(PdfLexoraWordGridColumnsTest, RankedGapsGiveTheColumnsOfSortedGaps)
{
    PdfLexoraTextLineList oneWideGap;
    for (int i = 0; i < 9; ++i)
        oneWideGap.push_back(TableLine({"aaaa bbbb cccc@10"}, 700 - 14.0 * i));
    oneWideGap.push_back(TableLine({"aaaa@10", "bbbb@200"}, 700 - 14.0 * 9));
    // Two rows hold just as many wide gaps as three separators need: they still give columns.
    for (const PdfLexoraTextLineList& lines : {FourColumnLines(2), FourColumnLines(6), oneWideGap}) {
        std::vector<std::vector<double>> lineGaps;
        for (const PdfLexoraTextLinePtr& line : lines)
            lineGaps.push_back(Detector::CellGaps(*line));
        // The spans returned by the callback point into lineGaps, so that list is filled
        // completely first and must outlive gaps.
        PdfLexoraRankedGaps gaps(lineGaps.size(),
                                 [&lineGaps](std::size_t index) { return std::span<const double>(lineGaps[index]); });
        for (std::size_t index = 0; index < lines.size(); ++index)
            gaps.AddLine(index);
        EXPECT_EQ(DumpColumns(Detector::DetectColumns(lines, gaps)), DumpColumns(Detector::DetectColumns(lines)));
    }
    EXPECT_EQ(Detector::DetectColumns(FourColumnLines(2), Detector::SortedCellGaps(FourColumnLines(2))).size(), 4u);
}

TEST(PdfLexoraWordGridColumnsTest, GapSeparatorsSplitASmallTable)
{
    // Each separator is the middle of a gap. The name ends at 35 and the next word starts at 100,
    // giving 67.5; likewise 110 and 180 give 145, and 190 and 260 give 225. The outer edges lie
    // one point beyond the words, at 9 and 271.
    EXPECT_EQ(DumpColumns(Detector::DetectColumns(FourColumnLines())), "9-67.5 67.5-145 145-225 225-271");
    EXPECT_EQ(DumpColumns(Detector::DetectColumns({PdfLexoraTextLine::FromText("a b c")})), "");
    // A gap on one line of ten has too little support: no separator, so no column set.
    PdfLexoraTextLineList lines;
    for (int i = 0; i < 9; ++i)
        lines.push_back(TableLine({"aaaa bbbb cccc@10"}, 700 - 14.0 * i));
    lines.push_back(TableLine({"aaaa@10", "bbbb@200"}, 700 - 14.0 * 9));
    EXPECT_TRUE(Detector::DetectColumns(lines).empty());
}

// A table in a monospace font (a word space is a whole character, 5 points), its columns three
// characters apart: most gaps of the lines are gutters, so the gaps' own spread puts the
// threshold past them. Two characters apart is wider than any word space.
TEST(PdfLexoraWordGridColumnsTest, GuttersOfAFewCharactersInAMonospaceTable)
{
    const std::vector<QStringList> rows{
        {"O-5624@10", "50.0%@55", "61.0@95", "Board cables@130", "09/05/2024@230"},
        {"N-2281@10", "45.4%@55", "18.1@95", "Flood@130", "04/08/2023@230"},
        {"L-4695@10", "98.8%@55", "16.0@95", "Valves@130", "05/04/2026@230"},
        {"H-8492@10", "-1.4%@55", "11.7@95", "With care@130", "01/06/2018@230"},
        {"K-1175@10", "12.5%@55", "40.2@95", "Roads@130", "11/02/2019@230"},
        {"M-3307@10", "66.1%@55", "27.9@95", "Quay works@130", "07/07/2021@230"}};
    const std::string columns = DumpColumns(Detector::DetectColumns(TableLines(rows, 700, 16)));
    // The words of the fourth column end at different positions, so its gap middles range from
    // 192.5 to 210. Only the stable start of the text is compared, and the full text is printed on
    // failure.
    EXPECT_EQ(columns.substr(0, 36), "9-47.5 47.5-87.5 87.5-122.5 122.5-19") << columns;
}

// Without any gaps the threshold is 0.7 of the second argument: 0.7 x 12 = 8.4. For 2 that would
// be 1.4, so the lower limit of 4.0 applies.
TEST(PdfLexoraWordGridColumnsTest, CellGapThreshold)
{
    EXPECT_DOUBLE_EQ(Detector::CalculateCellGapThreshold({TableLine({"abc@10"}, 700)}, 12), 8.4);
    EXPECT_DOUBLE_EQ(Detector::CalculateCellGapThreshold({}, 2), 4.0);
    // Gaps 5, 5, 5, 45, 65: median 5, the gap at floor(0.82 x 5) = 4 is 65; min(46.8, 9.5).
    const PdfLexoraTextLineList lines = {TableLine({"a b c d@0", "e@100", "f@150"}, 700)};
    EXPECT_DOUBLE_EQ(Detector::CalculateCellGapThreshold(lines, 12), 9.5);
    EXPECT_DOUBLE_EQ(Detector::CalculateCellGapThreshold(lines, 20), 11.0);  // floor 0.55 x 20
}

// A candidate starts with its position and its line index. The cluster around 51 is backed by
// three lines and the one around 121.5 by four, so both pass with ten lines and only the second
// passes with twenty.
TEST(PdfLexoraWordGridColumnsTest, SeparatorClustersNeedLineSupport)
{
    const std::vector<Detector::SeparatorCandidate> candidates = {
        {50, 0, 20}, {51, 1, 20}, {52, 2, 20}, {120, 0, 10}, {121, 1, 10}, {122, 2, 10}, {123, 3, 10}};
    const std::vector<double> ten = Detector::ClusterSeparators(candidates, 10, 12);
    ASSERT_EQ(ten.size(), 2u);
    EXPECT_DOUBLE_EQ(ten[0], 51.0);
    EXPECT_DOUBLE_EQ(ten[1], 121.5);
    // 20 lines need max(2, ceil(3.2)) = 4 supporting lines.
    EXPECT_EQ(Detector::ClusterSeparators(candidates, 20, 12), std::vector<double>{121.5});
    // Repeated gaps on one line support a separator once.
    EXPECT_TRUE(Detector::ClusterSeparators({{50, 0, 20}, {51, 0, 20}}, 2, 12).empty());
}

// In the first call 5 and 195 lie only five points from the edges 0 and 200, and 35 lies five
// points after 30, which is kept as the earlier of the two.
TEST(PdfLexoraWordGridColumnsTest, PruningDropsCrowdedAndWordCuttingSeparators)
{
    EXPECT_EQ(Detector::PruneSeparators({5, 30, 35, 195}, 0, 200, {}, 10), std::vector<double>{30});
    std::vector<PdfLexoraWord> words;
    for (int i = 0; i < 10; ++i)
        words.push_back(Word("w", 100.0 * i, 0, 100.0 * i + 20, 10));
    words[0].Right = 60;
    EXPECT_FALSE(Detector::TooManyWordsCrossSeparator(words, 50));  // one word of ten
    // The word now spans 40-70 and crosses 50 together with the first word, which spans 0-60. Two
    // of ten is too many, while nothing crosses 150, so pruning keeps only that one.
    words[1] = Word("w", 40, 0, 70, 10);
    EXPECT_TRUE(Detector::TooManyWordsCrossSeparator(words, 50));   // two words
    EXPECT_EQ(Detector::PruneSeparators({50, 150}, 0, 1000, words, 10), std::vector<double>{150});
}

// Strength is the number of supporting lines. The separator at 10 has three, 90 has two through
// the points 90 and 91, and 50 has one, so 50 goes first and 90 next. An empty list stays empty.
TEST(PdfLexoraWordGridColumnsTest, WeakestSeparatorGoesFirst)
{
    const std::vector<Detector::SeparatorCandidate> candidates = {
        {10, 0, 5}, {10, 1, 5}, {10, 2, 5}, {50, 0, 5}, {90, 0, 5}, {91, 1, 5}};
    EXPECT_EQ(Detector::RemoveWeakestSeparator({10, 50, 90}, candidates), (std::vector<double>{10, 90}));
    EXPECT_EQ(Detector::RemoveWeakestSeparator({10, 90}, candidates), std::vector<double>{10});
    EXPECT_TRUE(Detector::RemoveWeakestSeparator({}, candidates).empty());

    // Seventeen aligned gaps: at most fifteen separators stay, so sixteen columns.
    PdfLexoraTextLineList lines;
    for (int i = 0; i < 4; ++i) {
        QStringList items;
        // Eighteen one-digit words, 20 points apart and 5 wide, leave seventeen equal gaps of 15
        // points on each line.
        for (int k = 0; k < 18; ++k)
            items.append(QStringLiteral("%1@%2").arg(k % 10).arg(20 * k));
        lines.push_back(TableLine(items, 700 - 14.0 * i));
    }
    EXPECT_EQ(Detector::DetectColumns(lines).size(), 16u);
}

// Boundaries lie halfway between word starts, not in the middle of gaps: starts at 10 and 100 give
// 55, where the gap method gives 67.5. Three lines are too few to count as repetition.
TEST(PdfLexoraWordGridColumnsTest, RepeatedWordAnchors)
{
    EXPECT_EQ(DumpColumns(Detector::DetectColumnsFromRepeatedWordAnchors(FourColumnLines(4))),
              "9-55 55-140 140-220 220-271");
    EXPECT_TRUE(Detector::DetectColumnsFromRepeatedWordAnchors(FourColumnLines(3)).empty());
    // The anchors 10 and 12 are closest, and the earlier one is dropped. A list of two is left as
    // it is.
    EXPECT_EQ(Detector::RemoveClosestAnchor({0, 10, 12, 30}), (std::vector<double>{0, 12, 30}));
    EXPECT_EQ(Detector::RemoveClosestAnchor({0, 10}), (std::vector<double>{0, 10}));
    const std::vector<Detector::AnchorPoint> points = {{10, 0}, {12, 1}, {50, 0}, {90, 0}, {91, 1}, {92, 2}};
    // The starts 10 and 12 merge to 11 and 90 to 92 merge to 91, while 50 occurs on one line only
    // and is dropped.
    EXPECT_EQ(Detector::ClusterAnchorsByLineSupport(points, 5, 2), (std::vector<double>{11, 91}));
}

// A median of 4.5 gives 4 columns and 5.5 gives 6, so halves round to the even number. Twenty
// words are capped at 16 columns. A single line of three words is enough to give no columns,
// although the median there is still 6.
TEST(PdfLexoraWordGridColumnsTest, DenseColumnsCutTheWidthByTheMedianWordCount)
{
    auto linesOf = [](std::vector<int> counts) {
        PdfLexoraTextLineList lines;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            QStringList items;
            for (int k = 0; k < counts[i]; ++k)
                items.append(QStringLiteral("9@%1").arg(10 + 20 * k));
            lines.push_back(TableLine(items, 700 - 14.0 * double(i)));
        }
        return lines;
    };
    EXPECT_EQ(Detector::DetectDenseColumnsByWordOrder(linesOf({5, 6, 6, 7})).size(), 6u);
    EXPECT_EQ(Detector::DetectDenseColumnsByWordOrder(linesOf({4, 4, 5, 5})).size(), 4u);
    EXPECT_EQ(Detector::DetectDenseColumnsByWordOrder(linesOf({5, 5, 6, 6})).size(), 6u);
    EXPECT_EQ(Detector::DetectDenseColumnsByWordOrder(linesOf({20, 20, 20, 20})).size(), 16u);
    EXPECT_TRUE(Detector::DetectDenseColumnsByWordOrder(linesOf({6, 6, 6, 3})).empty());
    // Equal widths over the words' extent, one point wider on each side.
    EXPECT_EQ(DumpColumns(Detector::DetectDenseColumnsByWordOrder(linesOf({4, 4, 4, 4}))), "9-25.75 25.75-42.5 42.5-59.25 59.25-76");
}

// A usable set has 4 to 16 columns. When one set is unusable the other is taken, and when neither
// is usable the result is empty, which callers have to expect.
TEST(PdfLexoraWordGridColumnsTest, ChoosingBetweenGapAndAnchorColumns)
{
    const PdfLexoraTextLineList lines = FourColumnLines();
    const PdfLexoraTableColumnList gap = Detector::DetectColumns(lines);
    const PdfLexoraTableColumnList anchors = Detector::DetectColumnsFromRepeatedWordAnchors(lines);
    const PdfLexoraTableColumnList three = {{0, 10}, {10, 20}, {20, 30}};
    EXPECT_EQ(DumpColumns(Detector::ChooseColumnSet(lines, three, anchors)), DumpColumns(anchors));
    EXPECT_EQ(DumpColumns(Detector::ChooseColumnSet(lines, gap, three)), DumpColumns(gap));
    EXPECT_TRUE(Detector::ChooseColumnSet(lines, three, {}).empty());
    EXPECT_FALSE(Detector::IsUsableColumnSet(three));
    // Default-made columns have no real extent, so this checks the count alone.
    EXPECT_TRUE(Detector::IsUsableColumnSet(PdfLexoraTableColumnList(16)));
    EXPECT_FALSE(Detector::IsUsableColumnSet(PdfLexoraTableColumnList(17)));
    // Both project the same rows: the gap set wins the tie.
    EXPECT_EQ(DumpColumns(Detector::ChooseColumnSet(lines, gap, anchors)), DumpColumns(gap));
    EXPECT_EQ(DumpColumns(Detector::DetectFlattenedColumns(lines)), DumpColumns(gap));
    // Six rows of the same shape: 0.5 x 1 + 0.2 x 4 + 0.12 x 4.
    EXPECT_NEAR(Detector::ScoreColumnProjection(lines, gap), 1.78, 1e-9);
}

// The column 50-56 holds only the "x" at 51, next to text that is already in the column on its
// left. With that suffix on 4 of 10 lines the two are joined into 0-56; with 2 of 10 the columns
// stay unchanged. Three lines are still enough for the column to count as dependent, and no lines
// at all are not.
TEST(PdfLexoraWordGridColumnsTest, NarrowContinuationColumnsJoinTheirLeftNeighbour)
{
    const PdfLexoraTableColumnList columns = {{0, 50}, {50, 56}, {56, 100}, {100, 150}, {150, 200}};
    auto linesWithSuffix = [](int suffixed) {
        PdfLexoraTextLineList lines;
        for (int i = 0; i < 10; ++i) {
            QStringList items = {"aaaa@10", "b@70", "c@120", "d@170"};
            if (i < suffixed)
                items.insert(1, "x@51");
            lines.push_back(TableLine(items, 700 - 14.0 * i));
        }
        return lines;
    };
    EXPECT_EQ(DumpColumns(Detector::MergeDependentNarrowColumns(linesWithSuffix(4), columns)),
              "0-56 56-100 100-150 150-200");
    EXPECT_EQ(DumpColumns(Detector::MergeDependentNarrowColumns(linesWithSuffix(2), columns)),
              DumpColumns(columns));
    EXPECT_TRUE(Detector::IsDependentContinuationColumn(linesWithSuffix(3), columns, 1));
    EXPECT_FALSE(Detector::IsDependentContinuationColumn({}, columns, 1));
    // The first pass always runs: four intervals can come out as three.
    const PdfLexoraTableColumnList four = {{0, 50}, {50, 56}, {56, 100}, {100, 150}};
    // Three is below the four columns that IsUsableColumnSet asks for, so a set that was usable
    // before merging may not be usable afterwards.
    EXPECT_EQ(Detector::MergeDependentNarrowColumns(linesWithSuffix(4), four).size(), 3u);
}

} // namespace
} // namespace qzo
