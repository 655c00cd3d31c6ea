#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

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
    // `frame` is what the window's frame adds around the rectangle (title bar and borders): the
    // frame lies on the screen too.
    static QRect FitOntoScreens(const QRect& wanted, const QList<QRect>& screens, const QMargins& frame = {});

    // The size of a window that has no saved placement: the preferred size, cut to the screen's
    // available area less room for the frame, but never below the minimum.
    static QSize FirstSize(QSize preferred, QSize minimum, const QRect& available, QSize frameRoom = FrameRoom);

    // Room kept for a frame whose size is not known yet (before the window is shown).
    static constexpr QSize FrameRoom{16, 48};

    // Stores the window's position and size for the next start.
    static void Store(AppConfig& config, const QRect& geometry);

    static int ToWholePixels(double value);

    // Far beyond any screen, yet small enough that position plus size never overflows.
    static constexpr int PixelLimit = 1 << 29;
};

} // namespace qzo
