#include "pdf/kvd/KvdNumberFormatter.h"

#include <gtest/gtest.h>

#include <limits>

namespace qzo {
namespace {

TEST(KvdNumberFormatterTest, FormatsInvariantWithAtMostThreeDecimals)
{
    const struct
    {
        double value;
        const char* expected;
    } cases[] = {
        {595.2756, "595.276"},
        {770.4567, "770.457"},
        {72.0, "72"},
        {10.5, "10.5"},
        {0, "0"},
        {-12.25, "-12.25"},
        {0.0005, "0.001"},   // half away from zero
        {1.0005, "1.001"},   // on the value's 15 significant digits, not its binary expansion
        {2.9996, "3"},       // carry into the integer part
        {999.9999, "1000"},
        {-0.0001, "0"},      // no negative zero
        {1234567.0, "1234567"},
        {1e20, "100000000000000000000"},
        {1e-9, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvdNumberFormatter::FormatNumber(c.value), QString::fromLatin1(c.expected)) << c.value;
}

} // namespace
} // namespace qzo
