#pragma once

#include "webview/manipulators/ScriptManipulator.h"

namespace qzo {

// Stands for the page zoom among the per-page manipulators; the zoom itself is the view's zoom factor.
class ZoomManipulator : public ScriptManipulator
{
public:
    explicit ZoomManipulator(IWebView2Handler& handler) : ScriptManipulator(handler) {}
    std::optional<QString> GetScript() const override { return std::nullopt; }
};

} // namespace qzo
