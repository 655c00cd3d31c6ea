#pragma once

#include <QSizeF>

namespace qzo {

// The largest application scale a window of a given size allows, and limiting a scale to it.
class AppScaleUtilities
{
public:
    static constexpr double MinimumScale = 1.0;
    static constexpr double MaximumScale = 5.0;
    static constexpr double ReferenceWidth = 960.0;
    static constexpr double ReferenceHeight = 520.0;

    static double CalculateMaximumScale(QSizeF availableSize);
    static double ClampScale(double scale, QSizeF availableSize);
};

}  // namespace qzo
