/*
 * Checks that one factor resizes a whole strip of widgets: heights, margins, gaps, fixed sizes,
 * icon fonts and the font sizes inside style sheets. Each Apply starts from the unscaled sizes and
 * not from those on screen, so repeated calls neither multiply nor gather rounding errors. Sheets
 * and widgets that arrive later bring their own unscaled sizes.
 */
#include "browser/chrome/ChromePanelScale.h"

#include "core/icons/FontAwesomeIcon.h"
#include "support/QtPrinters.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

// A strip laid out like the address bar: fixed height, margins, fixed gaps, a stretch, a
// button whose text size comes from its style sheet and an icon control.
struct Strip
{
    Strip()
    {
        panel.setFixedHeight(55);
        row->setContentsMargins(15, 5, 5, 5);
        row->setSpacing(0);
        row->addWidget(button);
        row->addSpacing(15);
        row->addWidget(icon);
        row->addStretch(1);
        button->setFixedSize(35, 35);
        button->setStyleSheet(QStringLiteral("QToolButton { color: #FFFFFF; font-size: 24px; }"));
        icon->setFixedSize(30, 30);
        icon->SetFontSize(24);
        panel.show();
    }
    // Item 1 is the gap only because of the order in the constructor: button 0, gap 1, icon 2,
    // stretch 3.
    int Gap() const { return row->itemAt(1)->spacerItem()->sizeHint().width(); }

    // Declared first, because the members below are created as its children. It owns them, so the
    // raw pointers need no delete.
    QWidget panel;
    QHBoxLayout* row = new QHBoxLayout(&panel);
    QToolButton* button = new QToolButton(&panel);
    FontAwesomeIcon* icon = new FontAwesomeIcon(&panel);
};

} // namespace

TEST(ChromePanelScaleTest, EverySizeOfTheStripFollowsTheScaleAndComesBack)
{
    Strip strip;
    ChromePanelScale scale(&strip.panel);
    scale.Apply(2.0);
    // A fixed height is an equal minimum and maximum, so both have to follow.
    EXPECT_EQ(strip.panel.minimumHeight(), 110);
    EXPECT_EQ(strip.panel.maximumHeight(), 110);
    EXPECT_EQ(strip.row->contentsMargins(), QMargins(30, 10, 10, 10));
    EXPECT_EQ(strip.Gap(), 30);
    EXPECT_EQ(strip.button->minimumSize(), QSize(70, 70));
    EXPECT_EQ(strip.button->styleSheet(), QStringLiteral("QToolButton { color: #FFFFFF; font-size: 48px; }"));
    EXPECT_DOUBLE_EQ(strip.icon->FontSize(), 48.0);
    EXPECT_EQ(strip.icon->maximumSize(), QSize(60, 60));
    // The stretch must remain a stretch; turned into a fixed gap it would no longer fill the row.
    EXPECT_EQ(strip.row->itemAt(3)->spacerItem()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    // Follows a scale of 2.0 without a reset: 55 * 1.3 = 71.5, whereas scaling the shown 110 would
    // give 143.
    scale.Apply(1.3);
    EXPECT_EQ(strip.panel.maximumHeight(), 72);  // 71.5 rounds up
    scale.Apply(1.0);
    EXPECT_EQ(strip.panel.maximumHeight(), 55);
    EXPECT_EQ(strip.Gap(), 15);
    EXPECT_EQ(strip.button->styleSheet(), QStringLiteral("QToolButton { color: #FFFFFF; font-size: 24px; }"));
    EXPECT_DOUBLE_EQ(strip.icon->FontSize(), 24.0);
}

TEST(ChromePanelScaleTest, ANewLookOrANewPartIsScaledFromItsOwnSizes)
{
    Strip strip;
    ChromePanelScale scale(&strip.panel);
    scale.Apply(1.5);

    // A theme replaces the button's sheet: its sizes are the unscaled ones.
    strip.button->setStyleSheet(QStringLiteral("QToolButton { color: #00FF00; font-size: 20px; }"));
    // No Apply comes in between, so the factor in force is put on a new sheet as soon as it is
    // set: 20 * 1.5 = 30.
    EXPECT_EQ(strip.button->styleSheet(), QStringLiteral("QToolButton { color: #00FF00; font-size: 30px; }"));

    auto* added = new QLabel(&strip.panel);
    added->setFixedSize(30, 30);
    strip.row->addWidget(added);
    // The same factor again picks up the added label, 30 * 1.5 = 45, but must not scale the
    // button's 30px once more.
    scale.Apply(1.5);
    EXPECT_EQ(added->minimumSize(), QSize(45, 45));
    EXPECT_EQ(strip.button->styleSheet(), QStringLiteral("QToolButton { color: #00FF00; font-size: 30px; }"));
}

TEST(ChromePanelScaleTest, FontSizesInAStyleSheet)
{
    // Fractions, a missing space and a missing last semicolon are all accepted: 9.5 * 2 = 19.
    EXPECT_EQ(ChromePanelScale::ScaleFontSizes(QStringLiteral("a { font-size: 14px; } b { font-size:9.5px }"), 2.0),
              QStringLiteral("a { font-size: 28px; } b { font-size:19px }"));
    // 1 * 0.1 would be 0.1, but the size stays at 1.
    EXPECT_EQ(ChromePanelScale::ScaleFontSizes(QStringLiteral("a { font-size: 1px; }"), 0.1), QStringLiteral("a { font-size: 1px; }"));
    EXPECT_EQ(ChromePanelScale::ScaleFontSizes(QStringLiteral("a { font-size: 9pt; }"), 2.0), QStringLiteral("a { font-size: 18pt; }"));
    // An em is relative to a font size that may itself be scaled, so scaling it too could count
    // the factor twice.
    EXPECT_EQ(ChromePanelScale::ScaleFontSizes(QStringLiteral("a { font-size: 2em; }"), 2.0), QStringLiteral("a { font-size: 2em; }"));
}
