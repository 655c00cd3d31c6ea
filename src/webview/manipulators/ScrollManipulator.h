#pragma once

#include "webview/manipulators/ScriptManipulator.h"

namespace qzo {

// The scroll restoration the window stores after a navigation; the page needs no script for it.
class ScrollManipulator : public ScriptManipulator
{
public:
    explicit ScrollManipulator(IWebView2Handler& handler) : ScriptManipulator(handler) {}
    std::optional<QString> GetScript() const override { return std::nullopt; }
};

} // namespace qzo
