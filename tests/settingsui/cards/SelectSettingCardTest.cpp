/*
 * Checks a card whose button opens a modal picker and shows the chosen option. The fixture puts
 * the card in a fake owner window that counts in Restored how often it is given the keyboard back.
 * Tests of labels and icons work on the card directly; tests of choosing send a key to the button,
 * wait for the picker to become the active modal widget, answer it with more keys and wait for it
 * to go. Only then do they read the signals, the label and the counter, since opening and closing
 * need the event loop to run.
 */
#include "core/icons/FontAwesomeIcon.h"
#include "core/languages/LanguageUtilities.h"
#include "settingsui/cards/DropdownButton.h"
#include "settingsui/cards/SelectSettingCard.h"
#include "settingsui/cards/SelectSettingOption.h"
#include "settingsui/cards/SettingCardBorder.h"
#include "settingsui/popups/SelectSettingPickerWindow.h"
#include "support/FakeSettingsPanelOwner.h"
#include "support/Settle.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

using test::Settle;

// The owner window is the Qt parent of the card and of the options, so it deletes them; the list
// and m_card hold plain pointers.
class SelectSettingCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected texts contain words such as "Selected" and "options" from the language
        // resources, so English is loaded before the card is built.
        LanguageUtilities::LoadLanguage(QStringLiteral("en"));
        for (const char* label : {"Start", "Help", "Last visited", "URL"})
            m_options.append(new SelectSettingOption(QString::fromLatin1(label), QStringLiteral("fa-solid fa-house"), &m_owner));
        auto* layout = new QVBoxLayout(&m_owner);
        m_card = new SelectSettingCard(&m_owner);
        layout->addWidget(m_card);
        m_owner.resize(1400, 300);
    }

    // Can be called again within a test to start over with another index or with options that were
    // replaced in m_options.
    void Setup(int index, const QString& automationName = QStringLiteral("Startup page"))
    {
        m_card->Setup(QStringLiteral("Startup page"), QStringLiteral("fa-solid fa-house"), m_options, index, automationName,
                      std::nullopt, nullptr, {}, QString());
    }

    // Opens the picker with a key on the card's button and answers it with another key.
    void ChooseWith(Qt::Key open, Qt::KeyboardModifiers modifiers, std::initializer_list<Qt::Key> answers)
    {
        m_owner.show();
        m_owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
        m_card->PickerBorder()->setFocus();
        QTest::keyClick(m_card->PickerBorder(), open, modifiers);
        // The picker may open after keyClick has returned, so its arrival is polled for up to two
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<SelectSettingPickerWindow*>(QApplication::activeModalWidget()); }, 2000));
        auto* picker = qobject_cast<SelectSettingPickerWindow*>(QApplication::activeModalWidget());
        Settle();
        for (Qt::Key answer : answers) {
            // Keys go to whatever holds the focus at that moment, as real typing would, and to the
            // picker itself when nothing has it. The focus is looked up anew for each key because
            // an answer can move it or close the picker.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : picker, answer);
            Settle();
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 2000));
        Settle();
    }

    FakeSettingsPanelOwner m_owner;
    QList<SelectSettingOption*> m_options;
    SelectSettingCard* m_card = nullptr;
};

// An index below the list selects the first option and one beyond it the last: -1 gives "Start"
// and 9 gives "URL", the fourth of four. An empty list has nothing to select, so the label and
// icon are blank and the current index is -1.
TEST_F(SelectSettingCardTest, TheSelectedIndexIsLimitedToTheList)
{
    Setup(-1);
    EXPECT_EQ(m_card->SelectedLabel()->text(), QStringLiteral("Start"));
    Setup(9);
    EXPECT_EQ(m_card->SelectedLabel()->text(), QStringLiteral("URL"));
    EXPECT_EQ(m_card->PickerBorder()->accessibleName(), QStringLiteral("Startup page URL Selected"));
    EXPECT_EQ(m_card->ResultLabel(), QStringLiteral("options")) << "a blank result label is the options word";
    m_card->Setup(QStringLiteral("Empty"), QString(), {}, 0, QString(), std::nullopt, nullptr, {}, QString());
    EXPECT_TRUE(m_card->SelectedLabel()->text().isEmpty());
    EXPECT_TRUE(m_card->SelectedIconFallback()->Icon().isEmpty());
    EXPECT_EQ(m_card->GetCurrentSelectedIndex(), -1);
}

// Index 2 is asked for, but the option there has the same label as the one at index 1, and the
// first match is what the card reports as current.
TEST_F(SelectSettingCardTest, TwoEqualLabelsOpenOnTheFirst)
{
    m_options[2] = new SelectSettingOption(QStringLiteral("Help"), QString(), &m_owner);
    Setup(2);
    EXPECT_EQ(m_card->GetCurrentSelectedIndex(), 1);
}

TEST_F(SelectSettingCardTest, AnEmptyAutomationNameStillNamesTheButton)
{
    Setup(1, QString());
    EXPECT_TRUE(m_card->CardBorder()->accessibleName().isEmpty());
    EXPECT_TRUE(m_card->TitleText()->accessibleName().isEmpty());
    EXPECT_EQ(m_card->PickerBorder()->accessibleName(), QStringLiteral("Startup page Help Selected"));
    EXPECT_EQ(m_card->SelectedLabel()->accessibleName(), QStringLiteral("Startup page Help Selected"));
}

TEST_F(SelectSettingCardTest, AFaviconOfTheCurrentOptionReplacesTheFallback)
{
    Setup(1);
    QPixmap favicon(16, 16);
    favicon.fill(Qt::blue);
    m_options[2]->SetIconBitmapInstance(favicon);
    // The owner is not shown in this test, so isVisible would be false for both icons; isHidden
    // tells whether the widget itself was hidden.
    EXPECT_TRUE(m_card->SelectedIconImage()->isHidden()) << "another option's favicon changes nothing";
    QSignalSpy notified(m_options[1], &SelectSettingOption::PropertyChanged);
    m_options[1]->SetIconBitmapInstance(favicon);
    m_options[1]->SetIconBitmapInstance(favicon);
    // The first assignment raises three property notifications, and the one at position 1 names
    // HasIconBitmapBoolean. Setting an equal picture must add nothing to the three.
    ASSERT_EQ(notified.count(), 3) << "the same picture again notifies nothing";
    EXPECT_EQ(notified.at(1).at(1).toString(), QStringLiteral("HasIconBitmapBoolean"));
    EXPECT_FALSE(m_card->SelectedIconImage()->isHidden());
    EXPECT_TRUE(m_card->SelectedIconFallback()->isHidden());
}

TEST_F(SelectSettingCardTest, DownOpensThePickerAndAChoiceIsReportedAndAnnounced)
{
    Setup(1);
    QSignalSpy changed(m_card, &SelectSettingCard::SelectionIndexChanged);
    // The picker opens on the current option, index 1, so one Down moves to index 2 and Return
    // accepts it.
    ChooseWith(Qt::Key_Down, Qt::ShiftModifier, {Qt::Key_Down, Qt::Key_Return});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(1).toInt(), 2);
    EXPECT_EQ(m_card->SelectedLabel()->text(), QStringLiteral("Last visited"));
    EXPECT_EQ(m_card->StatusText()->text(), QStringLiteral("Startup page Last visited Selected"));
    EXPECT_GE(m_owner.Restored, 2) << "the main window takes the keyboard back";

    ChooseWith(Qt::Key_Down, Qt::ControlModifier, {Qt::Key_Return});
    ASSERT_EQ(changed.count(), 2);
    // Accepting without moving still counts as a choice, so a listener must expect the same index
    // twice in a row.
    EXPECT_EQ(changed.at(1).at(1).toInt(), 2) << "the current choice is reported again";
}

TEST_F(SelectSettingCardTest, EscapeInThePickerAppliesNothing)
{
    Setup(3);
    QSignalSpy changed(m_card, &SelectSettingCard::SelectionIndexChanged);
    // Space opens the picker as well. After Escape the owner must still get the keyboard back,
    // although nothing was chosen.
    ChooseWith(Qt::Key_Space, Qt::NoModifier, {Qt::Key_Escape});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_card->SelectedLabel()->text(), QStringLiteral("URL"));
    EXPECT_GE(m_owner.Restored, 1);
}

// The wait for the picker ends once: a picker that reports its end twice applies its first answer
// once (the second report used to resume the finished wait), and a picker that goes unfinished
// counts as cancelled (the wait used to last for good and never gave the keyboard back).
TEST_F(SelectSettingCardTest, TheWaitForThePickerEndsOnceWhenItFinishesTwiceOrGoes)
{
    for (const bool goes : {false, true}) {
        SCOPED_TRACE(goes ? "the picker goes unfinished" : "the picker finishes twice");
        Setup(1);
        QSignalSpy changed(m_card, &SelectSettingCard::SelectionIndexChanged);
        // Both passes share one owner, so the counter is cleared to make sure the wait below sees
        // this pass and not the previous one.
        m_owner.Restored = 0;
        m_owner.show();
        m_owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
        m_card->PickerBorder()->setFocus();
        QTest::keyClick(m_card->PickerBorder(), Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<SelectSettingPickerWindow*>(QApplication::activeModalWidget()); }, 2000));
        // QPointer turns null when the picker is deleted, so the test can tell whether it still
        // exists before touching it again.
        QPointer<SelectSettingPickerWindow> picker = qobject_cast<SelectSettingPickerWindow*>(QApplication::activeModalWidget());
        Settle();
        if (goes) {
            delete picker.data();
        } else {
            // Events are not settled between these keys and the call to done, so that the accepted
            // picker still exists and can finish a second time, now as rejected.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : picker.data(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : picker.data(), Qt::Key_Return);
            ASSERT_FALSE(picker.isNull());
            picker->done(QDialog::Rejected);
        }
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_owner.Restored > 0; }, 2000)) << "the wait ended";
        // Gives a late second report time to arrive; without it the count below could be read too
        // early and pass wrongly.
        Settle(4);
        if (goes) {
            EXPECT_EQ(changed.count(), 0);
            EXPECT_EQ(m_card->SelectedLabel()->text(), QStringLiteral("Help"));
        } else {
            ASSERT_EQ(changed.count(), 1);
            EXPECT_EQ(changed.at(0).at(1).toInt(), 2);
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(SelectSettingCardTest, TheApplicationCursorHidesTheHandOverTheButton)
{
    Setup(0);
    m_card->ApplyApplicationCursor(true);
    EXPECT_EQ(m_card->PickerBorder()->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(m_card->CardBorder()->cursor().shape(), Qt::BlankCursor);
    m_card->ApplyApplicationCursor(false);
    EXPECT_EQ(m_card->PickerBorder()->cursor().shape(), Qt::PointingHandCursor);
    // The frame here is not clickable as a whole, so it ends with no cursor of its own and takes
    // its parent's; Qt clears WA_SetCursor when a cursor is unset.
    EXPECT_FALSE(m_card->CardBorder()->testAttribute(Qt::WA_SetCursor));
}

} // namespace
