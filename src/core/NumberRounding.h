#pragma once

namespace qzo {

// Decimal rounding with halves going to the even digit, as the zoom steps and the settings sliders
// round their values.
class NumberRounding
{
public:
    // The value rounded to `decimals` digits, halves to the even digit; values of magnitude 1e16
    // or more (and non-finite ones) are returned as they are.
    static double RoundHalfToEven(double value, int decimals);
};

} // namespace qzo
