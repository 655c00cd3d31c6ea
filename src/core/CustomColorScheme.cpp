/*
 * Builds colour schemes and converts their two colours through ColorText. A text that does not
 * parse throws before the assignment, so the old colour stays.
 */
#include "core/CustomColorScheme.h"

#include "core/ColorText.h"

namespace qzo {

// IsEnabled and Kind keep their member defaults, true and Fixed.
CustomColorScheme::CustomColorScheme(const QString& name, Color foreground, Color background)
    : Name(name), Foreground(foreground), Background(background)
{
}

// Sets opaque black on white explicitly, because the member defaults are fully transparent.
CustomColorScheme::CustomColorScheme(const QString& name, CustomColorSchemeKind kind, bool enabled,
                                     const QList<ColorRangeMapping>& rules)
    : Name(name)
    , IsEnabled(enabled)
    , Kind(kind)
    , ColorRangeMappings(rules)
    , Foreground(Color::FromArgb(0xFF000000))
    , Background(Color::FromArgb(0xFFFFFFFF))
{
}

QString CustomColorScheme::SerializedForeground() const
{
    return ColorText::Format(Foreground);
}

void CustomColorScheme::SetSerializedForeground(const QString& text)
{
    Foreground = ColorText::Parse(text);
}

QString CustomColorScheme::SerializedBackground() const
{
    return ColorText::Format(Background);
}

void CustomColorScheme::SetSerializedBackground(const QString& text)
{
    Background = ColorText::Parse(text);
}

}  // namespace qzo
