/*
 * Turns the argument list into changes on the settings record. Apply looks at neighbouring pairs
 * of arguments, and the parse helpers answer with an empty optional for text they cannot read,
 * which leaves the matching field as it was. SourceList is the exception to the pairs: it gathers
 * a run of arguments for "--source".
 */
#include "app/CommandLineOptions.h"

#include <cmath>
#include <optional>

namespace qzo {

namespace {

std::optional<bool> ParseTruth(const QString& text)
{
    const QString value = text.trimmed();
    if (value.compare(u"true", Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (value.compare(u"false", Qt::CaseInsensitive) == 0) {
        return false;
    }
    return std::nullopt;
}

std::optional<int> ParseInteger(const QString& text, QLocale locale)
{
    // Grouped digits are refused, so "1,000" in an English locale does not read as 1000. The
    // locale is taken by value because the option is set on this copy.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const int value = locale.toInt(text.trimmed(), &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> ParseDecimal(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    // Text such as "inf" or "nan" can parse as a number, so the finite test keeps those values out
    // of the record.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The member at `index` of an enumeration whose members are 0 .. count-1.
template <typename Enum>
std::optional<Enum> EnumMember(std::optional<int> index, int count)
{
    // The range is checked before the cast, so the result is a real member. With a count of 4,
    // indices 0 to 3 pass while -1 and 4 give nothing.
    if (!index || *index < 0 || *index >= count) {
        return std::nullopt;
    }
    return static_cast<Enum>(*index);
}

} // namespace

void CommandLineOptions::Apply(AppConfig& config, const QStringList& arguments, const QStringList& systemFontFamilies,
                               const QLocale& locale)
{
    // An option needs an argument after it, so one in last place is ignored, "--source" included.
    // In "--fullscreen --browser true" the first pair fails to parse as a truth value and the
    // second sets IsBrowser.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        const QString& option = arguments[i];
        const QString& value = arguments[i + 1];
        if (option == u"--fullscreen") {
            if (const auto truth = ParseTruth(value)) {
                config.IsFullscreen = *truth;
            }
        } else if (option == u"--browser") {
            if (const auto truth = ParseTruth(value)) {
                config.IsBrowser = *truth;
            }
        } else if (option == u"--manual") {
            if (const auto truth = ParseTruth(value)) {
                config.IsManual = *truth;
            }
        } else if (option == u"--language") {
            // The count has to follow the size of the enumeration, or a new member could not be
            // chosen here; the same holds for the two options below.
            if (const auto language = EnumMember<SupportedLanguages>(ParseInteger(value, locale), 3)) {
                config.SelectedLanguage = *language;
            }
        } else if (option == u"--readmode") {
            if (const auto mode = EnumMember<ReadModes>(ParseInteger(value, locale), 4)) {
                config.SelectedAccessibilityReadMode = *mode;
            }
        } else if (option == u"--weight") {
            if (const auto weight = EnumMember<ViewerWeights>(ParseInteger(value, locale), 4)) {
                config.SelectedAccessibilityWeight = *weight;
            }
        } else if (option == u"--typeface") {
            const auto index = ParseInteger(value, locale);
            // An empty optional never equals -1, so unreadable text does not clear the font; only
            // an explicit -1 does.
            if (index == -1) {
                config.SelectedAccessibilityFontFamily.reset();
            } else if (index && *index >= 0 && *index < systemFontFamilies.size()) {
                config.SelectedAccessibilityFontFamily = systemFontFamilies[*index];
            }
        } else if (option == u"--colorassist") {
            if (const auto number = ParseInteger(value, locale)) {
                // The number is one-based: 1 selects CustomColorSchemes[0]. Zero, negatives and
                // numbers past the end clear the selection, while unreadable text keeps it.
                if (*number >= 1 && *number <= config.CustomColorSchemes.size()) {
                    config.SelectedSchemeName = config.CustomColorSchemes[*number - 1].Name;
                } else {
                    config.SelectedSchemeName.reset();
                }
            }
        } else if (option == u"--screen") {
            if (const auto screen = ParseInteger(value, locale)) {
                config.Screen = *screen;
            }
        } else if (option == u"--page") {
            if (const auto page = ParseInteger(value, locale)) {
                config.CurrentPageIndex = *page;
            }
        } else if (option == u"--zoom") {
            // Any finite number is stored, so whoever reads the field has to bound it.
            if (const auto zoom = ParseDecimal(value, locale)) {
                config.ZoomFactor = *zoom;
            }
        } else if (option == u"--source") {
            // The new list replaces the old one and is empty when another option follows directly.
            // The index does not skip the sources; the loop passes over them, and none can match
            // an option because none begins with two hyphens.
            config.CustomHtmlSources = SourceList(arguments, i);
        }
    }
}

QStringList CommandLineOptions::SourceList(const QStringList& arguments, qsizetype sourceIndex)
{
    QStringList sources;
    for (qsizetype j = sourceIndex + 1; j < arguments.size(); ++j) {
        const QString& argument = arguments[j];
        // A bare "--" ends the list too, while "-a" is kept as a source.
        if (argument.size() >= 2 && argument.startsWith(u"--")) {
            break;
        }
        sources.push_back(argument);
    }
    return sources;
}

} // namespace qzo
