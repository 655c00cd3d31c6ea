/*
 * Turns brush names into colours that stay readable on what lies behind them. Widgets carry the
 * names as properties: "ForegroundBrush" for their text or icon, "BackdropBrush" for the
 * backgrounds they paint. RefreshBrushedTexts walks a widget tree, looks up each foreground, has
 * it strengthened against the backdrops found further up the tree, and writes the result into the
 * widget. The class keeps no state of its own, so written colours go stale when the palette or the
 * parent changes and need another refresh, whereas colours asked for while painting follow by
 * themselves.
 */
#include "settingsui/cards/SettingCardLook.h"

#include "core/icons/CursorIconCatalog.h"
#include "core/icons/FontAwesomeIcon.h"
#include "core/visuals/ResourceDictionary.h"
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/ReadableColors.h"

#include <QHBoxLayout>
#include <QLabel>

#include <exception>

namespace qzo {

namespace {

// One row of the default palette; the colour is laid out as 0xAARRGGBB, so 0x3355A012 has an alpha
// of 0x33, or 51 of 255.
struct DefaultBrush
{
    const char* key;
    QRgb argb;
};

constexpr DefaultBrush DefaultBrushes[] = {
    {"SettingsMutedBrush", 0xFF707070},
    {"CardBorderBrush", 0xFFE0E0E0},
    {"SettingsForegroundBrush", 0xFF333333},
    {"SettingsSurfaceBrush", 0xFFFFFFFF},
    {"CardBackgroundBrush", 0xFFF9F9F9},
    {"CardHoverBrush", 0xFFF5F5F5},
    {"CardActiveBrush", 0xFFF2FFF2},
    {"SettingsIconPanelBrush", 0xFFF9F9F9},
    {"SettingsDangerBrush", 0xFFC62828},
    {"SettingsInputBackgroundBrush", 0xFFFFFFFF},
    {"SettingsInputForegroundBrush", 0xFF111111},
    {"SettingsInputSelectionBrush", 0x3355A012},
};

} // namespace

void SettingCardLook::ApplyDefaultBrushes(QWidget* widget)
{
    ResourceDictionary& resources = ResourceDictionary::Ensure(widget);
    // QColor::fromRgba keeps the alpha byte; the plain QColor constructor would drop it and make
    // the translucent selection brush opaque.
    for (const DefaultBrush& brush : DefaultBrushes)
        resources.SetBrush(QString::fromLatin1(brush.key), QColor::fromRgba(brush.argb));
}

QColor SettingCardLook::BrushColor(const QWidget* widget, const QString& key, const QColor& fallback)
{
    // The fallback stands in only for a brush that isn't found. A transparent brush is returned as
    // it is, while BackdropColors skips it.
    if (const BrushResource* brush = ResourceDictionary::FindBrush(widget, key))
        return brush->Color();
    return fallback;
}

Color SettingCardLook::RetrieveAccentColor(const QWidget* widget)
{
    const QColor fallback = Color::FromArgb(FallbackAccentArgb).ToQColor();
    return Color::FromQColor(BrushColor(widget, QStringLiteral("ApplicationAccentBrush"), fallback));
}

Color SettingCardLook::RetrieveMutedColor(const QWidget* widget)
{
    const QColor fallback = Color::FromArgb(FallbackMutedArgb).ToQColor();
    return Color::FromQColor(BrushColor(widget, QStringLiteral("SettingsMutedBrush"), fallback));
}

void SettingCardLook::SetTextStyle(QWidget* label, int pixelSize, int weight)
{
    // Starts from the label's current font, so the family and the other attributes survive.
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
}

void SettingCardLook::SetTextColor(QWidget* label, const QColor& color)
{
    // Under a container with a style sheet (the browser window's magnifier has one) the toolkit
    // neither hands palettes down nor keeps a widget's own palette when it styles the tree again:
    // the colour also goes into the label's own style sheet, which every styling pass honours.
    const QString sheet = QStringLiteral("color: rgba(%1, %2, %3, %4);")
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue())
                              .arg(color.alpha());
    // Setting a style sheet makes the toolkit style the widget again, so an equal one is skipped.
    // The sheet is replaced whole: a label coloured here can't keep other rules of its own in it.
    // #333333 gives "color: rgba(51, 51, 51, 255);".
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
    QPalette palette = label->palette();
    // A matching colour isn't enough to stop here, since a default may match by chance: the role
    // must also have been set in the palette.
    if (palette.color(QPalette::WindowText) == color && palette.isBrushSet(QPalette::Active, QPalette::WindowText))
        return;
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

// Hands back the icon through the reference; the box owns it, so it lives only as long as the box.
// It starts as a circle until a value is set.
QWidget* SettingCardLook::CreateVisualBox(QWidget* parent, FontAwesomeIcon*& icon)
{
    auto* box = new BrushBox(QStringLiteral("SettingsIconPanelBrush"), QStringLiteral("CardBorderBrush"), 2, 8, parent);
    box->setObjectName(QStringLiteral("VisualBox"));
    box->setFixedSize(100, 100);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    icon = new FontAwesomeIcon(QStringLiteral("fa-solid fa-circle"), box);
    icon->setObjectName(QStringLiteral("CardIcon"));
    icon->SetFontSize(48);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    return box;
}

QLabel* SettingCardLook::CreateTitleText(QWidget* parent)
{
    auto* title = new QLabel(parent);
    title->setObjectName(QStringLiteral("TitleText"));
    title->setWordWrap(true);
    // Only names the brush; the colour itself arrives with the next RefreshBrushedTexts over the
    // title.
    title->setProperty("ForegroundBrush", QStringLiteral("SettingsForegroundBrush"));
    SetTextStyle(title, 32, 600);
    return title;
}

void SettingCardLook::RefreshBrushedTexts(QWidget* root)
{
    if (!root)
        return;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren returns descendants only, so the root is added by hand.
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        const QString key = widget->property("ForegroundBrush").toString();
        if (key.isEmpty())
            continue;
        // Icons have their own colour setter and need only the large-text contrast; other widgets
        // must reach the stricter text ratio.
        if (auto* icon = qobject_cast<FontAwesomeIcon*>(widget)) {
            const QColor color = ReadableBrushColor(widget, key, ReadableColors::LargeTextRatio);
            if (icon->Foreground().color() != color)
                icon->SetForeground(color);
        } else {
            SetTextColor(widget, ReadableBrushColor(widget, key, RequiredTextRatio(widget)));
        }
    }
}

void SettingCardLook::SetBackdropBrushes(QWidget* widget, const QStringList& keys)
{
    widget->setProperty("BackdropBrush", keys);
}

QList<QColor> SettingCardLook::BackdropColors(const QWidget* widget)
{
    // Climbs to the nearest widget with at least one usable brush; a widget whose brushes are all
    // missing or transparent is passed over. With the default brushes, a text directly on a
    // clickable card frame gets #F9F9F9, #F5F5F5 and #F2FFF2.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QStringList keys = w->property("BackdropBrush").toStringList();
        QList<QColor> colors;
        for (const QString& key : keys) {
            if (const BrushResource* brush = ResourceDictionary::FindBrush(w, key); brush && brush->Color().alpha() > 0)
                colors.append(brush->Color());
        }
        if (!colors.isEmpty())
            return colors;
        // A window's parent does not lie behind its content, so the climb ends here.
        if (w->isWindow())
            break;
    }
    // The result is never empty, so there is always a colour to measure contrast against.
    return {BrushColor(widget, QStringLiteral("SettingsSurfaceBrush"), Qt::white)};
}

QColor SettingCardLook::ReadableBrushColor(const QWidget* widget, const QString& key, double ratio)
{
    const QColor fallback = key == QStringLiteral("ApplicationAccentBrush")
                                ? Color::FromArgb(FallbackAccentArgb).ToQColor()
                                : widget->palette().color(QPalette::WindowText);
    // The backdrops are taken from the parent up: a control's own fill doesn't count, which suits
    // a border that must stand out from the card around it.
    return ReadableColors::Strengthened(BrushColor(widget, key, fallback), BackdropColors(widget->parentWidget()), ratio);
}

QColor SettingCardLook::ControlBorderColor(const QWidget* control, const QString& key)
{
    return ReadableBrushColor(control, key, ReadableColors::LargeTextRatio);
}

QColor SettingCardLook::FocusMarkColor(const QWidget* widget)
{
    const QColor accent = RetrieveAccentColor(widget).ToQColor();
    const QColor foreground = BrushColor(widget, QStringLiteral("SettingsForegroundBrush"), QColor(0x33, 0x33, 0x33));
    // The mark lies outside the widget, so the parent's backdrops count; a widget without a parent
    // has to use its own.
    const QWidget* around = widget->parentWidget() ? widget->parentWidget() : widget;
    return ReadableColors::FirstReadable({accent, foreground}, BackdropColors(around), ReadableColors::LargeTextRatio);
}

QColor SettingCardLook::SwatchOutlineColor(const QWidget* widget, const QColor& preferred)
{
    const QColor muted = RetrieveMutedColor(widget).ToQColor();
    const QColor foreground = BrushColor(widget, QStringLiteral("SettingsForegroundBrush"), QColor(0x33, 0x33, 0x33));
    // Unlike the focus mark, the search for backdrops starts at the widget itself. The order of
    // the candidates is the order of preference.
    return ReadableColors::FirstReadable({preferred, muted, foreground}, BackdropColors(widget),
                                         ReadableColors::LargeTextRatio);
}

double SettingCardLook::RequiredTextRatio(const QWidget*)
{
    // The settings are read by people who struggle to read: the large texts of the cards get no
    // lower bar than small ones.
    return ReadableColors::NormalTextRatio;
}

void SettingCardLook::SetNormalizedIcon(FontAwesomeIcon* icon, const QString& value)
{
    try {
        icon->SetValue(CursorIconCatalog::Shared().NormalizeIcon(value));
    } catch (const std::exception&) {
        // Clears the icon, so that a failure doesn't leave the previous value showing.
        icon->SetValue(QString());
    }
}

} // namespace qzo
