/*
 * Checks how lines without visible markers are split into list items, and the measures such
 * splitting can draw on. Vertical gaps are first reduced to one threshold between tight and wide
 * spacing; grouping is then checked on a whole stack of lines, where indentation and sentence ends
 * can overrule the spacing. The last test covers medians and line widths at zero, negative and
 * empty input.
 */
#include "blocks/BlockFixtures.h"
#include "pdf/blocks/PdfLexoraBulletlessListCollector.h"
#include "pdf/blocks/PdfLexoraTextBlockMeasures.h"

#include <gtest/gtest.h>

#include <limits>

namespace qzo {
namespace {

constexpr double H = 10.0;

TEST(PdfLexoraBulletlessListCollectorTest, ContinuationThresholdSitsInTheLargestJumpBelowTheLargestGap)
{
    double threshold = -1.0;
    // Sorted, the gaps are 1, 1, 6, 6, 6, so the threshold is the midpoint of the jump, (1 + 6) /
    // 2 = 3.5.
    EXPECT_TRUE(PdfLexoraBulletlessListCollector::TryFindContinuationGapThreshold({1, 6, 6, 1, 6}, H, threshold));
    EXPECT_DOUBLE_EQ(threshold, 3.5);
    // The larger jump 2 -> 9 wins over 0 -> 1.5.
    EXPECT_TRUE(PdfLexoraBulletlessListCollector::TryFindContinuationGapThreshold({0, 1.5, 2, 9, 9}, H, threshold));
    // The 9 occurs twice, so the jump from 2 ends at the first of the two and still counts; the
    // midpoint is (2 + 9) / 2.
    EXPECT_DOUBLE_EQ(threshold, 5.5);
    // The only jump leads to the largest gap; NaN and negatives are no gaps.
    EXPECT_FALSE(PdfLexoraBulletlessListCollector::TryFindContinuationGapThreshold(
        {1, 1, 1, 9, -4, std::numeric_limits<double>::quiet_NaN()}, H, threshold));
    EXPECT_FALSE(PdfLexoraBulletlessListCollector::TryFindContinuationGapThreshold({1, 9}, H, threshold));
}

TEST(PdfLexoraBulletlessListCollectorTest, GroupsContinuedAndIndentedLinesIntoItems)
{
    test::LineStyle indented;
    indented.Left = 80.0;
    test::LineStack stack;
    // "picked today" has the wide gap of 6 but stays with "Pears" because it is indented.
    stack.Add("Apples from the")
        .Add("orchard", 1.0)
        .Add("Pears", 6.0)
        .Add("picked today", 6.0, indented)
        .Add("Plums and", 6.0)
        .Add("cherries", 1.0)
        .Add("Figs.", 6.0)
        .Add("Dates", 1.0);

    QStringList items;
    for (const PdfLexoraTextLineList& group : PdfLexoraBulletlessListCollector::GroupBulletlessListItems(stack.Lines(), H)) {
        QStringList texts;
        for (const PdfLexoraTextLinePtr& line : group)
            texts << line->Text();
        items << texts.join(u'+');
    }
    // "Dates" follows closely but after a line that ends like a sentence.
    EXPECT_EQ(items, QStringList({"Apples from the+orchard", "Pears+picked today", "Plums and+cherries", "Figs.", "Dates"}));
}

TEST(PdfLexoraBulletlessListCollectorTest, MeasuresKeepZeroAndNegativeValues)
{
    EXPECT_DOUBLE_EQ(PdfLexoraTextBlockMeasures::Median({0, 0, 5}, -1), 0.0);
    EXPECT_DOUBLE_EQ(PdfLexoraTextBlockMeasures::Median({-3, 1}, 9), -1.0);
    EXPECT_DOUBLE_EQ(PdfLexoraTextBlockMeasures::Median({}, 9), 9.0);
    // The deviations from 72 are 2, 0, 0 and 18; the middle two of the sorted values, 0 and 2,
    // average to 1.
    EXPECT_DOUBLE_EQ(PdfLexoraTextBlockMeasures::MedianAbsoluteDeviation({70, 72, 72, 90}, 72), 1.0);

    // Lines without position, without words or blank do not widen the column.
    const PdfLexoraTextLineList lines = {test::PlacedLine("short", 500), test::PlacedLine("much longer line", 480),
                                         PdfLexoraTextLine::FromText("a line of text without any position at all"),
                                         PdfLexoraTextLine::WithoutWords("merged", 0, 470, 460, 10, 8, 1, false)};
    EXPECT_DOUBLE_EQ(PdfLexoraTextBlockMeasures::CalculateContentWidth(lines),
                     PdfLexoraTextBlockMeasures::GetLineWidth(*lines[1]));
    EXPECT_DOUBLE_EQ(PdfLexoraTextBlockMeasures::CalculateContentWidth({}), 0.0);
    EXPECT_DOUBLE_EQ(PdfLexoraTextBlockMeasures::GetLineWidth(*lines[3]), 0.0);
}

} // namespace
} // namespace qzo
