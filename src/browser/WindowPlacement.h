#pragma once

#include <QList>
#include <QRect>

#include <optional>

namespace qzo {

class AppConfig;

// The window's saved position and size in the settings record.
class WindowPlacement
{
public:
    // The saved geometry, when no screen was chosen (Screen is -1) and all four values are
    // present. Values are cut to whole pixels; beyond PixelLimit they saturate and a value that
    // is not a number counts as 0.
    static std::optional<QRect> SavedGeometry(const AppConfig& config);

    // The rectangle moved onto the screen it overlaps most (else the nearest one) and cut to
    // that screen's size, so the whole window, title bar included, can be seen. `screens` are
    // the screens' available areas; without any the rectangle is returned as it is.
    static QRect FitOntoScreens(const QRect& wanted, const QList<QRect>& screens);

    // Stores the window's position and size for the next start.
    static void Store(AppConfig& config, const QRect& geometry);

    static int ToWholePixels(double value);

    // Far beyond any screen, yet small enough that position plus size never overflows.
    static constexpr int PixelLimit = 1 << 29;
};

} // namespace qzo
