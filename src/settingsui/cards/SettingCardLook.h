#pragma once

#include "core/Color.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace qzo {

class FontAwesomeIcon;

// The look every setting card shares: colours come from the palette brushes by name, looked up
// from the card (its own resources, its containers', then the application's), so a new palette
// restyles every card; sizes and weights of the card texts; the icon box beside the title.
class SettingCardLook
{
public:
    static constexpr quint32 FallbackAccentArgb = 0xFF55A012;
    static constexpr quint32 FallbackMutedArgb = 0xFF707070;

    // The colour of the named brush as seen from the widget, or the fallback.
    static QColor BrushColor(const QWidget* widget, const QString& key, const QColor& fallback);
    // "ApplicationAccentBrush", else #55A012.
    static Color RetrieveAccentColor(const QWidget* widget);
    // "SettingsMutedBrush", else #707070.
    static Color RetrieveMutedColor(const QWidget* widget);

    // Text size in pixels and weight of a label.
    static void SetTextStyle(QWidget* label, int pixelSize, int weight);
    // The label's text colour; a no-op when it already has it.
    static void SetTextColor(QWidget* label, const QColor& color);

    // The 100 x 100 icon box (icon panel brush, card border brush of width 2, radius 8) holding a
    // centred icon of size 48; its right margin of 64 is left to the caller's layout.
    static QWidget* CreateVisualBox(QWidget* parent, FontAwesomeIcon*& icon);
    // The card title: size 32, weight 600, foreground brush, centred vertically.
    static QLabel* CreateTitleText(QWidget* parent);

    // Writes the settings surfaces' brushes as they look before a palette is applied (the
    // accent excepted) into the widget's own resources.
    static void ApplyDefaultBrushes(QWidget* widget);

    // Gives every widget below the root (the root included) that names a brush in its
    // "ForegroundBrush" property that brush's colour as its text or icon colour.
    static void RefreshBrushedTexts(QWidget* root);

    // Shows the icon value through the icon catalogue (its fallback for unknown values); the
    // icon is left empty when the catalogue fails.
    static void SetNormalizedIcon(FontAwesomeIcon* icon, const QString& value);
};

} // namespace qzo
