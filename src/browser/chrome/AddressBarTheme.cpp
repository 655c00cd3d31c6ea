/*
 * Turns one accent colour into brush resources and a style sheet for the line edit. Apply stores
 * the accent, writes the fixed brushes, then the accent brushes, and last builds the sheet. The
 * event filter runs the same path again with the stored accent when the box gains or loses focus,
 * so both ways of updating give the same look.
 */
#include "browser/chrome/AddressBarTheme.h"

#include "core/visuals/ResourceDictionary.h"

#include <QEvent>
#include <QLineEdit>

namespace qzo {

namespace {

const char* const TextKeys[] = {
    "TextControlForeground", "TextControlForegroundPointerOver", "TextControlForegroundFocused",
    "TextControlPlaceholderForeground", "TextControlPlaceholderForegroundPointerOver",
    "TextControlPlaceholderForegroundFocused",
};
const char* const BackgroundKeys[] = {"TextControlBackground", "TextControlBackgroundPointerOver",
                                      "TextControlBackgroundFocused"};
const char* const BorderKeys[] = {"TextControlBorderBrush", "TextControlBorderBrushPointerOver",
                                  "TextControlBorderBrushFocused"};
const char* const SelectionKeys[] = {"TextControlSelectionHighlightColor",
                                     "TextControlSelectionHighlightColorPointerOver",
                                     "TextControlSelectionHighlightColorFocused"};
// TextControlBorderBrushFocused is in BorderKeys as well; the list written last decides its
// colour.
const char* const AccentBrushKeys[] = {
    "SystemControlHighlightAccentBrush", "SystemControlHighlightAltAccentBrush", "AccentFillColorDefaultBrush",
    "AccentFillColorSecondaryBrush", "AccentFillColorTertiaryBrush", "TextControlBorderBrushFocused",
};

// N is deduced from the array, so a key added to a list is written without a count to keep in
// step.
template <std::size_t N>
void WriteBrushes(ResourceDictionary& resources, const char* const (&keys)[N], const QColor& color)
{
    for (const char* key : keys)
        resources.SetBrush(QString::fromLatin1(key), color);
}

// Drops the alpha: 0xFF8A8A8A becomes "#8a8a8a".
QString Hex(const QColor& color)
{
    return color.name(QColor::HexRgb);
}

} // namespace

AddressBarTheme::AddressBarTheme(QLineEdit* box, QObject* parent)
    : QObject(parent)
    , m_box(box)
{
    m_box->installEventFilter(this);
}

void AddressBarTheme::Apply(Color accent)
{
    // Must be stored first, since the border and selection colours in the style sheet are read
    // from m_accent.
    m_accent = accent;
    ApplyFixedColorResources(accent);
    ApplyAccentResources(accent);
    UpdateBorderForFocus();
}

void AddressBarTheme::ApplyFixedColorResources(Color accent)
{
    ResourceDictionary& resources = ResourceDictionary::Ensure(m_box);
    WriteBrushes(resources, TextKeys, QColor::fromRgba(TextArgb));
    WriteBrushes(resources, BackgroundKeys, QColor::fromRgba(BackgroundArgb));
    WriteBrushes(resources, BorderKeys, QColor::fromRgba(BorderArgb));
    // The selection follows the accent although it is written with the fixed colours.
    WriteBrushes(resources, SelectionKeys, accent.ToQColor());
    resources.SetBrush(QStringLiteral("TextControlSelectionForeground"), QColor::fromRgba(TextArgb));
}

void AddressBarTheme::ApplyAccentResources(Color accent)
{
    ResourceDictionary& resources = ResourceDictionary::Ensure(m_box);
    m_box->setProperty("SystemAccentColor", accent.ToQColor());
    WriteBrushes(resources, AccentBrushKeys, accent.ToQColor());
}

QColor AddressBarTheme::BorderColor() const
{
    return m_box->hasFocus() ? m_accent.ToQColor() : QColor::fromRgba(BorderArgb);
}

void AddressBarTheme::UpdateBorderForFocus()
{
    // The text caret takes the text colour, so it is white as well.
    const QString style = QStringLiteral(
        "QLineEdit { color: %1; background: %2; border: 1px solid %3; padding: 0 8px;"
        " selection-background-color: %4; selection-color: %1; font-size: 14px; }")
        .arg(Hex(QColor::fromRgba(TextArgb)), Hex(QColor::fromRgba(BackgroundArgb)), Hex(BorderColor()),
             Hex(m_accent.ToQColor()));
    // Setting a style sheet makes Qt polish the box again, so an unchanged one is skipped. The
    // comparison is with the last sheet written here, not with the box's current one.
    if (style == m_style)
        return;
    m_style = style;
    m_box->setStyleSheet(style);
}

bool AddressBarTheme::eventFilter(QObject* watched, QEvent* event)
{
    // Qt has already updated the focus when it sends these events, so BorderColor() sees the new
    // state. The style change that Apply causes is another event type and does not come back into
    // this branch.
    if (watched == m_box && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        Apply(m_accent);
    // The event is passed on, so the box still handles its own focus change.
    return QObject::eventFilter(watched, event);
}

} // namespace qzo
