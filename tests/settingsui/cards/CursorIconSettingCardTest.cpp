/*
 * Checks a card that shows an icon, a title and an action word and can be clicked as a whole. Each
 * test builds its own card, fills or updates it, and reads the result back from the child widgets.
 * The activation test also shows the card, because it sends mouse and key events to the border
 * widget and counts the signals the card passes on.
 */
#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/CursorIconSettingCard.h"
#include "settingsui/cards/SettingCardBorder.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

TEST(CursorIconSettingCardTest, SetupShowsIconTitleAndActionAndNamesTheCard)
{
    CursorIconSettingCard card;
    card.Setup(QStringLiteral("Cursor icon"), QStringLiteral("fa-solid fa-hand-pointer"), Color::FromArgb(0xFFFF0000),
               QStringLiteral("Choose"));
    EXPECT_EQ(card.PreviewIcon()->Icon(), QStringLiteral("fa-solid fa-hand-pointer"));
    // The colour is given as ARGB, so 0xFFFF0000 is full alpha with full red and equals Qt::red.
    EXPECT_EQ(card.PreviewIcon()->Foreground().color(), QColor(Qt::red));
    EXPECT_EQ(card.TitleText()->text(), QStringLiteral("Cursor icon"));
    EXPECT_EQ(card.ActionText()->text(), QStringLiteral("Choose"));
    EXPECT_EQ(card.CardBorder()->accessibleName(), QStringLiteral("Cursor icon"));
    EXPECT_EQ(card.CardBorder()->accessibleDescription(), QStringLiteral("Choose"));
}

TEST(CursorIconSettingCardTest, AnEmptyActionShowsNoWordAndNoHelpText)
{
    CursorIconSettingCard card;
    card.Setup(QStringLiteral("Add"), QStringLiteral("fa-solid fa-plus"), Color::FromArgb(0xFF000000), QString());
    EXPECT_TRUE(card.ActionText()->text().isEmpty());
    EXPECT_TRUE(card.CardBorder()->accessibleDescription().isEmpty());
}

TEST(CursorIconSettingCardTest, AnUnknownOrEmptyIconShowsTheFallback)
{
    CursorIconSettingCard card;
    // Both an icon name that matches nothing and a null string must end in the arrow, so the
    // preview is never left blank.
    for (const QString& value : {QStringLiteral("fa-solid fa-no-such-icon-here"), QString()}) {
        card.UpdatePreview(value, Color::FromArgb(0xFF000000));
        EXPECT_EQ(card.PreviewIcon()->Icon(), QStringLiteral("fa-solid fa-arrow-pointer")) << value.toStdString();
    }
}

TEST(CursorIconSettingCardTest, EachActivationClicksOnce)
{
    CursorIconSettingCard card;
    card.Setup(QStringLiteral("Font"), QStringLiteral("fa-solid fa-font"), Color::FromArgb(0xFF000000), QStringLiteral("Open"));
    card.resize(1000, 200);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QSignalSpy clicked(&card, &CursorIconSettingCard::CardClicked);
    QTest::mouseClick(card.CardBorder(), Qt::LeftButton);
    card.CardBorder()->setFocus();
    QTest::keyClick(card.CardBorder(), Qt::Key_Enter);
    QTest::keyClick(card.CardBorder(), Qt::Key_Space);
    // One mouse click, one Enter and one Space make three signals; a key that reported on both
    // press and release would raise the count.
    EXPECT_EQ(clicked.count(), 3);
}

TEST(CursorIconSettingCardTest, TheApplicationCursorHidesTheHand)
{
    CursorIconSettingCard card;
    card.ApplyApplicationCursor(true);
    EXPECT_EQ(card.CardBorder()->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(card.cursor().shape(), Qt::BlankCursor);
    // Switching back must restore two different shapes: the hand over the clickable border and the
    // plain arrow on the card around it.
    card.ApplyApplicationCursor(false);
    EXPECT_EQ(card.CardBorder()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(card.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
