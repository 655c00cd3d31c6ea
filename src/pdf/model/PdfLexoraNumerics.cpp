/*
 * Gives doubles a total order usable for sorting and turns them into 32-bit integers without
 * overflow.
 */
#include "pdf/model/PdfLexoraNumerics.h"

#include <cmath>
#include <limits>

namespace qzo {

bool PdfLexoraNumerics::IsFinite(double value)
{
    return std::isfinite(value);
}

int PdfLexoraNumerics::CompareDoubles(double a, double b)
{
    const bool aNan = std::isnan(a);
    const bool bNan = std::isnan(b);
    if (aNan || bNan) {
        return aNan == bNan ? 0 : (aNan ? -1 : 1);
    }
    if (a < b) {
        return -1;
    }
    return a > b ? 1 : 0;
}

qint32 PdfLexoraNumerics::ToInt32Saturating(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // Values outside the range must be caught before the cast, which would be undefined for them.
    constexpr double upper = 2147483648.0; // 2^31
    constexpr double lower = -2147483648.0;
    if (value >= upper) {
        return std::numeric_limits<qint32>::max();
    }
    if (value < lower) {
        return std::numeric_limits<qint32>::min();
    }
    return static_cast<qint32>(value);
}

qint32 PdfLexoraNumerics::FloorToInt32Saturating(double value)
{
    // Flooring comes first because the conversion truncates: -0.5 gives -1 here, but 0 without it.
    return ToInt32Saturating(std::floor(value));
}

} // namespace qzo
