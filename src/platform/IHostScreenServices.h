#pragma once

#include <QColor>
#include <QPoint>
#include <optional>

class QWidget;

namespace qzo {

// What the screen and the window system can tell about the pixels of the browser's own window.
class IHostScreenServices
{
public:
    virtual ~IHostScreenServices() = default;

    // Full-screen magnification shows other pixels on the screen than the window painted.
    virtual bool IsFullscreenMagnificationActive() = 0;
    // The top-level window is shown, not minimised, and the active (foreground) window.
    virtual bool IsForegroundAndVisible(const QWidget* topLevel) = 0;
    // No other window covers the screen point: the window found there is this top level.
    virtual bool IsTopLevelAt(const QWidget* topLevel, QPoint screenPoint) = 0;
    // The colour that the widget shows at its local point; none when it cannot be read.
    virtual std::optional<QColor> ReadPixel(QWidget* widget, QPoint localPoint) = 0;
};

} // namespace qzo
