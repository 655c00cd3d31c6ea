#pragma once

#include <QList>

namespace qzo {

// The fixed zoom steps of the page zoom (1..5) and of the application zoom (1..30).
class ZoomLevelUtilities
{
public:
    static constexpr double PageZoomMinimum = 1.0;
    static constexpr double PageZoomMaximum = 5.0;
    static constexpr double AppZoomMinimum = 1.0;
    static constexpr double AppZoomMaximum = 30.0;
    static constexpr double ZoomStepFactor = 1.1;

    // Powers of the factor from min below max, each rounded to one decimal, then max itself.
    static QList<double> GenerateZoomLevels(double min, double max, double factor);
    // Index of the nearest level; of two equally near levels the lower index wins. -1 when empty.
    static int FindClosestZoomIndex(const QList<double>& levels, double value);
    // round(10x)/10 with ties to even; values of magnitude 1e16 or more are returned as they are.
    static double RoundToOneDecimal(double value);
    static double ClampPageZoom(double value);
};

}  // namespace qzo
