#pragma once

#include "core/Color.h"

namespace qzo {

// The colours of the settings-style surfaces (settings panel, picker windows, conversion dialog).
struct SettingsVisualPalette
{
    Color Surface;
    Color Foreground;
    Color Muted;
    Color CardBackground;
    Color CardHover;
    Color CardActive;
    Color CardBorder;
    Color IconPanel;
    Color InputBackground;
    Color InputForeground;
    Color InputSelection;
    Color Danger;

    friend bool operator==(const SettingsVisualPalette&, const SettingsVisualPalette&) = default;
};

} // namespace qzo
