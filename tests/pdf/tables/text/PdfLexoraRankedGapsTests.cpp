/*
 * Compares a ranked collection of gap widths with a plain sorted vector after lines have been
 * added to it by index. The collection gets its lines through a callback when it is built, so
 * later calls pass nothing but line indices. Both tests record the indices they add and hand them
 * to ExpectReadsAsSorted, which builds its reference from scratch. Clear has to come between two
 * windows, as the gaps of added lines otherwise add up.
 */
#include "pdf/tables/text/PdfLexoraRankedGaps.h"

#include "pdf/PdfLexoraTableStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

namespace qzo {
namespace {

using Lines = std::vector<std::vector<double>>;

// The callback refers to `lines` and its spans point into the inner vectors, so the caller keeps
// `lines` alive and unchanged while the result is in use.
PdfLexoraRankedGaps RankedGapsOf(const Lines& lines)
{
    return PdfLexoraRankedGaps(lines.size(), [&lines](std::size_t index) { return std::span<const double>(lines[index]); });
}

// Every rank and the median read as they do from the added lines' gaps sorted.
void ExpectReadsAsSorted(const PdfLexoraRankedGaps& ranked, const Lines& lines, const std::vector<std::size_t>& added)
{
    std::vector<double> sorted;
    for (const std::size_t line : added)
        sorted.insert(sorted.end(), lines[line].begin(), lines[line].end());
    std::sort(sorted.begin(), sorted.end());
    // A wrong size stops the helper here, before the loop could read a rank that does not exist.
    ASSERT_EQ(ranked.size(), sorted.size());
    for (std::size_t k = 0; k < sorted.size(); ++k)
        ASSERT_EQ(ranked[k], sorted[k]) << "rank " << k;
    EXPECT_EQ(ranked.Median(-7), PdfLexoraTableStatistics::MedianOfAscending(sorted, -7));
    // With all six lines of the first test added, seven gaps are at least 2.0 but four at least
    // 2.5: the three gaps equal to 2 count when the width is exactly 2.
    for (const double width : {-1.0, 0.0, 2.0, 2.5, 60.0, std::numeric_limits<double>::infinity()}) {
        const auto atLeast = std::count_if(sorted.begin(), sorted.end(), [width](double gap) { return gap >= width; });
        EXPECT_EQ(ranked.CountAtLeast(width), std::size_t(atLeast)) << "width " << width;
    }
}

TEST(PdfLexoraRankedGapsTest, ReadsAsTheSortedGapsOfTheLinesAdded)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Equal gaps across lines, values the median leaves out, and a line without gaps.
    const Lines lines = {{3, 1, 2}, {2, 2}, {}, {0, -1, 5}, {inf, 4}, {1.5}};
    PdfLexoraRankedGaps ranked = RankedGapsOf(lines);
    EXPECT_TRUE(ranked.empty());
    EXPECT_EQ(ranked.Median(-7), -7);
    std::vector<std::size_t> added;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        ranked.AddLine(line);
        added.push_back(line);
        ExpectReadsAsSorted(ranked, lines, added);
    }
    // Cleared, it serves the next window from another start.
    ranked.Clear();
    EXPECT_TRUE(ranked.empty());
    ranked.AddLine(4);
    ranked.AddLine(2);
    ExpectReadsAsSorted(ranked, lines, {4, 2});
}

TEST(PdfLexoraRankedGapsTest, GrowingWindowsOverManyBlocksOfPlaces)
{
    // Enough gaps to fill several counted blocks; values repeat and interleave across lines.
    Lines lines(300);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        for (std::size_t gap = 0; gap < 40; ++gap)
            lines[line].push_back(double((line * 37 + gap * 101) % 997) / 8.0 + 0.125);
    }
    PdfLexoraRankedGaps ranked = RankedGapsOf(lines);
    for (const std::size_t start : {0u, 7u, 150u, 290u}) {
        ranked.Clear();
        std::vector<std::size_t> added;
        // The window from 290 runs out of lines and adds four, 160 gaps; the one from 0 adds 47
        // lines, 1,880 gaps.
        for (std::size_t line = start; line < std::min(lines.size(), start + 140); line += 3) {
            ranked.AddLine(line);
            added.push_back(line);
        }
        ExpectReadsAsSorted(ranked, lines, added);
    }
}

} // namespace
} // namespace qzo
