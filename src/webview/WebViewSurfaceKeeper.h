#pragma once

#include "webview/HostSurfaceStabilizer.h"
#include "webview/NavigationHealthMonitor.h"
#include "webview/ScrollPositionKeeper.h"
#include "webview/SurfaceRecoveryState.h"
#include "webview/SurfaceRepainter.h"
#include "webview/VisualWatchdog.h"
#include "webview/WebViewFocusKeeper.h"

#include <QObject>
#include <QString>
#include <QWebEnginePage>
#include <memory>

namespace qzo {

class IHostClock;
class IHostScreenServices;
class IReadingSession;
class IWebViewSurfaceHost;
class WebViewControl;

// Keeps the web view alive and usable for the host: navigation health, the visual watchdog,
// surface stabilisation and recovery, scroll restoration and the keyboard focus. The host tells
// it what happens to its navigations; it answers with the recoveries.
class WebViewSurfaceKeeper : public QObject
{
    Q_OBJECT

public:
    // Without screen services the Qt desktop's own are used.
    WebViewSurfaceKeeper(WebViewControl& control, IHostClock& clock, IReadingSession& reading,
                         IHostScreenServices* screen = nullptr);
    ~WebViewSurfaceKeeper() override;

    // Ends the waits of the stabiliser, the watchdog, the repainter and the scroll keeper: the
    // work waiting on them unwinds now, while the view is whole.
    void AbandonPendingWork();

    NavigationHealthMonitor& Health() { return *m_health; }
    VisualWatchdog& Watchdog() { return *m_watchdog; }
    HostSurfaceStabilizer& Stabilizer() { return *m_stabilizer; }
    ScrollPositionKeeper& Scroll() { return *m_scroll; }
    WebViewFocusKeeper& Focus() { return *m_focus; }
    IWebViewSurfaceHost& Host() { return *m_host; }
    const SurfaceRecoveryState& RecoveryState() const { return m_state; }

    // What the host reports.
    void OnNavigationRequested(const QString& target, bool resetScroll);
    void OnNavigationCouldNotStart();
    void OnNavigationStarted(const QString& address);
    void OnNavigationCompleted(bool success, bool refreshSurface);
    void OnWebViewRecreated();
    // The renderer of the shown page died: the page is opened again in a fresh web view.
    void OnRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status);

private:
    SurfaceRecoveryState m_state;
    std::unique_ptr<IHostScreenServices> m_ownedScreen;
    WebViewFocusKeeper* m_focus = nullptr;
    std::unique_ptr<IWebViewSurfaceHost> m_host;
    ScrollPositionKeeper* m_scroll = nullptr;
    NavigationHealthMonitor* m_health = nullptr;
    SurfaceRepainter* m_repainter = nullptr;
    VisualWatchdog* m_watchdog = nullptr;
    HostSurfaceStabilizer* m_stabilizer = nullptr;
};

} // namespace qzo
