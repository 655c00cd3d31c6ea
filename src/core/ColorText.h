#pragma once

#include "core/Color.h"

#include <QString>

namespace qzo {

// The text form of a colour in the settings file: a known colour name, or "#" and eight
// lower-case hexadecimal digits (alpha, red, green, blue).
class ColorText
{
public:
    // The known name when the value has one, else "#aarrggbb".
    static QString Format(Color color);

    // Reads a name (any letter case), "#rgb", "#argb", "#rrggbb", "#aarrggbb", rgb(r, g, b),
    // rgba(r, g, b, a) with a from 0 to 1, hsl(h, s%, l%), hsla(...), hsv(h, s%, v%) or hsva(...).
    // Throws FormatError "Invalid color string: '<text>'." for anything else.
    static Color Parse(const QString& text);

    static bool TryParse(const QString& text, Color& color);

    static QString InvalidColorMessage(const QString& text);
};

}  // namespace qzo
