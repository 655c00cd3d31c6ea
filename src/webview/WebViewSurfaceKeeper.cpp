/*
 * Builds the surface parts, wires them to one another and turns the host's navigation reports into
 * calls on them. A navigation goes from requested to started to completed: the health check begins
 * at the first, is marked at the second and ends at the third, when the watchdog, scroll and
 * stabiliser work begins. The parts share m_state and reach the web view through m_host.
 */
#include "webview/WebViewSurfaceKeeper.h"

#include "platform/QtHostScreenServices.h"
#include "core/UiDispatcher.h"
#include "webview/WebViewControl.h"
#include "webview/WebViewSurfaceHostAdapter.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSurfaceKeeper, "qzo.webview.surface", QtInfoMsg)

namespace qzo {

WebViewSurfaceKeeper::WebViewSurfaceKeeper(WebViewControl& control, IHostClock& clock, IReadingSession& reading,
                                           IHostScreenServices* screen)
    : QObject(&control)
{
    // Services passed in stay the caller's; only the default ones are owned here.
    if (!screen) {
        m_ownedScreen = std::make_unique<QtHostScreenServices>();
        screen = m_ownedScreen.get();
    }
    // The order is binding: each part takes references to those made before it, so moving one up
    // would dereference a pointer that is still null.
    m_focus = new WebViewFocusKeeper(control, reading, this);
    m_host = std::make_unique<WebViewSurfaceHostAdapter>(control, reading, *screen, m_state, *m_focus);
    m_scroll = new ScrollPositionKeeper(clock, *m_host, this);
    m_health = new NavigationHealthMonitor(clock, *m_host, m_state, this);
    m_repainter = new SurfaceRepainter(clock, *m_host, this);
    m_watchdog = new VisualWatchdog(clock, *m_host, m_state, *m_scroll, *m_health, *m_repainter, this);
    m_stabilizer = new HostSurfaceStabilizer(clock, *m_host, m_state, *m_scroll, *m_health, *m_watchdog,
                                             *m_repainter, this);
}

WebViewSurfaceKeeper::~WebViewSurfaceKeeper()
{
    // m_host goes with the members, before the QObject base deletes the child parts, so the timers
    // stop while the host is still there.
    m_health->StopTimer();
    m_watchdog->StopTimer();
}

void WebViewSurfaceKeeper::AbandonPendingWork()
{
    // Runs against the order of creation: the stabiliser uses the other three and the watchdog
    // uses the two after it, so users end before what they use.
    m_stabilizer->Abandon();
    m_watchdog->Abandon();
    m_repainter->Abandon();
    m_scroll->Abandon();
}

void WebViewSurfaceKeeper::OnNavigationRequested(const QString& target, bool resetScroll)
{
    if (resetScroll)
        m_scroll->ResetScrollPosition();
    m_health->BeginNavigationHealthCheck(target);
}

void WebViewSurfaceKeeper::OnNavigationCouldNotStart()
{
    m_health->CompleteNavigationHealth();
}

void WebViewSurfaceKeeper::OnNavigationStarted(const QString& address)
{
    m_watchdog->ResetRuntimeVisualWatchdogState();
    m_watchdog->OnNavigationStarted();
    // A blank address leaves the health check begun by the request unmarked.
    if (!address.trimmed().isEmpty())
        m_health->MarkNavigationHealthStarted(address);
}

void WebViewSurfaceKeeper::OnNavigationCompleted(bool success, bool refreshSurface)
{
    m_health->CompleteNavigationHealth();
    m_watchdog->StartRuntimeVisualWatchdog();
    // Called after a failure too, with the flag passed on; the stabiliser steps below need
    // success.
    m_scroll->RestoreRuntimeHealthScrollAfterNavigationAsync(success);
    // Read once, so both stabiliser steps work for the same address.
    const QString address = m_host->CurrentAddressString();
    if (refreshSurface && success)
        m_stabilizer->RefreshSurfaceAfterNavigationAsync(address);
    if (success)
        m_stabilizer->EnsureNavigationSurfaceVisibleAfterCompletionAsync(address);
}

void WebViewSurfaceKeeper::OnWebViewRecreated()
{
    m_watchdog->ResetRuntimeVisualWatchdogState();
}

void WebViewSurfaceKeeper::OnRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status)
{
    qCInfo(lcSurfaceKeeper) << "the page's renderer ended with status" << status;
    // A normal end of the renderer, or a switched-off watchdog, leads to no recovery, only the log
    // entry above.
    if (!m_watchdog->IsEnabled() || status == QWebEnginePage::NormalTerminationStatus)
        return;
    // Not from inside the engine's signal: the web view that sent it is about to be replaced.
    UiDispatcher::Post(this, [this] {
        m_stabilizer->RecreateCurrentPageAfterHostSurfaceChangeAsync(QStringLiteral("renderer-terminated"));
    }, UiPriority::Render);
}

} // namespace qzo
