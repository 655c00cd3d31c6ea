/*
 * Checks two ways to a median that must agree: one for values in any order and one for values
 * already sorted.
 */
#include "pdf/PdfLexoraTableStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qzo {
namespace {

// The first list shrinks to 1, 2, 3, so the median is 2. The fallback -7 cannot be a result of
// positive values, which makes its use visible.
TEST(PdfLexoraTableStatisticsTest, MedianKeepsFinitePositiveValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { QList<double> values; double expected; };
    const Case cases[] = {
        {{3, nan, 1, 0, -2, 2}, 2},
        {{1, 4}, 2.5},
        {{0, 0}, -7},
        {{}, -7},
        {{inf, 5, -inf}, 5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PdfLexoraTableStatistics::Median(c.values, -7), c.expected);
    // NaN never equals itself, so this fallback needs its own check.
    EXPECT_TRUE(std::isnan(PdfLexoraTableStatistics::Median(QList<double>{}, nan)));
}

TEST(PdfLexoraTableStatisticsTest, MedianOfAscendingMatchesMedian)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Each list must be ascending; unusable values then sit at the ends.
    const std::vector<std::vector<double>> lists = {
        {-inf, -2, 0, 1, 2, 3, inf}, {0, 0}, {}, {1, 4}, {0.5, 0.5, 0.5, 9}, {2, inf, inf}, {-1, 3, 3, 7, 8}};
    for (const std::vector<double>& ascending : lists)
        EXPECT_EQ(PdfLexoraTableStatistics::MedianOfAscending(ascending, -7),
                  PdfLexoraTableStatistics::Median(ascending, -7));
}

} // namespace
} // namespace qzo
