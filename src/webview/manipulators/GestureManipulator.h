#pragma once

#include "webview/manipulators/ScriptManipulator.h"
#include "webview/WebViewScriptResources.h"

namespace qzo {

// Installs the page's keyboard-shortcut bridge, which relays the browser's shortcut keys.
class GestureManipulator : public ScriptManipulator
{
public:
    explicit GestureManipulator(IWebView2Handler& handler) : ScriptManipulator(handler) {}
    std::optional<QString> GetScript() const override
    {
        return WebViewScriptResources::Load(QStringLiteral("KeyboardShortcutBridge.js"));
    }
};

} // namespace qzo
