/*
 * Drives an open settings panel through focus changes and simulated key presses, then judges the
 * outcome by rendered pixels, by m_config, by the calls m_backend recorded and by the settings
 * file on disk. A test usually sets config values or the window size first, calls Go to show a
 * page, and picks a control there with FirstOnPage. The focus test compares two Around images of
 * the same control, one without and one with focus. After a picker closes, the main window has to
 * be active again before the next focus or key step, since keyboard focus follows the active
 * window.
 */
#include "core/SharedDataPaths.h"
#include "settingsui/cards/CardToggleSwitch.h"
#include "settingsui/cards/ColorSchemePreviewBox.h"
#include "settingsui/cards/ColorSettingCard.h"
#include "settingsui/cards/ColorSwatch.h"
#include "settingsui/cards/ColorValueButton.h"
#include "settingsui/cards/DropdownButton.h"
#include "settingsui/cards/FocusMarkOverlay.h"
#include "settingsui/cards/ReadableColors.h"
#include "settingsui/cards/SelectSettingCard.h"
#include "settingsui/cards/ToggleSettingCard.h"
#include "settingsui/popups/SelectSettingPickerWindow.h"
#include "views/PanelSurfaceFixture.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>

#include <functional>

using namespace qzo;
using namespace qzo::test;

namespace {

// Takes the first visible match in findChildren order, which covers the whole panel and not just
// its content area. Hidden matches are skipped, and the result is null when nothing of the type is
// visible.
template <typename T>
T* FirstOnPage(SettingsControl& panel)
{
    const QList<T*> found = panel.findChildren<T*>();
    for (T* widget : found) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Opens a fresh panel for each test, so config changes, recorded backend calls and focus don't
// carry over from one test to the next.
class PanelKeyboardTest : public PanelSurfaceFixture, public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language is loaded before the panel opens, so that the panel's texts can be taken
        // from it.
        LanguageUtilities::LoadLanguage(QStringLiteral("en"));
        OpenPanel(QSize(1600, 1000));
    }

    // Shows the page whose name equals the argument. A name that matches no page changes nothing:
    // the page already shown stays.
    void Go(const QString& name)
    {
        for (const PanelPage& page : AllPanelPages()) {
            if (page.Name == name)
                ShowPage(page);
        }
    }

    // The pixels of the region around the control as the page draws them now.
    QImage Around(QWidget* control) const
    {
        // The back and save buttons may sit outside the content panel. For a control that isn't
        // inside it, the whole panel is rendered instead.
        QWidget* surface = m_panel->ContentPanel()->isAncestorOf(control) ? m_panel->ContentPanel() : m_panel;
        // The margin holds the gap, the ring and 2 pixels beyond them. The image is therefore
        // wider and taller than the control by twice this room, and the control's top left corner
        // lies at (room, room).
        const int room = FocusMarkOverlay::Gap + FocusMarkOverlay::RingWidth + 2;
        const QRect box = QRect(control->mapTo(surface, QPoint(0, 0)), control->size()).adjusted(-room, -room, room, room);
        // Drawn over the panel's own surface, as the page shows it.
        QImage image(box.size(), QImage::Format_ARGB32);
        // DrawChildren leaves out the surface's own background, and a new QImage starts with
        // undefined pixels. Without this fill, uncovered pixels would make the before and after
        // images differ at random.
        image.fill(m_panel->grab(QRect(8, 8, 1, 1)).toImage().pixelColor(0, 0));
        surface->render(&image, QPoint(), QRegion(box), QWidget::DrawChildren);
        return image;
    }
};

// Every kind of focusable control shows the focus mark around it, in a colour that stands out by
// 3:1 from what was drawn there before; the round back button gets a round mark and no plate.
TEST_F(PanelKeyboardTest, EveryKindOfControlShowsTheFocusMark)
{
    struct Control
    {
        const char* Name;
        QString Page;
        // Called only after Go has shown the control's page, because FirstOnPage can find only
        // what is visible at that moment.
        std::function<QWidget*()> Find;
    };
    const QList<Control> controls{
        {"back button", QStringLiteral("overview"), [this] { return static_cast<QWidget*>(m_panel->BackButton()); }},
        {"save button", QStringLiteral("overview"), [this] { return static_cast<QWidget*>(m_panel->SaveButton()); }},
        {"card", QStringLiteral("overview"), [this] { return static_cast<QWidget*>(FirstOnPage<SettingCardBorder>(*m_panel)); }},
        {"header text", QStringLiteral("overview"), [this] { return static_cast<QWidget*>(m_panel->ContentList().first()); }},
        {"switch", QStringLiteral("advanced"), [this] { return static_cast<QWidget*>(FirstOnPage<CardToggleSwitch>(*m_panel)); }},
        {"swatch", QStringLiteral("colour schemes"), [this] { return static_cast<QWidget*>(FirstOnPage<ColorValueButton>(*m_panel)); }},
        {"select button", QStringLiteral("personalisation"), [this] { return static_cast<QWidget*>(FirstOnPage<DropdownButton>(*m_panel)); }},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.Name);
        Go(control.Page);
        QWidget* widget = control.Find();
        ASSERT_NE(widget, nullptr);
        // Takes the focus off the control first. If it still had the focus, the mark would already
        // be in the first image and no pixel would change.
        m_panel->setFocus();
        test::Settle();
        const QImage before = Around(widget);
        widget->setFocus(Qt::TabFocusReason);
        test::Settle();
        EXPECT_EQ(m_panel->FocusMark()->MarkedWidget(), widget);
        const QImage after = Around(widget);
        // The loop reads both images at the same coordinates, so they must be equally large.
        ASSERT_EQ(before.size(), after.size());
        // Counts pixels whose own colour changed by at least 3:1 between the images. A control of
        // 100 by 40 pixels needs 2 * (100 + 40) = 280 of them.
        int marked = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (ReadableColors::ContrastRatio(after.pixelColor(x, y), before.pixelColor(x, y)) >= 3.0)
                    ++marked;
            }
        }
        // At least a ring of 2 pixels round the control's outline (a circle for the back button).
        EXPECT_GE(marked, 2 * (widget->width() + widget->height()));
        if (widget == m_panel->BackButton()) {
            // Both points lie 4 pixels inside the button's upper corners. For a button 40 pixels
            // wide they fall in columns room + 4 and room + 35 of the image.
            const int room = FocusMarkOverlay::Gap + FocusMarkOverlay::RingWidth + 2;
            // The corners of the button's square, outside its circle, stay as they were.
            for (const QPoint corner : {QPoint(room + 4, room + 4), QPoint(after.width() - room - 5, room + 4)})
                EXPECT_EQ(after.pixelColor(corner), before.pixelColor(corner));
        }
    }
}

// Adds the key through WithParamInterface, because the base fixture already derives from
// testing::Test. TestWithParam would bring in a second Test base and make its members ambiguous.
class PanelActivationTest : public PanelKeyboardTest, public ::testing::WithParamInterface<Qt::Key>
{
};

// Enter and Space do the same on every kind of button of the panel.
TEST_P(PanelActivationTest, TheKeyActivatesEveryKindOfButton)
{
    const Qt::Key key = GetParam();

    // Starts on a page other than the overview, so that arriving at the overview proves the back
    // button acted.
    Go(QStringLiteral("display"));
    m_panel->BackButton()->setFocus();
    QTest::keyClick(m_panel->BackButton(), key);
    test::Settle();
    EXPECT_EQ(m_panel->CommonSection(), CommonSettingsSectionKind::Overview);

    Go(QStringLiteral("advanced"));
    CardToggleSwitch* toggle = FirstOnPage<CardToggleSwitch>(*m_panel);
    const bool was = toggle->isChecked();
    toggle->setFocus();
    QTest::keyClick(toggle, key);
    EXPECT_NE(toggle->isChecked(), was);

    Go(QStringLiteral("colour schemes"));
    ColorValueButton* swatch = FirstOnPage<ColorValueButton>(*m_panel);
    swatch->setFocus();
    QTest::keyClick(swatch, key);
    // An exact count also catches a key press that would open the colour dialog twice.
    EXPECT_EQ(m_backend.ColorCalls.size(), 1);

    Go(QStringLiteral("personalisation"));
    DropdownButton* select = FirstOnPage<DropdownButton>(*m_panel);
    select->setFocus();
    QTest::keyClick(select, key);
    test::Settle();
    SelectSettingPickerWindow* picker = nullptr;
    // The picker is a window of its own, so it is looked up among the application's top-level
    // windows and not among the panel's children.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<SelectSettingPickerWindow*>(window); found && found->isVisible())
            picker = found;
    }
    ASSERT_NE(picker, nullptr);
    // Closes the picker without making a choice, so the save step below starts with no picker
    // open.
    picker->reject();
    test::Settle();
    m_window.activateWindow();  // as the browser window does when a popup closed
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));

    const QString file = SharedDataPaths::SettingsFilePath();
    // Removes any earlier settings file, so that its existence afterwards proves this key press
    // wrote it.
    QFile::remove(file);
    m_panel->SaveButton()->setFocus();
    QTest::keyClick(m_panel->SaveButton(), key);
    EXPECT_TRUE(QFile::exists(file));
}

// Qt reports the main Return key and the keypad's Enter as different keys, so each runs as its own
// case.
INSTANTIATE_TEST_SUITE_P(Keys, PanelActivationTest, ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space),
                         [](const ::testing::TestParamInfo<Qt::Key>& info) {
                             // The returned text ends the test's name. GoogleTest needs it to be
                             // unique within the suite and made of letters, digits or underscores.
                             return info.param == Qt::Key_Space ? std::string("Space")
                                    : info.param == Qt::Key_Enter ? std::string("KeypadEnter")
                                                                  : std::string("Return");
                         });

// A choice in the start-page picker rebuilds the page where it was, with the focus back on the
// same select button.
TEST_F(PanelKeyboardTest, AStartPageChoiceKeepsThePlaceAndTheFocus)
{
    // A small window makes the page taller than its view. The assertion on the scroll range below
    // confirms there is a position to keep.
    m_window.resize(1024, 600);
    m_config.StartupPage = StartupPageKind::Start;
    Go(QStringLiteral("personalisation"));
    QScrollBar* scroll = m_panel->ContentScrollViewer()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(scroll->maximum());
    const int offset = scroll->value();
    DropdownButton* select = FirstOnPage<DropdownButton>(*m_panel);
    select->setFocus();
    QTest::keyClick(select, Qt::Key_Return);
    test::Settle();
    // The picker should have taken the focus on opening. The window check below makes sure the
    // keys don't go to the panel instead.
    QWidget* picker = QApplication::focusWidget();
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->window(), &m_window);
    QTest::keyClick(picker, Qt::Key_Down);
    // The focused widget is asked for again because Down may have moved the focus to another one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle(8);
    m_window.activateWindow();  // as the browser window does when a popup closed
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    Settle(8);
    ASSERT_EQ(m_config.StartupPage, StartupPageKind::Help);
    // The rebuilt page may be shorter. With an old offset of 300 and a new maximum of 250, the
    // expected position is 250.
    EXPECT_EQ(scroll->value(), std::min(offset, scroll->maximum()));
    // The old select pointer is only compared as an address from here on, since the rebuilt page
    // has its own button.
    auto* focused = qobject_cast<DropdownButton*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_NE(focused, select);  // the page was built anew
    EXPECT_EQ(focused->window(), &m_window);
}

// Every swatch of the colour scheme cards, white on a light card included, has an outline that
// stands out from its card by 3:1, in every built-in scheme.
TEST_F(PanelKeyboardTest, EverySwatchStandsOutFromItsCard)
{
    for (const char* scheme : {"", "1", "2", "3"}) {
        SCOPED_TRACE(scheme);
        m_config.SelectedSchemeName = *scheme ? std::optional<QString>(QString::fromLatin1(scheme)) : std::nullopt;
        Go(QStringLiteral("colour schemes"));
        int swatches = 0;
        for (ColorSettingCard* card : m_panel->findChildren<ColorSettingCard*>()) {
            const QImage drawn = card->CardBorder()->grab().toImage();
            // The card's plain colour is read 20 pixels from its left edge at half height, so
            // nothing else may be drawn at that spot.
            const QColor cardColor = drawn.pixelColor(20, drawn.height() / 2);
            QList<QWidget*> outlined{card->VisualBox()};
            for (ColorSwatch* frame : {card->ForegroundColorFrame(), card->BackgroundColorFrame(), card->AdvancedColorFrame()})
                outlined.append(frame);
            for (QWidget* swatch : outlined) {
                // Frames the card itself hides are left out. isVisibleTo asks about visibility
                // relative to the card, whatever the state of the card's own parents.
                if (!swatch->isVisibleTo(card))
                    continue;
                // Samples the outline in the second pixel column at half height: (1, 20) for a
                // swatch 40 pixels high.
                const QPoint edge = swatch->mapTo(card->CardBorder(), QPoint(1, swatch->height() / 2));
                EXPECT_GE(ReadableColors::ContrastRatio(drawn.pixelColor(edge), cardColor), 3.0)
                    << swatch->objectName().toStdString() << " of " << card->NumberLabel()->text().toStdString()
                    << ": " << drawn.pixelColor(edge).name().toStdString() << " on " << cardColor.name().toStdString();
                ++swatches;
            }
        }
        // Counted anew for each scheme, so a page without swatches fails instead of passing with
        // nothing checked.
        EXPECT_GE(swatches, 9);
    }
}

} // namespace

namespace {

// The colour scheme cards are tall enough for their preview box and swatches: neither touches the
// card's edges, at the largest and the smallest window.
TEST_F(PanelKeyboardTest, ColourSchemeCardsHoldTheirPreviewAndSwatches)
{
    for (const QSize size : {QSize(1600, 1000), QSize(1024, 768)}) {
        // Resized before the page is shown, so the cards are laid out for this window size.
        m_window.resize(size);
        Go(QStringLiteral("colour schemes"));
        for (ColorSettingCard* card : m_panel->findChildren<ColorSettingCard*>()) {
            QWidget* border = card->CardBorder();
            for (QWidget* part : {static_cast<QWidget*>(card->VisualBox()), static_cast<QWidget*>(card->ForegroundColorFrame()),
                                  static_cast<QWidget*>(card->AdvancedColorFrame())}) {
                if (!part->isVisibleTo(card))
                    continue;
                const QRect inBorder(part->mapTo(border, QPoint(0, 0)), part->size());
                EXPECT_GE(inBorder.top(), 8) << part->objectName().toStdString();
                // QRect::bottom is the last row inside the rectangle. On a border 100 pixels high,
                // the part's last row may be at most 92.
                EXPECT_LE(inBorder.bottom(), border->height() - 8) << part->objectName().toStdString();
            }
        }
    }
}

} // namespace
