#include "browser/LexoraWindow.h"

#include "webview/HostSurfaceStabilizer.h"
#include "webview/WebViewSurfaceKeeper.h"

// The web view's surface across the window's own changes: after a restore from minimised and
// after full screen is switched, the page is repainted and probed once the window has settled.

namespace qzo {

namespace {

constexpr std::chrono::milliseconds RestoreSettleDelay{650};
constexpr std::chrono::milliseconds FullscreenSettleDelay{420};

} // namespace

void LexoraWindow::ScheduleWebViewSurfaceRecoveryAfterRestore(int generation)
{
    Post([this, generation] {
        StartDetached(RecoverWebViewSurfaceAsync(generation, RestoreSettleDelay, QStringLiteral("window-restore")),
                      "surface recovery after restore");
    }, UiPriority::Background);
}

void LexoraWindow::ScheduleWebViewSurfaceRecoveryAfterFullscreen(int generation)
{
    Post([this, generation] {
        StartDetached(RecoverWebViewSurfaceAsync(generation, FullscreenSettleDelay, QStringLiteral("fullscreen")),
                      "surface recovery after full screen");
    }, UiPriority::Render);
}

QCoro::Task<> LexoraWindow::RecoverWebViewSurfaceAsync(int generation, std::chrono::milliseconds delay, QString reason)
{
    co_await Delay(delay);
    if (generation != m_hostTransitionGeneration || m_isMinimized)
        co_return;
    HostSurfaceStabilizer& stabilizer = m_webView->SurfaceKeeper().Stabilizer();
    if (reason == QLatin1String("window-restore"))
        stabilizer.ResumeHostSurfaceMonitoringAfterRestore(reason);
    QPointer<LexoraWindow> guard(this);
    co_await stabilizer.StabilizeAfterHostSurfaceChangeAsync(reason, false);
    if (guard && generation == m_hostTransitionGeneration)
        m_hostTransitionDeadline = QDateTime();
}

} // namespace qzo
