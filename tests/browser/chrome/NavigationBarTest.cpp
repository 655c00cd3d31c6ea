#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/NavigationBarButton.h"
#include "core/listeners/INavigationBarListener.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

class RecordingListener : public INavigationBarListener
{
public:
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
    for (int i = 0; i < 4; ++i) {
        bar.SelectionNextButton();
    }
    ASSERT_EQ(bar.SelectedButton(), bar.ReadModeButton());
    bar.IsReadModeButtonAvailable = false;
    bar.ApplyNavigationModeAvailability();
    EXPECT_EQ(bar.SelectedButton(), nullptr);
    for (NavigationBarButton* button : bar.Buttons()) {
        EXPECT_FALSE(button->IsHighlighted());
    }
}

TEST_F(NavigationBarTest, KeyboardPressIsDebouncedAndEnterDoesNotClickTwice)
{
    bar.SetListener(&listener);
    bar.SelectionNextButton();
    bar.SelectionPressedButton();
    now += 100;
    bar.SelectionPressedButton();  // within 100 ms: ignored
    now += 1;
    bar.SelectionPressedButton();
    EXPECT_EQ(listener.Calls, (QStringList{"Color", "Color"}));

    QTest::keyClick(bar.EyeButton(), Qt::Key_Space);
    QTest::keyClick(bar.EyeButton(), Qt::Key_Return);
    EXPECT_EQ(listener.Calls.size(), 2);
}

TEST_F(NavigationBarTest, PointerHighlightKeepsNearTheSlotAndYieldsToRealMovement)
{
    const QRect slot = bar.ButtonSlot(bar.TextButton());
    ASSERT_FALSE(slot.isNull());
    QTest::mouseMove(bar.NavigationPanel(), slot.center());
    QTRY_COMPARE(bar.PointerButton(), bar.TextButton());
    EXPECT_TRUE(bar.TextButton()->IsHighlighted());
    EXPECT_GT(bar.TextButton()->width(), slot.width());

    EXPECT_TRUE(bar.IsPointInsideButtonSlot(bar.TextButton(), QPointF(slot.right() + 8, slot.center().y()), 10));
    EXPECT_FALSE(bar.IsPointInsideButtonSlot(bar.TextButton(), QPointF(slot.right() + 12, slot.center().y()), 10));

    // The keyboard takes over; a resting pointer does not steal the highlight back.
    bar.SelectionNextButton();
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
    bar.AdjustButtonColor(Color::FromArgb(0xFFFFFFFF));
    EXPECT_FALSE(bar.HelpButton()->Label()->styleSheet().contains(QStringLiteral("background")));
    EXPECT_TRUE(bar.HelpButton()->Label()->styleSheet().contains(QStringLiteral("#ffffff")));
}

TEST_F(NavigationBarTest, ButtonsGrowWithTheApplicationScale)
{
    const QSize normal = bar.ButtonSlot(bar.EyeButton()).size();
    bar.SetScale(2.0);
    const QSize doubled = bar.ButtonSlot(bar.EyeButton()).size();
    EXPECT_GE(doubled.width(), 2 * normal.width() - 2);
    EXPECT_EQ(bar.EyeButton()->Label()->font().pixelSize(), 32);
    // Wrapped rows: every slot stays inside the panel's width.
    for (NavigationBarButton* button : bar.Buttons()) {
        if (!button->isHidden()) {
            EXPECT_LE(bar.ButtonSlot(button).right(), bar.NavigationPanel()->width());
        }
    }
}
