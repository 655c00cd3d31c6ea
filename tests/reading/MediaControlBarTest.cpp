/*
 * Checks the folding bar of transport buttons and the small window that holds the reading tabs.
 * The bar runs its fades on a manual clock, so a test can stop inside a fade, reverse it, and then
 * let the time run out to see which end state wins. Clicks reach a listener, which records them in
 * order, while colours, scale and cursor are set directly and read back from the buttons. The tab
 * window is fed whole states and bounds, and asked which tab is marked, how it is coloured and
 * whether it takes the keyboard focus.
 */
#include "reading/MediaControlBar.h"
#include "reading/ReadingTabOverlayWindow.h"

#include "webview/ManualHostClock.h"

#include "core/icons/FontAwesomeIcon.h"
#include "core/listeners/IMediaControlBarListener.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace qzo::test {
namespace {

// Writes each click down as a word in one shared list, so a single comparison checks both which
// calls came and in what order.
struct RecordingListener : IMediaControlBarListener
{
    QStringList Calls;
    void OnBackClick() override { Calls.append(QStringLiteral("back")); }
    void OnForwardClick() override { Calls.append(QStringLiteral("forward")); }
    void OnPlayPauseClick() override { Calls.append(QStringLiteral("play")); }
    void OnUpClick() override { Calls.append(QStringLiteral("up")); }
    void OnDownClick() override { Calls.append(QStringLiteral("down")); }
};

class MediaControlBarTest : public ::testing::Test
{
protected:
    // Must stay ahead of the bar, which is constructed with it and has to be destroyed first.
    ManualHostClock clock;
    MediaControlBar bar{clock};

    QString ExpanderIcon() const { return bar.ExpanderButton()->Image()->Icon(); }
};

TEST_F(MediaControlBarTest, TheButtonsCallTheListenerInTheirOrder)
{
    for (MediaControlButton* button : bar.TransportButtons())
        button->click();  // no listener yet: nothing happens

    RecordingListener listener;
    bar.SetListener(&listener);
    for (MediaControlButton* button : bar.TransportButtons())
        button->click();
    EXPECT_EQ(listener.Calls.join(' '), QStringLiteral("back forward play up down"));
    // A button that took the focus on a click would draw the keyboard away from the view being
    // read.
    EXPECT_EQ(bar.TransportButtons()[0]->focusPolicy(), Qt::NoFocus);
}

TEST_F(MediaControlBarTest, UnfoldingShowsTheButtonsAndFlipsTheExpanderOnceTheFadeIsOver)
{
    bar.SetColor(Qt::white, Qt::black);
    QSignalSpy changed(&bar, &MediaControlBar::ExpandedChanged);
    bar.ExpanderButton()->click();

    EXPECT_TRUE(bar.IsExpanded());
    // The event comes with the click itself, before the clock has moved, so listeners do not wait
    // for the fade.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(bar.ButtonBar()->isHidden());
    // The icon still shows the folded state here. It flips only when the fade ends, which at 10 +
    // 180 = 190 ms after the click is over.
    EXPECT_EQ(ExpanderIcon(), QStringLiteral("fa-solid fa-angle-up"));
    clock.Advance(10ms);
    EXPECT_EQ(bar.ButtonBarOffset(), 0);
    EXPECT_DOUBLE_EQ(bar.ButtonBarTargetOpacity(), 1.0);
    clock.Advance(180ms);
    EXPECT_EQ(ExpanderIcon(), QStringLiteral("fa-solid fa-angle-down"));

    bar.SetExpanded(true);
    EXPECT_EQ(changed.count(), 1) << "no change, no event";
}

TEST_F(MediaControlBarTest, ASecondClickWithinTheFadeLeavesTheBarFolded)
{
    bar.SetColor(Qt::white, Qt::black);
    bar.ExpanderButton()->click();
    clock.Advance(50ms);
    bar.ExpanderButton()->click();
    // Long enough for whatever either click has scheduled. The first click's end of fade must not
    // turn the icon or bring the buttons back after the second has folded the bar.
    clock.Advance(400ms);

    EXPECT_FALSE(bar.IsExpanded());
    EXPECT_TRUE(bar.ButtonBar()->isHidden());
    EXPECT_EQ(ExpanderIcon(), QStringLiteral("fa-solid fa-angle-up"));
}

TEST_F(MediaControlBarTest, UnfoldingWithinTheFoldsFadeKeepsTheButtons)
{
    bar.SetColor(Qt::white, Qt::black);
    bar.SetExpanded(true);
    // Lets the first unfolding finish, so the fold below starts from a fully open bar.
    clock.Advance(300ms);
    bar.SetExpanded(false);
    // Stops inside the fold's fade. Its end would hide the buttons, so unfolding now has to keep
    // that step from taking effect later.
    clock.Advance(100ms);
    bar.SetExpanded(true);
    clock.Advance(400ms);

    EXPECT_FALSE(bar.ButtonBar()->isHidden());
    EXPECT_EQ(bar.ButtonBarOffset(), 0);
    EXPECT_EQ(ExpanderIcon(), QStringLiteral("fa-solid fa-angle-down"));
}

TEST_F(MediaControlBarTest, ColoursInvertTheTextTheyControl)
{
    bar.SetColor(Qt::white, Qt::black);
    MediaControlButton* back = bar.TransportButtons()[0];
    // The text colour fills the discs and the background colour draws the icons: white text on
    // black gives black icons on white discs. The frame behind them is a faint grey, with an alpha
    // of 30 out of 255.
    EXPECT_EQ(back->Image()->Foreground().color(), QColor(Qt::black));
    EXPECT_EQ(back->Disc()->Fill(), QColor(Qt::white));
    EXPECT_EQ(bar.ExpanderButton()->Disc()->Fill(), QColor(Qt::white));
    EXPECT_EQ(bar.ChromeFill(), QColor(127, 127, 127, 30));
}

TEST_F(MediaControlBarTest, BeforeAnyColourFoldingLeavesTheExpanderIconAlone)
{
    bar.SetExpanded(true);
    clock.Advance(300ms);
    EXPECT_EQ(ExpanderIcon(), QStringLiteral("fa-solid fa-angle-up"));
    // Until a colour is set the disc has no fill at all, which is different from a transparent or
    // black one.
    EXPECT_FALSE(bar.TransportButtons()[0]->Disc()->Fill().has_value());
}

TEST_F(MediaControlBarTest, TheApplicationCursorHidesThePointerOverTheBar)
{
    bar.ApplyApplicationCursor(true);
    EXPECT_EQ(bar.TransportButtons()[2]->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(bar.ButtonBarChrome()->cursor().shape(), Qt::BlankCursor);
    bar.ApplyApplicationCursor(false);
    EXPECT_EQ(bar.TransportButtons()[2]->cursor().shape(), Qt::PointingHandCursor);
    // The frame has no cursor of its own once the application cursor is off. It must be unset, not
    // set to an arrow, so that it takes its parent's cursor again.
    EXPECT_FALSE(bar.ButtonBarChrome()->testAttribute(Qt::WA_SetCursor));
}

TEST(ReadingTabOverlayWindow, BoundsRoundUpAndScaleStopsAtOneTenth)
{
    QWidget owner;
    owner.resize(800, 600);
    ReadingTabOverlayWindow window(&owner);
    const QPoint origin = owner.mapToGlobal(QPoint(0, 0));

    window.UpdateBounds(QPointF(origin.x() + 10, origin.y() + 5), 0.2, 120.3);
    // The position was passed with the owner's origin added and is expected without it. Sizes
    // round up, so a width of 0.2 still gives one pixel and a height of 120.3 gives 121.
    EXPECT_EQ(window.geometry(), QRect(10, 5, 1, 121));
    window.UpdateScale(0.05);
    EXPECT_DOUBLE_EQ(window.Scale(), 0.1);
}

TEST(ReadingTabOverlayWindow, WhileClosingOnlyTheCloseTabIsMarked)
{
    ReadingTabOverlayWindow window;
    // The fourth flag is what marks the close tab: the light selection test below passes the same
    // flags with that one false, and there the reading tab is marked.
    window.UpdateState(QStringLiteral("Original"), QStringLiteral("Focus"), QStringLiteral("Close"), true, true,
        true, true, QBrush(Qt::blue), false);
    EXPECT_TRUE(window.IsMarked(window.CloseTab()));
    EXPECT_FALSE(window.IsMarked(window.ReadingTab()));
    EXPECT_FALSE(window.IsMarked(window.OriginalTab()));

    // The last flag turns on the application cursor, which blanks the pointer over the tabs. In
    // this state the reading tab is hidden and the original tab carries the mark.
    window.UpdateState(QStringLiteral("Original"), QStringLiteral("Focus"), QStringLiteral("Close"), false, true,
        false, false, QBrush(Qt::blue), true);
    EXPECT_TRUE(window.IsMarked(window.OriginalTab()));
    EXPECT_TRUE(window.ReadingTab()->isHidden());
    EXPECT_EQ(window.CloseTab()->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(window.CloseTab()->focusPolicy(), Qt::NoFocus);
}

TEST(ReadingTabOverlayWindow, TheMarkedTabStaysReadableOnALightSelection)
{
    ReadingTabOverlayWindow window;
    window.UpdateState(QStringLiteral("Original"), QStringLiteral("Focus"), QStringLiteral("Close"), true, true,
        true, false, QBrush(Qt::white), false);
    // The text colour of the marked tab depends on how light the selection brush is: black on
    // white, white on the dark blue below. An unmarked tab does not lie on the brush and stays
    // white.
    EXPECT_EQ(window.TextColor(window.ReadingTab()), QColor(Qt::black));
    EXPECT_EQ(window.TextColor(window.OriginalTab()), QColor(Qt::white));

    window.UpdateState(QStringLiteral("Original"), QStringLiteral("Focus"), QStringLiteral("Close"), true, true,
        true, false, QBrush(QColor(0, 90, 180)), false);
    EXPECT_EQ(window.TextColor(window.ReadingTab()), QColor(Qt::white));
}

} // namespace
} // namespace qzo::test

namespace qzo::test {
namespace {

TEST_F(MediaControlBarTest, TheBarGrowsWithTheApplicationScaleAndKeepsItsButtonsInside)
{
    const QSize normal = bar.size();
    bar.SetScale(2.0);
    EXPECT_EQ(bar.TransportButtons()[0]->width(), 188);
    // A lower bound only: at twice the scale the bar must be more than one and a half times as
    // wide.
    EXPECT_GT(bar.width(), normal.width() * 3 / 2);
    bar.SetExpanded(true);
    clock.Advance(200ms);
    for (MediaControlButton* button : bar.TransportButtons())
        EXPECT_TRUE(bar.ButtonBar()->rect().contains(button->geometry().translated(button->parentWidget()->pos())));
    EXPECT_TRUE(bar.rect().contains(bar.ButtonBar()->geometry()));
    EXPECT_TRUE(bar.rect().contains(bar.ExpanderButton()->geometry()));

    bar.SetScale(0.0);
    EXPECT_DOUBLE_EQ(bar.Scale(), 1.0) << "a scale that makes no sense counts as 1";
}

} // namespace
} // namespace qzo::test

namespace qzo::test {
namespace {

TEST(ReadingTabOverlayWindow, ClickingATabLeavesTheKeyboardWhereItWas)
{
    QWidget owner;
    owner.resize(800, 600);
    auto* field = new QLineEdit(&owner);
    ReadingTabOverlayWindow window(&owner);
    QSignalSpy original(&window, &ReadingTabOverlayWindow::OriginalClicked);
    owner.show();
    owner.activateWindow();
    field->setFocus();
    // A field has focus only once its window is active, which the window system grants in its own
    // time. Without this wait the last check could fail for a reason unrelated to the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));

    window.UpdateState(QStringLiteral("Original"), QStringLiteral("Focus"), QStringLiteral("Close"), true, true,
        true, false, QBrush(Qt::blue), false);
    window.UpdateBounds(owner.mapToGlobal(QPoint(0, 0)), 500, 100);
    QTest::mouseClick(window.OriginalTab(), Qt::LeftButton);

    EXPECT_EQ(original.count(), 1);
    EXPECT_TRUE(field->hasFocus());
}

} // namespace
} // namespace qzo::test
