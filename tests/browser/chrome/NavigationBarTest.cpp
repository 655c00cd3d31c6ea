/*
 * Drives a visible navigation bar with simulated mouse, keyboard and selection calls, then checks
 * what reaches the listener and how the buttons are shown, placed and coloured. Pointer and
 * keyboard share one highlight, so several tests check which of them holds it. Availability flags
 * are plain fields that take effect when ApplyNavigationModeAvailability runs. Time comes from the
 * fixture's own clock, while layout and painting need the event loop to run before geometry or
 * pixels are read.
 */
#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/NavigationBarButton.h"
#include "core/icons/FontAwesomeIcon.h"
#include "core/listeners/INavigationBarListener.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using namespace qzo;

namespace {

class RecordingListener : public INavigationBarListener
{
public:
    // Callback names in the order they arrive, so one comparison checks both which buttons fired
    // and their sequence.
    QStringList Calls;
    void OnColorClick() override { Calls << QStringLiteral("Color"); }
    void OnFontClick() override { Calls << QStringLiteral("Font"); }
    void OnTextClick() override { Calls << QStringLiteral("Text"); }
    void OnReadModeClick() override { Calls << QStringLiteral("ReadMode"); }
    void OnMakeLexoraClick() override { Calls << QStringLiteral("MakeLexora"); }
    void OnZoomInClick() override { Calls << QStringLiteral("ZoomIn"); }
    void OnZoomOutClick() override { Calls << QStringLiteral("ZoomOut"); }
    void OnHelpClick() override { Calls << QStringLiteral("Help"); }
    void OnSettingsClick() override { Calls << QStringLiteral("Settings"); }
};

class NavigationBarTest : public ::testing::Test
{
protected:
    NavigationBarTest()
    {
        bar.resize(1400, 700);
        // The bar reads the time through this lambda, so the debounce test can step it by single
        // milliseconds without sleeping.
        bar.SetClock([this] { return now; });
        bar.show();
        QCoreApplication::processEvents();
    }
    NavigationBar bar;
    RecordingListener listener;
    qint64 now = 1000;
};

}  // namespace

TEST_F(NavigationBarTest, PressesReachTheListenerOnlyOnceItIsSet)
{
    QTest::mouseClick(bar.EyeButton(), Qt::LeftButton);
    EXPECT_TRUE(listener.Calls.isEmpty());
    bar.SetListener(&listener);
    for (NavigationBarButton* button : bar.Buttons()) {
        // The conversion button is hidden outside PDF mode, which is why MakeLexora is missing
        // from the expected list.
        if (button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    EXPECT_EQ(listener.Calls, (QStringList{"Color", "Font", "Text", "ReadMode", "ZoomIn", "ZoomOut", "Help", "Settings"}));
}

TEST_F(NavigationBarTest, PdfModeOffersOnlyConversionAndTheLastFour)
{
    bar.IsPdfDocumentMode = true;
    bar.ApplyNavigationModeAvailability();
    QStringList shown;
    for (NavigationBarButton* button : bar.Buttons()) {
        if (!button->isHidden()) {
            shown << button->objectName();
        }
    }
    EXPECT_EQ(shown, (QStringList{"MakeLexoraButton", "ZoomInButton", "ZoomOutButton", "HelpButton", "SettingsButton"}));
    EXPECT_FALSE(bar.MakeLexoraButton()->toolTip().isEmpty());

    // Back in the normal mode with one button switched off: the conversion button must lose its
    // tooltip as well as its place, and the font button goes without affecting its neighbours.
    bar.IsPdfDocumentMode = false;
    bar.IsFontButtonAvailable = false;
    bar.ApplyNavigationModeAvailability();
    EXPECT_TRUE(bar.MakeLexoraButton()->isHidden());
    EXPECT_TRUE(bar.FontButton()->isHidden());
    EXPECT_FALSE(bar.EyeButton()->isHidden());
    EXPECT_TRUE(bar.MakeLexoraButton()->toolTip().isEmpty());
}

TEST_F(NavigationBarTest, KeyboardSelectionWrapsBothWays)
{
    // With nothing selected, the first step forward lands on the first button. One step back from
    // there wraps to the last, and one forward returns to the first, which must also take the
    // highlight off the button just left.
    bar.SelectionNextButton();
    EXPECT_EQ(bar.SelectedButton(), bar.EyeButton());
    EXPECT_TRUE(bar.EyeButton()->IsHighlighted());
    bar.SelectionPreviousButton();
    EXPECT_EQ(bar.SelectedButton(), bar.SettingsButton());
    bar.SelectionNextButton();
    EXPECT_EQ(bar.SelectedButton(), bar.EyeButton());
    EXPECT_FALSE(bar.SettingsButton()->IsHighlighted());
}

TEST_F(NavigationBarTest, SelectionOnAButtonThatBecomesUnavailableIsDropped)
{
    // Four steps from no selection: the eye button, font, text, then read mode.
    for (int i = 0; i < 4; ++i) {
        bar.SelectionNextButton();
    }
    ASSERT_EQ(bar.SelectedButton(), bar.ReadModeButton());
    bar.IsReadModeButtonAvailable = false;
    bar.ApplyNavigationModeAvailability();
    // The selection does not move on to a neighbour; it becomes null, and no button may stay
    // highlighted.
    EXPECT_EQ(bar.SelectedButton(), nullptr);
    for (NavigationBarButton* button : bar.Buttons()) {
        EXPECT_FALSE(button->IsHighlighted());
    }
}

TEST_F(NavigationBarTest, KeyboardPressIsDebouncedAndEnterDoesNotClickTwice)
{
    bar.SetListener(&listener);
    bar.SelectionNextButton();
    // Accepted at 1000. The press at 1100 is exactly 100 ms later and still ignored; the one at
    // 1101 counts. The interval therefore runs from the last accepted press: measured from the
    // ignored one, 1101 would be only 1 ms later.
    bar.SelectionPressedButton();
    now += 100;
    bar.SelectionPressedButton();  // within 100 ms: ignored
    now += 1;
    bar.SelectionPressedButton();
    EXPECT_EQ(listener.Calls, (QStringList{"Color", "Color"}));

    // These keys go to the button widget itself, where Qt's own handling could turn them into a
    // click; the count must stay at two.
    QTest::keyClick(bar.EyeButton(), Qt::Key_Space);
    QTest::keyClick(bar.EyeButton(), Qt::Key_Return);
    EXPECT_EQ(listener.Calls.size(), 2);
}

TEST_F(NavigationBarTest, PointerHighlightKeepsNearTheSlotAndYieldsToRealMovement)
{
    // The slot is the button's resting place. The highlighted button is drawn larger than it, so
    // hit tests are made against the slot and not the current geometry.
    const QRect slot = bar.ButtonSlot(bar.TextButton());
    ASSERT_FALSE(slot.isNull());
    QTest::mouseMove(bar.NavigationPanel(), slot.center());
    QTRY_COMPARE(bar.PointerButton(), bar.TextButton());
    EXPECT_TRUE(bar.TextButton()->IsHighlighted());
    EXPECT_GT(bar.TextButton()->width(), slot.width());

    // With a margin of 10, a point 8 pixels past the right edge is inside and one 12 pixels past
    // it is outside. QRect::right() is one less than left plus width, so both points keep clear of
    // that off-by-one.
    EXPECT_TRUE(bar.IsPointInsideButtonSlot(bar.TextButton(), QPointF(slot.right() + 8, slot.center().y()), 10));
    EXPECT_FALSE(bar.IsPointInsideButtonSlot(bar.TextButton(), QPointF(slot.right() + 12, slot.center().y()), 10));

    // The keyboard takes over; a resting pointer does not steal the highlight back.
    bar.SelectionNextButton();
    // Taken from the real cursor, as the movement is judged from where the pointer rests. Shifts
    // of one and two pixels must count as no movement, so the keyboard keeps the highlight.
    const QPoint rest = bar.NavigationPanel()->mapFromGlobal(QCursor::pos());
    QTest::mouseMove(bar.NavigationPanel(), rest + QPoint(1, 1));
    QTest::mouseMove(bar.NavigationPanel(), rest + QPoint(2, 2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.IsKeyboardSelectionActive());
    EXPECT_EQ(bar.PointerButton(), nullptr);
}

TEST_F(NavigationBarTest, ColouringWithAForegroundAloneClearsLabelBackgrounds)
{
    bar.AdjustButtonColor(Color::FromArgb(0xFFFFFF00), Color::FromArgb(0xFF000080));
    EXPECT_TRUE(bar.HelpButton()->Label()->styleSheet().contains(QStringLiteral("background")));
    // With the second colour left out, the background set by the previous call has to disappear
    // from the style sheet, not merely stay unchanged.
    bar.AdjustButtonColor(Color::FromArgb(0xFFFFFFFF));
    EXPECT_FALSE(bar.HelpButton()->Label()->styleSheet().contains(QStringLiteral("background")));
    EXPECT_TRUE(bar.HelpButton()->Label()->styleSheet().contains(QStringLiteral("#ffffff")));
}

TEST_F(NavigationBarTest, ButtonsGrowWithTheApplicationScale)
{
    const QSize normal = bar.ButtonSlot(bar.EyeButton()).size();
    bar.SetScale(2.0);
    const QSize doubled = bar.ButtonSlot(bar.EyeButton()).size();
    // Two pixels of slack for rounding: a slot 101 wide may come out at 200 instead of 202.
    EXPECT_GE(doubled.width(), 2 * normal.width() - 2);
    EXPECT_EQ(bar.EyeButton()->Label()->font().pixelSize(), 32);
    // Wrapped rows: every slot stays inside the panel's width.
    for (NavigationBarButton* button : bar.Buttons()) {
        if (!button->isHidden()) {
            EXPECT_LE(bar.ButtonSlot(button).right(), bar.NavigationPanel()->width());
        }
    }
}

namespace {

// Where a button's label is drawn, in the coordinates of the panel.
QRect LabelInPanel(const NavigationBarButton* button)
{
    // A label's geometry is relative to its button and the button's to the panel, so adding the
    // button's corner converts one to the other. This holds only while the label is a direct child
    // of the button.
    return button->Label()->geometry().translated(button->geometry().topLeft());
}

}  // namespace

TEST_F(NavigationBarTest, TheSelectedButtonGrowsWithoutCoveringTheLabelsAroundIt)
{
    struct Layout
    {
        int width;
        double scale;
        bool pdf;
    };
    // One row, two and three columns as the window fits the menu at 1600 x 1000 and 1024 x 768,
    // a larger application scale, and the PDF buttons.
    const Layout layouts[] = {{1400, 1.0, false}, {420, 1.0, false}, {600, 1.0, false},
                              {900, 1.5, false},  {420, 1.0, true},  {600, 1.25, true}};
    for (const Layout& layout : layouts) {
        bar.IsPdfDocumentMode = layout.pdf;
        bar.ApplyNavigationModeAvailability();
        bar.resize(layout.width, 900);
        bar.SetScale(layout.scale);
        // Lets the new size and scale reach the layout before the slots are read.
        QCoreApplication::processEvents();
        QList<NavigationBarButton*> shown;
        for (NavigationBarButton* button : bar.Buttons()) {
            if (!button->isHidden()) {
                shown.append(button);
            }
        }
        // The selection wraps, so as many steps as there are shown buttons select each of them
        // once, wherever the previous layout left the selection.
        for (int step = 0; step < shown.size(); ++step) {
            bar.SelectionNextButton();
            QCoreApplication::processEvents();
            NavigationBarButton* selected = bar.SelectedButton();
            ASSERT_NE(selected, nullptr);
            SCOPED_TRACE(QStringLiteral("%1 px at %2%3, %4 selected")
                             .arg(layout.width)
                             .arg(layout.scale)
                             .arg(layout.pdf ? QStringLiteral(" (PDF)") : QString())
                             .arg(selected->objectName())
                             .toStdString());
            const QRect slot = bar.ButtonSlot(selected);
            const QRect tile = selected->geometry();
            // Growth is measured against the resting slot: for one 100 wide, the tile must be
            // wider than 120.
            EXPECT_GT(tile.width(), slot.width() * 1.2) << "the selected button stands out";
            EXPECT_GT(tile.height(), slot.height() * 1.2);
            EXPECT_TRUE(tile.contains(LabelInPanel(selected))) << "its own label shows whole";
            for (NavigationBarButton* other : shown) {
                if (other == selected) {
                    continue;
                }
                // The enlarged tile may overlap a neighbour's tile; only the neighbour's label
                // must stay uncovered.
                EXPECT_FALSE(tile.intersects(LabelInPanel(other)))
                    << "covers the label of " << other->objectName().toStdString();
            }
        }
    }
}

TEST_F(NavigationBarTest, ThePicturesKeepThePanelsForegroundInEverySchemeAndState)
{
    // The conversion button's picture is the one the window could recolour; the PDF mode shows it.
    bar.IsPdfDocumentMode = true;
    bar.ApplyNavigationModeAvailability();
    QCoreApplication::processEvents();
    NavigationBarButton* button = bar.MakeLexoraButton();
    // Measures the picture by brightness instead of comparing it with the scheme's colour, since
    // it should stay near white whatever colours the labels take.
    const auto lightShare = [&] {
        // The menu drawn over a white page; the share of the picture's area drawn near white.
        QImage shot(bar.size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::white);
        bar.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        // Recomputed on each call, because highlighting and scaling move and resize the picture.
        // Mapped to the bar, whose coordinates the rendered image uses.
        const QRect area(button->Picture()->mapTo(&bar, QPoint(0, 0)), button->Picture()->size());
        int light = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor colour = shot.pixelColor(x, y);
                // Taking the smallest channel means only near-white pixels count. Yellow, 255,
                // 255, 0, has a minimum of 0, so a picture recoloured by the third scheme would
                // not pass as light.
                light += std::min({colour.red(), colour.green(), colour.blue()}) >= 200 ? 1 : 0;
            }
        }
        // The max avoids a division by zero if the picture has no area; the share is then 0 and
        // the expectation fails.
        return double(light) / std::max(1, area.width() * area.height());
    };
    // Label foreground first, background second, the order in which AdjustButtonColor takes them.
    const QRgb schemes[][2] = {{0xFF000000, 0xFFFFFFFF}, {0xFFFFFFFF, 0xFF000000}, {0xFFFFFF00, 0xFF00008B}};
    for (const auto& scheme : schemes) {
        SCOPED_TRACE(QColor::fromRgba(scheme[0]).name().toStdString() + " on " + QColor::fromRgba(scheme[1]).name().toStdString());
        bar.AdjustButtonColor(Color::FromArgb(scheme[0]), Color::FromArgb(scheme[1]));
        EXPECT_GT(lightShare(), 0.1) << "plain";
        bar.FocusSelectedOrFirstButton();  // the first button in PDF mode: highlighted, drawn larger
        ASSERT_EQ(bar.SelectedButton(), button);
        QCoreApplication::processEvents();
        EXPECT_GT(lightShare(), 0.1) << "highlighted";
        // Drops the highlight so that the next measurement shows the effect of the scale alone.
        bar.ResetButtonsAndZIndex();
        bar.SetScale(1.5);  // drawn anew at another size
        QCoreApplication::processEvents();
        EXPECT_GT(lightShare(), 0.1) << "after a new scale";
        // Restores the scale so the next scheme starts from the same size.
        bar.SetScale(1.0);
        bar.AdjustButtonColor(Color::FromArgb(scheme[0]));  // the labels without backgrounds
        QCoreApplication::processEvents();
        EXPECT_GT(lightShare(), 0.1) << "labels without backgrounds";
    }
}
