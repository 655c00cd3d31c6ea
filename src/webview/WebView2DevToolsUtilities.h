#pragma once

class QWebEngineView;

namespace qzo {

// Switches a web view's developer tools and its own context menu together. The developer tools
// open in a separate window of their own, from the context menu's "Inspect" entry or ShowDevTools.
class WebView2DevToolsUtilities
{
public:
    // Repeating the same flag changes nothing; switching off closes an open tools window.
    static void ApplyInspectMode(QWebEngineView* view, bool enabled);
    static bool IsInspectEnabled(const QWebEngineView* view);
    // Opens (or raises) the developer-tools window; false when inspecting is off.
    static bool ShowDevTools(QWebEngineView* view);
    // The open developer-tools window of the view, or null.
    static QWebEngineView* DevToolsWindow(const QWebEngineView* view);
};

} // namespace qzo
