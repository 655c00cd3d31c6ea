#pragma once

#include "core/WindowWaits.h"
#include "webview/HostClock.h"
#include "webview/HostIntervalTimer.h"
#include "webview/IWebViewSurfaceHost.h"
#include "webview/SurfaceRecoveryState.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>

namespace qzo {

class NavigationHealthMonitor;
class ScrollPositionKeeper;
class SurfaceRepainter;

// Sees from outside the web view whether its picture still follows the page. Four times a second
// the page flips a one-pixel marker at the viewport's top-left corner between magenta and green;
// the pixel the view shows is read back and compared. When the picture keeps lagging for as many
// checks as the threshold (12, doubled after each recovery), the surface is recovered: a page
// that still answers is repainted, a dead one is opened again in a fresh web view.
class VisualWatchdog : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds Interval{250};
    static constexpr std::chrono::milliseconds MarkerScriptGap{500};
    static constexpr std::chrono::milliseconds ResponsiveWindow{3000};
    static constexpr std::chrono::milliseconds FrozenRecoveryGap{30000};
    static constexpr std::chrono::milliseconds MarkerScriptTimeout{1000};
    static constexpr std::chrono::milliseconds ProbeTimeout{1000};
    static constexpr std::chrono::milliseconds ConfirmationDelay{90};
    static constexpr std::chrono::milliseconds SkipNoteGap{3000};
    static constexpr int DefaultThreshold = 12;
    static constexpr int RaisedThresholdMinimum = 24;

    VisualWatchdog(IHostClock& clock, IWebViewSurfaceHost& host, SurfaceRecoveryState& state,
                   ScrollPositionKeeper& scroll, NavigationHealthMonitor& health, SurfaceRepainter& repainter,
                   QObject* parent = nullptr);
    ~VisualWatchdog() override;

    // Ends every wait still open with WindowClosedError, so the waiting work unwinds now (the
    // view calls it as it goes); later waits fail at once.
    void Abandon();

    void SetVisualCrashPreventionEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    void StartRuntimeVisualWatchdog();
    void StopTimer() { m_timer.Stop(); }
    bool IsTimerActive() const { return m_timer.IsActive(); }
    // Forgets all sampling state; the threshold, its keep flag and the recovery series stay.
    void ResetRuntimeVisualWatchdogState();
    // Pausing: the streaks start again, the rest is kept.
    void ClearSamplingStreaks();
    // A navigation start: a recovery's own navigation keeps the raised threshold, any other
    // brings it back to 12.
    void OnNavigationStarted();

    QCoro::Task<> OnRuntimeVisualWatchdogTimerTickAsync();
    QCoro::Task<> CheckRuntimeVisualSurfaceAsync(QDateTime now);
    // One marker round trip now: true when the picture follows the page.
    QCoro::Task<bool> ConfirmRuntimeVisualWatchdogPixelAsync();
    QCoro::Task<> RecoverRuntimeFrozenWebViewAsync();
    bool IsRuntimeVisualSurfaceRecentlyResponsive(const QDateTime& now) const;
    // 1 magenta marker, 0 green marker, -1 another colour, -2 nothing could be read.
    int SampleRuntimeVisualWatchdogPositionCore();
    static int MarkerPositionOf(const QColor& color);

    int Threshold() const { return m_threshold; }
    bool KeepsRaisedThreshold() const { return m_keepRaisedThreshold; }
    int StaleCount() const { return m_staleCount; }
    int HealthyStreak() const { return m_healthyStreak; }
    int UnobservableCount() const { return m_unobservableCount; }
    int MarkerCount() const { return m_markerCount; }
    int RecoverySeriesCount() const { return m_recoverySeriesCount; }
    int RecoveriesMade() const { return m_recoveriesMade; }

private:
    static std::optional<int> ParseMarker(const QString& answer);
    void TakeUnobservablePath();
    QCoro::Task<> RaiseThresholdAndRecoverAsync();

    IHostClock& m_clock;
    IWebViewSurfaceHost& m_host;
    SurfaceRecoveryState& m_state;
    ScrollPositionKeeper& m_scroll;
    NavigationHealthMonitor& m_health;
    SurfaceRepainter& m_repainter;
    HostIntervalTimer m_timer;

    bool m_enabled = true;
    bool m_checkRunning = false;
    QDateTime m_lastCheckTime;
    int m_markerCount = 0;
    int m_expectedPosition = -1;
    int m_lastSampledPosition = -1;
    int m_healthyMarkerCount = -1;
    int m_threshold = DefaultThreshold;
    int m_healthyStreak = 0;
    int m_staleCount = 0;
    int m_unobservableCount = 0;
    bool m_keepRaisedThreshold = false;
    QDateTime m_lastMarkerTime;
    QDateTime m_lastHealthyTime;
    int m_recoverySeriesCount = 0;
    int m_recoveriesMade = 0;
    QDateTime m_lastSkipNoteTime;
    WindowWaits m_waits;
};

} // namespace qzo
