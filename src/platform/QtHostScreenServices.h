#pragma once

#include "platform/IHostScreenServices.h"

namespace qzo {

// The screen services on a Qt desktop. The pixel is read from the widget's own rendering, not
// from the screen: that is what the window painted, whatever the compositor shows. Qt knows no
// system-wide magnifier, so nothing is ever magnified; only the application's own windows can be
// seen covering the point.
class QtHostScreenServices final : public IHostScreenServices
{
public:
    bool IsFullscreenMagnificationActive() override { return false; }
    bool IsForegroundAndVisible(const QWidget* topLevel) override;
    bool IsTopLevelAt(const QWidget* topLevel, QPoint screenPoint) override;
    std::optional<QColor> ReadPixel(QWidget* widget, QPoint localPoint) override;
};

} // namespace qzo
