#include "core/CustomColorScheme.h"
#include "core/dialogs/QtCommonDialogBackend.h"
#include "settingsui/cards/CardColorDialog.h"
#include "settingsui/cards/ColorValueButton.h"
#include "settingsui/cards/CursorIconSettingCard.h"
#include "settingsui/popups/CursorIconPickerWindow.h"
#include "settingsui/popups/CursorIconTile.h"
#include "settingsui/popups/SelectSettingPickerWindow.h"
#include "settingsui/LiveRegionLabel.h"
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/DropdownButton.h"
#include "settingsui/cards/ReadableColors.h"
#include "settingsui/cards/SettingCardLook.h"
#include "settingsui/cards/ShortcutButton.h"
#include "views/PanelSurfaceFixture.h"

#include <QHash>
#include <QSet>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QColorDialog>
#include <QTimer>

#include <optional>

using namespace qzo;
using namespace qzo::test;

namespace {

struct SchemeCase
{
    const char* Name;
    std::optional<CustomColorScheme> Added;  // a scheme of the reader's own, selected
    const char* Selected;                     // else a built-in scheme, or none
};

// What a text looks like where it is drawn: the colour most of its box shows (what lies behind
// it) and, of the other pixels, the one that stands out most (the glyphs' colour).
struct DrawnText
{
    QColor Backdrop;
    QColor Ink;
    double Ratio = 21;
};

DrawnText Measure(const QImage& image, const QRect& box)
{
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    }
    QRgb backdrop = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            backdrop = it.key();
        }
    }
    DrawnText drawn{QColor::fromRgb(backdrop), QColor::fromRgb(backdrop), 1.0};
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = ReadableColors::ContrastRatio(QColor::fromRgb(it.key()), drawn.Backdrop);
        if (ratio > drawn.Ratio) {
            drawn.Ratio = ratio;
            drawn.Ink = QColor::fromRgb(it.key());
        }
    }
    return drawn;
}

// Every text of a window as drawn (announcers excepted): the part of each label that shows,
// against what lies behind it, at 4.5:1 whatever its size. Returns how many were measured.
int ExpectReadableTexts(QWidget* window, const std::string& where)
{
    const QImage image = window->grab().toImage();
    int measured = 0;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (qobject_cast<LiveRegionLabel*>(label) || !label->isVisible() || label->text().trimmed().isEmpty()
            || !label->pixmap().isNull())
            continue;
        const QRect shown = label->visibleRegion().boundingRect();
        if (shown.height() < label->height())
            continue;  // scrolled partly out of sight
        const QRect box = shown.translated(label->mapTo(window, QPoint(0, 0))).intersected(image.rect());
        const DrawnText drawn = Measure(image, box);
        EXPECT_GE(drawn.Ratio, ReadableColors::NormalTextRatio)
            << where << ": \"" << label->text().toStdString() << "\" drawn in " << drawn.Ink.name().toStdString() << " on "
            << drawn.Backdrop.name().toStdString();
        ++measured;
    }
    return measured;
}

// The text shown in a text box (typed or placeholder) as drawn, against the box's own background.
DrawnText MeasureTextBox(QLineEdit* box)
{
    QWidget* frame = box->parentWidget();
    const QImage image = frame->grab().toImage();
    return Measure(image, QRect(box->mapTo(frame, QPoint(0, 0)), box->size()).intersected(image.rect()));
}

class PanelContrastTest : public PanelSurfaceFixture, public ::testing::TestWithParam<SchemeCase>
{
protected:
    void SetUp() override
    {
        LanguageUtilities::LoadLanguage(QStringLiteral("en"));
        const SchemeCase& scheme = GetParam();
        m_config.EnsureDefaultSchemes();  // as the browser has them from its start
        if (scheme.Added) {
            m_config.CustomColorSchemes.append(*scheme.Added);
            m_config.SelectedSchemeName = scheme.Added->Name;
        } else if (*scheme.Selected) {
            m_config.SelectedSchemeName = QString::fromLatin1(scheme.Selected);
        }
        OpenPanel(QSize(1600, 1000));
    }
};

// Every text of every card (titles, action words, state texts, colour labels) and every page
// header is drawn in a colour that stands out from what lies behind it by 4.5:1, large text too,
// whatever the colour scheme, also on a card under the pointer.
TEST_P(PanelContrastTest, EveryTextOfEveryPageReachesItsContrast)
{
    int measured = 0;
    for (const PanelPage& page : AllPanelPages())
    for (const bool pointerOver : {false, true}) {
        ShowPage(page);
        // Every clickable card drawn with its look under the pointer.
        for (SettingCardBorder* frame : m_panel->ContentPanel()->findChildren<SettingCardBorder*>())
            frame->setAttribute(Qt::WA_UnderMouse, pointerOver);
        // The page as drawn over the panel's own surface (taken from the panel's margin).
        const QColor surface = m_panel->grab(QRect(8, 8, 1, 1)).toImage().pixelColor(0, 0);
        QWidget* content = m_panel->ContentPanel();
        QImage drawnPage(content->size(), QImage::Format_ARGB32);
        drawnPage.fill(surface);
        content->render(&drawnPage, QPoint(), QRegion(), QWidget::DrawChildren);
        for (QWidget* element : m_panel->ContentList()) {
            const QImage image = drawnPage.copy(QRect(element->mapTo(content, QPoint(0, 0)), element->size()));
            QList<QLabel*> labels = element->findChildren<QLabel*>();
            if (auto* own = qobject_cast<QLabel*>(element))
                labels.prepend(own);
            for (QLabel* label : labels) {
                if (qobject_cast<LiveRegionLabel*>(label) || !label->isVisible() || label->text().trimmed().isEmpty()
                    || !label->pixmap().isNull())
                    continue;
                const QRect box = QRect(label->mapTo(element, QPoint(0, 0)), label->size()).intersected(image.rect());
                const DrawnText drawn = Measure(image, box);
                EXPECT_GE(drawn.Ratio, ReadableColors::NormalTextRatio - 0.01)
                    << page.Name.toStdString() << (pointerOver ? " (pointer over)" : "") << ": \""
                    << label->text().toStdString() << "\" drawn in "
                    << drawn.Ink.name().toStdString() << " on " << drawn.Backdrop.name().toStdString();
                ++measured;
            }
        }
    }
    EXPECT_GT(measured, 200);
}

// The border of every input control (text box, select box, shortcut box) stands out from the card
// around it by 3:1, whatever the colour scheme.
TEST_P(PanelContrastTest, EveryInputBorderStandsOutFromItsCard)
{
    m_config.StartupPage = StartupPageKind::CustomUrl;  // shows the address text box
    QSet<QString> kinds;
    for (const PanelPage& page : AllPanelPages()) {
        ShowPage(page);
        QList<QWidget*> controls;
        for (QWidget* widget : m_panel->ContentPanel()->findChildren<QWidget*>()) {
            const bool input = qobject_cast<DropdownButton*>(widget) || qobject_cast<ShortcutButton*>(widget)
                               || widget->property("StyleClass").toString() == QStringLiteral("ValueInputFrame");
            if (input && widget->isVisible())
                controls.append(widget);
        }
        for (QWidget* control : controls) {
            QWidget* card = control->parentWidget();
            while (card && !qobject_cast<SettingCardBorder*>(card))
                card = card->parentWidget();
            ASSERT_NE(card, nullptr);
            ASSERT_FALSE(control->hasFocus());
            const QImage drawn = card->grab().toImage();
            const QPoint origin = control->mapTo(card, QPoint(0, 0));
            const QColor cardColor = drawn.pixelColor(origin + QPoint(-6, control->height() / 2));
            const QColor border = drawn.pixelColor(origin + QPoint(1, control->height() / 2));
            EXPECT_GE(ReadableColors::ContrastRatio(border, cardColor), 3.0)
                << page.Name.toStdString() << ": " << control->metaObject()->className() << " "
                << control->objectName().toStdString() << " border " << border.name().toStdString() << " on "
                << cardColor.name().toStdString();
            kinds.insert(QString::fromLatin1(control->metaObject()->className()));
        }
    }
    // Text boxes (in their frame), select boxes and shortcut boxes were all seen.
    EXPECT_EQ(kinds.size(), 3) << kinds.values().join(QLatin1Char(' ')).toStdString();
}

// The text the reader types into the address box is drawn readable on the box's own background
// (the box used to paint the toolkit's white base under the scheme's light text).
TEST_P(PanelContrastTest, TheTypedAddressIsReadable)
{
    m_config.StartupPage = StartupPageKind::CustomUrl;
    m_config.StartupCustomUrl = QStringLiteral("https://example.org/a-long-address");
    for (const PanelPage& page : AllPanelPages()) {
        if (page.Name == QStringLiteral("personalisation"))
            ShowPage(page);
    }
    const QList<QLineEdit*> boxes = m_panel->ContentPanel()->findChildren<QLineEdit*>(QStringLiteral("ValueTextBox"));
    ASSERT_EQ(boxes.size(), 1);
    QLineEdit* box = boxes.first();
    m_panel->setFocus();  // unfocused: no selection, no caret
    Settle(2);
    QWidget* frame = box->parentWidget();
    const QImage drawn = frame->grab().toImage();
    const DrawnText text = Measure(drawn, QRect(box->mapTo(frame, QPoint(0, 0)), box->size()).intersected(drawn.rect()));
    EXPECT_GE(text.Ratio, ReadableColors::NormalTextRatio)
        << text.Ink.name().toStdString() << " on " << text.Backdrop.name().toStdString();
}

// The cursor-icon picker, opened from the cursor page: its title, count, tile names, and the
// search box's placeholder and typed text (the box used to paint the toolkit's white base under
// the scheme's light text: white on white, yellow on white).
TEST_P(PanelContrastTest, EveryTextOfTheCursorIconPickerIsReadable)
{
    m_config.UseApplicationCursor = true;  // shows the cursor groups with their icon cards
    for (const PanelPage& page : AllPanelPages()) {
        if (page.Name == QStringLiteral("cursor"))
            ShowPage(page);
    }
    CursorIconSettingCard* iconCard = nullptr;
    for (CursorIconSettingCard* card : m_panel->ContentPanel()->findChildren<CursorIconSettingCard*>()) {
        if (!iconCard && card->Title() == LanguageUtilities::GetTranslation(QStringLiteral("CursorIcon")))
            iconCard = card;
    }
    ASSERT_NE(iconCard, nullptr);
    iconCard->CardBorder()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->OpenPickerWindow() && m_panel->OpenPickerWindow()->isVisible(); }, 2000));
    CursorIconPickerWindow* picker = m_panel->OpenPickerWindow();
    Settle(8);
    ASSERT_FALSE(picker->ShownTiles().isEmpty());
    QLineEdit* search = picker->SearchTextBox();

    // No caret while measuring: the focus rests on a tile.
    picker->ShownTiles().first()->setFocus();
    Settle(2);
    const DrawnText placeholder = MeasureTextBox(search);
    EXPECT_GE(placeholder.Ratio, ReadableColors::NormalTextRatio)
        << "placeholder " << placeholder.Ink.name().toStdString() << " on " << placeholder.Backdrop.name().toStdString();

    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("arrow"));
    picker->ShownTiles().first()->setFocus();
    Settle(8);
    const DrawnText typed = MeasureTextBox(search);
    EXPECT_GE(typed.Ratio, ReadableColors::NormalTextRatio)
        << "typed text " << typed.Ink.name().toStdString() << " on " << typed.Backdrop.name().toStdString();

    EXPECT_GE(ExpectReadableTexts(picker, "icon picker"), 6);
    picker->reject();
    Settle(4);
}

// The option picker, opened from a select card: its title, count and every option's name on its
// card, the selected one included.
TEST_P(PanelContrastTest, EveryTextOfTheOptionPickerIsReadable)
{
    for (const PanelPage& page : AllPanelPages()) {
        if (page.Name == QStringLiteral("search"))
            ShowPage(page);
    }
    QList<DropdownButton*> selects = m_panel->ContentPanel()->findChildren<DropdownButton*>();
    ASSERT_EQ(selects.size(), 1);
    selects.first()->click();
    Settle(4);
    SelectSettingPickerWindow* picker = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<SelectSettingPickerWindow*>(window); found && found->isVisible())
            picker = found;
    }
    ASSERT_NE(picker, nullptr);
    Settle(4);
    EXPECT_GE(ExpectReadableTexts(picker, "option picker"), 5);
    picker->reject();
    Settle(4);
}

// The colour dialog that a colour card opens: the text of its fields (the colour's code and its
// numbers) stands out from the fields, whatever the scheme of the panel behind it.
TEST_P(PanelContrastTest, TheColourDialogsFieldsAreReadable)
{
    for (const PanelPage& page : AllPanelPages()) {
        if (page.Name == QStringLiteral("colour schemes"))
            ShowPage(page);
    }
    QList<ColorValueButton*> swatches = m_panel->ContentPanel()->findChildren<ColorValueButton*>();
    ASSERT_FALSE(swatches.isEmpty());
    QtCommonDialogBackend toolkitDialogs;
    NativeCommonDialogUtilities dialogs(toolkitDialogs);
    int measured = 0;
    QTimer look;
    look.setInterval(50);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        look.stop();
        for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
            if (!field->isVisible())
                continue;
            const QImage image = field->grab().toImage();
            const DrawnText drawn = Measure(image, image.rect().adjusted(2, 2, -2, -2));
            EXPECT_GE(drawn.Ratio, ReadableColors::NormalTextRatio)
                << "field \"" << field->text().toStdString() << "\" drawn in " << drawn.Ink.name().toStdString() << " on "
                << drawn.Backdrop.name().toStdString();
            ++measured;
        }
        dialog->reject();
    });
    look.start();
    EXPECT_FALSE(CardColorDialog::Show(swatches.first(), dialogs, Color::FromArgb(0xFF336699)).has_value());
    EXPECT_GE(measured, 7);  // the code and six numbers
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, PanelContrastTest,
    ::testing::Values(
        SchemeCase{"NoScheme", std::nullopt, ""}, SchemeCase{"BlackOnWhite", std::nullopt, "1"},
        SchemeCase{"WhiteOnBlack", std::nullopt, "2"}, SchemeCase{"YellowOnBlue", std::nullopt, "3"},
        SchemeCase{"OwnPaleGreyOnWhite",
                   CustomColorScheme(QStringLiteral("Pale"), Color::FromArgb(0xFFC8C8C8), Color::FromArgb(0xFFFFFFFF)), ""},
        SchemeCase{"OwnBrownOnPink",
                   CustomColorScheme(QStringLiteral("Warm"), Color::FromArgb(0xFF6B3E26), Color::FromArgb(0xFFFFD1DC)), ""}),
    [](const ::testing::TestParamInfo<SchemeCase>& info) { return std::string(info.param.Name); });

} // namespace
