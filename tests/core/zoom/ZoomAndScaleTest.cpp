/*
 * Checks the ladder of zoom levels, the search for the nearest level, rounding to one decimal, and
 * the window-dependent limit on the application scale. ClampScale combines the last two: it rounds
 * first and then limits.
 */
#include "core/zoom/AppScaleUtilities.h"
#include "core/zoom/ZoomLevelUtilities.h"

#include <gtest/gtest.h>

#include <limits>

using namespace qzo;

// Levels are powers of the factor, rounded only on output: 1.1 to the twelfth is 3.138 and gives
// 3.1, whereas multiplying the rounded 2.9 would give 3.2. The maximum closes the ladder even when
// no power hits it.
TEST(ZoomLevelUtilities, PageAndApplicationLadders)
{
    const QList<double> page = ZoomLevelUtilities::GenerateZoomLevels(1, 5, 1.1);
    EXPECT_EQ(page, (QList<double>{1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 1.9, 2.1, 2.4, 2.6, 2.9, 3.1, 3.5, 3.8, 4.2,
                                   4.6, 5}));
    const QList<double> app = ZoomLevelUtilities::GenerateZoomLevels(1, 30, 1.1);
    ASSERT_EQ(app.size(), 37);
    EXPECT_EQ(app.mid(16), (QList<double>{4.6, 5.1, 5.6, 6.1, 6.7, 7.4, 8.1, 9.0, 9.8, 10.8, 11.9, 13.1, 14.4,
                                          15.9, 17.4, 19.2, 21.1, 23.2, 25.5, 28.1, 30}));
}

// 2.0 is equally far from 1.9 and 2.1, so 1.9 wins. Values outside the ladder take its nearest
// end.
TEST(ZoomLevelUtilities, ClosestLevelPrefersTheLowerOnATie)
{
    const QList<double> page = ZoomLevelUtilities::GenerateZoomLevels(1, 5, 1.1);
    struct Case { double value; double level; } cases[] = {
        {1.45, 1.5}, {2.0, 1.9}, {1.4, 1.3}, {0.2, 1.0}, {9.0, 5.0}, {4.8, 4.6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(page[ZoomLevelUtilities::FindClosestZoomIndex(page, c.value)], c.level) << c.value;
    }
    // An empty ladder gives -1, so the index needs a check before use.
    EXPECT_EQ(ZoomLevelUtilities::FindClosestZoomIndex({}, 1.0), -1);
}

TEST(ZoomLevelUtilities, RoundsHalvesToEven)
{
    EXPECT_EQ(ZoomLevelUtilities::RoundToOneDecimal(1.25), 1.2);
    EXPECT_EQ(ZoomLevelUtilities::RoundToOneDecimal(1.35), 1.4);
    EXPECT_EQ(ZoomLevelUtilities::RoundToOneDecimal(1.26), 1.3);
    // A number this large has no decimals in a double and must come back unchanged.
    EXPECT_EQ(ZoomLevelUtilities::RoundToOneDecimal(3e16), 3e16);
}

// The expected values fit the smaller of width / 960 and height / 540, kept between 1 and 5: 1200
// by 600 gives 1.25 and 1.11, hence 1.1. Sizes that are not positive and finite give the upper
// limit.
TEST(AppScaleUtilities, MaximumScaleFollowsTheWindowSize)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { QSizeF size; double max; } cases[] = {
        {{1920, 1080}, 2.0}, {{1366, 768}, 1.4}, {{3840, 2160}, 4.0}, {{800, 600}, 1.0}, {{1200, 600}, 1.1},
        {{0, 1080}, 5.0}, {{1920, -1}, 5.0}, {{nan, 1080}, 5.0}, {{inf, 1080}, 5.0}, {{20000, 20000}, 5.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppScaleUtilities::CalculateMaximumScale(c.size), c.max) << c.size.width() << "x" << c.size.height();
    }
}

// At 1920 by 1080 the limit is 2.0, so 2.35 ends there; NaN falls back to 1.0.
TEST(AppScaleUtilities, ClampScaleRoundsThenLimits)
{
    const QSizeF hd(1920, 1080);
    struct Case { double scale; double result; } cases[] = {
        {2.35, 2.0}, {1.25, 1.2}, {1.26, 1.3}, {0.5, 1.0}, {std::numeric_limits<double>::quiet_NaN(), 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppScaleUtilities::ClampScale(c.scale, hd), c.result) << c.scale;
    }
    EXPECT_EQ(AppScaleUtilities::ClampScale(2, QSizeF(1200, 600)), 1.1);
}
