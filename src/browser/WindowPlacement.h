#pragma once

#include <QRect>

#include <optional>

namespace qzo {

class AppConfig;

// The window's saved position and size in the settings record.
class WindowPlacement
{
public:
    // The saved geometry, when no screen was chosen (Screen is -1) and all four values are
    // present. Values are cut to whole pixels; beyond the 32-bit range they saturate and a
    // value that is not a number counts as 0.
    static std::optional<QRect> SavedGeometry(const AppConfig& config);

    // Stores the window's position and size for the next start.
    static void Store(AppConfig& config, const QRect& geometry);

    static int ToWholePixels(double value);
};

} // namespace qzo
