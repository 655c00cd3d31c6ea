#pragma once

#include "webview/manipulators/ScriptManipulator.h"

namespace qzo {

// Stands for the control-mode intercept among the per-page manipulators; the page needs no script for it.
class OperationModeManipulator : public ScriptManipulator
{
public:
    explicit OperationModeManipulator(IWebView2Handler& handler) : ScriptManipulator(handler) {}
    std::optional<QString> GetScript() const override { return std::nullopt; }
};

} // namespace qzo
