#include "browser/chrome/ZoomStepCover.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

// A view drawn red on its left half and blue on its right half, like a page whose right edge
// matters: after a step the whole grown view must show the page, never an empty band.
class HalvesView : public QWidget
{
public:
    HalvesView()
    {
        setAutoFillBackground(false);
        resize(200, 100);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::red);
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::blue);
    }
};

QColor PixelOf(QWidget& widget, QPoint at)
{
    return widget.grab().toImage().pixelColor(at);
}

} // namespace

TEST(ZoomStepCoverTest, CoversTheGrownViewWithTheStretchedFrameAndLetsThePointerThrough)
{
    HalvesView view;
    ZoomStepCover cover(60000, &view);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    cover.CoverStep(&view);
    ASSERT_TRUE(cover.IsCovering());

    // The step grows the view; the view's own drawing is now only what the engine drew before.
    view.resize(300, 150);
    EXPECT_EQ(cover.geometry(), QRect(0, 0, 300, 150)) << "the cover follows the view's new size";
    EXPECT_TRUE(cover.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(view.childAt(150, 75), nullptr) << "the pointer reaches the view";
    // The frame taken before the step is stretched: its blue half reaches the new right and bottom
    // edges, its red half the new middle-left.
    EXPECT_EQ(PixelOf(cover, QPoint(295, 145)), QColor(Qt::blue));
    EXPECT_EQ(PixelOf(cover, QPoint(140, 140)), QColor(Qt::red));
    EXPECT_EQ(PixelOf(cover, QPoint(160, 10)), QColor(Qt::blue));
}

TEST(ZoomStepCoverTest, NeverStays)
{
    HalvesView view;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // The time-out ends it.
    ZoomStepCover shortCover(20, &view);
    shortCover.CoverStep(&view);
    ASSERT_TRUE(shortCover.IsCovering());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shortCover.IsCovering(); }, 5000));

    // Dismissed at once (navigation, window resize), and a new step takes a fresh frame of the
    // view without the old cover in it.
    ZoomStepCover cover(60000, &view);
    cover.CoverStep(&view);
    cover.Dismiss();
    EXPECT_FALSE(cover.IsCovering());
    EXPECT_FALSE(cover.isVisible());

    cover.CoverStep(&view);
    view.resize(400, 200);
    cover.CoverStep(&view);
    ASSERT_TRUE(cover.IsCovering());
    EXPECT_EQ(cover.geometry(), QRect(0, 0, 400, 200));
    view.resize(200, 100);
    // The second frame was taken at 400x200: the right half of it is still blue at the old middle.
    EXPECT_EQ(PixelOf(cover, QPoint(120, 50)), QColor(Qt::blue));

    // A view that is not shown is not covered.
    QWidget hidden;
    hidden.resize(100, 100);
    ZoomStepCover none(60000, &hidden);
    none.CoverStep(&hidden);
    EXPECT_FALSE(none.IsCovering());
}
