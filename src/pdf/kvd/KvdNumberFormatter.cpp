/*
 * Rounds on a string of decimal digits instead of in binary arithmetic, so 1.0005 gives 1.001 even
 * if its stored value lies slightly lower. The sign is set aside at the start and put back at the
 * end.
 */
#include "pdf/kvd/KvdNumberFormatter.h"

#include <cmath>
#include <string>

namespace qzo {

namespace {

constexpr int SignificantDigits = 15;
constexpr int Decimals = 3;

// Adds one to a string of decimal digits.
void Increment(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // Reached when every digit was 9, or when there were none: "999" becomes "1000" and the empty
    // string becomes "1".
    digits.insert(digits.begin(), '1');
}

} // namespace

QString KvdNumberFormatter::FormatNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0");

    // d.dddddddddddddde+XX: the value rounded to 15 significant digits.
    const std::string scientific = QString::number(std::fabs(value), 'e', SignificantDigits - 1).toStdString();
    const auto exponentAt = scientific.find('e');
    std::string digits = scientific.substr(0, exponentAt);
    digits.erase(1, 1); // the decimal point
    const int exponent = std::stoi(scientific.substr(exponentAt + 1));

    // The value times 1000 has `keep` digits before its decimal point.
    const int keep = exponent + 1 + Decimals;
    // Values below 0.0001 cannot round up to 0.001. With keep at 0, as for 0.0005, the first digit
    // still decides.
    if (keep < 0)
        return QStringLiteral("0");
    // For 595.2756 the exponent is 2 and keep is 6: "595275" is taken, the next digit 6 rounds it
    // up to "595276", and the split below gives 595.276.
    std::string scaled = digits.substr(0, static_cast<size_t>(std::min(keep, SignificantDigits)));
    if (keep > SignificantDigits)
        scaled.append(static_cast<size_t>(keep - SignificantDigits), '0');
    if (keep < SignificantDigits && digits[static_cast<size_t>(keep)] >= '5')
        Increment(scaled);
    // Catches values such as -0.0004 before the sign is added, so "-0" is not written.
    if (scaled.find_first_not_of('0') == std::string::npos)
        return QStringLiteral("0");

    // Pads to one integer digit and three decimals: "1" becomes "0001", hence 0.001.
    if (scaled.size() < Decimals + 1)
        scaled.insert(0, Decimals + 1 - scaled.size(), '0');
    const std::string integerPart = scaled.substr(0, scaled.size() - Decimals);
    std::string fraction = scaled.substr(scaled.size() - Decimals);
    // With only zeros, find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // fraction goes.
    fraction.erase(fraction.find_last_not_of('0') + 1);

    std::string text = value < 0 ? "-" : "";
    text += integerPart;
    if (!fraction.empty())
        text += "." + fraction;
    return QString::fromStdString(text);
}

} // namespace qzo
