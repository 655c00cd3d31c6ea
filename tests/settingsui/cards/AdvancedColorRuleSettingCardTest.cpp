/*
 * Drives a rule card with synthetic mouse, key and window events and checks which signals come out
 * and how the card looks while dragged. The fixture puts a fresh card into a shown window, gives
 * it known colours and texts, and frees the mouse grab afterwards. Signal spies are set up before
 * the first event, and their counts add up over a whole test, so a later expectation includes what
 * earlier steps raised. Waits run the Qt event loop, because the long press is a timer that fires
 * there.
 */
#include "core/icons/FontAwesomeIcon.h"
#include "core/languages/LanguageUtilities.h"
#include "settingsui/cards/AdvancedColorRuleSettingCard.h"
#include "settingsui/cards/CardIconButton.h"
#include "settingsui/cards/CardToggleSwitch.h"
#include "settingsui/cards/ColorSwatch.h"
#include "settingsui/cards/RuleDragHandle.h"
#include "settingsui/cards/SettingCardBorder.h"
#include "support/FakeSettingsPanelOwner.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

// Gestures on a rule card with the real 350 ms long-press timer.
class AdvancedColorRuleSettingCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The accessible names expected below are English sentences built around the title, so the
        // language has to be loaded before Setup runs.
        LanguageUtilities::LoadLanguage(QStringLiteral("en"));
        m_window.resize(1600, 400);
        // The window is the Qt parent and deletes the card, so the fixture holds a plain pointer
        // and must not delete it.
        m_card = new AdvancedColorRuleSettingCard(&m_window);
        m_card->setGeometry(0, 0, 1600, 300);
        m_card->Setup(QStringLiteral("Color rule 1"), Color::FromArgb(0xFFFFFFFF), Color::FromArgb(0xFFF0F0F0), true,
                      QStringLiteral("Enabled"), QStringLiteral("Disabled"));
        m_window.show();
        // Visibility checks and global positions need a window that is really on screen. ASSERT
        // stops the test here if it never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // The mouse grabber is global to the application. A test that stops between press and release
    // could leave a grab behind, which would carry over into the next test.
    void TearDown() override
    {
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
    }

    QWidget* Title() const { return m_card->TitleText(); }
    // Coordinates are local to the title label: 5 pixels in from the left and half way down. The
    // label is part of the card but not one of its action controls, so a press here counts as a
    // press on the card.
    QPoint TitlePoint() const { return QPoint(5, Title()->height() / 2); }

    FakeSettingsPanelOwner m_window;
    AdvancedColorRuleSettingCard* m_card = nullptr;
};

TEST_F(AdvancedColorRuleSettingCardTest, SetupNamesTheCardAndItsControls)
{
    EXPECT_EQ(m_card->SourceColorPreview()->SwatchColor(), Color::FromArgb(0xFFFFFFFF));
    EXPECT_EQ(m_card->TargetColorPreview()->SwatchColor(), Color::FromArgb(0xFFF0F0F0));
    EXPECT_TRUE(m_card->EnableSwitch()->isChecked());
    EXPECT_EQ(m_card->ToggleLabel()->text(), QStringLiteral("Enabled"));
    EXPECT_EQ(m_card->EditButton()->accessibleName(), QStringLiteral("Open Color rule 1"));
    EXPECT_EQ(m_card->RemoveButton()->accessibleName(), QStringLiteral("Remove rule Color rule 1"));
    EXPECT_EQ(m_card->DragHandle()->accessibleName(), QStringLiteral("Reorder rule Color rule 1"));
    EXPECT_EQ(m_card->RemoveButton()->CurrentForegroundBrush(), QStringLiteral("SettingsDangerBrush"));
    // A rule that is enabled is not thereby active: the switch is on, yet the card starts out
    // inactive.
    EXPECT_FALSE(m_card->IsActiveBoolean());
}

TEST_F(AdvancedColorRuleSettingCardTest, AShortPressIsAClickAndALongPressADrag)
{
    QSignalSpy clicked(m_card, &AdvancedColorRuleSettingCard::CardClicked);
    QSignalSpy started(m_card, &AdvancedColorRuleSettingCard::ReorderDragStarted);
    QSignalSpy completed(m_card, &AdvancedColorRuleSettingCard::ReorderDragCompleted);
    QSignalSpy canceled(m_card, &AdvancedColorRuleSettingCard::ReorderDragCanceled);

    // Well inside the 350 ms, so that a busy machine still releases in time.
    QTest::mousePress(Title(), Qt::LeftButton, {}, TitlePoint());
    QTest::qWait(100);
    QTest::mouseRelease(Title(), Qt::LeftButton, {}, TitlePoint());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(started.count(), 0);

    QTest::mousePress(Title(), Qt::LeftButton, {}, TitlePoint());
    // Returns as soon as the drag has started and gives up after 1000 ms, well past the 350 ms
    // timer, so a slow machine does not fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return started.count() == 1; }, 1000));
    EXPECT_TRUE(m_card->IsDragging());
    // Argument 1 of the signal is the pointer in global coordinates, so the local press point has
    // to be mapped before comparing.
    EXPECT_EQ(started[0][1].toPointF(), QPointF(Title()->mapToGlobal(TitlePoint())));
    QTest::mouseRelease(Title(), Qt::LeftButton, {}, TitlePoint());
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(canceled.count(), 0);
    // Still the one click of the short press above: the release that ends a drag must not count as
    // a second click.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(m_card->IsDragging());
}

TEST_F(AdvancedColorRuleSettingCardTest, MovingMoreThan18CancelsClickAndLongPress)
{
    QSignalSpy clicked(m_card, &AdvancedColorRuleSettingCard::CardClicked);
    QSignalSpy started(m_card, &AdvancedColorRuleSettingCard::ReorderDragStarted);

    // Exactly 18 keeps the press pending: the long press still comes.
    QTest::mousePress(Title(), Qt::LeftButton, {}, TitlePoint());
    QTest::mouseMove(Title(), TitlePoint() + QPoint(18, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return started.count() == 1; }, 1000));
    QTest::mouseRelease(Title(), Qt::LeftButton, {}, TitlePoint() + QPoint(18, 0));

    QTest::mousePress(Title(), Qt::LeftButton, {}, TitlePoint());
    // One pixel past the limit drops the press. The 500 ms wait outlasts the long-press timer, and
    // releasing at the starting point shows that moving back does not revive the click.
    QTest::mouseMove(Title(), TitlePoint() + QPoint(19, 0));
    QTest::qWait(500);
    QTest::mouseRelease(Title(), Qt::LeftButton, {}, TitlePoint());
    // The single start belongs to the first press, the one moved by 18. The zero clicks cover both
    // presses: the first became a drag, the second was dropped.
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(AdvancedColorRuleSettingCardTest, TheHandleStartsADragAtOnceAndMovesFollowIt)
{
    QSignalSpy started(m_card, &AdvancedColorRuleSettingCard::ReorderDragStarted);
    QSignalSpy moved(m_card, &AdvancedColorRuleSettingCard::ReorderDragMoved);
    QSignalSpy completed(m_card, &AdvancedColorRuleSettingCard::ReorderDragCompleted);
    QSignalSpy clicked(m_card, &AdvancedColorRuleSettingCard::CardClicked);
    RuleDragHandle* handle = m_card->DragHandle();

    // The right button must not start a drag on the handle. The left press further down does so
    // with no wait in between, so the handle does not use the long-press timer.
    QTest::mousePress(handle, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(handle, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(started.count(), 0);

    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(started.count(), 1);
    // The pointer goes 35 pixels down from the press point. One move event gives one moved signal,
    // and the release then completes the drag without a click.
    QTest::mouseMove(handle, QPoint(5, 40));
    EXPECT_EQ(moved.count(), 1);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(5, 40));
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(AdvancedColorRuleSettingCardTest, LosingTheCaptureCancelsADragOnceAndResetsAPress)
{
    QSignalSpy started(m_card, &AdvancedColorRuleSettingCard::ReorderDragStarted);
    QSignalSpy canceled(m_card, &AdvancedColorRuleSettingCard::ReorderDragCanceled);
    QSignalSpy clicked(m_card, &AdvancedColorRuleSettingCard::CardClicked);

    QTest::mousePress(m_card->DragHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    // A stack event can be sent twice because sendEvent delivers it at once and does not take
    // ownership. The second delivery finds no drag left to cancel, so the count stays at 1.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(m_card, &deactivate);
    QApplication::sendEvent(m_card, &deactivate);
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_FALSE(m_card->IsDragging());
    // The button is still down as far as the test is concerned. This late release ends the gesture
    // and must add neither a click nor another cancel, which the totals at the end confirm.
    QTest::mouseRelease(m_card->DragHandle(), Qt::LeftButton, {}, QPoint(5, 5));

    // While merely pressing: nothing raised, and the press is gone (no click, no long press).
    QTest::mousePress(Title(), Qt::LeftButton, {}, TitlePoint());
    QApplication::sendEvent(m_card, &deactivate);
    // Longer than 350 ms, so a timer that survived the deactivation would show up as a second
    // start.
    QTest::qWait(450);
    QTest::mouseRelease(Title(), Qt::LeftButton, {}, TitlePoint());
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(AdvancedColorRuleSettingCardTest, ButtonsAndTheSwitchRaiseOnlyTheirOwnEvents)
{
    QSignalSpy clicked(m_card, &AdvancedColorRuleSettingCard::CardClicked);
    QSignalSpy started(m_card, &AdvancedColorRuleSettingCard::ReorderDragStarted);
    QSignalSpy edit(m_card, &AdvancedColorRuleSettingCard::EditClicked);
    QSignalSpy remove(m_card, &AdvancedColorRuleSettingCard::RemoveClicked);
    QSignalSpy toggled(m_card, &AdvancedColorRuleSettingCard::ToggleChanged);

    // Holding the edit button for 450 ms is long enough for a long press on the card. It must stay
    // a plain button click: one edit, no drag.
    QTest::mousePress(m_card->EditButton(), Qt::LeftButton);
    QTest::qWait(450);
    QTest::mouseRelease(m_card->EditButton(), Qt::LeftButton);
    QTest::mouseClick(m_card->RemoveButton(), Qt::LeftButton);
    QTest::mouseClick(m_card->EnableSwitch(), Qt::LeftButton);
    EXPECT_EQ(edit.count(), 1);
    EXPECT_EQ(remove.count(), 1);
    ASSERT_EQ(toggled.count(), 1);
    // Setup switched the rule on, so the first click reports the new state, false, as argument 1.
    EXPECT_FALSE(toggled[0][1].toBool());
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(started.count(), 0);
    // The icon inside the button counts as the button too, so a press that lands on the glyph is
    // not taken for a press on the card.
    EXPECT_TRUE(m_card->IsPointerFromActionControl(m_card->EditButton()->Icon()));
    EXPECT_FALSE(m_card->IsPointerFromActionControl(Title()));
}

TEST_F(AdvancedColorRuleSettingCardTest, KeysOnTheCardAndOnTheHandle)
{
    QSignalSpy clicked(m_card, &AdvancedColorRuleSettingCard::CardClicked);
    QSignalSpy up(m_card, &AdvancedColorRuleSettingCard::MoveUpRequested);
    QSignalSpy down(m_card, &AdvancedColorRuleSettingCard::MoveDownRequested);
    QTest::keyClick(m_card->CardBorder(), Qt::Key_Return);
    // Shift does not keep Space from activating the card, just as it does not keep Up from moving
    // the rule below.
    QTest::keyClick(m_card->CardBorder(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(clicked.count(), 2);
    // Up and Left both ask for a move up, which gives 2, and Right asks for a move down, which
    // gives 1.
    QTest::keyClick(m_card->DragHandle(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(m_card->DragHandle(), Qt::Key_Left);
    QTest::keyClick(m_card->DragHandle(), Qt::Key_Right);
    EXPECT_EQ(up.count(), 2);
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(m_card->CardBorder()->focusPolicy(), Qt::StrongFocus);
}

TEST_F(AdvancedColorRuleSettingCardTest, TheDraggingLookIsSetOnceAndRemovedWhole)
{
    const int restingY = m_card->y();
    m_card->SetDraggingVisual(true, 40);
    // Repeating the call must change nothing: the style class is listed once and the offset is not
    // added again, so the card sits at restingY + 40 and not at restingY + 80.
    m_card->SetDraggingVisual(true, 40);
    EXPECT_EQ(m_card->CardBorder()->StyleClasses().count(QStringLiteral("Dragging")), 1);
    EXPECT_DOUBLE_EQ(m_card->VerticalTranslation(), 40);
    EXPECT_EQ(m_card->ZIndex(), 100);
    EXPECT_EQ(m_card->y(), restingY + 40);
    m_card->SetDraggingVisual(false, 0);
    EXPECT_FALSE(m_card->IsDraggingVisual());
    EXPECT_EQ(m_card->ZIndex(), 0);
    EXPECT_EQ(m_card->y(), restingY);

    AdvancedColorRuleSettingCard::SetDropIndicatorVisibility(m_card->DropAfterIndicator(), true);
    EXPECT_TRUE(AdvancedColorRuleSettingCard::IsDropIndicatorVisible(m_card->DropAfterIndicator()));
    // isVisible is true only if the parents are shown as well, so this check relies on the window
    // shown in SetUp.
    EXPECT_TRUE(m_card->DropAfterIndicator()->isVisible());
}

} // namespace
