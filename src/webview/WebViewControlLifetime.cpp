#include "webview/WebViewControl.h"

#include "webview/PageReadingDrivers.h"
#include "webview/QzoEngineInstaller.h"
#include "webview/ScriptRunner.h"
#include "webview/WebViewSurfaceKeeper.h"

namespace qzo {

void WebViewControl::AbandonPendingWork()
{
    // The page-text requests and the installation's waiters first: then the script calls they
    // wait on, whose end would otherwise complete them, end with the rest of the calls.
    if (m_readingDrivers)
        m_readingDrivers->Abandon();
    if (m_engineInstaller)
        m_engineInstaller->Abandon();
    if (m_scriptRunner)
        m_scriptRunner->Abandon();
    // Then the surface keeping's delays and turns.
    if (m_surfaceKeeper)
        m_surfaceKeeper->AbandonPendingWork();
}

} // namespace qzo
