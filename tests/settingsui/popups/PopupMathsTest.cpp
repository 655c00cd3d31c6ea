/*
 * Checks the arithmetic behind the popups with plain numbers: zoom steps, the scroll offset that
 * keeps the view centred, the speed of edge scrolling, and the place and size of the pointer
 * indicator. No window is shown; only the last test builds a widget at all.
 */
#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/popups/PopupCursorIndicator.h"
#include "settingsui/popups/PopupWindowInteractionBehavior.h"

#include <gtest/gtest.h>

using namespace qzo;

namespace {

using Behavior = PopupWindowInteractionBehavior;

TEST(PopupZoomTest, StepsAreExactAndLimited)
{
    double zoom = 1.0;
    for (int i = 0; i < 10; ++i)
        zoom = Behavior::StepZoom(zoom, 0.1);
    EXPECT_EQ(zoom, 2.0) << "ten steps give exactly 2.0";
    for (int i = 0; i < 40; ++i)
        zoom = Behavior::StepZoom(zoom, 0.1);
    // Forty more steps would reach 6.0, so this shows the upper limit. The next check shows the
    // lower one, 1.0.
    EXPECT_EQ(zoom, 5.0);
    EXPECT_EQ(Behavior::StepZoom(1.0, -0.1), 1.0);
    // Plain addition gives 1.2000000000000002 for 1.1 + 0.1, so an exact match needs a rounded
    // step.
    EXPECT_EQ(Behavior::StepZoom(1.1, 0.1), 1.2);
}

TEST(PopupZoomTest, ZoomingKeepsTheCentreOfTheView)
{
    const QSizeF view(760, 620);
    // The centre at x = 380 moves to 418 at zoom 1.1, so the view must shift by 38, which is 0.05
    // * 760.
    const QPointF in = Behavior::CenteredZoomOffset(QPointF(0, 0), view, 1.0, 1.1);
    EXPECT_NEAR(in.x(), 0.05 * 760, 1e-9);
    EXPECT_NEAR(in.y(), 0.05 * 620, 1e-9);
    const QPointF out = Behavior::CenteredZoomOffset(in, view, 1.1, 1.0);
    EXPECT_NEAR(out.x(), 0, 1e-9);
    EXPECT_NEAR(out.y(), 0, 1e-9);
}

struct EdgeCase
{
    const char* name;
    double fraction;
    double speed;
};

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EdgeSpeedTest : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(EdgeSpeedTest, FallsOffWithTheSquareOfTheDepth)
{
    // The zones take 12% at both ends. At 0.06 the pointer is halfway in: -50 * 0.5 * 0.5 = -12.5.
    // A negative speed scrolls towards the start.
    EXPECT_NEAR(Behavior::EdgeScrollSpeed(1000, GetParam().fraction * 1000), GetParam().speed, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeSpeedTest,
                         ::testing::Values(EdgeCase{"AtTheStart", 0.0, -50}, EdgeCase{"HalfwayIntoTheStartZone", 0.06, -12.5},
                                           EdgeCase{"AtTheStartZonesEnd", 0.12, 0}, EdgeCase{"Middle", 0.5, 0},
                                           EdgeCase{"AtTheEndZonesStart", 0.88, 0}, EdgeCase{"AtTheEnd", 1.0, 50}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST(PopupCursorIndicatorTest, TheHotSpotLiesInsideTheTopLeftCorner)
{
    // The hot spot lies 18% into the indicator: 28 * 0.18 = 5.04, and 100 - 5.04 = 94.96.
    const QPointF at = PopupCursorIndicator::IndicatorPosition(QPointF(100, 100), QSizeF(760, 620), QSizeF(28, 28));
    EXPECT_NEAR(at.x(), 94.96, 1e-9);
    EXPECT_NEAR(at.y(), 94.96, 1e-9);
    // The lower limit is minus the indicator's own size (-28), the upper one the size of the view
    // (620).
    const QPointF beyond = PopupCursorIndicator::IndicatorPosition(QPointF(-500, 5000), QSizeF(760, 620), QSizeF(28, 28));
    EXPECT_EQ(beyond, QPointF(-28, 620)) << "the indicator may hang over an edge, no further";
}

TEST(PopupCursorIndicatorTest, TheScaleSizesIndicatorAndIcon)
{
    PopupCursorIndicator indicator;
    indicator.Configure(QStringLiteral("fa-solid fa-arrow-pointer"), Color::FromArgb(0xFFFF0000), 3.0, false);
    // At scale 1.0 the indicator measures 28 and its icon 20, so scale 3.0 gives 84 and 60.
    EXPECT_EQ(indicator.size(), QSize(84, 84));
    EXPECT_EQ(indicator.Icon()->geometry().size(), QSize(60, 60));
    EXPECT_FALSE(indicator.IsFrameVisible());
    indicator.UpdatePosition(QPointF(qQNaN(), 3), QSizeF(760, 620));
    EXPECT_TRUE(indicator.isHidden());
}

} // namespace
