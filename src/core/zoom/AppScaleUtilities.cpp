/*
 * Caps the application scale by the tighter of the width and height ratios to the reference size.
 * ClampScale rounds the requested scale to a tenth before comparing it with that cap.
 */
#include "core/zoom/AppScaleUtilities.h"

#include "core/zoom/ZoomLevelUtilities.h"

#include <algorithm>
#include <cmath>

namespace qzo {

double AppScaleUtilities::CalculateMaximumScale(QSizeF availableSize)
{
    const double width = availableSize.width();
    const double height = availableSize.height();
    // A size that cannot be measured sets no limit beyond the general maximum.
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0.0 || height <= 0.0) {
        return MaximumScale;
    }
    double m = std::min(width / ReferenceWidth, height / ReferenceHeight);
    m = std::clamp(m, MinimumScale, MaximumScale);
    // Rounding down keeps the scaled layout within the window: 1500 by 900 allows min(1.5625,
    // 1.73), hence 1.5.
    return std::clamp(std::floor(m * 10.0) / 10.0, MinimumScale, MaximumScale);
}

double AppScaleUtilities::ClampScale(double scale, QSizeF availableSize)
{
    const double max = CalculateMaximumScale(availableSize);
    const double rounded = ZoomLevelUtilities::RoundToOneDecimal(scale);
    if (std::isnan(rounded) || rounded < MinimumScale) {
        return MinimumScale;
    }
    if (rounded > max) {
        return max;
    }
    return rounded;
}

}  // namespace qzo
