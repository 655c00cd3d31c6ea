#pragma once

#include "webview/HostClock.h"
#include "webview/HostIntervalTimer.h"
#include "webview/IWebViewSurfaceHost.h"
#include "webview/SurfaceRecoveryState.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>

namespace qzo {

// Watches every navigation the host starts: one that neither starts within 5 s nor completes
// within 18 s of starting gets the web view replaced and the address opened again, at most
// twice for one address and at least 3 s apart.
class NavigationHealthMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds StartGrace{5000};
    static constexpr std::chrono::milliseconds CompletionLimit{18000};
    static constexpr std::chrono::milliseconds RecoveryGap{3000};
    static constexpr std::chrono::milliseconds TimerInterval{1000};
    static constexpr int RecoveryLimit = 2;

    NavigationHealthMonitor(IHostClock& clock, IWebViewSurfaceHost& host, SurfaceRecoveryState& state,
                            QObject* parent = nullptr);

    void BeginNavigationHealthCheck(const QString& address);
    void MarkNavigationHealthStarted(const QString& address);
    void CompleteNavigationHealth();
    QCoro::Task<> OnNavigationHealthTimerTickAsync();
    QCoro::Task<> RecoverWebViewForNavigationAsync(QString address, int generation);
    // The frozen-surface and host-surface recoveries: marks a recovery in progress (and its time),
    // replaces the web view, watches a navigation to the address and starts it in the fresh view.
    QCoro::Task<> ReplaceWebViewForRecoveryAsync(QString address);
    void StopTimer() { m_timer.Stop(); }

    bool IsCheckPending() const { return !m_healthAddress.isEmpty(); }
    QString HealthAddress() const { return m_healthAddress; }
    int HealthGeneration() const { return m_generation; }
    bool IsStarted() const { return m_started; }
    int RecoveryCount() const { return m_recoveryCount; }
    bool IsTimerActive() const { return m_timer.IsActive(); }

private:
    IHostClock& m_clock;
    IWebViewSurfaceHost& m_host;
    SurfaceRecoveryState& m_state;
    HostIntervalTimer m_timer;

    QString m_healthAddress;
    int m_generation = 0;
    bool m_started = false;
    QDateTime m_checkTime;
    QString m_recoveryAddress;
    int m_recoveryCount = 0;
    QDateTime m_lastRecoveryTime;
};

} // namespace qzo
