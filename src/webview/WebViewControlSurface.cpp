/*
 * Picks the part of the keeper that owns each setting: focus for interaction, the watchdog for
 * crash prevention, scroll for the position. Nothing is stored here, so the scroll flag's getter
 * and setter both reach the scroll keeper and cannot drift apart.
 */
#include "webview/WebViewControl.h"

#include "webview/WebViewSurfaceKeeper.h"

// The host's surface operations: each hands over to the surface keeper.

namespace qzo {

void WebViewControl::RestoreNativeWebViewInteraction(bool focus)
{
    m_surfaceKeeper->Focus().RestoreNativeWebViewInteraction(focus);
}

void WebViewControl::SetVisualCrashPreventionEnabled(bool enabled)
{
    m_surfaceKeeper->Watchdog().SetVisualCrashPreventionEnabled(enabled);
}

bool WebViewControl::RestoreScrollAfterNextNavigation() const
{
    return m_surfaceKeeper->Scroll().RestoreScrollAfterNextNavigation();
}

void WebViewControl::SetRestoreScrollAfterNextNavigation(bool restore)
{
    m_surfaceKeeper->Scroll().SetRestoreScrollAfterNextNavigation(restore);
}

void WebViewControl::ResetScrollPosition()
{
    m_surfaceKeeper->Scroll().ResetScrollPosition();
}

} // namespace qzo
