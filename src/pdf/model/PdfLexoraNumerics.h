#pragma once

#include <QtGlobal>

namespace qzo {

// Numeric rules shared by every PDF analysis stage: one total order for doubles (NaN before every
// number) and one saturating conversion to 32-bit integers.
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
};

} // namespace qzo
