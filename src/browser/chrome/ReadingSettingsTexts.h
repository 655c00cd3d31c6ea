#pragma once

#include "core/Color.h"
#include "core/SettingsEnums.h"

#include <QString>

#include <optional>
#include <utility>

namespace qzo {

class AppConfig;
struct CustomColorScheme;

// What the reading settings look like to the reader: the selected scheme, its colours, the read
// mode names and the texts of the confirmation toasts.
class ReadingSettingsTexts
{
public:
    static constexpr int ColorToastDuration = 2500;
    static constexpr int FontToastDuration = 1000;
    static constexpr int WeightToastDuration = 2500;
    static constexpr int ModeToastDuration = 1500;
    static constexpr int ShortToastDuration = 1500;
    // A sentence to read rather than a value to glance at.
    static constexpr int SentenceToastDuration = 3000;

    // The first scheme named SelectedSchemeName, enabled or not; null without a name.
    static const CustomColorScheme* RetrieveSelectedColorScheme(const AppConfig& settings);
    // Foreground and background of the selected scheme; black on white without one.
    static std::pair<Color, Color> RetrieveColorScheme(const AppConfig& settings);

    static QString GetReadModeDisplayName(ReadModes mode);

    // Rounded to one decimal and written in the current locale without fixed decimals.
    static QString FormatNumber(double value);

    static QString ColorToastText(const AppConfig& settings);
    static QString FontToastText(const AppConfig& settings);
    static QString WeightToastText(const AppConfig& settings);
    static QString ModeToastText(const AppConfig& settings);
    static QString HelpToastText();
    static QString ZoomToastText(double zoomFactor, bool increase);
    // Page zoom asked for while the engine's PDF viewer shows the page: it does not reach the viewer.
    static QString PdfViewerZoomToastText(bool increase);
    static QString AppZoomToastText(double appZoom, bool increase);
    static QString AppScaleToastText(double appScale);
};

}  // namespace qzo
