/*
 * Tests the colour scheme card: the shape of its preview grid, its fixed and advanced looks, and
 * the signals of its buttons, switch and colour dialog. The fixture joins the card to a fake
 * dialog backend, so a click runs the real path from button to dialog helper while the test
 * decides the answer. With no answer set the dialog counts as cancelled. A confirmed colour is
 * reported by signal and the card keeps showing the old one until it is told otherwise. One more
 * test runs the cursor accent card on the same fixture.
 */
#include "core/dialogs/FakeCommonDialogBackend.h"
#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "settingsui/cards/CardToggleSwitch.h"
#include "settingsui/cards/ColorSchemePreviewBox.h"
#include "settingsui/cards/ColorSettingCard.h"
#include "settingsui/cards/ColorSwatch.h"
#include "settingsui/cards/ColorValueButton.h"
#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/CursorAccentSettingCard.h"
#include "settingsui/cards/SettingCardLook.h"
#include "support/FakeSettingsPanelOwner.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

using namespace qzo;

namespace {

struct ShapeCase
{
    int count;
    int columns;
    int rows;
};

void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.count << " colours";
}

class SwatchGridShapeTest : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(SwatchGridShapeTest, ColumnsAndRowsFollowTheNumberOfColours)
{
    // The result is a QSize used as a cell count: width holds the columns, height the rows.
    const QSize shape = ColorSettingCard::PreviewGridShape(GetParam().count);
    EXPECT_EQ(shape.width(), GetParam().columns);
    EXPECT_EQ(shape.height(), GetParam().rows);
}

// The table fits columns = square root of the count rounded up, and rows = count / columns rounded
// up. For 5 that is 3 columns and 2 rows, for 10 it is 4 and 3. A count of 0 still gives one cell,
// so the grid is never empty in either direction.
INSTANTIATE_TEST_SUITE_P(Counts, SwatchGridShapeTest,
                         ::testing::Values(ShapeCase{0, 1, 1}, ShapeCase{1, 1, 1}, ShapeCase{2, 2, 1}, ShapeCase{3, 2, 2},
                                           ShapeCase{4, 2, 2}, ShapeCase{5, 3, 2}, ShapeCase{6, 3, 2}, ShapeCase{7, 3, 3},
                                           ShapeCase{9, 3, 3}, ShapeCase{10, 4, 3}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             // Test names may hold letters, digits and underscores, so the count
                             // is joined to a plain word without a space.
                             return std::to_string(info.param.count) + "Colours";
                         });

Color Argb(quint32 argb)
{
    // The value is laid out as 0xAARRGGBB: 0x80FFFFFF is white at about half opacity.
    return Color::FromArgb(argb);
}

class ColorSettingCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.resize(1600, 400);
        m_card = new ColorSettingCard(&m_window);
        // The dialog helper has to be in place before a test clicks a colour button, otherwise the
        // click would not reach the fake backend.
        m_card->SetCommonDialogs(m_dialogs);
        m_card->setGeometry(0, 0, 1600, 300);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // Sets up a scheme that is not advanced, which is the false after the two colours. The
    // background has alpha 0x80, so a test can tell whether the alpha survives a trip through the
    // dialog.
    void SetupFixed(bool enabled = true)
    {
        m_card->Setup(QStringLiteral("1"), QStringLiteral("Foreground"), QStringLiteral("Background"), Argb(0xFF000000),
                      Argb(0x80FFFFFF), false, QStringLiteral("Color 1"), enabled, QStringLiteral("Enabled"),
                      QStringLiteral("Disabled"), QString());
    }

    // The swatch colours in grid order (row by row) and the grid's cell of each.
    static QList<std::pair<Color, QPoint>> Swatches(QWidget* grid)
    {
        // The casts are unchecked: the grid must have a QGridLayout and hold nothing but
        // ColorSwatch widgets, or reading the result is undefined.
        auto* layout = static_cast<QGridLayout*>(grid->layout());
        QList<std::pair<Color, QPoint>> result;
        for (int i = 0; i < layout->count(); ++i) {
            int row, column, rowSpan, columnSpan;
            layout->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            // The cell is stored as QPoint(column, row), x first, although getItemPosition
            // delivers the row first.
            result.append({static_cast<ColorSwatch*>(layout->itemAt(i)->widget())->SwatchColor(), QPoint(column, row)});
        }
        return result;
    }

    FakeSettingsPanelOwner m_window;
    FakeCommonDialogBackend m_backend;
    // Built on a reference to the backend, so m_backend has to be declared above it.
    NativeCommonDialogUtilities m_dialogs{m_backend};
    ColorSettingCard* m_card = nullptr;
};

TEST_F(ColorSettingCardTest, AFixedSchemeShowsTwoSwatchesAndTheDiagonalSplit)
{
    SetupFixed();
    EXPECT_TRUE(m_card->ColorValuesPanel()->isVisible());
    EXPECT_FALSE(m_card->AdvancedValuesPanel()->isVisible());
    EXPECT_TRUE(m_card->VisualBox()->IconText()->isVisible());
    EXPECT_TRUE(m_card->VisualBox()->IsSplit());
    EXPECT_EQ(m_card->VisualBox()->SplitForeground(), Argb(0xFF000000));
    EXPECT_EQ(m_card->VisualBox()->BackgroundColor(), Argb(0x80FFFFFF));
    EXPECT_EQ(m_card->ForegroundColorDisplay()->SwatchColor(), Argb(0xFF000000));
    // The frame around the background swatch takes the background colour as its border, alpha
    // included.
    EXPECT_EQ(m_card->BackgroundColorFrame()->BorderColor(), Argb(0x80FFFFFF));
    EXPECT_EQ(m_card->ForegroundColorButton()->accessibleName(), QStringLiteral("Color 1 Foreground"));
    EXPECT_EQ(m_card->ToggleLabel()->text(), QStringLiteral("Enabled"));
}

TEST_F(ColorSettingCardTest, ABlankAutomationNameFallsBackToTheTitle)
{
    // A name made of a single space counts as blank, so the title "2" stands in for it in the
    // names of the buttons and of the border.
    m_card->Setup(QStringLiteral("2"), QStringLiteral("Foreground"), QStringLiteral("Background"), Argb(0xFF000000),
                  Argb(0xFFFFFFFF), false, QStringLiteral(" "), true, QStringLiteral("On"), QStringLiteral("Off"), QString());
    EXPECT_EQ(m_card->BackgroundColorButton()->accessibleName(), QStringLiteral("2 Background"));
    EXPECT_EQ(m_card->CardBorder()->accessibleName(), QStringLiteral("2"));
}

TEST_F(ColorSettingCardTest, AnAdvancedSchemeShowsItsVisibleRuleColoursInAGrid)
{
    // The true after the colours selects the advanced look, which swaps the two colour buttons for
    // the advanced button and hides the icon text and the diagonal split.
    m_card->Setup(QStringLiteral("4"), QStringLiteral("Foreground"), QStringLiteral("Background"), Argb(0xFF000000),
                  Argb(0xFFFFFFFF), true, QStringLiteral("Color 4"), true, QStringLiteral("On"), QStringLiteral("Off"),
                  QStringLiteral("Advanced"));
    const QList<Color> colors = {Argb(0xFF110000), Argb(0x00FFFFFF), Argb(0xFF220000), Argb(0xFF330000),
                                 Argb(0xFF440000), Argb(0xFF550000)};
    m_card->UpdateAdvancedRulePreview(colors);
    EXPECT_FALSE(m_card->ColorValuesPanel()->isVisible());
    EXPECT_TRUE(m_card->AdvancedButton()->isVisible());
    EXPECT_FALSE(m_card->VisualBox()->IconText()->isVisible());
    EXPECT_FALSE(m_card->VisualBox()->IsSplit());
    // The box drops the scheme's own background here and takes the neutral preview background, so
    // that the rule colours stand out on it.
    EXPECT_EQ(m_card->VisualBox()->BackgroundColor(), m_card->RetrievePreviewBackgroundColor());
    // The transparent one goes; five remain in 3 columns and 2 rows, in order.
    const auto swatches = Swatches(m_card->VisualBox()->AdvancedPreviewGrid());
    ASSERT_EQ(swatches.size(), 5);
    EXPECT_EQ(swatches[1].first, Argb(0xFF220000));
    // Index 3 opens the second row: with 3 columns it lands at column 0, row 1, and index 4 at
    // column 1, row 1.
    EXPECT_EQ(swatches[3].second, QPoint(0, 1));
    EXPECT_EQ(swatches[4].second, QPoint(1, 1));
    // The advanced button has a small grid of its own, which must be filled from the same filtered
    // list.
    EXPECT_EQ(Swatches(m_card->AdvancedButtonPreviewGrid()).size(), 5);
}

TEST_F(ColorSettingCardTest, NoVisibleRuleColourGivesFourMutedSubstitutes)
{
    // One fully transparent colour leaves nothing to show after filtering. The substitutes blend
    // from the preview background towards the muted colour, from 0.18 for the first to 0.42 for
    // the last.
    m_card->UpdateAdvancedRulePreview(QList<Color>{Argb(0x00000000)});
    const auto swatches = Swatches(m_card->VisualBox()->AdvancedPreviewGrid());
    ASSERT_EQ(swatches.size(), 4);
    const Color background = m_card->RetrievePreviewBackgroundColor();
    const Color muted = m_card->RetrieveMutedColor();
    EXPECT_EQ(swatches[0].first, CardSwitchPart::BlendColors(background, muted, 0.18));
    EXPECT_EQ(swatches[3].first, CardSwitchPart::BlendColors(background, muted, 0.42));
    EXPECT_EQ(swatches[3].second, QPoint(1, 1));
    // No list at all is handled like a list without visible colours, and the second call replaces
    // the first four swatches instead of adding to them.
    m_card->UpdateAdvancedRulePreview(std::nullopt);
    EXPECT_EQ(Swatches(m_card->VisualBox()->AdvancedPreviewGrid()).size(), 4);
}

TEST_F(ColorSettingCardTest, TheSwatchDialogReportsAConfirmedColourWithTheOldAlpha)
{
    SetupFixed();
    QSignalSpy clicked(m_card, &ColorSettingCard::CardClicked);
    QSignalSpy background(m_card, &ColorSettingCard::BackgroundChanged);
    QSignalSpy foreground(m_card, &ColorSettingCard::ForegroundChanged);

    // Cancelled: nothing reported, nothing changed.
    QTest::mouseClick(m_card->BackgroundColorButton(), Qt::LeftButton);
    EXPECT_EQ(background.count(), 0);
    ASSERT_EQ(m_backend.ColorCalls.size(), 1);
    EXPECT_EQ(m_backend.ColorCalls[0].Owner, &m_window);
    EXPECT_EQ(m_backend.ColorCalls[0].Initial, QColor(255, 255, 255, 0x80));

    // Confirmed: the chosen colour with the alpha of the colour the dialog started at.
    m_backend.ColorAnswer = QColor(10, 20, 30);
    QTest::mouseClick(m_card->BackgroundColorButton(), Qt::LeftButton);
    ASSERT_EQ(background.count(), 1);
    EXPECT_EQ(background[0][1].value<Color>(), Color(0x80, 10, 20, 30));
    EXPECT_EQ(m_card->Background(), Argb(0x80FFFFFF));  // the card waits for its user

    // Confirmed unchanged: still reported.
    m_backend.ColorAnswer = QColor(0, 0, 0);
    QTest::mouseClick(m_card->ForegroundColorButton(), Qt::LeftButton);
    ASSERT_EQ(foreground.count(), 1);
    EXPECT_EQ(foreground[0][1].value<Color>(), Argb(0xFF000000));
    EXPECT_EQ(clicked.count(), 0);
    // The window took the keyboard and pointer back after every dialog.
    EXPECT_EQ(m_window.InteractionRestored, 3);
}

TEST_F(ColorSettingCardTest, TheSwitchAndTheAdvancedFrameNeverReachTheCard)
{
    // The scheme starts disabled, so the click on the switch reports true.
    m_card->Setup(QStringLiteral("4"), QString(), QString(), Argb(0xFF000000), Argb(0xFFFFFFFF), false, QString(), false,
                  QStringLiteral("On"), QStringLiteral("Off"), QStringLiteral("Advanced"));
    QSignalSpy clicked(m_card, &ColorSettingCard::CardClicked);
    QSignalSpy toggled(m_card, &ColorSettingCard::ToggleChanged);
    QSignalSpy advanced(m_card, &ColorSettingCard::AdvancedClicked);
    QTest::mouseClick(m_card->EnableSwitch(), Qt::LeftButton);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled[0][1].toBool());
    // The frame reacts to the press itself: the count is 1 before the release, and the release
    // adds nothing. The button click then makes it 2.
    QTest::mousePress(m_card->AdvancedColorFrame(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(advanced.count(), 1);
    QTest::mouseRelease(m_card->AdvancedColorFrame(), Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(m_card->AdvancedButton(), Qt::LeftButton);
    EXPECT_EQ(advanced.count(), 2);
    EXPECT_EQ(clicked.count(), 0);
    // Return on the focused border does raise the card's click, which shows that the zero above
    // comes from the controls keeping their events and not from a dead signal.
    m_card->CardBorder()->setFocus();
    QTest::keyClick(m_card->CardBorder(), Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
}

// Inherits the window, the backend and the dialog helper. The base SetUp also creates a
// ColorSettingCard in the upper 300 pixels, so the tests here have to place their own card below
// it.
class CursorAccentSettingCardTest : public ColorSettingCardTest
{
};

TEST_F(CursorAccentSettingCardTest, TheSwatchShowsTheColourAndTheIconItsOwnColour)
{
    auto* card = new CursorAccentSettingCard(&m_window);
    card->SetCommonDialogs(m_dialogs);
    card->setGeometry(0, 300, 1600, 100);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    card->show();
    card->Setup(QStringLiteral("Original color"), QStringLiteral("Original color"), QStringLiteral("fa-solid fa-palette"),
                Argb(0x40FF0000), Argb(0xFF55A012));
    EXPECT_EQ(card->AccentColorDisplay()->SwatchColor(), Argb(0x40FF0000));
    EXPECT_EQ(card->PreviewIcon()->Foreground().color(), QColor(0x55, 0xA0, 0x12));
    // Without an icon colour the icon falls back to the card's colour, so both turn blue.
    card->UpdatePreview(QStringLiteral("fa-solid fa-palette"), Argb(0xFF0000FF), std::nullopt);
    EXPECT_EQ(card->PreviewIcon()->Foreground().color(), QColor(0, 0, 255));

    QSignalSpy changed(card, &CursorAccentSettingCard::AccentColorChanged);
    // The backend still has no answer, so this first click is a cancel and must report nothing.
    QTest::mouseClick(card->AccentColorButton(), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 0);
    m_backend.ColorAnswer = QColor(1, 2, 3);
    QTest::mouseClick(card->AccentColorButton(), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 1);
    // The alpha 0xFF comes from the blue set by UpdatePreview, not from the 0x40 given to Setup:
    // the dialog starts at the current colour.
    EXPECT_EQ(changed[0][1].value<Color>(), Color(0xFF, 1, 2, 3));
    EXPECT_EQ(card->CardColor(), Argb(0xFF0000FF));
}

} // namespace
