#pragma once

#include <QtGlobal>

#include <vector>

namespace qzo {

// Numeric rules shared by every PDF analysis stage: one total order for doubles (NaN before every
// number), one saturating conversion to 32-bit integers and one median of the usable values.
class PdfLexoraNumerics
{
public:
    static bool IsFinite(double value);

    // Three-way comparison in the total order NaN < -inf < ... < +inf; -0 and +0 are equal.
    static int CompareDoubles(double a, double b);

    // Strict weak order for std::stable_sort and friends.
    static bool IsLess(double a, double b) { return CompareDoubles(a, b) < 0; }

    // Truncates towards zero; NaN gives 0, values beyond the 32-bit range give its nearest end.
    static qint32 ToInt32Saturating(double value);

    // floor(value) as a saturating 32-bit integer.
    static qint32 FloorToInt32Saturating(double value);

    // Median of the values that are finite and above 0 (mean of the two middle values for an even
    // count); the fallback when no value qualifies.
    static double MedianOfPositive(const std::vector<double>& values, double fallback = 0.0);
};

} // namespace qzo
