#pragma once

#include <QString>

namespace qzo {

// Numbers of the written documents in the invariant "0.###" form: at most three decimals, rounded
// half away from zero on the value's 15 significant digits, no trailing zeros, a point as decimal
// separator and no group separators (595.2756 -> 595.276, 72.0 -> 72, 10.5 -> 10.5).
class KvdNumberFormatter
{
public:
    static QString FormatNumber(double value);
};

} // namespace qzo
