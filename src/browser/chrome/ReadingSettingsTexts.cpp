/*
 * Turns stored reading settings into what the reader sees: translated names, numbers in the
 * current locale and complete toast lines. The functions keep no state of their own; they read the
 * settings or a value passed in and build a new string, mostly through Tr and Labelled. One scheme
 * lookup serves both the colour pair and the colour toast, so the two agree on which scheme is
 * selected and on when there is none.
 */
#include "browser/chrome/ReadingSettingsTexts.h"

#include "core/zoom/ZoomLevelUtilities.h"
#include "core/AppConfig.h"
#include "core/CustomColorScheme.h"
#include "core/languages/LanguageUtilities.h"

#include <QLocale>

namespace qzo {
namespace {

QString Tr(const char* key)
{
    return LanguageUtilities::GetTranslation(QString::fromLatin1(key));
}

// The label is a translation key but the value is finished text, so a value that needs translating
// has to go through Tr before it gets here.
QString Labelled(const char* labelKey, const QString& value)
{
    return Tr(labelKey) + QStringLiteral(": ") + value;
}

}  // namespace

// The pointer leads into settings.CustomColorSchemes, so it is good only as long as that list is
// not changed.
const CustomColorScheme* ReadingSettingsTexts::RetrieveSelectedColorScheme(const AppConfig& settings)
{
    if (!settings.SelectedSchemeName || settings.SelectedSchemeName->isEmpty()) {
        return nullptr;
    }
    // A stored name that matches no scheme in the list ends at null too, and so counts as no
    // selection. Names are compared exactly, including case.
    for (const CustomColorScheme& scheme : settings.CustomColorSchemes) {
        if (scheme.Name && *scheme.Name == *settings.SelectedSchemeName) {
            return &scheme;
        }
    }
    return nullptr;
}

// The colours are returned by value, so unlike the scheme pointer they may be kept after the
// settings change.
std::pair<Color, Color> ReadingSettingsTexts::RetrieveColorScheme(const AppConfig& settings)
{
    if (const CustomColorScheme* scheme = RetrieveSelectedColorScheme(settings)) {
        return {scheme->Foreground, scheme->Background};
    }
    return {Color::FromArgb(0xFF000000), Color::FromArgb(0xFFFFFFFF)};
}

QString ReadingSettingsTexts::GetReadModeDisplayName(ReadModes mode)
{
    switch (mode) {
    case ReadModes::Simplify: return Tr("PropertyReadModeSimplify");
    case ReadModes::SingleWord: return Tr("PropertyReadModeSingleWord");
    case ReadModes::SingleLine: return Tr("PropertyReadModeSingleLine");
    // A mode without a case above is shown under the default mode's name.
    default: return Tr("PropertyReadModeDefault");
    }
}

QString ReadingSettingsTexts::FormatNumber(double value)
{
    // The shortest 'g' form drops trailing zeros: 1.0 becomes "1", and 1.5 becomes "1.5" or, in a
    // German locale, "1,5".
    return QLocale().toString(ZoomLevelUtilities::RoundToOneDecimal(value), 'g',
                              QLocale::FloatingPointShortest);
}

QString ReadingSettingsTexts::ColorToastText(const AppConfig& settings)
{
    const CustomColorScheme* scheme = RetrieveSelectedColorScheme(settings);
    QString name;
    if (!scheme) {
        name = Tr("PropertyColorSchemesDefault");
    } else if (scheme->Kind == CustomColorSchemeKind::Advanced) {
        // An advanced scheme is announced by this general name; its own name does not appear in
        // the toast.
        name = Tr("ColorAdvancedScheme");
    } else {
        // The lookup matched on Name, so a value is present here; the empty fallback only spares
        // an unchecked access.
        name = scheme->Name.value_or(QString());
    }
    return Labelled("Color", name);
}

QString ReadingSettingsTexts::FontToastText(const AppConfig& settings)
{
    const std::optional<QString>& family = settings.SelectedAccessibilityFontFamily;
    // An unset family and an empty one mean the same: the default font.
    return Labelled("Font", family && !family->isEmpty() ? *family : Tr("PropertyFontFamilyDefault"));
}

QString ReadingSettingsTexts::WeightToastText(const AppConfig& settings)
{
    const char* key = "PropertyWeightDefault";
    switch (settings.SelectedAccessibilityWeight) {
    case ViewerWeights::Italic: key = "PropertyWeightItalic"; break;
    case ViewerWeights::Bold: key = "PropertyWeightBold"; break;
    case ViewerWeights::Bioniq: key = "PropertyWeightBionic"; break;
    default: break;
    }
    return Labelled("Text", Tr(key));
}

QString ReadingSettingsTexts::ModeToastText(const AppConfig& settings)
{
    return Labelled("Mode", GetReadModeDisplayName(settings.SelectedAccessibilityReadMode));
}

QString ReadingSettingsTexts::HelpToastText()
{
    return Labelled("Help", Tr("PropertyHelpOpening"));
}

QString ReadingSettingsTexts::ZoomToastText(double zoomFactor, bool increase)
{
    return Labelled(increase ? "ScalingIncrease" : "ScalingDecrease", FormatNumber(zoomFactor));
}

QString ReadingSettingsTexts::PdfViewerZoomToastText(bool increase)
{
    return Labelled(increase ? "ScalingIncrease" : "ScalingDecrease", Tr("ScalingPdfViewer"));
}

QString ReadingSettingsTexts::AppZoomToastText(double appZoom, bool increase)
{
    return Labelled(increase ? "ZoomIn" : "ZoomOut", FormatNumber(appZoom));
}

QString ReadingSettingsTexts::AppScaleToastText(double appScale)
{
    return Tr("Scale") + QStringLiteral(" ") + FormatNumber(appScale);
}

}  // namespace qzo
