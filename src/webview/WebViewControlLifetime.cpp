#include "webview/WebViewControl.h"

#include "webview/QzoEngineInstaller.h"
#include "webview/ScriptRunner.h"

namespace qzo {

void WebViewControl::AbandonPendingWork()
{
    // The installation's waiters first: then the script of a running attempt, whose end would
    // otherwise complete them, ends with the rest of the calls.
    if (m_engineInstaller)
        m_engineInstaller->Abandon();
    if (m_scriptRunner)
        m_scriptRunner->Abandon();
}

} // namespace qzo
