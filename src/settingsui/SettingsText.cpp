#include "settingsui/SettingsText.h"

#include <QLocale>

#include <cmath>

namespace qzo {

QString SettingsText::ToUpperByCulture(const QString& text)
{
    return QLocale().toUpper(text);
}

QString SettingsText::FormatNumber(double value, int decimals)
{
    QLocale culture = QLocale();
    culture.setNumberOptions(QLocale::OmitGroupSeparator);
    return culture.toString(value, 'f', decimals);
}

double SettingsText::RoundHalfToEven(double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e16)
        return value;
    const double factor = std::pow(10.0, decimals);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return std::nearbyint(value * factor) / factor;
}

} // namespace qzo
