/*
 * Builds the list of zoom steps, finds the step nearest to a value and limits the page zoom.
 * Levels are rounded to tenths, while the end points passed in are kept exact.
 */
#include "core/zoom/ZoomLevelUtilities.h"

#include "core/NumberRounding.h"

#include <algorithm>
#include <cmath>

namespace qzo {

double ZoomLevelUtilities::RoundToOneDecimal(double value)
{
    return NumberRounding::RoundHalfToEven(value, 1);
}

QList<double> ZoomLevelUtilities::GenerateZoomLevels(double min, double max, double factor)
{
    QList<double> levels;
    if (!(factor > 1.0) || !std::isfinite(min) || !std::isfinite(max) || !(min > 0.0)) {
        return levels;
    }
    // The unrounded value is multiplied on, so rounding errors do not build up: from 1 by 1.1 the
    // levels are 1, 1.1, 1.2, 1.3, 1.5.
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
    // std::clamp would pass NaN through, since its comparisons are all false.
    if (std::isnan(value)) {
        return PageZoomMinimum;
    }
    return std::clamp(value, PageZoomMinimum, PageZoomMaximum);
}

}  // namespace qzo
