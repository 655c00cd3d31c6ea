// The popup frame on a real X display (Xvfb, see this folder's CMakeLists.txt): the window system
// places the picker and moves the pointer. On the offscreen platform these cases skip.

#include "core/languages/LanguageUtilities.h"
#include "settingsui/cards/SelectSettingOption.h"
#include "settingsui/popups/LayoutTransformHost.h"
#include "settingsui/popups/PopupWindowInteractionBehavior.h"
#include "settingsui/popups/SelectSettingPickerWindow.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace qzo;

namespace {

class PopupOnDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the tests can use m_picker
        // without a null check.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display: run under xvfb-run with QT_QPA_PLATFORM=xcb";
        LanguageUtilities::LoadLanguage(QStringLiteral("en"));
        for (const char* label : {"DuckDuckGo", "Google", "Bing", "Startpage"})
            m_options.append(new SelectSettingOption(QString::fromLatin1(label), QStringLiteral("fa-solid fa-magnifying-glass"), &m_owner));
        m_picker = std::make_unique<SelectSettingPickerWindow>(
            QStringLiteral("Search engine"), QStringLiteral("fa-solid fa-magnifying-glass"), m_options, 0, nullptr,
            Color::FromArgb(0xFF55A012), SettingsPopupWindow::CursorLook{}, QStringLiteral("engines"));
    }

    // Takes a point in picker coordinates, which may lie outside the picker, and moves the real
    // pointer there. The wait gives the window system time to report the move.
    void MovePointer(QPoint inPicker)
    {
        QCursor::setPos(m_picker->mapToGlobal(inPicker));
        QTest::qWait(50);
    }

    // Members are destroyed in reverse order, so the picker goes before m_owner, which the options
    // were created with.
    QObject m_owner;
    QList<SelectSettingOption*> m_options;
    std::unique_ptr<SelectSettingPickerWindow> m_picker;
};

TEST_F(PopupOnDisplayTest, ThePickerLiesExactlyOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(120, 80, 900, 700);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    m_picker->AlignWithOwnerWindow(&owner);
    m_picker->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_picker.get()));
    // The window system places the window in its own time, so the geometry is awaited rather than
    // read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_picker->geometry() == owner.geometry(); }, 3000))
        << "picker at " << m_picker->geometry().x() << "," << m_picker->geometry().y() << " "
        << m_picker->width() << "x" << m_picker->height();
    EXPECT_EQ(m_picker->mapToGlobal(QPoint(0, 0)), owner.mapToGlobal(QPoint(0, 0)));
}

TEST_F(PopupOnDisplayTest, ThePointerAtAnEdgeScrollsTheZoomedContentUntilItsEnd)
{
    m_picker->setGeometry(100, 60, 760, 620);
    m_picker->show();
    m_picker->activateWindow();
    // Waits for the active window, not just an exposed one, because the zoom keys below go to the
    // focused widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_picker.get()));
    QScrollBar* horizontal = m_picker->RootScrollViewer()->horizontalScrollBar();
    QScrollBar* vertical = m_picker->RootScrollViewer()->verticalScrollBar();

    // Not zoomed: the edges do nothing.
    MovePointer(QPoint(m_picker->width() - 2, m_picker->height() / 2));
    QTest::qWait(100);
    EXPECT_EQ(horizontal->value(), 0);

    for (int i = 0; i < 10; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::AltModifier);
    ASSERT_EQ(m_picker->Behavior().Zoom(), 2.0);
    ASSERT_TRUE(m_picker->RootLayoutTransformControl()->IsMagnifying());
    // The furthest scroll value is the zoomed size minus the window: at zoom 2.0 that is 1520 -
    // 760 = 760 across and 1240 - 620 = 620 down.
    const int endX = m_picker->RootLayoutTransformControl()->width() - m_picker->width();
    const int endY = m_picker->RootLayoutTransformControl()->height() - m_picker->height();
    ASSERT_GT(endX, 0);

    // The middle of the window does not scroll.
    MovePointer(QPoint(m_picker->width() / 2, m_picker->height() / 2));
    // Zooming keeps the centre of the view, so the bars need not stand at 0 here. The values are
    // read after the move and compared with themselves.
    const int x = horizontal->value();
    const int y = vertical->value();
    QTest::qWait(150);
    EXPECT_EQ(horizontal->value(), x);
    EXPECT_EQ(vertical->value(), y);

    // The right edge scrolls to the end of the content and stops there; the left edge back to 0.
    MovePointer(QPoint(m_picker->width() - 2, m_picker->height() / 2));
    // Nothing in the test drives the scrolling; it has to go on by itself while the pointer rests
    // at the edge.
    EXPECT_TRUE(QTest::qWaitFor([&] { return horizontal->value() == endX; }, 5000)) << horizontal->value();
    EXPECT_EQ(vertical->value(), y) << "the vertical middle does not scroll";
    MovePointer(QPoint(1, m_picker->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return horizontal->value() == 0; }, 5000)) << horizontal->value();

    // A corner scrolls both ways at once.
    MovePointer(QPoint(m_picker->width() - 2, m_picker->height() - 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return horizontal->value() == endX && vertical->value() == endY; }, 5000));

    // A pointer outside the window scrolls nothing.
    MovePointer(QPoint(m_picker->width() / 2, m_picker->height() / 2));
    // 300 lies between 0 and the end at 760, so a scroll in either direction would show.
    horizontal->setValue(300);
    MovePointer(QPoint(-30, m_picker->height() / 2));
    QTest::qWait(150);
    EXPECT_EQ(horizontal->value(), 300);
}

} // namespace
