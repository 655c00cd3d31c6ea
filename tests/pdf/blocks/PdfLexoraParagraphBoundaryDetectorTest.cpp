/*
 * Checks how paragraph starts are found from the layout of lines. Analysis condenses the gaps of a
 * block into a profile with a typical gap and a threshold; each pair of neighbouring lines is then
 * judged against that profile. Gap statistics are tested on bare numbers, while the rules for a
 * pair use a profile set by hand, so a change in the statistics cannot hide a change in the rules.
 */
#include "blocks/BlockFixtures.h"
#include "pdf/blocks/PdfLexoraParagraphBoundaryDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qzo {
namespace {

using test::LineStack;
using test::LineStyle;
using test::PlacedLine;

constexpr double H = 10.0;
// Marks values that must be left out of the statistics; it compares unequal to everything, itself
// included, so it would also upset sorting.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(PdfLexoraParagraphBoundaryDetectorTest, EvenlySpacedLinesUseTheFallbackThreshold)
{
    LineStack stack;
    stack.Add("first line of running text").Add("second line of running text").Add("third line of running text");
    const PdfLexoraParagraphBoundaryDetector detector;
    const PdfLexoraParagraphBoundaryProfile profile = detector.Analyze(stack.Lines(), H, 300.0);

    EXPECT_DOUBLE_EQ(profile.TypicalGap, 2.0);
    // The first term is 2 + 2.5 = 4.5, so the share of the line height decides, and the gaps of 2
    // stay well below it.
    EXPECT_DOUBLE_EQ(profile.GapThreshold, 7.2); // max(2 + max(1.8, 2.5), 0.72 * 10)
    EXPECT_DOUBLE_EQ(profile.LineHeight, 10.0);
    EXPECT_DOUBLE_EQ(profile.ContentWidth, 300.0);
    EXPECT_FALSE(detector.StartsNewParagraph(*stack.Lines()[0], *stack.Lines()[1], profile));
    EXPECT_FALSE(detector.StartsNewParagraph(*stack.Lines()[1], *stack.Lines()[2], profile));
}

TEST(PdfLexoraParagraphBoundaryDetectorTest, AnalyzeKeepsTouchingLinesAndDropsFarGapsAndBlankLines)
{
    LineStack stack;
    stack.Add("one").Add("two", 0.0).Add("three", 0.0).Add("four", 4.0).Blank().Add("five", 2.0).Add("six", 31.0);
    const PdfLexoraParagraphBoundaryProfile profile =
        PdfLexoraParagraphBoundaryDetector().Analyze(stack.Lines(), H, -5.0);

    // Gaps 0, 0, 4: touching lines count, the blank line breaks the pairs, and 31 > max(30, 28)
    // is dropped. The jump from 0 to 4 sits in the upper third.
    EXPECT_DOUBLE_EQ(profile.TypicalGap, 0.0);
    // The midpoint of 0 and 4. The jump leaves one of three gaps above it, a share of 0.33, within
    // the limit of 0.42. The fallback's minimum of 7.2 does not apply once a jump is found.
    EXPECT_DOUBLE_EQ(profile.GapThreshold, 2.0);
    // A negative width is raised to 0, and below a line height of 0.4 is raised to 1.
    EXPECT_DOUBLE_EQ(profile.ContentWidth, 0.0);
    EXPECT_DOUBLE_EQ(PdfLexoraParagraphBoundaryDetector().Analyze({}, 0.4, 10).LineHeight, 1.0);
}

// In the first case the sorted gaps are five times 1, three times 3 and twice 12. The jump at k =
// 8 leaves two of ten gaps above it, and the threshold is (3 + 12) / 2 = 7.5. In the last case the
// midpoint of 1 and 5 is 3, which the lower limit replaces.
TEST(PdfLexoraParagraphBoundaryDetectorTest, ThresholdSitsInTheFirstJumpOfTheUpperGaps)
{
    // k = 5 (1 -> 3) is a jump but (10 - 5) / 10 > 0.42; the search starts at k = 6 and stops at k = 8.
    EXPECT_DOUBLE_EQ(PdfLexoraParagraphBoundaryDetector::CalculateParagraphGapThreshold(
                         {12, 1, 1, 3, 1, 1, 1, 3, 3, 12}, H, 2.0),
                     7.5);
    // No qualifying jump: the fallback.
    EXPECT_DOUBLE_EQ(PdfLexoraParagraphBoundaryDetector::CalculateParagraphGapThreshold({2, 2, 2, 2, 2}, H, 2.0),
                     7.2);
    // Too few usable gaps (NaN and negatives are not gaps): the fallback.
    EXPECT_DOUBLE_EQ(
        PdfLexoraParagraphBoundaryDetector::CalculateParagraphGapThreshold({NaN, -3, 2, 9}, H, 2.0), 7.2);
    // The threshold never falls below the typical gap plus 0.45 steps.
    EXPECT_DOUBLE_EQ(PdfLexoraParagraphBoundaryDetector::CalculateParagraphGapThreshold({1, 1, 1, 1, 5, 5}, H,
                                                                                        20.0),
                     20.0 + 0.45 * 1.4);
}

TEST(PdfLexoraParagraphBoundaryDetectorTest, PercentileInterpolatesOverFiniteValues)
{
    // Sorted, the position is 0.5 * 3 = 1.5, halfway between 2 and 3.
    EXPECT_DOUBLE_EQ(PdfLexoraParagraphBoundaryDetector::Percentile({4, 1, 3, 2}, 0.5, -1), 2.5);
    // A result of 0 is a real value and must not be mistaken for missing data, which would give
    // the fallback -1.
    EXPECT_DOUBLE_EQ(PdfLexoraParagraphBoundaryDetector::Percentile({0, NaN, 0, 6}, 0.5, -1), 0.0);
    // A fraction above 1 is treated as 1 and gives the largest value.
    EXPECT_DOUBLE_EQ(PdfLexoraParagraphBoundaryDetector::Percentile({1, 2, 3}, 7.0, -1), 3.0);
    EXPECT_DOUBLE_EQ(PdfLexoraParagraphBoundaryDetector::Percentile({NaN}, 0.5, -1), -1.0);
}

TEST(PdfLexoraParagraphBoundaryDetectorTest, StartsNewParagraphRules)
{
    PdfLexoraParagraphBoundaryProfile profile;
    profile.LineHeight = 10.0;
    profile.ContentWidth = 400.0;
    profile.TypicalGap = 2.0;
    // A gap equal to the threshold already starts a paragraph, as the first case shows.
    profile.GapThreshold = 8.0;

    // Left edges 84 and 100 fall under different rules. At the ordinary gap of 2 the smaller shift
    // counts only after a sentence end; the larger one needs extra space instead, and a gap of 4
    // is enough.
    LineStyle indented;
    indented.Left = 84.0;
    LineStyle farLeft;
    farLeft.Left = 100.0;
    LineStyle large;
    // A larger height starts a paragraph at a gap of 2, but not when the lines touch.
    large.Height = 14.0;
    // Has to stay long enough to count as full at a content width of 400. If it were shortened,
    // the sentence ending at the full width would be taken for a short last line and start a
    // paragraph.
    const QString fullLine = QStringLiteral("a line that runs across the whole width of the column of text here "
                                            "and so fills it");

    struct Case
    {
        const char* Name;
        PdfLexoraTextLinePtr Previous;
        PdfLexoraTextLinePtr Line;
        bool Expected;
    };
    // The previous line spans 500..490; a line topped at 488 has a gap of 2, at 482 a gap of 8.
    const std::vector<Case> cases = {
        {"gap at the threshold", PlacedLine(fullLine, 500), PlacedLine("next", 482), true},
        {"ordinary spacing", PlacedLine(fullLine, 500), PlacedLine("next", 488), false},
        {"first-line indent after a sentence", PlacedLine(fullLine + ".", 500), PlacedLine("Next", 488, indented),
         true},
        {"indent without a sentence end", PlacedLine(fullLine, 500), PlacedLine("next", 488, indented), false},
        {"left edge jump with extra space", PlacedLine(fullLine, 500), PlacedLine("next", 486, farLeft), true},
        {"left edge jump without extra space", PlacedLine(fullLine, 500), PlacedLine("next", 488, farLeft), false},
        {"short last line of a sentence", PlacedLine("Short line.", 500), PlacedLine("Next", 488), true},
        {"short line without a sentence end", PlacedLine("Short line", 500), PlacedLine("next", 488), false},
        {"full line ending a sentence", PlacedLine(fullLine + ".", 500), PlacedLine("Next", 488), false},
        {"size change with some space", PlacedLine(fullLine, 500), PlacedLine("Next", 488, large), true},
        {"size change without space", PlacedLine(fullLine, 500), PlacedLine("Next", 490, large), false},
        {"no position", PdfLexoraTextLine::FromText("Short line."), PlacedLine("Next", 400), false},
    };

    // The last case would meet the short-line rule by its wording, yet gives false because the
    // previous line has no position to measure from.
    const PdfLexoraParagraphBoundaryDetector detector;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(detector.StartsNewParagraph(*c.Previous, *c.Line, profile), c.Expected);
    }
}

} // namespace
} // namespace qzo
