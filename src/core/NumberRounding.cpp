#include "core/NumberRounding.h"

#include <cfenv>
#include <cmath>

namespace qzo {

double NumberRounding::RoundHalfToEven(double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e16)
        return value;
    const double factor = std::pow(10.0, decimals);
    // nearbyint follows the current rounding mode: round-to-nearest rounds halves to even.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value * factor) / factor;
    std::fesetround(previous);
    return rounded;
}

} // namespace qzo
