/*
 * Checks in ever heavier steps whether a page is really drawn: the watchdog's pixel check, then a
 * repaint with a script probe, then a fresh web view. The work runs as coroutines, so the page or
 * this object may go while they are suspended. They therefore test a QPointer after waiting on
 * other objects and compare the address again before acting on it, while their own delays are
 * registered in m_waits and end by exception when the object goes. RecoveryInProgress, kept
 * outside this class, makes most steps stand back during a recovery.
 */
#include "webview/HostSurfaceStabilizer.h"

#include "webview/HostAwaiters.h"
#include "webview/NavigationHealthMonitor.h"
#include "webview/ScrollPositionKeeper.h"
#include "webview/SurfaceRepainter.h"
#include "core/UiDispatcher.h"
#include "webview/VisualWatchdog.h"
#include "webview/WebViewScriptResources.h"

#include <QPointer>
#include <QThread>

namespace qzo {

HostSurfaceStabilizer::HostSurfaceStabilizer(IHostClock& clock, IWebViewSurfaceHost& host, SurfaceRecoveryState& state,
                                             ScrollPositionKeeper& scroll, NavigationHealthMonitor& health,
                                             VisualWatchdog& watchdog, SurfaceRepainter& repainter, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_host(host)
    , m_state(state)
    , m_scroll(scroll)
    , m_health(health)
    , m_watchdog(watchdog)
    , m_repainter(repainter)
{
}

HostSurfaceStabilizer::~HostSurfaceStabilizer()
{
    // Done in the destructor's body, while the members still exist, because the waiting coroutines
    // unwind inside this call.
    m_waits.Abandon();
}

void HostSurfaceStabilizer::Abandon()
{
    m_waits.Abandon();
}

bool HostSurfaceStabilizer::IsCurrentAddress(const QString& address) const
{
    return m_host.IsPageLoaded() && m_host.CurrentAddressString().compare(address, Qt::CaseInsensitive) == 0;
}

void HostSurfaceStabilizer::SuspendHostSurfaceMonitoring(const QString& reason)
{
    // A call from another thread only queues itself and returns, so the caller cannot count on
    // monitoring being paused yet.
    if (QThread::currentThread() != thread()) {
        UiDispatcher::Post(this, [this, reason] { SuspendHostSurfaceMonitoring(reason); }, UiPriority::Background);
        return;
    }
    m_watchdog.StopTimer();
    m_watchdog.ClearSamplingStreaks();
}

void HostSurfaceStabilizer::ResumeHostSurfaceMonitoringAfterRestore(const QString& reason)
{
    if (QThread::currentThread() != thread()) {
        UiDispatcher::Post(this, [this, reason] { ResumeHostSurfaceMonitoringAfterRestore(reason); },
                           UiPriority::Background);
        return;
    }
    m_watchdog.ResetRuntimeVisualWatchdogState();
    m_host.RestoreNativeWebViewInteraction(false);
    // Without a loaded page the watchdog stays reset but is not started here.
    if (m_host.IsPageLoaded())
        m_watchdog.StartRuntimeVisualWatchdog();
}

QCoro::Task<> HostSurfaceStabilizer::StabilizeAfterHostSurfaceChangeAsync(QString reason, bool recreate)
{
    // A block reason of 0 means that nothing forbids a recovery; any other value ends the attempt
    // before the surface is touched.
    if (m_state.RecoveryInProgress || !m_host.IsPageLoaded() || m_host.CurrentAddressString().trimmed().isEmpty()
        || m_host.GetRuntimeWebViewSurfaceRecoveryBlockReason() != 0)
        co_return;
    QPointer<HostSurfaceStabilizer> guard(this);
    co_await AbandonableYield{this, UiPriority::Render, m_waits};
    if (!guard)
        co_return;
    m_host.ShowAndInvalidateSurface();
    co_await m_repainter.RepaintOffscreenHostSurfaceAsync(reason);
    if (!guard)
        co_return;
    // No guard test is needed after this wait: if the object goes during it, WindowClosedError
    // leaves the coroutine here and the members below are not reached.
    co_await AbandonableDelay{m_clock, StabilizeDelay, m_waits, this};
    const QString answer = co_await m_host.InvokeScriptAsync(
        WebViewScriptResources::Load(QStringLiteral("RuntimeHealthProbe.js")), ProbeTimeout);
    // An empty or blank answer counts as a dead page, so the probe script must return visible
    // text.
    if (!guard || !answer.trimmed().isEmpty())
        co_return; // the page answers: what the user typed into it stays
    if (recreate)
        co_await RecreateCurrentPageAfterHostSurfaceChangeAsync(reason);
    else
        co_await m_watchdog.RecoverRuntimeFrozenWebViewAsync();
}

QCoro::Task<> HostSurfaceStabilizer::RecreateCurrentPageAfterHostSurfaceChangeAsync(QString /*reason*/)
{
    const QString address = m_host.CurrentAddressString();
    // Tested again although the stabilising caller did so, since its waits gave the page and the
    // recovery state time to change.
    if (m_state.RecoveryInProgress || !m_host.IsPageLoaded() || m_host.GetRuntimeWebViewSurfaceRecoveryBlockReason() != 0
        || address.trimmed().isEmpty())
        co_return;
    // Set before the replacement, whose navigation is the next one and has to find the request.
    m_scroll.SetRestoreScrollAfterNextNavigation(true);
    co_await m_health.ReplaceWebViewForRecoveryAsync(address);
}

void HostSurfaceStabilizer::RefreshCurrentPagePreservingScroll()
{
    if (QThread::currentThread() != thread()) {
        UiDispatcher::Post(this, [this] { RefreshCurrentPagePreservingScroll(); }, UiPriority::Render);
        return;
    }
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    RefreshCurrentPagePreservingScrollAsync();
}

QCoro::Task<> HostSurfaceStabilizer::RefreshCurrentPagePreservingScrollAsync()
{
    const QString address = m_host.CurrentAddressString();
    if (!m_host.IsPageLoaded() || m_state.RecoveryInProgress || address.trimmed().isEmpty())
        co_return;
    const QDateTime now = m_clock.UtcNow();
    // After a refresh at 0 ms, a call at 1000 ms is ignored and one at 1500 ms goes through.
    if (MillisecondsSince(m_lastRefreshTime, now) < RefreshGap.count())
        co_return;
    // Stamped before the first wait, so a second call during the scroll capture is turned away.
    // The stamp stays even if the reload is then given up.
    m_lastRefreshTime = now;
    QPointer<HostSurfaceStabilizer> guard(this);
    co_await m_scroll.CaptureScrollPositionAsync();
    if (!guard || !IsCurrentAddress(address))
        co_return; // another page came meanwhile
    m_scroll.SetRestoreScrollAfterNextNavigation(true);
    m_health.BeginNavigationHealthCheck(address);
    m_host.RefreshNativeWebView();
}

// The address is taken by value because the coroutine still needs it after the caller's string may
// be gone.
QCoro::Task<> HostSurfaceStabilizer::RefreshSurfaceAfterNavigationAsync(QString address)
{
    if (address.trimmed().isEmpty())
        co_return;
    QPointer<HostSurfaceStabilizer> guard(this);
    co_await AbandonableDelay{m_clock, SurfaceRefreshDelay, m_waits, this};
    co_await AbandonableYield{this, UiPriority::Render, m_waits};
    if (!guard)
        co_return;
    // Only this step depends on the address; the stabilising below works on whatever page is shown
    // by then. Its probe comes at least 300 + 160 = 460 ms after this method began.
    if (IsCurrentAddress(address) && m_host.GetRuntimeWebViewSurfaceRecoveryBlockReason() == 0)
        m_host.RestoreNativeWebViewInteraction(false);
    co_await StabilizeAfterHostSurfaceChangeAsync(QStringLiteral("startup-navigation"), false);
}

QCoro::Task<bool> HostSurfaceStabilizer::ConfirmOrStabilizeAsync(QString address, QString reason)
{
    QPointer<HostSurfaceStabilizer> guard(this);
    // True tells the callers to stop, so it also covers the case where this object is gone and
    // nothing may be touched any more.
    if (co_await m_watchdog.ConfirmRuntimeVisualWatchdogPixelAsync() || !guard)
        co_return true;
    co_await StabilizeAfterHostSurfaceChangeAsync(reason, false);
    if (!guard)
        co_return true; // the view went meanwhile: nothing is left to confirm
    co_await AbandonableDelay{m_clock, SecondConfirmationDelay, m_waits, this};
    if (!IsCurrentAddress(address))
        co_return true; // another page came meanwhile: nothing more to do for this one
    const bool shown = co_await m_watchdog.ConfirmRuntimeVisualWatchdogPixelAsync();
    co_return shown || !guard;
}

QCoro::Task<> HostSurfaceStabilizer::EnsureNavigationSurfaceVisibleAfterCompletionAsync(QString address)
{
    if (!m_watchdog.IsEnabled() || address.trimmed().isEmpty())
        co_return;
    QPointer<HostSurfaceStabilizer> guard(this);
    co_await AbandonableDelay{m_clock, NavigationCheckDelay, m_waits, this};
    if (!IsCurrentAddress(address) || !m_host.IsRuntimeWebViewHostRuntimeRecoveryAllowed())
        co_return;
    // A page that fails both confirmations is opened again no sooner than 900 + 500 = 1400 ms
    // after this check began.
    if (co_await ConfirmOrStabilizeAsync(address, QStringLiteral("navigation-sanity")) || !guard)
        co_return;
    const QDateTime now = m_clock.UtcNow();
    // If a page was opened again at 0 s and fails once more at 4 s, it is left alone; a different
    // address is not held back by this limit.
    if (m_lastSanityAddress.compare(address, Qt::CaseInsensitive) == 0
        && MillisecondsSince(m_lastSanityTime, now) < SurfaceCheckLimit.count())
        co_return; // the same page is opened again at most once per 10 s
    if (m_state.RecoveryInProgress)
        co_return;
    // Recorded before the wait, so a check that runs while the page is being opened already finds
    // the entry.
    m_lastSanityAddress = address;
    m_lastSanityTime = now;
    m_scroll.SetRestoreScrollAfterNextNavigation(true);
    m_host.SetRefreshSurfaceAfterNextNavigation(true);
    co_await m_host.RenderHTMLWithFreshWebView(address, false, true);
}

QCoro::Task<> HostSurfaceStabilizer::EnsureStartupSurfaceVisibleAsync(QString address)
{
    if (!m_watchdog.IsEnabled() || address.trimmed().isEmpty())
        co_return;
    // The address passed in only has to be non-blank; the page confirmed and opened again is the
    // one shown now.
    const QString current = m_host.CurrentAddressString();
    if (!m_host.IsPageLoaded() || current.trimmed().isEmpty() || !m_host.IsRuntimeWebViewHostRuntimeRecoveryAllowed())
        co_return;
    QPointer<HostSurfaceStabilizer> guard(this);
    // Unlike the navigation check, this one neither reads nor sets the 10 s limit.
    if (co_await ConfirmOrStabilizeAsync(current, QStringLiteral("startup-sanity")) || !guard)
        co_return;
    m_host.SetRefreshSurfaceAfterNextNavigation(true);
    co_await m_host.RenderHTMLWithFreshWebView(current, false, true);
}

} // namespace qzo
