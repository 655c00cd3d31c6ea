/*
 * Checks a card with a text box that reports its whole text on each edit. The fixture shows a card
 * with an empty value and a placeholder and focuses the box, so that typed keys arrive as a user's
 * would; the naming test uses a card of its own that is never shown.
 */
#include "settingsui/cards/SettingCardBorder.h"
#include "settingsui/cards/TextSettingCard.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

class TextSettingCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_card.Setup(QStringLiteral("Custom startup URL"), QStringLiteral("fa-solid fa-link"), QString(),
                     QStringLiteral("https://example.org"), QStringLiteral("Start address"));
        m_card.resize(1400, 200);
        m_card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_card));
        m_card.ValueTextBox()->setFocus();
    }

    TextSettingCard m_card;
};

// There is no delay or commit step: typing "abc" reports "a", then "ab", then "abc".
TEST_F(TextSettingCardTest, EveryTypedCharacterReportsTheWholeText)
{
    QSignalSpy changed(&m_card, &TextSettingCard::TextValueChanged);
    QTest::keyClicks(m_card.ValueTextBox(), QStringLiteral("abc"));
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).at(1).toString(), QStringLiteral("a"));
    EXPECT_EQ(changed.at(2).at(1).toString(), QStringLiteral("abc"));
}

TEST_F(TextSettingCardTest, ClearingReportsTheEmptyTextAndEnterOrLeavingReportNothing)
{
    QTest::keyClicks(m_card.ValueTextBox(), QStringLiteral(" x "));
    // The spy is created after the typing, so the count starts at zero and shows that Return and
    // losing the focus report nothing.
    QSignalSpy changed(&m_card, &TextSettingCard::TextValueChanged);
    QTest::keyClick(m_card.ValueTextBox(), Qt::Key_Return);
    m_card.ValueTextBox()->clearFocus();
    EXPECT_EQ(changed.count(), 0);
    m_card.ValueTextBox()->clear();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(1).toString().isEmpty());
    // Cleared text is reported as an empty string that is not null, so a listener can tell it from
    // an absent value.
    EXPECT_FALSE(changed.at(0).at(1).toString().isNull());
    EXPECT_EQ(m_card.ValueTextBox()->placeholderText(), QStringLiteral("https://example.org"));
}

TEST(TextSettingCardNamesTest, WithoutAnAutomationNameTheTitleNamesCardAndBox)
{
    TextSettingCard card;
    card.Setup(QStringLiteral("Custom startup URL"), QStringLiteral("fa-solid fa-link"), QStringLiteral("https://a.b"),
               QString());
    EXPECT_EQ(card.CardBorder()->accessibleName(), QStringLiteral("Custom startup URL"));
    EXPECT_EQ(card.ValueTextBox()->accessibleName(), QStringLiteral("Custom startup URL"));
    EXPECT_EQ(card.ValueTextBox()->text(), QStringLiteral("https://a.b"));
    EXPECT_EQ(card.CardBorder()->focusPolicy(), Qt::NoFocus) << "a plain frame is no tab stop";
    card.ApplyApplicationCursor(true);
    EXPECT_EQ(card.ValueTextBox()->cursor().shape(), Qt::BlankCursor);
    card.ApplyApplicationCursor(false);
    EXPECT_EQ(card.ValueTextBox()->cursor().shape(), Qt::IBeamCursor);
    // The frame has no cursor of its own to restore, unlike the box, which goes back to the text
    // cursor.
    EXPECT_FALSE(card.CardBorder()->testAttribute(Qt::WA_SetCursor));
}

} // namespace
