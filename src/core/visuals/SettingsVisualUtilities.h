#pragma once

#include "core/AppConfig.h"
#include "core/Color.h"
#include "core/SettingsEnums.h"
#include "core/visuals/SettingsVisualPalette.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace qzo {

// The look of the settings-style surfaces, taken from the reader's choices: the palette (tinted by
// the selected colour scheme and the accent), the typography (font family and text weight) of a
// widget tree, and the stepping through the enabled colour schemes, fonts and weights. UI thread.
class SettingsVisualUtilities
{
public:
    // The resource keys, in the order ApplyResources writes them.
    static const QStringList& ResourceKeys();
    // "Inter, Segoe UI": the family list used when no font family is selected.
    static const QStringList& DefaultFontFamilies();

    static SettingsVisualPalette CreatePalette(const AppConfig& settings);

    // x * (1 - t) + y * t per channel, alpha included; t clamped to 0..1; halves round to even.
    static Color Blend(Color x, Color y, double t);

    // Writes the accent and the twelve palette colours as brushes into the control's own
    // dictionary (recolouring brushes that are there), and sets the matching colour roles of the
    // control's palette so its widgets follow.
    static void ApplyResources(QWidget* control, const AppConfig& settings);

    static void ApplyTypography(QWidget* control, const AppConfig& settings);
    static void ApplyTypographyOverride(QWidget* control, const std::optional<QString>& family, ViewerWeights weight);

    // The next entry of the cycle after the record's current one, wrapping; reverse steps back.
    // None stands for no scheme, the default font.
    static std::optional<QString> GetNextColorSchemeName(const AppConfig& settings, bool reverse);
    static std::optional<QString> GetNextFontFamily(const AppConfig& settings, bool reverse);
    static ViewerWeights GetNextWeight(const AppConfig& settings, bool reverse);
    static ReadModes GetNextReadMode(const AppConfig& settings, bool reverse);
};

} // namespace qzo
