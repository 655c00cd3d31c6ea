/*
 * Checks the size and position arithmetic for an overlay window around a scaled reading bar,
 * comparing plain numbers without opening a window.
 */
#include "reading/ReadingTabGeometry.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

TEST(ReadingTabGeometry, AnUnmeasuredBarAtScaleTwoGivesAWindowOf888By172)
{
    const QSizeF bar = ReadingTabGeometry::BarSizeOrDefault(QSizeF());
    EXPECT_EQ(bar, QSizeF(420, 62));
    EXPECT_EQ(ReadingTabGeometry::OverlayWindowSize(bar, 2), QSizeF(888, 172));
}

TEST(ReadingTabGeometry, ScalesBelowOneTenthCountAsOneTenth)
{
    EXPECT_DOUBLE_EQ(ReadingTabGeometry::EffectiveScale(0.05), 0.1);
    EXPECT_DOUBLE_EQ(ReadingTabGeometry::EffectiveScale(-3), 0.1);
    // At the held scale of 0.1 the width is 420 * 0.1 + 48 = 90; only the bar's part shrinks, not
    // the 48.
    EXPECT_EQ(ReadingTabGeometry::OverlayWindowSize(QSizeF(420, 62), 0.05), QSizeF(90, 31.4));
    EXPECT_DOUBLE_EQ(ReadingTabGeometry::CleanTopInset(62, 0.05), 8.6);
}

TEST(ReadingTabGeometry, TheWindowIsCentredOverTheHostAndNeverLeftOfIt)
{
    // Centring gives 100 + (1000 - 468) / 2 = 366. The narrower host below would give 16, so x
    // stays at 100.
    EXPECT_EQ(ReadingTabGeometry::OverlayWindowPosition(QPointF(100, 50), 1000, 468, 30), QPointF(366, 80));
    EXPECT_EQ(ReadingTabGeometry::OverlayWindowPosition(QPointF(100, 50), 300, 468, 0), QPointF(100, 50));
}

TEST(ReadingTabGeometry, TheCleanTextStartsBelowTheBarAndItsGap)
{
    EXPECT_DOUBLE_EQ(ReadingTabGeometry::CleanTopInset(62, 1), 86);
    EXPECT_DOUBLE_EQ(ReadingTabGeometry::CleanTopInset(62, 2), 172);
}

} // namespace
} // namespace qzo
