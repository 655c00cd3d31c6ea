/*
 * Follows one window from hidden through active to minimized and checks at each stage what the
 * screen services report about its visibility, its pixels and the top-level window at a point.
 */
#include "platform/QtHostScreenServices.h"

#include <QPalette>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace qzo {
namespace {

TEST(QtHostScreenServicesTest, ReadsWhatTheWidgetPaintsAndKnowsItsWindow)
{
    QtHostScreenServices screen;
    EXPECT_FALSE(screen.IsFullscreenMagnificationActive());

    QWidget window;
    window.resize(200, 120);
    QWidget* child = new QWidget(&window);
    child->setGeometry(10, 10, 50, 50);
    // A child widget does not fill its own background by default; without this the palette's
    // colour would not be painted and the pixel would show the parent.
    child->setAutoFillBackground(true);
    QPalette palette = child->palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    child->setPalette(palette);

    EXPECT_FALSE(screen.IsForegroundAndVisible(&window)) << "a hidden window";
    EXPECT_FALSE(screen.ReadPixel(child, QPoint(0, 0)).has_value()) << "nothing is shown yet";

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(screen.IsForegroundAndVisible(&window));
    EXPECT_EQ(screen.ReadPixel(child, QPoint(0, 0)), QColor(255, 0, 255));
    // The child is 50 pixels wide, so its columns run from 0 to 49 and x = 50 is the first one
    // outside.
    EXPECT_FALSE(screen.ReadPixel(child, QPoint(50, 0)).has_value()) << "outside the widget";
    EXPECT_TRUE(screen.IsTopLevelAt(&window, child->mapToGlobal(QPoint(0, 0))));
    // The window measures 200 by 120, so this point lies beyond it.
    EXPECT_FALSE(screen.IsTopLevelAt(&window, window.mapToGlobal(QPoint(500, 500))));

    window.showMinimized();
    EXPECT_FALSE(screen.IsForegroundAndVisible(&window));
    // A null widget is a permitted argument and counts as not visible.
    EXPECT_FALSE(screen.IsForegroundAndVisible(nullptr));
}

} // namespace
} // namespace qzo
