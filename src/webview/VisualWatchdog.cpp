/*
 * Compares the marker position the page reports with the colour read from the view's pixel, and
 * starts a recovery after a long run of mismatches. Each timer tick leads to a check, which runs
 * the marker script if the last answer is old, samples the pixel and counts the result as healthy,
 * stale or unobservable; each outcome clears the other two counts. Enough stale checks raise the
 * threshold and then start the recovery, which probes the page to choose between repainting and
 * replacing. Script calls suspend the code, so conditions are tested again after them.
 */
#include "webview/VisualWatchdog.h"

#include "webview/HostAwaiters.h"
#include "webview/NavigationHealthMonitor.h"
#include "webview/ScrollPositionKeeper.h"
#include "webview/SurfaceRepainter.h"
#include "webview/WebViewScriptResources.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcVisualWatchdog, "qzo.webview.watchdog", QtWarningMsg)

namespace qzo {

namespace {

QString MarkerScript()
{
    return WebViewScriptResources::Load(QStringLiteral("RuntimeVisualWatchdogTick.js"));
}

QString HealthProbeScript()
{
    return WebViewScriptResources::Load(QStringLiteral("RuntimeHealthProbe.js"));
}

} // namespace

VisualWatchdog::VisualWatchdog(IHostClock& clock, IWebViewSurfaceHost& host, SurfaceRecoveryState& state,
                               ScrollPositionKeeper& scroll, NavigationHealthMonitor& health,
                               SurfaceRepainter& repainter, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_host(host)
    , m_state(state)
    , m_scroll(scroll)
    , m_health(health)
    , m_repainter(repainter)
    , m_timer(clock, this, Interval, UiPriority::Background, [this] { OnRuntimeVisualWatchdogTimerTickAsync(); })
{
}

VisualWatchdog::~VisualWatchdog()
{
    // Runs while the members are still whole. In this class only the confirmation delay waits on
    // m_waits; code after script calls relies on its QPointer guards.
    m_waits.Abandon();
}

void VisualWatchdog::Abandon()
{
    m_waits.Abandon();
}

void VisualWatchdog::SetVisualCrashPreventionEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        m_timer.Stop();
        ResetRuntimeVisualWatchdogState();
    } else if (m_host.IsPageLoaded()) {
        StartRuntimeVisualWatchdog();
    }
}

void VisualWatchdog::StartRuntimeVisualWatchdog()
{
    if (!m_enabled) {
        m_timer.Stop();
        ResetRuntimeVisualWatchdogState();
        return;
    }
    m_timer.Start();
}

void VisualWatchdog::ResetRuntimeVisualWatchdogState()
{
    m_markerCount = 0;
    // Neither 0 nor 1, so the next check cannot take the marker as fresh and runs the script.
    m_expectedPosition = -1;
    m_lastSampledPosition = -1;
    m_healthyMarkerCount = -1;
    m_lastCheckTime = QDateTime();
    m_lastMarkerTime = QDateTime();
    m_lastHealthyTime = QDateTime();
    m_healthyStreak = 0;
    m_staleCount = 0;
    m_unobservableCount = 0;
    m_checkRunning = false;
}

void VisualWatchdog::ClearSamplingStreaks()
{
    m_healthyStreak = 0;
    m_staleCount = 0;
    m_unobservableCount = 0;
    m_lastSampledPosition = -1;
}

void VisualWatchdog::OnNavigationStarted()
{
    // The flag spares one navigation start: a threshold of 24 survives the first and falls to 12
    // at the second.
    if (m_keepRaisedThreshold)
        m_keepRaisedThreshold = false;
    else
        m_threshold = DefaultThreshold;
}

QCoro::Task<> VisualWatchdog::OnRuntimeVisualWatchdogTimerTickAsync()
{
    if (!m_enabled) {
        m_timer.Stop();
        ResetRuntimeVisualWatchdogState();
        co_return;
    }
    // The timer does not wait for the returned task, and a marker script may take 1000 ms, as long
    // as four ticks; ticks in between are turned away here.
    if (m_checkRunning)
        co_return;
    m_checkRunning = true;
    QPointer<VisualWatchdog> guard(this);
    try {
        co_await CheckRuntimeVisualSurfaceAsync(m_clock.UtcNow());
    } catch (...) {
        // A failing check ends this tick only; the timer goes on.
    }
    // The check may have ended because this object was destroyed.
    if (guard)
        m_checkRunning = false;
}

std::optional<int> VisualWatchdog::ParseMarker(const QString& answer)
{
    bool ok = false;
    // The default locale is tried first, then plain digits. Empty text fails both and gives none.
    const int value = QLocale().toInt(answer.trimmed(), &ok);
    if (ok)
        return value;
    const int plain = answer.trimmed().toInt(&ok);
    return ok ? std::optional<int>(plain) : std::nullopt;
}

QCoro::Task<> VisualWatchdog::CheckRuntimeVisualSurfaceAsync(QDateTime now)
{
    if (!m_enabled || MillisecondsSince(m_lastCheckTime, now) < Interval.count())
        co_return;
    const int blockReason = m_host.GetRuntimeWebViewSurfaceRecoveryBlockReason();
    if (blockReason != 0) {
        // Stale checks from before a block must not add up with those after it. m_lastCheckTime
        // stays as it was, so the first check after the block is not held back.
        ClearSamplingStreaks();
        if (MillisecondsSince(m_lastSkipNoteTime, now) >= SkipNoteGap.count()) {
            m_lastSkipNoteTime = now;
            qCDebug(lcVisualWatchdog) << "check skipped, block reason" << blockReason;
        }
        co_return;
    }
    m_lastCheckTime = now;
    int expected = m_expectedPosition;
    QPointer<VisualWatchdog> guard(this);

    // A marker answered at 0 ms is reused at 250 ms and asked for again at 500 ms. An unanswered
    // script leaves the time unchanged, so the next check tries again.
    const bool markerFresh = (expected == 0 || expected == 1)
                             && MillisecondsSince(m_lastMarkerTime, now) < MarkerScriptGap.count();
    if (!markerFresh) {
        const QString answer = co_await m_host.InvokeScriptAsync(MarkerScript(), MarkerScriptTimeout);
        if (!guard)
            co_return;
        if (const std::optional<int> position = ParseMarker(answer)) {
            m_lastMarkerTime = now;
            ++m_markerCount;
            m_expectedPosition = *position;
            expected = *position;
        } else {
            // The page did not answer: a hanging page counts like a frozen picture.
            if (!m_host.IsRuntimeVisualWatchdogPixelObservable()) {
                TakeUnobservablePath();
                co_return;
            }
            m_healthyStreak = 0;
            m_unobservableCount = 0;
            ++m_staleCount;
            if (m_staleCount < m_threshold)
                co_return;
            // Asked again because the block reason may have changed while the script was awaited.
            if (!m_enabled || m_host.GetRuntimeWebViewSurfaceRecoveryBlockReason() != 0)
                co_return;
            co_await RaiseThresholdAndRecoverAsync();
            co_return;
        }
    }

    if (!m_host.IsRuntimeVisualWatchdogPixelObservable()) {
        TakeUnobservablePath();
        co_return;
    }
    const int position = SampleRuntimeVisualWatchdogPositionCore();
    if (position == -2) {
        TakeUnobservablePath();
        co_return;
    }

    const bool valid = position == 0 || position == 1;
    // A sample is healthy if it still matches a marker already confirmed, or if it has just
    // changed to match a new one. A match without a change proves nothing for a new marker, since
    // a frozen picture can match by chance. Example: the last sample was 1 and the page now
    // answers 0; a sample of 1 is stale, and a following 0 is healthy. The first sample after a
    // reset has nothing to differ from, so it counts as stale.
    const bool changed = valid && m_lastSampledPosition >= 0 && position != m_lastSampledPosition;
    const bool healthy = (valid && position == expected && m_markerCount == m_healthyMarkerCount)
                         || (changed && position == expected && m_markerCount != m_healthyMarkerCount);
    if (healthy) {
        m_lastHealthyTime = now;
        m_healthyMarkerCount = m_markerCount;
        ++m_healthyStreak;
        m_staleCount = 0;
        m_unobservableCount = 0;
        m_lastSampledPosition = position;
        // After a recovery raised the threshold to 24, 24 healthy checks in a row bring back 12.
        if (m_healthyStreak >= m_threshold) {
            m_threshold = DefaultThreshold;
            m_healthyStreak = 0;
        }
        co_return;
    }
    m_healthyStreak = 0;
    m_unobservableCount = 0;
    ++m_staleCount;
    // Another colour stores -1, so the sample after it cannot count as a change.
    m_lastSampledPosition = position;
    if (m_staleCount < m_threshold)
        co_return;
    // Cleared even when a block stops the recovery, so counting starts over.
    m_staleCount = 0;
    if (m_enabled && m_host.GetRuntimeWebViewSurfaceRecoveryBlockReason() == 0)
        co_await RaiseThresholdAndRecoverAsync();
}

QCoro::Task<> VisualWatchdog::RaiseThresholdAndRecoverAsync()
{
    // 12 becomes 24, then 48. Raised before the recovery so that the navigation it may cause
    // already finds the keep flag set.
    m_threshold = std::max(RaisedThresholdMinimum, m_threshold * 2);
    m_keepRaisedThreshold = true;
    m_staleCount = 0;
    co_await RecoverRuntimeFrozenWebViewAsync();
}

void VisualWatchdog::TakeUnobservablePath()
{
    m_healthyStreak = 0;
    m_staleCount = 0;
    ++m_unobservableCount;
    m_lastSampledPosition = -1;
    // The count wraps and starts no recovery: a pixel that cannot be read does not show that the
    // picture is frozen.
    if (m_unobservableCount >= m_threshold)
        m_unobservableCount = 0;
}

int VisualWatchdog::MarkerPositionOf(const QColor& color)
{
    // The bounds leave room for colour shifts: (200, 90, 200) is still 1, while (150, 0, 150) is
    // -1.
    if (color.red() > 180 && color.blue() > 180 && color.green() < 100)
        return 1;
    if (color.green() > 180 && color.red() < 100 && color.blue() < 100)
        return 0;
    return -1;
}

int VisualWatchdog::SampleRuntimeVisualWatchdogPositionCore()
{
    if (!m_enabled)
        return -1;
    try {
        const std::optional<QColor> pixel = m_host.SampleRuntimeVisualWatchdogPixel();
        if (!pixel)
            return -2;
        return MarkerPositionOf(*pixel);
    } catch (...) {
        // A throwing read counts as a wrong colour and so as stale, unlike an empty one, which is
        // unobservable.
        return -1;
    }
}

bool VisualWatchdog::IsRuntimeVisualSurfaceRecentlyResponsive(const QDateTime& now) const
{
    return m_enabled && m_lastHealthyTime.isValid()
           && MillisecondsSince(m_lastHealthyTime, now) <= ResponsiveWindow.count();
}

QCoro::Task<> VisualWatchdog::RecoverRuntimeFrozenWebViewAsync()
{
    const QDateTime now = m_clock.UtcNow();
    if (!m_enabled || IsRuntimeVisualSurfaceRecentlyResponsive(now) || m_state.RecoveryInProgress
        || m_host.GetRuntimeWebViewSurfaceRecoveryBlockReason() != 0 || !m_host.IsRuntimeWebViewHostRuntimeRecoveryAllowed())
        co_return;
    // Two replacements may follow each other freely; a third needs 30 seconds since the shared
    // recovery time, and then the series starts again. Repaints do not count.
    if (m_recoverySeriesCount > 1) {
        if (MillisecondsSince(m_state.LastFrozenRecoveryTime, now) < FrozenRecoveryGap.count())
            co_return;
        m_recoverySeriesCount = 0;
    }
    const QString address = m_host.CurrentAddressString();
    if (address.trimmed().isEmpty())
        co_return;

    // A page that still runs scripts keeps what the user typed into it: its surface is only
    // repainted. Only a page that no longer answers is opened again in a fresh web view.
    QPointer<VisualWatchdog> guard(this);
    const QString probe = co_await m_host.InvokeScriptAsync(HealthProbeScript(), ProbeTimeout);
    if (!guard)
        co_return;
    // Any text that is not blank proves that scripts run; its content is not examined.
    if (!probe.trimmed().isEmpty()) {
        co_await m_repainter.RepaintOffscreenHostSurfaceAsync(QStringLiteral("frozen-surface"));
        co_return;
    }
    // During the probe another recovery may have begun or the user may have moved to another page,
    // which must not be replaced by the old address.
    if (m_state.RecoveryInProgress || address.compare(m_host.CurrentAddressString(), Qt::CaseInsensitive) != 0)
        co_return;

    ++m_recoverySeriesCount;
    ++m_recoveriesMade;
    // Set before the replacement, whose navigation would otherwise find no request and could drop
    // the kept position.
    m_scroll.SetRestoreScrollAfterNextNavigation(true);
    co_await m_health.ReplaceWebViewForRecoveryAsync(address);
}

QCoro::Task<bool> VisualWatchdog::ConfirmRuntimeVisualWatchdogPixelAsync()
{
    if (!m_enabled)
        co_return true;
    if (!m_host.IsPageLoaded() || m_host.GetRuntimeWebViewSurfaceRecoveryBlockReason() != 0)
        co_return false;
    if (!m_host.IsRuntimeVisualWatchdogPixelObservable())
        co_return false;
    QPointer<VisualWatchdog> guard(this);
    const QString answer = co_await m_host.InvokeScriptAsync(MarkerScript(), MarkerScriptTimeout);
    if (!guard)
        co_return false;
    const std::optional<int> position = ParseMarker(answer);
    if (!position)
        co_return false;
    // Gives the view time to paint the new marker. A sample of -1 or -2 then fails to match a
    // marker of 0 or 1.
    co_await AbandonableDelay{m_clock, ConfirmationDelay, m_waits, this};
    co_return SampleRuntimeVisualWatchdogPositionCore() == *position;
}

} // namespace qzo
