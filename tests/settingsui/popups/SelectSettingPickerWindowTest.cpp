/*
 * Exercises the option picker dialog with a fixed list of seven search engines: header texts,
 * moving the selection, announcements, the returned index, zooming, edge scrolling, the drawn
 * pointer and its placement over an owner window. Open replaces the picker and shows it, Press
 * sends a key to the focused widget and lets the event loop settle, and the tests then read the
 * picker's state. Where a step between key and settled state matters, a test sends the key itself
 * instead of using Press.
 */
#include "core/AppConfig.h"
#include "core/icons/FontAwesomeIcon.h"
#include "core/languages/LanguageUtilities.h"
#include "settingsui/cards/SelectSettingOption.h"
#include "settingsui/popups/LayoutTransformHost.h"
#include "settingsui/popups/OptionCardItem.h"
#include "settingsui/popups/PopupCursorIndicator.h"
#include "settingsui/popups/PopupWindowInteractionBehavior.h"
#include "settingsui/popups/SelectSettingPickerWindow.h"
#include "support/Settle.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace qzo;

namespace {

using test::Settle;

class SelectSettingPickerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LanguageUtilities::LoadLanguage(QStringLiteral("en"));
        for (const char* label : {"DuckDuckGo", "Google", "Bing", "Startpage", "Brave Search", "Ecosia", "Yahoo"})
            m_options.append(new SelectSettingOption(QString::fromLatin1(label), QStringLiteral("fa-solid fa-magnifying-glass"), &m_owner));
    }

    // Can be called repeatedly in one test to start again from a fresh picker, as an accepted or
    // closed one is finished. Without settings the picker runs with no application config at all.
    // A failed ASSERT ends only this helper, not the test.
    void Open(int selected, AppConfig* settings = nullptr)
    {
        SettingsPopupWindow::CursorLook cursor{QStringLiteral("fa-solid fa-arrow-pointer"), Color::FromArgb(0xFF55A012), 1.0, true};
        // The new picker is built before the assignment destroys the old one, so for a moment both
        // use the same options.
        m_picker = std::make_unique<SelectSettingPickerWindow>(QStringLiteral("Search engine"), QStringLiteral("fa-solid fa-magnifying-glass"),
                                                               m_options, selected, settings, Color::FromArgb(0xFF55A012), cursor,
                                                               QStringLiteral("engines"));
        m_picker->show();
        m_picker->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_picker.get()));
        Settle();
    }

    // Falls back to the picker itself when no widget has the focus. Settling afterwards lets
    // delayed work, such as the announcement, finish before the test checks anything.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_picker.get();
        QTest::keyClick(target, key, modifiers);
        Settle();
    }

    // Declared first and so destroyed last: the picker is gone before the object that the options
    // were created with.
    QObject m_owner;
    QList<SelectSettingOption*> m_options;
    std::unique_ptr<SelectSettingPickerWindow> m_picker;
};

TEST_F(SelectSettingPickerWindowTest, TheHeaderShowsTheTitleInCapitalsAndTheCount)
{
    Open(1);
    EXPECT_EQ(m_picker->TitleTextBlock()->text(), QStringLiteral("SEARCH ENGINE"));
    EXPECT_EQ(m_picker->accessibleName(), QStringLiteral("Search engine"));
    // The count comes from the list and the noun from the last constructor argument, "engines".
    EXPECT_EQ(m_picker->ResultTextBlock()->text(), QStringLiteral("7 engines"));
    EXPECT_EQ(m_picker->windowTitle(), QStringLiteral("Qzo Lexora"));
    EXPECT_EQ(QApplication::focusWidget(), m_picker->Container(1)) << "the selected option has the focus";
    EXPECT_EQ(m_picker->OptionListBox()->accessibleName(), QStringLiteral("Search engine Google Selected"));
}

TEST_F(SelectSettingPickerWindowTest, KeysMoveTheSelectionWithoutWrapping)
{
    Open(3);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(m_picker->SelectedIndex(), 6) << "Page Down three before the end stops at the last";
    Press(Qt::Key_Home);
    EXPECT_EQ(m_picker->SelectedIndex(), 0);
    // A marker text: any announcement would overwrite it, so finding it unchanged shows that Up on
    // the first option announced nothing.
    m_picker->StatusText()->setText(QStringLiteral("untouched"));
    Press(Qt::Key_Up);
    EXPECT_EQ(m_picker->SelectedIndex(), 0);
    EXPECT_EQ(m_picker->StatusText()->text(), QStringLiteral("untouched")) << "no change, no announcement";
    Press(Qt::Key_End);
    EXPECT_EQ(m_picker->SelectedIndex(), 6);
    // Shift+Tab can arrive as Tab with Shift or as Backtab, and both must step back: 6 to 5, then
    // 5 to 4. The Tab after them goes forward to 5.
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    Press(Qt::Key_Backtab);
    EXPECT_EQ(m_picker->SelectedIndex(), 4);
    Press(Qt::Key_Tab);
    EXPECT_EQ(m_picker->SelectedIndex(), 5);
    EXPECT_EQ(QApplication::focusWidget(), m_picker->Container(5)) << "the focus stays in the list";
    EXPECT_EQ(m_picker->Container(5)->accessibleName(), QStringLiteral("Search engine Ecosia Selected"));
}

TEST_F(SelectSettingPickerWindowTest, EachChangeEmptiesTheStatusAndThenAnnouncesIt)
{
    Open(0);
    // Sent without Press, because Press settles and the empty status between the two steps would
    // be missed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(m_picker->StatusText()->text().isEmpty());
    Settle();
    EXPECT_EQ(m_picker->StatusText()->text(), QStringLiteral("Search engine Google Selected"));
}

TEST_F(SelectSettingPickerWindowTest, EnterOrSpaceReturnTheHighlightedIndexEscapeReturnsNone)
{
    Open(2);
    Press(Qt::Key_Return);
    // Result() is the chosen index and result() the dialog code of QDialog. An index comes back
    // even if the selection did not change, so a caller can tell it from a cancel, which gives no
    // value.
    EXPECT_EQ(m_picker->Result(), std::optional<int>(2)) << "also when it was the current option";
    EXPECT_EQ(m_picker->result(), QDialog::Accepted);

    Open(2);
    Press(Qt::Key_Down);
    Press(Qt::Key_Space);
    EXPECT_EQ(m_picker->Result(), std::optional<int>(3));

    Open(2);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(m_picker->Result().has_value());
    EXPECT_FALSE(m_picker->isVisible());

    Open(2);
    // Closing the window counts as a cancel, just like Escape.
    m_picker->close();
    EXPECT_FALSE(m_picker->Result().has_value());
}

TEST_F(SelectSettingPickerWindowTest, ATapTakesThatOption)
{
    Open(0);
    // One click both selects and accepts: no Enter follows, and option 0 was selected before.
    QTest::mouseClick(m_picker->Container(4), Qt::LeftButton);
    EXPECT_EQ(m_picker->Result(), std::optional<int>(4));
}

TEST_F(SelectSettingPickerWindowTest, ALateFaviconShowsInItsCard)
{
    Open(0);
    QPixmap favicon(16, 16);
    favicon.fill(Qt::red);
    // The bitmap arrives after the card was built, and nothing settles before the checks, so the
    // card must switch from the fallback icon to the image at once.
    m_options[3]->SetIconBitmapInstance(favicon);
    EXPECT_TRUE(m_picker->Container(3)->IconImage()->isVisibleTo(m_picker->Container(3)));
    EXPECT_FALSE(m_picker->Container(3)->FallbackIcon()->isVisibleTo(m_picker->Container(3)));
    // isVisibleTo asks about visibility within the card, regardless of whether the card is
    // scrolled out of view. The neighbouring card must keep its fallback icon.
    EXPECT_FALSE(m_picker->Container(2)->IconImage()->isVisibleTo(m_picker->Container(2)));
}

TEST_F(SelectSettingPickerWindowTest, ABlankLabelGivesTheListTheTitleAlone)
{
    // Replaced before Open, since the picker is built from the list. A label of one blank counts
    // as empty, and the word "Selected" is then dropped as well.
    m_options[0] = new SelectSettingOption(QStringLiteral(" "), QString(), &m_owner);
    Open(0);
    EXPECT_EQ(m_picker->OptionListBox()->accessibleName(), QStringLiteral("Search engine"));
}

TEST_F(SelectSettingPickerWindowTest, AltWithPlusOrMinusZoomsTheContentOnly)
{
    Open(0);
    PopupWindowInteractionBehavior& behavior = m_picker->Behavior();
    for (int i = 0; i < 10; ++i)
        Press(Qt::Key_Plus, Qt::AltModifier);
    // Ten steps of 0.1 from 1.0. The exact comparison works only because the zoom is rounded at
    // its steps.
    EXPECT_EQ(behavior.Zoom(), 2.0);
    Press(Qt::Key_Plus);
    Press(Qt::Key_BracketLeft, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(behavior.Zoom(), 2.1) << "plus without Alt does nothing; Ctrl+Alt+[ zooms in";
    Press(Qt::Key_Minus, Qt::AltModifier);
    EXPECT_EQ(behavior.Zoom(), 2.0);
    // None of the zoom keys may move the selection.
    EXPECT_EQ(m_picker->SelectedIndex(), 0);
}

// The width of the title's accent-coloured text as drawn in the window, at the given zoom.
int TitleInkWidth(SelectSettingPickerWindow* picker, double zoom)
{
    // The picker is drawn into an image, and its pixels are compared with widget coordinates,
    // which match at a device pixel ratio of 1. The title's rows are scaled by the zoom but not
    // shifted, so the content must be scrolled to its top left corner.
    const QImage image = picker->grab().toImage();
    const QColor accent(0x55, 0xA0, 0x12);
    const QRect title(picker->TitleTextBlock()->mapTo(picker->ContentRoot(), QPoint(0, 0)), picker->TitleTextBlock()->size());
    // If no pixel matches, these start values give minus the image width as the result, which the
    // check for more than 20 in the test catches.
    int first = image.width();
    int last = -1;
    for (int y = int(title.top() * zoom); y <= int(title.bottom() * zoom) && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Adds up the differences of the three channels. A sum below 60 also accepts the
            // slightly blended pixels at the edges of letters, but not the background.
            if (std::abs(pixel.red() - accent.red()) + std::abs(pixel.green() - accent.green())
                    + std::abs(pixel.blue() - accent.blue()) < 60) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return last - first + 1;
}

TEST_F(SelectSettingPickerWindowTest, TheZoomMagnifiesTextAndKeepsFocusAndKeys)
{
    Open(0);
    LayoutTransformHost* host = m_picker->RootLayoutTransformControl();
    const int unzoomed = TitleInkWidth(m_picker.get(), 1.0);
    ASSERT_GT(unzoomed, 20);
    EXPECT_FALSE(host->IsMagnifying());
    for (int i = 0; i < 10; ++i)
        Press(Qt::Key_Plus, Qt::AltModifier);
    ASSERT_TRUE(host->IsMagnifying());
    // The content keeps its size while its host doubles: the zoom magnifies the finished layout
    // and does not lay the options out anew for a larger area.
    EXPECT_EQ(m_picker->ContentRoot()->size(), m_picker->size()) << "the content keeps its layout";
    EXPECT_EQ(host->size(), m_picker->size() * 2);
    EXPECT_TRUE(m_picker->Container(0)->hasFocus()) << "the focus stays on the option";
    // Zooming keeps the centre of the view, which can push the title out of sight. TitleInkWidth
    // needs both bars at 0.
    m_picker->RootScrollViewer()->horizontalScrollBar()->setValue(0);
    m_picker->RootScrollViewer()->verticalScrollBar()->setValue(0);
    Settle();
    // The tolerance is a tenth of the doubled width: a title 100 pixels wide may measure 180 to
    // 220, as glyphs do not scale to the exact pixel.
    EXPECT_NEAR(TitleInkWidth(m_picker.get(), 2.0), 2 * unzoomed, unzoomed / 5) << "the title is drawn twice as wide";

    Press(Qt::Key_Down);
    EXPECT_EQ(m_picker->SelectedIndex(), 1) << "keys reach the magnified content";
    EXPECT_TRUE(m_picker->Container(1)->hasFocus());
    for (int i = 0; i < 10; ++i)
        Press(Qt::Key_Minus, Qt::AltModifier);
    EXPECT_FALSE(host->IsMagnifying());
    EXPECT_EQ(QApplication::focusWidget(), m_picker->Container(1));
    // Back at 1.0 the width must match exactly, so no trace of the magnification may remain.
    EXPECT_EQ(TitleInkWidth(m_picker.get(), 1.0), unzoomed);
}

TEST_F(SelectSettingPickerWindowTest, AClickOnTheMagnifiedContentHitsWhatIsDrawnThere)
{
    Open(0);
    // Fifteen steps of 0.1 take the zoom from 1.0 to 2.5, the factor used for the click position
    // below.
    for (int i = 0; i < 15; ++i)
        m_picker->Behavior().ChangeApplicationZoom(0.1);
    Settle();
    LayoutTransformHost* host = m_picker->RootLayoutTransformControl();
    OptionCardItem* card = m_picker->Container(2);
    const QPointF inContent = card->mapTo(m_picker->ContentRoot(), card->rect().center());
    // The card's centre is taken in unzoomed content coordinates, scaled to the host, and mapped
    // to the window, which also accounts for the scroll position.
    const QPoint inWindow = host->mapTo(m_picker.get(), (inContent * 2.5).toPoint());
    ASSERT_TRUE(m_picker->rect().contains(inWindow));
    // The click goes to the native window, not to the card, so the picker itself must work out
    // which card is drawn at that point. Clicking the card directly would bypass this.
    QTest::mouseClick(m_picker->windowHandle(), Qt::LeftButton, {}, inWindow);
    Settle();
    EXPECT_EQ(m_picker->Result(), std::optional<int>(2));
}

TEST_F(SelectSettingPickerWindowTest, WhileZoomedThePointerAtAnEdgeScrolls)
{
    Open(0);
    m_picker->resize(760, 620);
    Settle();
    PopupWindowInteractionBehavior& behavior = m_picker->Behavior();
    for (int i = 0; i < 10; ++i)
        behavior.ChangeApplicationZoom(0.1);
    Settle();
    QScrollBar* horizontal = m_picker->RootScrollViewer()->horizontalScrollBar();
    // Starts at the left end, so that there is room to scroll right.
    horizontal->setValue(0);
    // At zoom 1.0 nothing scrolls; the pointer at the right edge scrolls 50 per tick until the end.
    QTest::mouseMove(m_picker.get(), QPoint(m_picker->width() - 1, m_picker->height() / 2));
    Settle();
    ASSERT_TRUE(m_picker->isActiveWindow());
    // Read after settling, as scrolling may already have begun. The tick is then called by hand,
    // so the test need not wait for a timer.
    const int before = horizontal->value();
    behavior.OnEdgeScrollTick();
    EXPECT_GT(horizontal->value(), before);
    // The way to the end is 1520 - 760 = 760 at zoom 2.0. At almost 50 a tick, about 16 ticks
    // cover it; the rest check that the bar stops there.
    for (int i = 0; i < 100; ++i)
        behavior.OnEdgeScrollTick();
    EXPECT_EQ(horizontal->value(), m_picker->RootLayoutTransformControl()->width() - m_picker->width());
    QTest::mouseMove(m_picker.get(), QPoint(0, m_picker->height() / 2));
    Settle();
    for (int i = 0; i < 100; ++i)
        behavior.OnEdgeScrollTick();
    EXPECT_EQ(horizontal->value(), 0);
}

TEST_F(SelectSettingPickerWindowTest, TheIndicatorFollowsThePointerOnlyWithTheApplicationCursor)
{
    AppConfig settings;
    settings.UseApplicationCursor = true;
    // The picker keeps using this local config while it is open. The second Open replaces that
    // picker before the config goes out of scope.
    Open(0, &settings);
    EXPECT_TRUE(m_picker->IsCursorRefreshTimerActive());
    // The system pointer is blanked because the indicator is drawn in its place; with both visible
    // there would be two pointers.
    EXPECT_EQ(m_picker->cursor().shape(), Qt::BlankCursor);
    QTest::mouseMove(m_picker.get(), QPoint(100, 100));
    Settle();
    EXPECT_TRUE(m_picker->CursorIndicator()->isVisible());
    // The hot spot lies 5.04 inside the 28 pixel indicator, so 100 - 5.04 = 94.96, rounded to 95.
    EXPECT_EQ(m_picker->CursorIndicator()->pos(), QPoint(95, 95));

    // Without settings there is no application cursor: the indicator stays hidden and the refresh
    // timer does not run.
    Open(0);
    QTest::mouseMove(m_picker.get(), QPoint(120, 100));
    Settle();
    EXPECT_FALSE(m_picker->CursorIndicator()->isVisible());
    EXPECT_FALSE(m_picker->IsCursorRefreshTimerActive());
}

TEST_F(SelectSettingPickerWindowTest, ThePickerCoversItsOwner)
{
    QWidget owner;
    owner.setGeometry(40, 50, 900, 700);
    owner.show();
    Open(0);
    // Alignment is checked on a hidden picker, the way it is used before the first show.
    m_picker->hide();
    m_picker->AlignWithOwnerWindow(&owner);
    EXPECT_EQ(m_picker->pos(), owner.pos());
    EXPECT_EQ(m_picker->size(), owner.size());
    EXPECT_FALSE(m_picker->windowState() & Qt::WindowMaximized);
    // The picker must take over the owner's window state as well as its geometry, and follow when
    // the state changes from normal to maximized to full screen.
    owner.showMaximized();
    m_picker->AlignWithOwnerWindow(&owner);
    EXPECT_TRUE(m_picker->windowState() & Qt::WindowMaximized);
    owner.showFullScreen();
    m_picker->AlignWithOwnerWindow(&owner);
    EXPECT_TRUE(m_picker->windowState() & Qt::WindowFullScreen);
    // The frame must still be off after all the state changes, or the picker would no longer cover
    // its owner exactly.
    EXPECT_TRUE(m_picker->windowFlags() & Qt::FramelessWindowHint);
}

} // namespace
