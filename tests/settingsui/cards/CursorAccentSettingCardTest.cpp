/*
 * Follows the cursor accent card from a click on its swatch through the dialog helper to the
 * signal, with a fake backend giving the answer. The tests cover cancel, failure and confirmation,
 * and also the texts, the icon and the cursor shape. The card reports a chosen colour but does not
 * adopt it, so the swatch changes only when UpdatePreview is called. The owner window counts how
 * often its input was restored after a dialog.
 */
#include "core/dialogs/FakeCommonDialogBackend.h"
#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/ColorSwatch.h"
#include "settingsui/cards/ColorValueButton.h"
#include "settingsui/cards/CursorAccentSettingCard.h"
#include "support/FakeSettingsPanelOwner.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

class CursorAccentSettingCardDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The layout belongs to the owner window, and so does the card, so neither is deleted by
        // hand.
        auto* layout = new QVBoxLayout(&m_owner);
        m_card = new CursorAccentSettingCard(&m_owner);
        m_card->SetCommonDialogs(m_dialogs);
        layout->addWidget(m_card);
        // The colour has alpha 0x80 and three different channels, so a lost alpha or swapped
        // channels would show. With nullopt the icon has no colour of its own and takes the
        // card's.
        m_card->Setup(QStringLiteral("Accent"), QStringLiteral("Accent description"), QStringLiteral("fa-solid fa-palette"),
                      Color::FromArgb(0x80336699), std::nullopt);
    }

    void ClickSwatch() { QTest::mouseClick(m_card->AccentColorButton(), Qt::LeftButton); }

    FakeCommonDialogBackend m_backend;
    NativeCommonDialogUtilities m_dialogs{m_backend};
    // Declared after the dialog helper, so the owner and the card inside it are destroyed first,
    // while the helper the card was given still exists.
    FakeSettingsPanelOwner m_owner;
    CursorAccentSettingCard* m_card = nullptr;
};

TEST_F(CursorAccentSettingCardDialogTest, SetupFillsTextsNamesSwatchAndIcon)
{
    EXPECT_EQ(m_card->TitleText()->text(), "Accent");
    EXPECT_EQ(m_card->AccentLabel()->text(), "Accent description");
    EXPECT_EQ(m_card->CardBorder()->accessibleName(), "Accent");
    EXPECT_EQ(m_card->AccentColorButton()->accessibleName(), "Accent description");
    EXPECT_EQ(m_card->AccentColorDisplay()->SwatchColor(), Color::FromArgb(0x80336699));
    EXPECT_EQ(m_card->PreviewIcon()->Icon(), "fa-solid fa-palette");
    EXPECT_EQ(m_card->PreviewIcon()->Foreground().color(), QColor::fromRgba(0x80336699));

    // With an icon colour the icon takes it and the swatch keeps the card's colour.
    m_card->UpdatePreview(QStringLiteral("fa-solid fa-palette"), Color::FromArgb(0xFFAA0000), Color::FromArgb(0xFF00AA00));
    EXPECT_EQ(m_card->PreviewIcon()->Foreground().color(), QColor(0, 0xAA, 0));
    EXPECT_EQ(m_card->AccentColorDisplay()->SwatchColor(), Color::FromArgb(0xFFAA0000));
    // An icon the set does not know shows the catalogue's fallback; the colours still apply.
    m_card->UpdatePreview(QStringLiteral("fa-solid fa-no-such-icon"), Color::FromArgb(0xFF0000AA), std::nullopt);
    EXPECT_EQ(m_card->PreviewIcon()->Icon(), "fa-solid fa-arrow-pointer");
    EXPECT_EQ(m_card->AccentColorDisplay()->SwatchColor(), Color::FromArgb(0xFF0000AA));
}

TEST_F(CursorAccentSettingCardDialogTest, CancelReportsNothingAndRestoresTheOwner)
{
    QSignalSpy changed(m_card, &CursorAccentSettingCard::AccentColorChanged);
    // ColorAnswer is left unset, which the backend treats as a cancelled dialog.
    ClickSwatch();
    ASSERT_EQ(m_backend.ColorCalls.size(), 1);
    EXPECT_EQ(m_backend.ColorCalls[0].Owner, &m_owner);
    EXPECT_EQ(m_backend.ColorCalls[0].Initial, QColor::fromRgba(0x80336699));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_owner.InteractionRestored, 1);
    EXPECT_EQ(m_card->AccentColorDisplay()->SwatchColor(), Color::FromArgb(0x80336699));

    m_backend.Fail = true;  // a failing dialog ends the same way
    ClickSwatch();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_owner.InteractionRestored, 2);
}

TEST_F(CursorAccentSettingCardDialogTest, AConfirmedChoiceKeepsTheAlphaAndIsReportedEvenUnchanged)
{
    QList<Color> reported;
    // The list is captured by reference and lives in this test body, so the signal must not fire
    // after the test returns.
    QObject::connect(m_card, &CursorAccentSettingCard::AccentColorChanged, m_card,
            [&](CursorAccentSettingCard* sender, Color color) {
                EXPECT_EQ(sender, m_card);
                reported.append(color);
            });
    m_backend.ColorAnswer = QColor(0x11, 0x22, 0x33);
    ClickSwatch();
    // The second answer equals the card's colour. The card did not take over the first answer, so
    // this dialog again starts at 0x80336699 and the same colour is reported.
    m_backend.ColorAnswer = QColor::fromRgba(0x80336699);
    ClickSwatch();
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[0], Color::FromArgb(0x80112233));
    EXPECT_EQ(reported[1], Color::FromArgb(0x80336699));
    // The card shows a new colour only through UpdatePreview.
    EXPECT_EQ(m_card->AccentColorDisplay()->SwatchColor(), Color::FromArgb(0x80336699));
    EXPECT_EQ(m_owner.InteractionRestored, 2);
}

TEST(CursorAccentSettingCardAloneTest, WithoutListenerOrMainWindowNothingFollows)
{
    FakeCommonDialogBackend backend;
    NativeCommonDialogUtilities dialogs(backend);
    // The answer is set so that the dialog is confirmed; a cancelled one would prove nothing about
    // a missing listener.
    backend.ColorAnswer = QColor(Qt::red);
    // Without a parent there is no main window to find, so the dialog opens with a null owner and
    // there is nothing to restore afterwards.
    CursorAccentSettingCard card;
    card.SetCommonDialogs(dialogs);
    card.Setup(QStringLiteral("Accent"), QStringLiteral("Accent"), QStringLiteral("fa-solid fa-palette"),
               Color::FromArgb(0xFF55A012), std::nullopt);
    card.OpenColorPickerDialog();
    ASSERT_EQ(backend.ColorCalls.size(), 1);
    EXPECT_EQ(backend.ColorCalls[0].Owner, nullptr);
    // Red was confirmed, but nobody listens to the signal, so the card keeps its colour.
    EXPECT_EQ(card.CardColor(), Color::FromArgb(0xFF55A012));
}

TEST_F(CursorAccentSettingCardDialogTest, ApplicationCursorHidesTheSystemCursorOverTheCard)
{
    m_card->ApplyApplicationCursor(true);
    EXPECT_EQ(m_card->cursor().shape(), Qt::BlankCursor);
    // The button sets a cursor of its own and so does not inherit the card's. It has to be blanked
    // separately, or the hand would show over the swatch.
    EXPECT_EQ(m_card->AccentColorButton()->cursor().shape(), Qt::BlankCursor);
    m_card->ApplyApplicationCursor(false);
    // Switching back clears the card's cursor instead of setting an arrow, so the card inherits
    // from its parent again, while the button gets its pointing hand back.
    EXPECT_FALSE(m_card->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(m_card->AccentColorButton()->cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
