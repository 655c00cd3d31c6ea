/*
 * Checks the ordering of doubles and their conversion to 32-bit integers on the inputs where the
 * plain operators fail: NaN, the infinities, signed zero and values outside the integer range.
 */
#include "pdf/model/PdfLexoraNumerics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qzo {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(PdfLexoraNumericsTest, TotalOrderPutsNanFirstAndSortsStably)
{
    std::vector<double> values = {3.0, kNaN, -kInf, 0.0, kInf, -2.0, kNaN};
    std::stable_sort(values.begin(), values.end(), PdfLexoraNumerics::IsLess);
    // NaN is unequal even to itself, so these two slots need isnan rather than EXPECT_EQ.
    EXPECT_TRUE(std::isnan(values[0]));
    EXPECT_TRUE(std::isnan(values[1]));
    EXPECT_EQ(values[2], -kInf);
    EXPECT_EQ(values[3], -2.0);
    EXPECT_EQ(values[4], 0.0);
    EXPECT_EQ(values[5], 3.0);
    EXPECT_EQ(values[6], kInf);
    // Two NaNs must tie, or IsLess would not be a valid predicate for std::stable_sort.
    EXPECT_EQ(PdfLexoraNumerics::CompareDoubles(kNaN, kNaN), 0);
    EXPECT_EQ(PdfLexoraNumerics::CompareDoubles(-0.0, 0.0), 0);
}

TEST(PdfLexoraNumericsTest, SaturatingConversion)
{
    struct Case { double value; qint32 expected; };
    // A plain cast of an out-of-range double is undefined behaviour, so 2147483648.0, one past the
    // maximum, has to clamp to 2147483647.
    const Case cases[] = {
        {kNaN, 0},
        {2147483648.0, std::numeric_limits<qint32>::max()},
        {1e300, std::numeric_limits<qint32>::max()},
        {kInf, std::numeric_limits<qint32>::max()},
        {-2147483648.0, std::numeric_limits<qint32>::min()},
        {-2147483649.0, std::numeric_limits<qint32>::min()},
        {-kInf, std::numeric_limits<qint32>::min()},
        {2147483647.0, 2147483647},
        {-7.9, -7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PdfLexoraNumerics::ToInt32Saturating(c.value), c.expected) << c.value;
    }
    // Floor rounds down where the conversion above drops the fraction: -7.1 gives -8, not -7.
    EXPECT_EQ(PdfLexoraNumerics::FloorToInt32Saturating(-7.1), -8);
    EXPECT_EQ(PdfLexoraNumerics::FloorToInt32Saturating(kNaN), 0);
}

} // namespace
} // namespace qzo
