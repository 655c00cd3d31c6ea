/*
 * A full-screen switch, or a restore reported by the caller, posts a detached coroutine that waits
 * out a settle delay, announces the recovery, reapplies the zoom and then awaits the stabilizer.
 * Each coroutine carries the generation number it was scheduled with and gives up once the
 * window's counter has moved on. Full screen and restore have separate counters but share
 * m_hostTransitionDeadline, which a coroutine clears at its end if it is still the current one.
 */
#include "browser/LexoraWindow.h"

#include "webview/HostSurfaceStabilizer.h"
#include "webview/WebViewSurfaceKeeper.h"

#include <QPointer>

// The web view's surface across the window's own changes: after a restore from minimised and
// after full screen is switched, the page is repainted and probed once the window has settled.

namespace qzo {

namespace {

constexpr std::chrono::milliseconds RestoreSettleDelay{650};
constexpr std::chrono::milliseconds FullscreenSettleDelay{420};
// Toggles closer together than this count as one burst; a burst recovers the page harder.
constexpr std::chrono::milliseconds FullscreenBurstWindow{900};
constexpr std::chrono::milliseconds FullscreenTransitionWindow{1000};

} // namespace

void LexoraWindow::ScheduleWebViewSurfaceRecoveryAfterRestore(int generation)
{
    Post([this, generation] {
        StartDetached(RecoverWebViewSurfaceAfterRestoreAsync(generation, RestoreSettleDelay, QStringLiteral("window-restore")),
                      "surface recovery after restore");
    }, UiPriority::Background);
}

void LexoraWindow::SwitchTrueFullscreen(bool enter)
{
    if (!TryStartShortcutAction(m_fullscreenStamp))
        return;
    const QDateTime now = m_clock->UtcNow();
    // Each toggle is measured against the one before it, not against the first of the burst:
    // toggles at 0, 500 and 1300 ms count 1, 2 and 3, while a gap of 901 ms starts again at 1.
    if (!m_lastFullscreenToggle.isValid() || m_lastFullscreenToggle.msecsTo(now) > FullscreenBurstWindow.count())
        m_fullscreenBurstCount = 0;
    m_lastFullscreenToggle = now;
    ++m_fullscreenBurstCount;
    ++m_fullscreenToggleGeneration;
    m_hostTransitionDeadline = now.addMSecs(FullscreenTransitionWindow.count());
    if (enter) {
        // Entering while already full screen must not overwrite the remembered state, or the state
        // to go back to would be lost.
        if (!windowState().testFlag(Qt::WindowFullScreen)) {
            // Coming back from full screen never lands in the minimised state.
            m_stateBeforeFullscreen = windowState() & ~Qt::WindowMinimized;
            setWindowState(m_stateBeforeFullscreen | Qt::WindowFullScreen);
        }
    } else {
        // The other flags pass the mask, so a window that was maximised before full screen becomes
        // maximised again.
        setWindowState(m_stateBeforeFullscreen & ~(Qt::WindowFullScreen | Qt::WindowMinimized));
    }
    ApplyWindowDecorationsForCurrentState();
    HideNavigationWindow(false);
    ScheduleWebViewSurfaceRecoveryAfterFullscreen(m_fullscreenToggleGeneration, m_fullscreenBurstCount);
}

bool LexoraWindow::IsWithinFullscreenToggle() const
{
    return m_lastFullscreenToggle.isValid()
        && m_lastFullscreenToggle.msecsTo(m_clock->UtcNow()) <= FullscreenTransitionWindow.count();
}

void LexoraWindow::ScheduleWebViewSurfaceRecoveryAfterFullscreen(int generation, int burstCount)
{
    Post([this, generation, burstCount] {
        StartDetached(RecoverWebViewSurfaceAfterFullscreenAsync(generation, burstCount), "surface recovery after full screen");
    }, UiPriority::Render);
}

QCoro::Task<> LexoraWindow::RecoverWebViewSurfaceAfterFullscreenAsync(int generation, int burstCount)
{
    co_await Delay(FullscreenSettleDelay);
    // A newer toggle during the wait has scheduled a recovery of its own, so this one steps aside.
    if (generation != m_fullscreenToggleGeneration)
        co_return;
    const bool aggressive = burstCount > 1;
    Q_EMIT WebViewSurfaceRecoveryStarted(QStringLiteral("fullscreen"), aggressive);
    UpdateWebViewApplicationZoom();
    QPointer<LexoraWindow> guard(this);
    co_await m_webView->SurfaceKeeper().Stabilizer().StabilizeAfterHostSurfaceChangeAsync(QStringLiteral("fullscreen"),
                                                                                          aggressive);
    // The window may be destroyed while the stabilizer runs, so the guard is tested before any
    // member is read. After a newer toggle the deadline belongs to that toggle and stays.
    if (guard && generation == m_fullscreenToggleGeneration)
        m_hostTransitionDeadline = QDateTime();
}

// The reason is passed by value so that the coroutine keeps its own copy across the suspensions.
QCoro::Task<> LexoraWindow::RecoverWebViewSurfaceAfterRestoreAsync(int generation, std::chrono::milliseconds delay, QString reason)
{
    co_await Delay(delay);
    // A window minimised again during the wait is left alone as well.
    if (generation != m_hostTransitionGeneration || m_isMinimized)
        co_return;
    HostSurfaceStabilizer& stabilizer = m_webView->SurfaceKeeper().Stabilizer();
    Q_EMIT WebViewSurfaceRecoveryStarted(reason, false);
    UpdateWebViewApplicationZoom();
    stabilizer.ResumeHostSurfaceMonitoringAfterRestore(reason);
    QueueCursorStateReapply();
    QPointer<LexoraWindow> guard(this);
    co_await stabilizer.StabilizeAfterHostSurfaceChangeAsync(reason, false);
    if (guard && generation == m_hostTransitionGeneration)
        m_hostTransitionDeadline = QDateTime();
}

} // namespace qzo
