#pragma once

#include "core/WindowWaits.h"
#include "webview/HostClock.h"
#include "webview/IWebViewSurfaceHost.h"
#include "webview/SurfaceRecoveryState.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>

namespace qzo {

class NavigationHealthMonitor;
class ScrollPositionKeeper;
class SurfaceRepainter;
class VisualWatchdog;

// Keeps the web view's surface alive across changes of the window (minimise and restore, full
// screen) and after navigations: pauses and resumes the watchdog, repaints and probes the page,
// opens a dead page again in a fresh web view, checks that a freshly loaded page really shows,
// and reloads a page keeping its scroll position.
class HostSurfaceStabilizer : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds RefreshGap{1500};
    static constexpr std::chrono::milliseconds SurfaceCheckLimit{10000};
    static constexpr std::chrono::milliseconds StabilizeDelay{160};
    static constexpr std::chrono::milliseconds SurfaceRefreshDelay{300};
    static constexpr std::chrono::milliseconds SecondConfirmationDelay{500};
    static constexpr std::chrono::milliseconds NavigationCheckDelay{900};
    static constexpr std::chrono::milliseconds ProbeTimeout{1000};

    HostSurfaceStabilizer(IHostClock& clock, IWebViewSurfaceHost& host, SurfaceRecoveryState& state,
                          ScrollPositionKeeper& scroll, NavigationHealthMonitor& health, VisualWatchdog& watchdog,
                          SurfaceRepainter& repainter, QObject* parent = nullptr);
    ~HostSurfaceStabilizer() override;

    // Ends every wait still open with WindowClosedError, so the waiting work unwinds now (the
    // view calls it as it goes); later waits fail at once.
    void Abandon();

    // The reason labels name the caller's occasion; they change nothing.
    void SuspendHostSurfaceMonitoring(const QString& reason);
    void ResumeHostSurfaceMonitoringAfterRestore(const QString& reason);
    // Repaints and probes the page; a page that does not answer is recovered. With recreate, a
    // dead page is opened again in a fresh web view; a page that answers is never replaced.
    QCoro::Task<> StabilizeAfterHostSurfaceChangeAsync(QString reason, bool recreate);
    QCoro::Task<> RecreateCurrentPageAfterHostSurfaceChangeAsync(QString reason);
    // Reloads the page in place at most every 1.5 s, coming back at the same scroll position.
    void RefreshCurrentPagePreservingScroll();
    QCoro::Task<> RefreshCurrentPagePreservingScrollAsync();
    QCoro::Task<> RefreshSurfaceAfterNavigationAsync(QString address);
    QCoro::Task<> EnsureNavigationSurfaceVisibleAfterCompletionAsync(QString address);
    QCoro::Task<> EnsureStartupSurfaceVisibleAsync(QString address);

    QString LastSanityAddress() const { return m_lastSanityAddress; }

private:
    bool IsCurrentAddress(const QString& address) const;
    // Confirms that the surface shows the page; when it does not, stabilises and confirms once
    // more. True when the page shows, or when the address is no longer shown (nothing to do).
    QCoro::Task<bool> ConfirmOrStabilizeAsync(QString address, QString reason);

    IHostClock& m_clock;
    IWebViewSurfaceHost& m_host;
    SurfaceRecoveryState& m_state;
    ScrollPositionKeeper& m_scroll;
    NavigationHealthMonitor& m_health;
    VisualWatchdog& m_watchdog;
    SurfaceRepainter& m_repainter;

    QDateTime m_lastRefreshTime;
    QString m_lastSanityAddress;
    QDateTime m_lastSanityTime;
    WindowWaits m_waits;
};

} // namespace qzo
