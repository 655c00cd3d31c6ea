/*
 * Follows the current navigation from begin through start to completion and replaces the web view
 * when a step takes too long. Beginning a check starts the timer, completing it stops the timer,
 * and a tick compares the time since the last step with the limit for that step. The shared
 * RecoveryInProgress flag keeps a tick from starting a second recovery during an awaited
 * replacement. The generation number tells a resumed recovery whether a newer check has begun.
 */
#include "webview/NavigationHealthMonitor.h"

#include <QPointer>

namespace qzo {

namespace {

// Holds the shared recovery flag for the life of one recovery, also when that recovery fails.
class RecoveryInProgressScope
{
public:
    RecoveryInProgressScope(SurfaceRecoveryState& state, QObject* owner)
        : m_state(state)
        , m_owner(owner)
    {
        m_state.RecoveryInProgress = true;
    }
    ~RecoveryInProgressScope()
    {
        // The coroutine can outlive the monitor, and the state may then be gone too, so the
        // reference is used only while the owner lives.
        if (m_owner)
            m_state.RecoveryInProgress = false;
    }
    RecoveryInProgressScope(const RecoveryInProgressScope&) = delete;
    RecoveryInProgressScope& operator=(const RecoveryInProgressScope&) = delete;

private:
    SurfaceRecoveryState& m_state;
    QPointer<QObject> m_owner;
};

} // namespace

NavigationHealthMonitor::NavigationHealthMonitor(IHostClock& clock, IWebViewSurfaceHost& host,
                                                 SurfaceRecoveryState& state, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_host(host)
    , m_state(state)
    , m_timer(clock, this, TimerInterval, UiPriority::Background, [this] { OnNavigationHealthTimerTickAsync(); })
{
}

void NavigationHealthMonitor::BeginNavigationHealthCheck(const QString& address)
{
    if (address.trimmed().isEmpty())
        return;
    ++m_generation;
    m_healthAddress = address;
    m_started = false;
    m_checkTime = m_clock.UtcNow();
    // A recovery watching its own navigation keeps counting; anything else starts afresh.
    if (!(m_state.RecoveryInProgress && address.compare(m_recoveryAddress, Qt::CaseInsensitive) == 0)) {
        m_recoveryCount = 0;
        m_recoveryAddress = address;
    }
    m_timer.Start();
}

void NavigationHealthMonitor::MarkNavigationHealthStarted(const QString& address)
{
    if (m_healthAddress.trimmed().isEmpty())
        return;
    // The start may report another address than the one begun with; a recovery then opens the
    // reported one.
    if (!address.trimmed().isEmpty())
        m_healthAddress = address;
    m_started = true;
    m_checkTime = m_clock.UtcNow();
}

void NavigationHealthMonitor::CompleteNavigationHealth()
{
    m_healthAddress.clear();
    m_started = false;
    m_checkTime = QDateTime();
    m_recoveryCount = 0;
    m_timer.Stop();
}

QCoro::Task<> NavigationHealthMonitor::OnNavigationHealthTimerTickAsync()
{
    if (m_state.RecoveryInProgress || m_healthAddress.trimmed().isEmpty())
        co_return;
    const QDateTime now = m_clock.UtcNow();
    // The time runs from the begin or, once started, from the start: a navigation begun at 0 s and
    // not started is due from 5 s on, one started at 2 s is due from 20 s on.
    const auto limit = m_started ? CompletionLimit : StartGrace;
    if (MillisecondsSince(m_checkTime, now) < limit.count())
        co_return;
    // A new check does not reset this time, so the gap also holds between recoveries of different
    // addresses.
    if (MillisecondsSince(m_lastRecoveryTime, now) < RecoveryGap.count())
        co_return;
    if (m_recoveryCount < RecoveryLimit)
        co_await RecoverWebViewForNavigationAsync(m_healthAddress, m_generation);
    else
        m_timer.Stop(); // the check stays pending until a new one begins
}

// The address is taken by value because m_healthAddress can change or be cleared while the
// replacement is awaited.
QCoro::Task<> NavigationHealthMonitor::RecoverWebViewForNavigationAsync(QString address, int generation)
{
    if (m_state.RecoveryInProgress || address.trimmed().isEmpty())
        co_return;
    RecoveryInProgressScope recovery(m_state, this);
    m_lastRecoveryTime = m_clock.UtcNow();
    // Counted before the wait, so that a replacement that fails uses up one of the attempts as
    // well.
    ++m_recoveryCount;
    QPointer<NavigationHealthMonitor> guard(this);
    co_await m_host.RecreateWebView();
    // A check begun meanwhile belongs to another navigation: the old address is not opened again.
    if (guard && generation == m_generation) {
        // The fresh view gets the full start grace again, counted from now and not from the first
        // attempt.
        m_started = false;
        m_checkTime = m_clock.UtcNow();
        m_host.NavigateNativeWebView(address);
    }
}

QCoro::Task<> NavigationHealthMonitor::ReplaceWebViewForRecoveryAsync(QString address)
{
    RecoveryInProgressScope recovery(m_state, this);
    m_state.LastFrozenRecoveryTime = m_clock.UtcNow();
    QPointer<NavigationHealthMonitor> guard(this);
    co_await m_host.RecreateWebView();
    if (!guard)
        co_return;
    // The check begins before the navigation, so that a start reported at once finds an address to
    // mark.
    BeginNavigationHealthCheck(address);
    m_host.NavigateNativeWebView(address);
}

} // namespace qzo
