/*
 * Holds four edges as they are given; sizes read zero when edges are swapped, while centres and
 * unions use them unchecked.
 */
#pragma once

#include <algorithm>

namespace qzo {

// An axis-parallel rectangle in PDF user space (y upwards).
struct PdfParserRect
{
    double Left = 0.0;
    double Bottom = 0.0;
    double Right = 0.0;
    double Top = 0.0;

    double Width() const { return std::max(0.0, Right - Left); }
    double Height() const { return std::max(0.0, Top - Bottom); }
    double CenterX() const { return (Left + Right) / 2.0; }
    double CenterY() const { return (Top + Bottom) / 2.0; }

    PdfParserRect United(const PdfParserRect& other) const
    {
        // A default rectangle is not neutral: united with one spanning 5 to 9, it gives 0 to 9.
        return {std::min(Left, other.Left), std::min(Bottom, other.Bottom),
                std::max(Right, other.Right), std::max(Top, other.Top)};
    }
};

} // namespace qzo
