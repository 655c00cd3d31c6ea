/*
 * Drives the mode, weight and font pages through their cards and checks what ends up in the
 * configuration. A test prepares m_config, shows a section, then clicks a card or turns a switch
 * and reads the stored choice back. Two kinds of state are kept apart throughout: which entries
 * are enabled, and which one is current. Card clicks are emitted as signals and followed by Settle
 * before the result is read, while the weight switches are read back at once.
 */
#include "settingsui/cards/CardIconButton.h"
#include "settingsui/cards/CardToggleSwitch.h"
#include "settingsui/cards/FontSettingCard.h"
#include "settingsui/cards/ToggleSettingCard.h"
#include "settingsui/views/FontSectionPage.h"
#include "settingsui/views/ReadingChoicePages.h"
#include "views/SettingsPageFixture.h"

#include <QLabel>

using namespace qzo;
using ::testing::Exactly;

namespace {

class ReadingChoicePagesTest : public SettingsPageFixture
{
protected:
    // Tests ask for the cards again at each use instead of keeping a list, so they hold no pointer
    // to a card from before a change of the page.
    QList<ToggleSettingCard*> Toggles() const { return CardsOf<ToggleSettingCard>(); }
    QList<FontSettingCard*> Fonts() const { return CardsOf<FontSettingCard>(); }
};

// Two updates are expected, one for making the value current and one for falling back to the
// default.
TEST_F(ReadingChoicePagesTest, ModeCardsMakeAValueCurrentAndTheCurrentOneDefaultAgain)
{
    Show(SettingsSectionKind::Mode);
    ASSERT_EQ(Toggles().size(), 3);
    EXPECT_EQ(Toggles()[0]->TitleText()->text(), QStringLiteral("Clean"));
    EXPECT_EQ(Toggles()[2]->TitleText()->text(), QStringLiteral("Marquee"));
    EXPECT_CALL(m_callback, UpdatedMode()).Times(Exactly(2));
    // Its switch is off, and it becomes current all the same.
    Q_EMIT Toggles()[1]->CardClicked(Toggles()[1]);
    Settle();
    EXPECT_EQ(m_config.SelectedAccessibilityReadMode, ReadModes::SingleWord);
    EXPECT_TRUE(Toggles()[1]->IsActiveBoolean());
    // The same click on the card that is now current works as an undo: the mode goes back to
    // Default.
    Q_EMIT Toggles()[1]->CardClicked(Toggles()[1]);
    Settle();
    EXPECT_EQ(m_config.SelectedAccessibilityReadMode, ReadModes::Default);
}

TEST_F(ReadingChoicePagesTest, WeightSwitchesKeepTheOrderInWhichTheyWereTurnedOn)
{
    // Starts with no stored list at all, which is a different state from the empty list checked
    // further down.
    m_config.EnabledAccessibilityWeights.reset();
    m_config.SelectedAccessibilityWeight = ViewerWeights::Bold;
    Show(SettingsSectionKind::Weight);
    ASSERT_EQ(Toggles().size(), 3);
    EXPECT_EQ(Toggles()[2]->TitleText()->text(), QStringLiteral("Bionic"));
    // Switches report nothing and keep the current weight, even the current one's own switch.
    Toggles()[1]->EnableSwitch()->setChecked(true);
    Toggles()[0]->EnableSwitch()->setChecked(true);
    // The card at index 1 was turned on before the one at index 0, so Bold comes before Italic. A
    // list rebuilt in card order would fail here.
    EXPECT_EQ(m_config.EnabledAccessibilityWeights, (QList<ViewerWeights>{ViewerWeights::Bold, ViewerWeights::Italic}));
    Toggles()[1]->EnableSwitch()->setChecked(false);
    Toggles()[0]->EnableSwitch()->setChecked(false);
    // Turning off the last switch leaves a list that is present but empty; it does not go back to
    // being unset.
    ASSERT_TRUE(m_config.EnabledAccessibilityWeights.has_value());
    EXPECT_TRUE(m_config.EnabledAccessibilityWeights->isEmpty());
    EXPECT_EQ(m_config.SelectedAccessibilityWeight, ViewerWeights::Bold);
    Toggles()[1]->EnableSwitch()->setChecked(true);
    EXPECT_EQ(Toggles()[1]->ToggleLabel()->text(), QStringLiteral("Enabled"));
}

TEST_F(ReadingChoicePagesTest, NamesOfModesAndWeights)
{
    EXPECT_EQ(ReadingChoicePages::GetModeName(ReadModes::Default), QStringLiteral("Default"));
    EXPECT_EQ(ReadingChoicePages::GetWeightName(ViewerWeights::Italic), QStringLiteral("Italic"));
    // A value with no name of its own falls back to its number, so 9 gives "9".
    EXPECT_EQ(ReadingChoicePages::GetWeightName(ViewerWeights(9)), QStringLiteral("9"));
}

TEST_F(ReadingChoicePagesTest, TheFontPageStartsWithThreeEmptySlots)
{
    m_config.EnabledAccessibilityFontFamilies.reset();
    Show(SettingsSectionKind::Font);
    // Showing the page is enough to turn the unset list into three empty strings.
    EXPECT_EQ(m_config.EnabledAccessibilityFontFamilies, QStringList(3, QString()));
    ASSERT_EQ(Fonts().size(), 3);
    EXPECT_EQ(Fonts()[2]->NumberLabel()->text(), QStringLiteral("C"));
    EXPECT_EQ(Fonts()[0]->TitleText()->text(), QStringLiteral("Default"));
    EXPECT_EQ(Fonts()[0]->CardBorder()->accessibleName(), QStringLiteral("A Default"));
    EXPECT_EQ(Fonts()[0]->EditButton()->accessibleName(), QStringLiteral("Open A Default"));
    // isVisibleTo asks whether the button would show if its card did, so the answer does not
    // depend on the card being on screen.
    EXPECT_FALSE(Fonts()[0]->ClearButton()->isVisibleTo(Fonts()[0]));
    // An empty slot does nothing on a click.
    Q_EMIT Fonts()[0]->CardClicked(Fonts()[0]);
    Settle();
    EXPECT_FALSE(m_config.SelectedAccessibilityFontFamily.has_value());
}

// The three expected font updates are the choice of Atkinson, the clearing of that current font
// and the click on Verdana. The cancelled dialog and the clearing of Lexend leave the current font
// alone and must not add a fourth.
TEST_F(ReadingChoicePagesTest, FontSlotsAreChosenClearedAndMadeCurrent)
{
    // Two stored names still give three cards, which leaves the last slot empty for the dialog
    // step.
    m_config.EnabledAccessibilityFontFamilies = QStringList{QStringLiteral("Lexend"), QStringLiteral("Verdana")};
    m_config.SelectedAccessibilityFontFamily = QStringLiteral("Arial");
    Show(SettingsSectionKind::Font);
    ASSERT_EQ(Fonts().size(), 3);
    EXPECT_TRUE(Fonts()[1]->ClearButton()->isVisibleTo(Fonts()[1]));

    // The empty slot's pen opens the dialog at Arial; Arial being current, the new font becomes current.
    EXPECT_CALL(m_callback, UpdatedFont()).Times(Exactly(3));
    m_backend.FontAnswer = QStringLiteral("Atkinson");
    QTest::mouseClick(Fonts()[2]->EditButton(), Qt::LeftButton);
    Settle();
    ASSERT_EQ(m_backend.FontCalls.size(), 1);
    EXPECT_EQ(m_backend.FontCalls[0].InitialFamily, QStringLiteral("Arial"));
    EXPECT_EQ(m_window.Restored, 1);
    EXPECT_EQ(m_config.EnabledAccessibilityFontFamilies,
              (QStringList{QStringLiteral("Lexend"), QStringLiteral("Verdana"), QStringLiteral("Atkinson")}));
    EXPECT_EQ(m_config.SelectedAccessibilityFontFamily, QStringLiteral("Atkinson"));
    EXPECT_TRUE(Fonts()[2]->IsActiveBoolean());

    // A cancelled dialog changes nothing.
    m_backend.FontAnswer.reset();
    QTest::mouseClick(Fonts()[0]->EditButton(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(m_config.EnabledAccessibilityFontFamilies->value(0), QStringLiteral("Lexend"));

    // Clearing another slot only empties it; clearing the current one makes the default current.
    Q_EMIT Fonts()[0]->ClearClicked(Fonts()[0]);
    Settle();
    EXPECT_EQ(m_config.EnabledAccessibilityFontFamilies->value(0), QString());
    EXPECT_EQ(m_config.SelectedAccessibilityFontFamily, QStringLiteral("Atkinson"));
    // Slot 2 holds Atkinson, the current font, so emptying it also has to drop the selection.
    Q_EMIT Fonts()[2]->ClearClicked(Fonts()[2]);
    Settle();
    EXPECT_FALSE(m_config.SelectedAccessibilityFontFamily.has_value());

    // A click on a filled slot makes it current.
    Q_EMIT Fonts()[1]->CardClicked(Fonts()[1]);
    Settle();
    EXPECT_EQ(m_config.SelectedAccessibilityFontFamily, QStringLiteral("Verdana"));
}

} // namespace
