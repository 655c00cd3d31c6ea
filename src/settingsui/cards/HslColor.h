#pragma once

namespace qzo {

// A colour as hue in degrees (0 to under 360), saturation and lightness (each 0 to 1).
struct HslColor
{
    double Hue = 0;
    double Saturation = 0;
    double Lightness = 0;
};

} // namespace qzo
