/*
 * Checks a card that shows a keyboard shortcut and records a new one. Enter, Space or a click on
 * the shortcut button starts recording; the next usable key, with the modifiers held, becomes the
 * binding and is emitted, while Escape or loss of focus ends recording without a change.
 * CaptureStateChanged brackets each recording, and the status text and accessible names tell
 * screen readers what happened. The fixture keeps the card in an active window next to a second
 * field, so that focus can really move away. A last test covers the formatter for texts with
 * numbered placeholders.
 */
#include "core/AppShortcutBinding.h"
#include "core/languages/LanguageUtilities.h"
#include "settingsui/SettingsText.h"
#include "settingsui/cards/ShortcutButton.h"
#include "settingsui/cards/ShortcutSettingCard.h"
#include "support/Settle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <ostream>

using namespace qzo;

namespace {

using test::Settle;

class ShortcutSettingCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LanguageUtilities::LoadLanguage(QStringLiteral("en"));
        auto* layout = new QVBoxLayout(&m_window);
        m_card = new ShortcutSettingCard(&m_window);
        m_other = new QLineEdit(&m_window);
        layout->addWidget(m_card);
        layout->addWidget(m_other);
        // The three flags of the binding are Alt, Control and Shift in that order, so this one
        // reads "Alt + S".
        m_card->Setup(QStringLiteral("Open settings"), QStringLiteral("fa-solid fa-gear"),
                      AppShortcutBinding{QStringLiteral("settings"), QStringLiteral("S"), true, false, false},
                      QStringLiteral("Press shortcut"), QStringLiteral("Open settings"));
        m_window.resize(1400, 300);
        m_window.show();
        m_window.activateWindow();
        // Focus events reach a widget only in an active window, so being exposed is not enough
        // here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_card->ShortcutBorder()->setFocus();
        Settle();
    }

    // Sends press and release straight to the shortcut button, whatever has the focus, and lets
    // pending events run before the caller checks the state.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyPress(m_card->ShortcutBorder(), key, modifiers);
        QTest::keyRelease(m_card->ShortcutBorder(), key, modifiers);
        Settle();
    }

    QWidget m_window;
    ShortcutSettingCard* m_card = nullptr;
    QLineEdit* m_other = nullptr;
};

TEST_F(ShortcutSettingCardTest, ShowsTheBindingAndNamesItForScreenReaders)
{
    EXPECT_EQ(m_card->ShortcutText()->text(), "Alt + S");
    EXPECT_EQ(m_card->ShortcutBorder()->accessibleName(), "Open settings, current shortcut Alt + S. Press Enter to change.");
    EXPECT_EQ(m_card->CardBorder()->accessibleName(), "Open settings");
    // A binding with only its first field set has no key and no modifiers, and so shows as empty
    // text.
    m_card->Setup(QStringLiteral("Unbound"), QStringLiteral("fa-solid fa-gear"), AppShortcutBinding{QStringLiteral("x")},
                  QStringLiteral("Press shortcut"), QString());
    EXPECT_EQ(m_card->ShortcutText()->text(), "");
    EXPECT_EQ(m_card->CardBorder()->accessibleName(), "Unbound") << "an absent label falls back to the title";
}

// A key press during recording and the binding it must give. When keyName is null the three flags
// are not looked at.
struct RecordCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* keyName;  // null: recording goes on
    bool alt;
    bool control;
    bool shift;
};

void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

// The base fixture already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class ShortcutRecordingTest : public ShortcutSettingCardTest, public ::testing::WithParamInterface<RecordCase>
{
protected:
    // The window's end takes the focus from a card still recording, which cancels it.
    void TearDown() override { QObject::disconnect(m_card, nullptr, m_card, nullptr); }

    // The signal handlers append to these lists. They are destroyed before the window in the base
    // class, so a card still recording at that point would write to dead lists if TearDown did not
    // disconnect the handlers first.
    QList<AppShortcutBinding> m_changed;
    QList<bool> m_states;
};

TEST_P(ShortcutRecordingTest, RecordsTheKeyWithTheModifiersHeld)
{
    const RecordCase& c = GetParam();
    // References to the fixture's lists, not locals, because the connections outlive the test
    // body.
    QList<AppShortcutBinding>& changed = m_changed;
    QList<bool>& states = m_states;
    QObject::connect(m_card, &ShortcutSettingCard::ShortcutChanged, m_card,
            [&](ShortcutSettingCard*, const ShortcutChangedEventArgs& args) { changed.append(args.Binding); });
    QObject::connect(m_card, &ShortcutSettingCard::CaptureStateChanged, m_card,
            [&](ShortcutSettingCard*, bool capturing) { states.append(capturing); });
    Key(Qt::Key_Return);
    ASSERT_TRUE(m_card->IsCapturing());
    EXPECT_EQ(m_card->ShortcutText()->text(), "Press shortcut");
    EXPECT_TRUE(m_card->ShortcutBorder()->IsCapturingLook());

    Key(c.key, c.modifiers);
    if (!c.keyName) {
        EXPECT_TRUE(m_card->IsCapturing());
        EXPECT_TRUE(changed.isEmpty());
        // Recording has started but not ended, so there is one state and no false after it.
        EXPECT_EQ(states, QList<bool>{true});
        return;
    }
    EXPECT_FALSE(m_card->IsCapturing());
    EXPECT_FALSE(m_card->ShortcutBorder()->IsCapturingLook());
    ASSERT_EQ(changed.size(), 1);
    // The first field is still "settings" from Setup: recording replaces the key and the modifiers
    // but keeps what the binding belongs to.
    EXPECT_EQ(changed[0], (AppShortcutBinding{QStringLiteral("settings"), QString::fromLatin1(c.keyName), c.alt, c.control, c.shift}));
    EXPECT_EQ(m_card->Binding(), changed[0]);
    EXPECT_EQ(states, (QList<bool>{true, false}));
}

// Tab, the arrows and Delete are recorded as keys like any other instead of moving the focus or
// clearing the binding. A modifier pressed alone is not a shortcut yet, and Enter and Space, which
// start a recording, cannot be recorded without modifiers, so these four cases leave recording on.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutRecordingTest,
    ::testing::Values(RecordCase{"ControlShiftT", Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier, "T", false, true, true},
                      RecordCase{"AltF6", Qt::Key_F6, Qt::AltModifier, "F6", true, false, false},
                      RecordCase{"PlainLetter", Qt::Key_K, Qt::NoModifier, "K", false, false, false},
                      RecordCase{"ArrowLeft", Qt::Key_Left, Qt::NoModifier, "Left", false, false, false},
                      RecordCase{"ControlDown", Qt::Key_Down, Qt::ControlModifier, "Down", false, true, false},
                      RecordCase{"Tab", Qt::Key_Tab, Qt::NoModifier, "Tab", false, false, false},
                      RecordCase{"Delete", Qt::Key_Delete, Qt::NoModifier, "Delete", false, false, false},
                      RecordCase{"ShiftedPlusAsOnAUsLayout", Qt::Key_Plus, Qt::ShiftModifier, "OemPlus", false, false, true},
                      RecordCase{"AltAloneKeepsRecording", Qt::Key_Alt, Qt::AltModifier, nullptr, false, false, false},
                      RecordCase{"ControlAloneKeepsRecording", Qt::Key_Control, Qt::ControlModifier, nullptr, false, false, false},
                      RecordCase{"EnterKeepsRecording", Qt::Key_Return, Qt::NoModifier, nullptr, false, false, false},
                      RecordCase{"SpaceKeepsRecording", Qt::Key_Space, Qt::NoModifier, nullptr, false, false, false}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// Cancels one recording with Escape and a second by moving the focus to the other field; neither
// may touch the binding.
TEST_F(ShortcutSettingCardTest, EscapeAndFocusLossCancelWithoutAChange)
{
    QSignalSpy changed(m_card, &ShortcutSettingCard::ShortcutChanged);
    QSignalSpy states(m_card, &ShortcutSettingCard::CaptureStateChanged);
    Key(Qt::Key_Space);
    ASSERT_TRUE(m_card->IsCapturing());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(m_card->IsCapturing());
    EXPECT_EQ(m_card->ShortcutText()->text(), "Alt + S");
    EXPECT_EQ(m_card->StatusText()->text(), "Open settings shortcut unchanged.");

    QTest::mouseClick(m_card->ShortcutBorder(), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(m_card->IsCapturing());
    EXPECT_EQ(m_card->StatusText()->text(), "Open settings, press the new shortcut. Press Escape to cancel.");
    m_other->setFocus();
    Settle();
    EXPECT_FALSE(m_card->IsCapturing());
    EXPECT_EQ(changed.count(), 0);
    // Two recordings with a start and an end each make four state changes.
    EXPECT_EQ(states.count(), 4);
    EXPECT_EQ(m_card->Binding().Key, "S");
}

TEST_F(ShortcutSettingCardTest, AnnouncesTheNewShortcutAndKeysGoOnWhenIdle)
{
    Key(Qt::Key_Return);
    Key(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    // The text lists Ctrl before Shift before the key, and the button's accessible name must
    // follow the new binding at once.
    EXPECT_EQ(m_card->StatusText()->text(), "Open settings shortcut set to Ctrl + Shift + T.");
    EXPECT_EQ(m_card->ShortcutBorder()->accessibleName(),
              "Open settings, current shortcut Ctrl + Shift + T. Press Enter to change.");
    // Idle, a key other than Enter or Space is not the card's.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // The result false tells the caller that the key was not used, so it can go on to other
    // handlers, such as scrolling or navigation.
    EXPECT_FALSE(m_card->OnShortcutBorderKeyDown(&down));
    EXPECT_FALSE(m_card->IsCapturing());
}

// Placeholders count from 0 and may come in any order, and doubled braces stand for literal ones:
// "{1}/{0} {{x}}" gives "Ctrl + Z/Zoom {x}". An unclosed or stray brace, an index past the two
// arguments or a name instead of a number gives nullopt, not a partly filled text.
TEST(SettingsTextFormatTest, FillsArgumentsAndRefusesBrokenFormats)
{
    const QStringList arguments{QStringLiteral("Zoom"), QStringLiteral("Ctrl + Z")};
    EXPECT_EQ(SettingsText::FormatComposite(QStringLiteral("{0} set to {1}."), arguments), "Zoom set to Ctrl + Z.");
    EXPECT_EQ(SettingsText::FormatComposite(QStringLiteral("{1}/{0} {{x}}"), arguments), "Ctrl + Z/Zoom {x}");
    EXPECT_EQ(SettingsText::FormatComposite(QStringLiteral("{0} {"), arguments), std::nullopt);
    EXPECT_EQ(SettingsText::FormatComposite(QStringLiteral("{0} }"), arguments), std::nullopt);
    EXPECT_EQ(SettingsText::FormatComposite(QStringLiteral("{2}"), arguments), std::nullopt);
    EXPECT_EQ(SettingsText::FormatComposite(QStringLiteral("{a}"), arguments), std::nullopt);
}

} // namespace
