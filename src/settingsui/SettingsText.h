#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qzo {

// Text rules of the settings surfaces: headers and buttons in upper case and numbers by the
// user's own culture (not the UI language).
class SettingsText
{
public:
    // The text in upper case by the casing rules of the user's culture.
    static QString ToUpperByCulture(const QString& text);
    // Fixed-point with exactly `decimals` digits, in the user's culture ("1,5" in German).
    static QString FormatNumber(double value, int decimals);
    // Fills "{0}", "{1}", ... with the arguments ("{{" and "}}" stand for braces); none when the
    // format is not valid (a stray brace, or an argument number without argument).
    static std::optional<QString> FormatComposite(const QString& format, const QStringList& arguments);
};

} // namespace qzo
