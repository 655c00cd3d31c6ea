/*
 * Applies the default QLocale to casing and numbers, and fills numbered placeholders in a single
 * pass from left to right. Inserted arguments are not scanned again, so braces inside them stay as
 * they are.
 */
#include "settingsui/SettingsText.h"

#include <QLocale>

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

std::optional<QString> SettingsText::FormatComposite(const QString& format, const QStringList& arguments)
{
    QString result;
    result.reserve(format.size());
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'}') {
            // A placeholder skips its own closing brace below, so a single one met here is stray.
            if (i + 1 < format.size() && format[i + 1] == u'}') {
                result += u'}';
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != u'{') {
            result += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'{') {
            result += u'{';
            ++i;
            continue;
        }
        const qsizetype close = format.indexOf(u'}', i + 1);
        if (close < 0)
            return std::nullopt;
        bool ok = false;
        // Spaces around the number are accepted, as in "{ 1 }"; an empty or non-numeric content
        // such as "{0:N}" fails.
        const int index = format.mid(i + 1, close - i - 1).trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= arguments.size())
            return std::nullopt;
        result += arguments[index];
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return result;
}

} // namespace qzo
