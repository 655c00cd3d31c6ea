#pragma once

#include "core/Color.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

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
    // The label's text colour (also held in its own style sheet); a no-op when it already has it.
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
    // "ForegroundBrush" property that brush's colour as its text or icon colour, as long as it
    // stays readable on what lies behind it (ReadableBrushColor).
    static void RefreshBrushedTexts(QWidget* root);

    // A widget that paints a background names its brushes in the property "BackdropBrush" (a
    // string list: every brush it may show, such as its normal, hover and active backgrounds).
    static void SetBackdropBrushes(QWidget* widget, const QStringList& keys);
    // The colours that may lie behind the widget's content: the brushes of the nearest widget
    // from the widget up that names some, else the panel surface.
    static QList<QColor> BackdropColors(const QWidget* widget);
    // The named brush's colour when it reaches the ratio on the widget's backdrops, else that
    // colour strengthened until it does (ReadableColors::Strengthened).
    static QColor ReadableBrushColor(const QWidget* widget, const QString& key, double ratio);
    // The border of an input control (text box, select box, shortcut box): the named brush's
    // colour where it stands out by 3:1 on the card around the control, else that colour
    // strengthened until it does.
    static QColor ControlBorderColor(const QWidget* control, const QString& key);
    // The colour of the keyboard focus mark drawn just outside the widget: the accent where it
    // reaches 3:1 on the backdrop around the widget, else the foreground, else black or white.
    static QColor FocusMarkColor(const QWidget* widget);
    // An outline that stands out by 3:1 on the widget's backdrops: the preferred colour where it
    // does, else the muted colour, else the foreground, else black or white.
    static QColor SwatchOutlineColor(const QWidget* widget, const QColor& preferred);
    // The contrast the label's text needs: 4.5:1, whatever its size.
    static double RequiredTextRatio(const QWidget* label);

    // Shows the icon value through the icon catalogue (its fallback for unknown values); the
    // icon is left empty when the catalogue fails.
    static void SetNormalizedIcon(FontAwesomeIcon* icon, const QString& value);
};

} // namespace qzo
