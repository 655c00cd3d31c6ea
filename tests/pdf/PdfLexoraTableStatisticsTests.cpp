#include "pdf/PdfLexoraTableStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qzo {
namespace {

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
    EXPECT_TRUE(std::isnan(PdfLexoraTableStatistics::Median(QList<double>{}, nan)));
}

} // namespace
} // namespace qzo
