/*
 * Checks how the address box takes its colours from the accent. Apply sets the selection colour at
 * once, while the border is grey without focus and takes the accent with it. The results are read
 * in three places: the theme's border colour, the box's style sheet and its resource brushes.
 * Focus moves between two widgets, so the test needs a window that is really active.
 */
#include "browser/chrome/AddressBarTheme.h"
#include "core/visuals/ResourceDictionary.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace qzo;

namespace {

// Gives an invalid colour when the dictionary or the brush is missing, so a comparison fails
// instead of a null pointer being followed.
QColor Brush(QLineEdit& box, const char* key)
{
    const ResourceDictionary* resources = ResourceDictionary::Of(&box);
    const BrushResource* brush = resources ? resources->Brush(QString::fromLatin1(key)) : nullptr;
    return brush ? brush->Color() : QColor();
}

} // namespace

TEST(AddressBarThemeTest, ANewAccentRecoloursSelectionAndFocusedBorder)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    // Exists to take the focus away from the box.
    auto* other = new QPushButton(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    AddressBarTheme theme(box);
    theme.Apply(Color::FromArgb(0xFF55A012));
    window.show();
    window.activateWindow();
    // A widget gets keyboard focus only in the active window; without this wait the focus checks
    // would depend on timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QApplication::processEvents();

    EXPECT_EQ(theme.BorderColor(), QColor(0x8A, 0x8A, 0x8A));
    EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("border: 1px solid #8a8a8a")));
    EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("selection-background-color: #55a012")));
    // The search minds letter case, so this holds the sheet to lower-case colour values.
    EXPECT_FALSE(box->styleSheet().contains(QStringLiteral("#55A012")));

    // Applied while the box has no focus: the selection colour changes, the border stays grey.
    theme.Apply(Color::FromArgb(0xFF1060C0));
    EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("selection-background-color: #1060c0")));
    EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("border: 1px solid #8a8a8a")));

    box->setFocus();
    QApplication::processEvents();
    // No new Apply is needed; gaining focus alone brings in the accent set before.
    EXPECT_EQ(theme.BorderColor(), QColor(0x10, 0x60, 0xC0));
    EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("border: 1px solid #1060c0")));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("border: 1px solid #8a8a8a")));

    // The fixed brushes are written first, so the focused border brush ends in the accent.
    EXPECT_EQ(Brush(*box, "TextControlBorderBrush"), QColor(0x8A, 0x8A, 0x8A));
    // The box has lost the focus by now, yet this brush holds the accent: the brushes describe
    // each state, not the present one.
    EXPECT_EQ(Brush(*box, "TextControlBorderBrushFocused"), QColor(0x10, 0x60, 0xC0));
    EXPECT_EQ(Brush(*box, "TextControlSelectionHighlightColorFocused"), QColor(0x10, 0x60, 0xC0));
    EXPECT_EQ(Brush(*box, "TextControlBackground"), QColor(0x11, 0x11, 0x11));
    EXPECT_EQ(Brush(*box, "TextControlForegroundFocused"), QColor(Qt::white));
}
