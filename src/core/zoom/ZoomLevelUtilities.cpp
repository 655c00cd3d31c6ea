#include "core/zoom/ZoomLevelUtilities.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace qzo {

double ZoomLevelUtilities::RoundToOneDecimal(double value)
{
    if (!std::isfinite(value) || std::abs(value) >= 1e16) {
        return value;
    }
    // nearbyint follows the current rounding mode, which is round-half-to-even by default.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value * 10.0) / 10.0;
    std::fesetround(previous);
    return rounded;
}

QList<double> ZoomLevelUtilities::GenerateZoomLevels(double min, double max, double factor)
{
    QList<double> levels;
    if (!(factor > 1.0) || !std::isfinite(min) || !std::isfinite(max) || !(min > 0.0)) {
        return levels;
    }
    for (double d = min; d < max; d *= factor) {
        levels.append(RoundToOneDecimal(d));
    }
    if (levels.isEmpty() || std::abs(levels.last() - max) > 0.001) {
        levels.append(max);
    }
    if (levels.first() != min) {
        levels.prepend(min);
    }
    return levels;
}

int ZoomLevelUtilities::FindClosestZoomIndex(const QList<double>& levels, double value)
{
    int best = -1;
    double bestDifference = 0.0;
    for (int i = 0; i < levels.size(); ++i) {
        const double difference = std::abs(levels[i] - value);
        if (best < 0 || difference < bestDifference) {
            best = i;
            bestDifference = difference;
        }
    }
    return best;
}

double ZoomLevelUtilities::ClampPageZoom(double value)
{
    if (std::isnan(value)) {
        return PageZoomMinimum;
    }
    return std::clamp(value, PageZoomMinimum, PageZoomMaximum);
}

}  // namespace qzo
