/*
 * Runs a real settings panel in a shown window and checks navigation, focus, scrolling, saving and
 * announcements. Tests set values in m_config, call Open, act through clicks, keys or the panel's
 * own methods, and then read the panel, the configuration or the mocks. Focus and scroll changes
 * are posted for later, so Settle has to run before they can be checked. The data directory is a
 * temporary one, which lets the save tests look for the settings file without touching real
 * settings.
 */
#include "core/AppConfig.h"
#include "core/SharedDataPaths.h"
#include "core/languages/LanguageUtilities.h"
#include "core/listeners/ISettingsPanelOwner.h"
#include "core/listeners/ISettingsUpdatedCallback.h"
#include "settingsui/cards/CursorIconSettingCard.h"
#include "settingsui/cards/ScaleSettingCard.h"
#include "settingsui/cards/ScaleSlider.h"
#include "settingsui/cards/SettingCardBorder.h"
#include "settingsui/cards/CardToggleSwitch.h"
#include "settingsui/cards/TextSettingCard.h"
#include "settingsui/cards/ToggleSettingCard.h"
#include "settingsui/views/SettingsControl.h"
#include "support/FakeSettingsPanelOwner.h"
#include "support/MockSettingsUpdatedCallback.h"
#include "support/Settle.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

using MockCallback = MockSettingsUpdatedCallback;

// Drains the posted focus and scroll steps of every priority.
using test::Settle;

// The fixture wraps this in a StrictMock, so a call that a test has not announced fails that test.
// The settings callback is a NiceMock instead and lets unannounced calls pass.
class MockOwner : public ISettingsPanelOwner
{
public:
    MOCK_METHOD(void, SetReadabilityLoadMaskEnabled, (bool), (override));
    MOCK_METHOD(void, SetInspectEnabled, (bool), (override));
    MOCK_METHOD(void, UpdateDebugOverlayState, (), (override));
    MOCK_METHOD(void, RestoreSettingsFocusAfterPopup, (), (override));
    MOCK_METHOD(void, RestoreApplicationInteractionAfterPopup, (), (override));
};

class SettingsControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        // Has to come before a test saves, since the settings file path is taken from this
        // directory.
        SharedDataPaths::SetDataDirectory(m_data.path());
        LanguageUtilities::LoadLanguage(QStringLiteral("en"));
        m_panel.resize(1400, 800);
        m_panel.show();
        // Qt reports a focus widget only while a window of the application is active, and many
        // tests compare against that widget.
        m_panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_panel));
    }

    void Open(double maximum = 3.0)
    {
        // The panel works on m_config itself, so tests read stored values straight from it. The
        // function handed over here is how the panel asks to be closed; counting the calls shows
        // both a missing close and a double one.
        m_panel.Initialize(m_config, m_callback, [this] { ++m_closed; }, maximum, nullptr);
        Settle();
    }

    QList<CursorIconSettingCard*> Cards() const
    {
        QList<CursorIconSettingCard*> cards;
        for (QWidget* element : m_panel.ContentList()) {
            if (auto* card = qobject_cast<CursorIconSettingCard*>(element))
                cards.append(card);
        }
        return cards;
    }

    // Gives null when no card on the present page has the title. Titles are compared with the
    // English texts loaded in SetUp, and a card found on one page must not be kept for use after a
    // switch to another.
    CursorIconSettingCard* CardTitled(const QString& title) const
    {
        for (CursorIconSettingCard* card : Cards()) {
            if (card->Title() == title)
                return card;
        }
        return nullptr;
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the focused widget, as they would from a keyboard, so the panel sees just
        // those that the widget lets through. Without a focus widget the panel receives them
        // directly.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &m_panel;
        QTest::keyClick(target, key, modifiers);
        Settle();
    }

    QTemporaryDir m_data;
    AppConfig m_config;
    ::testing::NiceMock<MockCallback> m_callback;
    ::testing::StrictMock<MockOwner> m_owner;
    // Declared after the configuration and both mocks, so it is destroyed before them and never
    // outlives what it refers to.
    SettingsControl m_panel{&m_owner};
    int m_closed = 0;
};

struct MaximumCase
{
    const char* name;
    double given;
    double stored;
};

// GoogleTest finds this by its name and prints the case's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const MaximumCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsControlMaximumTest : public SettingsControlTest, public ::testing::WithParamInterface<MaximumCase>
{
};

// The maximum is kept in tenths, and a half goes to the even one: 3.25 is 32.5 tenths and becomes
// 32, while 3.35 is 33.5 tenths and becomes 34. A value below one, such as 0.7, is raised to 1.0.
TEST_P(SettingsControlMaximumTest, TheMaximumScaleIsRoundedHalfToEvenAndLimited)
{
    Open(GetParam().given);
    EXPECT_DOUBLE_EQ(m_panel.MaximumAppScale(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsControlMaximumTest,
                         ::testing::Values(MaximumCase{"BelowOne", 0.7, 1.0}, MaximumCase{"JustAboveFive", 5.04, 5.0},
                                           MaximumCase{"HalfDown", 3.25, 3.2}, MaximumCase{"HalfUp", 3.35, 3.4}),
                         [](const ::testing::TestParamInfo<MaximumCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsControlTest, TheOverviewShowsItsHeaderAndTenNavigationCards)
{
    Open();
    const QList<QWidget*> content = m_panel.ContentList();
    ASSERT_FALSE(content.isEmpty());
    auto* header = qobject_cast<QLabel*>(content.first());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), QStringLiteral("COMMON"));
    EXPECT_EQ(header->accessibleName(), QStringLiteral("Common"));
    EXPECT_EQ(header->property("StyleClass").toString(), QStringLiteral("SectionHeader"));
    QStringList titles;
    for (CursorIconSettingCard* card : Cards()) {
        titles << card->Title();
        EXPECT_EQ(card->ActionTextValue(), QStringLiteral("Open"));
    }
    // The order matters beyond this test: other tests reach cards by position or take the last
    // one.
    EXPECT_EQ(titles, (QStringList{"Color", "Font", "Mode", "Weight", "Personalization", "Display", "Search", "Cursor",
                                   "Controls", "Advanced"}));
    EXPECT_EQ(m_panel.SaveButton()->text(), QStringLiteral("SAVE"));
    EXPECT_EQ(QApplication::focusWidget(), header) << "the overview's header takes the focus";
}

TEST_F(SettingsControlTest, ASubPageOpensAtItsTopAndBackReturnsToTheOverviewWhereItWas)
{
    // The low window makes the overview taller than its view, so that there is something to
    // scroll.
    m_panel.resize(1400, 500);
    Open();
    m_panel.RestoreContentViewport(QPoint(0, 400));
    Settle();
    // The offset is read back instead of assumed to be 400, because a scroll bar limits a value to
    // its own range. The check for more than zero keeps the later comparisons from passing without
    // any scrolling.
    const int overviewOffset = m_panel.ContentScrollViewer()->verticalScrollBar()->value();
    ASSERT_GT(overviewOffset, 0);
    CardTitled(QStringLiteral("Display"))->CardBorder()->click();
    Settle();
    EXPECT_EQ(m_panel.CommonSection(), CommonSettingsSectionKind::Display);
    EXPECT_EQ(m_panel.ContentScrollViewer()->verticalScrollBar()->value(), 0);
    auto* back = CardTitled(QStringLiteral("Back to common"));
    ASSERT_NE(back, nullptr);

    back->CardBorder()->click();
    Settle();
    EXPECT_EQ(m_panel.CommonSection(), CommonSettingsSectionKind::Overview);
    EXPECT_EQ(m_panel.ContentScrollViewer()->verticalScrollBar()->value(), overviewOffset);
    // Coming back puts the focus on the panel itself and not on the header, unlike a first
    // opening.
    EXPECT_EQ(QApplication::focusWidget(), &m_panel);

    CardTitled(QStringLiteral("Mode"))->CardBorder()->click();
    Settle();
    EXPECT_EQ(m_panel.ActiveSectionKind(), SettingsSectionKind::Mode);
    // Escape on a section page goes one step back, with the same scroll offset restored as for a
    // sub-page. The close count stays at zero to show that it did not close the panel as well.
    Press(Qt::Key_Escape);
    EXPECT_EQ(m_panel.ActiveSectionKind(), SettingsSectionKind::Common);
    EXPECT_EQ(m_panel.ContentScrollViewer()->verticalScrollBar()->value(), overviewOffset);
    EXPECT_EQ(m_closed, 0);
}

TEST_F(SettingsControlTest, EscapeOnTheOverviewClosesWithoutWritingTheFile)
{
    Open();
    // False means there is no page to go back to, and in that state Escape closes the panel.
    EXPECT_FALSE(m_panel.TryNavigateBack());
    Press(Qt::Key_Escape);
    EXPECT_EQ(m_closed, 1);
    EXPECT_FALSE(QFile::exists(SharedDataPaths::SettingsFilePath()));
}

TEST_F(SettingsControlTest, ArrowsMoveTheFocusThroughThePanelWithoutWrapping)
{
    Open();
    // With the focus on the panel itself, Down enters at the first candidate and Up at the last
    // one.
    m_panel.setFocus();
    Press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), m_panel.BackButton()) << "the first candidate";
    Press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), m_panel.SaveButton());
    m_panel.setFocus();
    Press(Qt::Key_Up);
    QWidget* last = Cards().last()->CardBorder();
    EXPECT_EQ(QApplication::focusWidget(), last);
    Press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), last) << "no wrap at the end";
    Press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), Cards().at(Cards().size() - 2)->CardBorder());

    // Sent directly and not through Press. With Shift held, Down must leave the focus on the card
    // before the last.
    QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &shiftDown);
    EXPECT_EQ(QApplication::focusWidget(), Cards().at(Cards().size() - 2)->CardBorder());
}

// Unlike the arrows, Tab wraps: from the last card it goes to the back button, and Backtab takes
// the same step in reverse.
TEST_F(SettingsControlTest, TabCyclesInsideThePanel)
{
    Open();
    Cards().last()->CardBorder()->setFocus();
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_panel.BackButton());
    Press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Cards().last()->CardBorder());
}

TEST_F(SettingsControlTest, ArrowsInsideATextBoxStayWithTheBox)
{
    Open();
    auto* card = new TextSettingCard();
    card->Setup(QStringLiteral("Address"), QStringLiteral("fa-solid fa-link"), QStringLiteral("abc"), QString());
    // No standard page is needed for this test, so a text card is added to the overview.
    m_panel.AddContent(card);
    Settle();
    card->ValueTextBox()->setFocus();
    // Both directions are tried, since the box has neighbours above it that Up could move to.
    Press(Qt::Key_Down);
    Press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), card->ValueTextBox());
}

TEST_F(SettingsControlTest, WhileAShortcutIsRecordedEscapeAndArrowsStayWithTheCard)
{
    Open();
    CardTitled(QStringLiteral("Controls"))->CardBorder()->click();
    Settle();
    QWidget* focused = QApplication::focusWidget();
    // Sets the state directly, without going through a card. Otherwise Escape would lead back to
    // the overview and Down would move the focus, which is what the next checks rule out.
    m_panel.SetShortcutCaptureActive(true);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Down);
    EXPECT_EQ(m_panel.CommonSection(), CommonSettingsSectionKind::Controls);
    EXPECT_EQ(QApplication::focusWidget(), focused);
    m_panel.UpdateActiveSection(SettingsSectionKind::Common, false, false);
    EXPECT_FALSE(m_panel.IsShortcutCaptureActive()) << "a rebuild ends the recording";
}

TEST_F(SettingsControlTest, SaveCommitsTheMovedScaleWritesTheFileAndCloses)
{
    m_config.AppScaleFactor = 1.5;
    Open(3.0);
    CardTitled(QStringLiteral("Display"))->CardBorder()->click();
    Settle();
    ScaleSettingCard* scale = nullptr;
    for (QWidget* element : m_panel.ContentList()) {
        if (auto* card = qobject_cast<ScaleSettingCard*>(element))
            scale = card;
    }
    ASSERT_NE(scale, nullptr);
    EXPECT_DOUBLE_EQ(scale->Slider()->Maximum(), 3.0);
    // Moving the slider changes just a pending value; the configuration keeps 1.5 until the save
    // button is pressed.
    scale->Slider()->SetValue(2.0);
    EXPECT_DOUBLE_EQ(m_config.AppScaleFactor, 1.5) << "the scale waits for the save";

    // The expectation must stand before the click, because the save reports the new scale while
    // the click is being handled. The checks after it need no Settle for the same reason.
    EXPECT_CALL(m_callback, UpdatedUIScale()).Times(1);
    QTest::mouseClick(m_panel.SaveButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(m_config.AppScaleFactor, 2.0);
    EXPECT_EQ(m_closed, 1);
    EXPECT_TRUE(QFile::exists(SharedDataPaths::SettingsFilePath()));
}

TEST_F(SettingsControlTest, BackDiscardsTheMovedScaleAndTheNextOpeningShowsTheStoredOne)
{
    m_config.AppScaleFactor = 1.5;
    Open(3.0);
    CardTitled(QStringLiteral("Display"))->CardBorder()->click();
    Settle();
    // Puts the pending value in place without the slider, as if the scale had been moved but not
    // saved.
    m_panel.SetPendingAppScale(2.0);
    EXPECT_CALL(m_callback, UpdatedUIScale()).Times(0);
    // The first click leaves the Display page for the overview and the second closes the panel,
    // which is why the count is one afterwards.
    QTest::mouseClick(m_panel.BackButton(), Qt::LeftButton);
    QTest::mouseClick(m_panel.BackButton(), Qt::LeftButton);
    EXPECT_EQ(m_closed, 1);
    Open(3.0);
    EXPECT_FALSE(m_panel.PendingAppScale().has_value());
    // Saving with nothing pending must keep 1.5. The expectation of no scale update set above
    // covers this save too, so a leftover 2.0 would show up twice.
    m_panel.RunSaveAction();
    EXPECT_DOUBLE_EQ(m_config.AppScaleFactor, 1.5);
}

TEST_F(SettingsControlTest, APressThatChangesNothingKeepsTheScrollPosition)
{
    m_panel.resize(1400, 500);
    Open();
    m_panel.RestoreContentViewport(QPoint(0, 300));
    Settle();
    const int before = m_panel.ContentScrollViewer()->verticalScrollBar()->value();
    QWidget* header = m_panel.ContentList().first();
    // The press and the release are sent separately so that the scroll position can be disturbed
    // between them. The release has to bring back the position from before the press, as nothing
    // on the page was changed.
    QTest::mousePress(m_panel.ContentScrollViewer()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    m_panel.ContentScrollViewer()->verticalScrollBar()->setValue(0);  // as a focus change would scroll
    Settle();
    QTest::mouseRelease(m_panel.ContentScrollViewer()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(m_panel.ContentScrollViewer()->verticalScrollBar()->value(), before);
    (void)header;
}

TEST_F(SettingsControlTest, TheApplicationCursorHidesThePointerAndGivesTheHandBack)
{
    Open();
    m_panel.ApplyApplicationCursor(true);
    EXPECT_EQ(m_panel.cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(m_panel.SaveButton()->cursor().shape(), Qt::BlankCursor);
    m_panel.ApplyApplicationCursor(false);
    EXPECT_EQ(m_panel.cursor().shape(), Qt::ArrowCursor);
    // The attribute is set on a widget that has a cursor of its own. It must be gone here, so that
    // the viewer and its content follow their parent's cursor again; giving them an arrow would
    // look the same but leave it set.
    EXPECT_FALSE(m_panel.ContentScrollViewer()->testAttribute(Qt::WA_SetCursor));
    EXPECT_FALSE(m_panel.ContentPanel()->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(m_panel.BackButton()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(m_panel.SaveButton()->cursor().shape(), Qt::PointingHandCursor);

    m_config.UseApplicationCursor = true;
    // The setting is changed after opening, so the page is built again, and the new cards must
    // take the hidden pointer from the configuration.
    m_panel.UpdateActiveSection(SettingsSectionKind::Common, false, false);
    EXPECT_EQ(Cards().first()->CardBorder()->cursor().shape(), Qt::BlankCursor) << "every card of a page follows";
}

TEST_F(SettingsControlTest, TheCardsTakeTheAccentOfThePalette)
{
    // Set before Open so that the cards are built with it. The number reads as alpha, red, green
    // and blue, here an opaque blue.
    m_config.GlobalAccentColor = Color::FromArgb(0xFF1565C0);
    Open();
    auto* header = qobject_cast<QLabel*>(m_panel.ContentList().first());
    EXPECT_EQ(header->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF1565C0));
    CursorIconSettingCard* card = Cards().first();
    EXPECT_EQ(card->ActionText()->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF1565C0));
}

TEST_F(SettingsControlTest, AnnouncementsEmptyTheLiveRegionFirst)
{
    Open();
    m_panel.Announce(QStringLiteral("Google selected"));
    // The region is emptied at once and the text follows only after Settle. That gap turns even a
    // repeat of the same message into a change of text, so the last check looks before settling.
    EXPECT_TRUE(m_panel.StatusText()->text().isEmpty());
    Settle();
    EXPECT_EQ(m_panel.StatusText()->text(), QStringLiteral("Google selected"));
    m_panel.Announce(QStringLiteral("Google selected"));
    EXPECT_TRUE(m_panel.StatusText()->text().isEmpty()) << "a repeated message is announced again";
}

TEST_F(SettingsControlTest, TheAdvancedSwitchesStoreAndReachTheWindow)
{
    Open();
    CardTitled(QStringLiteral("Advanced"))->CardBorder()->click();
    Settle();
    QList<ToggleSettingCard*> toggles;
    for (QWidget* element : m_panel.ContentList()) {
        if (auto* card = qobject_cast<ToggleSettingCard*>(element))
            toggles.append(card);
    }
    // The cards are used by position below: 0 for crash prevention, 1 for the load mask, 2 for
    // inspect and 3 for debug. A new switch in between would move them.
    ASSERT_EQ(toggles.size(), 4);
    ToggleSettingCard* debug = toggles.at(3);
    EXPECT_EQ(debug->TitleText()->text(), QStringLiteral("Debug"));

    // A click on the card's frame has to toggle the switch a single time; a frame and a switch
    // that both reacted would give a count of two.
    QSignalSpy changed(debug, &ToggleSettingCard::ToggleChanged);
    EXPECT_CALL(m_owner, UpdateDebugOverlayState()).Times(1);
    debug->CardBorder()->click();
    EXPECT_TRUE(m_config.DebugOverlayEnabled);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(debug->ToggleLabel()->text(), QStringLiteral("Enabled"));

    // Each owner call is announced just before the click that causes it, since the strict mock
    // would reject it otherwise. Crash prevention, further down, is reported through the settings
    // callback and not through the owner.
    EXPECT_CALL(m_owner, SetInspectEnabled(true)).Times(1);
    QTest::mouseClick(toggles.at(2)->EnableSwitch(), Qt::LeftButton);
    EXPECT_TRUE(m_config.InspectEnabled);
    EXPECT_CALL(m_owner, SetReadabilityLoadMaskEnabled(true)).Times(1);
    toggles.at(1)->CardBorder()->click();
    EXPECT_CALL(m_callback, UpdatedCrashPrevention()).Times(1);
    toggles.at(0)->CardBorder()->click();
    EXPECT_TRUE(m_config.VisualCrashPreventionEnabled);
}

// The window that takes the keyboard back may be either argument: the first call finds it as the
// first, the second call as the second. In the third call neither widget is such an owner, so
// nothing is restored and the count stays at two.
TEST(SettingsControlOwnerTest, AfterADialogTheMainWindowTakesTheKeyboardBack)
{
    FakeSettingsPanelOwner main;
    QWidget other;
    SettingsControl::RestoreMainOwnerAfterDialog(&main, nullptr);
    SettingsControl::RestoreMainOwnerAfterDialog(&other, &main);
    SettingsControl::RestoreMainOwnerAfterDialog(&other, &other);
    EXPECT_EQ(main.Restored, 2);
}

} // namespace
