#include "browser/chrome/ApplicationCursorIndicator.h"
#include "browser/chrome/EdgeScrollUtilities.h"
#include "browser/chrome/RootScrollViewer.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <cmath>

using namespace qzo;

namespace {

TEST(EdgeScrollUtilitiesTest, SpeedGrowsTowardsTheEdgeAndStopsInsideTheMargins)
{
    // A 1000 x 800 window: margins of 210 across and 240 down.
    EXPECT_DOUBLE_EQ(EdgeScrollUtilities::HorizontalMargin(1000), 210);
    EXPECT_DOUBLE_EQ(EdgeScrollUtilities::VerticalMargin(800), 240);
    EXPECT_DOUBLE_EQ(EdgeScrollUtilities::HorizontalMargin(300), 110);
    EXPECT_DOUBLE_EQ(EdgeScrollUtilities::VerticalMargin(3000), 340);

    const QSizeF window(1000, 800);
    const double halfway = 62 * 0.36 * std::pow(0.5 / 0.72, 1.6);
    EXPECT_NEAR(halfway, 12.5, 0.1);
    struct Case { QPointF pointer; QPointF velocity; };
    const Case cases[] = {
        {{0, 400}, {-62, 0}},          // at the left edge: full speed
        {{-40, 400}, {-62, 0}},        // beyond it: no faster
        {{105, 400}, {-halfway, 0}},   // half-way into the margin
        {{1000, 400}, {62, 0}},        // right edge
        {{500, 400}, {0, 0}},          // the middle does not move
        {{210, 240}, {0, 0}},          // exactly on the margins' inner sides
        {{500, 0}, {0, -62}},
        {{0, 800}, {-62, 62}},         // a corner scrolls both ways
    };
    for (const Case& c : cases) {
        const QPointF v = EdgeScrollUtilities::CalculateVelocity(c.pointer, window);
        EXPECT_NEAR(v.x(), c.velocity.x(), 1e-9) << c.pointer.x() << "," << c.pointer.y();
        EXPECT_NEAR(v.y(), c.velocity.y(), 1e-9) << c.pointer.x() << "," << c.pointer.y();
    }
    // The two curves meet where the slow part ends.
    EXPECT_NEAR(EdgeScrollUtilities::CalculateEdgeScrollVelocityMagnitude(0.72), 62 * 0.36, 1e-9);
    EXPECT_NEAR(EdgeScrollUtilities::CalculateEdgeScrollVelocityMagnitude(0.7200001), 62 * 0.36, 1e-4);
}

TEST(RootScrollViewerTest, ZoomKeepsTheCentreAndStaysInsideTheContent)
{
    const QSizeF client(1000, 800);
    EXPECT_EQ(RootScrollViewer::CenteredOffset(client, {0, 0}, 1, 2), QPointF(500, 400));
    // Back to 1 always returns to the origin.
    EXPECT_EQ(RootScrollViewer::CenteredOffset(client, {500, 400}, 2, 1), QPointF(0, 0));
    EXPECT_EQ(RootScrollViewer::CenteredOffset(client, {1000, 800}, 2, 3), QPointF(1750, 1400));
    // Zooming out near a corner cannot scroll past the smaller content.
    const QPointF out = RootScrollViewer::CenteredOffset(client, {1000, 800}, 2, 1.1);
    EXPECT_NEAR(out.x(), 100, 1e-9);
    EXPECT_NEAR(out.y(), 80, 1e-9);

    RootScrollViewer viewer;
    auto* content = new QLabel(QStringLiteral("content"));
    viewer.SetContent(content);
    viewer.resize(400, 300);
    viewer.show();
    viewer.SetZoom(2);
    EXPECT_EQ(viewer.Extent(), QSizeF(800, 600));
    viewer.SetOffset({1000, -5});
    EXPECT_EQ(viewer.Offset(), QPointF(400, 0));
    viewer.SetOffset({10.4, 0});
    EXPECT_DOUBLE_EQ(viewer.Offset().x(), 10.4) << "fractions of a pixel add up while edge scrolling";
    viewer.SetZoom(1);
    EXPECT_EQ(viewer.Offset(), QPointF(0, 0));
    // The content never grows past what the engine can draw.
    viewer.SetZoom(30);
    EXPECT_LE(std::max(viewer.Extent().width(), viewer.Extent().height()), RootScrollViewer::MaximumContentExtent);
    EXPECT_DOUBLE_EQ(viewer.Zoom(), 30);
}

TEST(ApplicationCursorIndicatorTest, LookFollowsTheKindScaleAndFrame)
{
    QWidget canvas;
    ApplicationCursorIndicator indicator(&canvas);
    EXPECT_DOUBLE_EQ(ApplicationCursorIndicator::ClampScale(4), 3);
    EXPECT_DOUBLE_EQ(ApplicationCursorIndicator::ClampScale(0.2), 0.5);

    const AppCursorLook link{QStringLiteral("fa-solid fa-hand-pointer"), QColor(0x12, 0x34, 0x56, 0x80), 4, true};
    EXPECT_TRUE(indicator.ApplyLook(AppCursorKind::Link, link));
    EXPECT_FALSE(indicator.ApplyLook(AppCursorKind::Link, link)) << "the same look is not rebuilt";
    EXPECT_EQ(indicator.Kind(), AppCursorKind::Link);
    EXPECT_EQ(indicator.size(), QSize(84, 84)) << "drawn at scale 3";
    EXPECT_TRUE(indicator.IsFrameVisible());
    EXPECT_EQ(indicator.IconColor(), QColor(0x12, 0x34, 0x56)) << "the icon is drawn opaque";
    EXPECT_EQ(indicator.IconValue(), link.Icon);

    EXPECT_TRUE(indicator.ApplyLook(AppCursorKind::Standard, {link.Icon, link.Accent, 1, false}));
    EXPECT_EQ(indicator.size(), QSize(28, 28));
    EXPECT_FALSE(indicator.IsFrameVisible());

    // The text kind is centred on the pointer, the others hang below and right of it; the
    // indicator stays within one size of the window.
    const QSizeF window(1000, 800);
    EXPECT_EQ(ApplicationCursorIndicator::PlaceFor({100, 100}, {28, 28}, true, window), QPointF(86, 86));
    EXPECT_NEAR(ApplicationCursorIndicator::PlaceFor({100, 100}, {28, 28}, false, window).x(), 100 - 28 * 0.18, 1e-9);
    EXPECT_EQ(ApplicationCursorIndicator::PlaceFor({-500, 5000}, {28, 28}, true, window), QPointF(-28, 800));
}

} // namespace
