/*
 * Answers the surface keepers' questions and carries out their orders on the real control. State
 * is read afresh at each call from the control, its native view, the recovery state and the focus
 * keeper's lock; nothing is cached, so a replaced web view is picked up by itself. Pixel sampling
 * first asks whether the pixel can be seen at all. Recreating, navigating and rendering are passed
 * on to the control.
 */
#include "webview/WebViewSurfaceHostAdapter.h"

#include "platform/IHostScreenServices.h"
#include "webview/IReadingSession.h"
#include "webview/SurfaceRecoveryBlockReason.h"
#include "webview/SurfaceRecoveryState.h"
#include "webview/WebViewControl.h"
#include "webview/WebViewFocusKeeper.h"

#include <QWebEngineView>

namespace qzo {

// Binds references and calls nothing on them, so the objects need only exist at this point, not be
// in use.
WebViewSurfaceHostAdapter::WebViewSurfaceHostAdapter(WebViewControl& control, IReadingSession& reading,
                                                     IHostScreenServices& screen, const SurfaceRecoveryState& state,
                                                     const WebViewFocusKeeper& focus)
    : m_control(control)
    , m_reading(reading)
    , m_screen(screen)
    , m_state(state)
    , m_focus(focus)
{
}

bool WebViewSurfaceHostAdapter::IsPageLoaded() const
{
    return m_control.IsPageLoaded();
}

QString WebViewSurfaceHostAdapter::CurrentAddressString() const
{
    return m_control.CurrentAddressString();
}

int WebViewSurfaceHostAdapter::GetRuntimeWebViewSurfaceRecoveryBlockReason() const
{
    const QWebEngineView* view = m_control.NativeWebView();
    // Gathers the facts at one moment, from the control, the shared recovery state and the focus
    // keeper, and leaves the choice of the reason to Compute, which also gets the reading session.
    SurfaceRecoveryFacts facts;
    facts.PageLoaded = m_control.IsPageLoaded();
    facts.RecoveryInProgress = m_state.RecoveryInProgress;
    facts.WebViewLocked = m_focus.IsWebViewLocked();
    facts.ControlModeLocked = m_control.IsControlModeLocked();
    facts.HasNativeWebView = view != nullptr;
    // Without a view this is false, the same as for a hidden one; HasNativeWebView tells the two
    // cases apart.
    facts.NativeWebViewVisible = view && view->isVisible();
    return SurfaceRecoveryBlockReason::Compute(facts, m_reading);
}

bool WebViewSurfaceHostAdapter::IsRuntimeWebViewHostRuntimeRecoveryAllowed() const
{
    return m_screen.IsForegroundAndVisible(m_control.window());
}

bool WebViewSurfaceHostAdapter::IsRuntimeVisualWatchdogPixelObservable() const
{
    QWebEngineView* view = m_control.NativeWebView();
    QWidget* top = m_control.window();
    // A missing view or window, full-screen magnification or a window that is not in front each
    // make the pixel unobservable.
    if (!view || !top || m_screen.IsFullscreenMagnificationActive() || !m_screen.IsForegroundAndVisible(top))
        return false;
    // The view's top left corner, the same point that SampleRuntimeVisualWatchdogPixel reads, so
    // the test of what lies on top concerns the very pixel sampled.
    const QPoint screenPoint = view->mapToGlobal(QPoint(0, 0));
    return m_screen.IsTopLevelAt(top, screenPoint);
}

std::optional<QColor> WebViewSurfaceHostAdapter::SampleRuntimeVisualWatchdogPixel()
{
    // Also ensures that there is a native view to hand to ReadPixel below. An empty result means
    // "could not look", which differs from any colour.
    if (!IsRuntimeVisualWatchdogPixelObservable())
        return std::nullopt;
    return m_screen.ReadPixel(m_control.NativeWebView(), QPoint(0, 0));
}

// The script is taken by value, so the coroutine frame owns it and the caller's string may go
// while the call is suspended.
QCoro::Task<QString> WebViewSurfaceHostAdapter::InvokeScriptAsync(QString script, std::chrono::milliseconds timeout)
{
    const QString raw = co_await m_control.InvokeScriptOnUiThreadAsync(std::move(script), timeout);
    // The raw answer is normalised here, whereas EvaluateScriptAsync returns the control's answer
    // as it comes.
    co_return WebViewControl::NormalizeScriptResult(raw);
}

QCoro::Task<QString> WebViewSurfaceHostAdapter::EvaluateScriptAsync(QString expression,
                                                                    std::chrono::milliseconds timeout)
{
    return m_control.EvaluateScriptAsync(std::move(expression), timeout);
}

QCoro::Task<> WebViewSurfaceHostAdapter::RecreateWebView()
{
    return m_control.RecreateWebView();
}

void WebViewSurfaceHostAdapter::NavigateNativeWebView(const QString& address)
{
    m_control.NavigateNativeWebView(address);
}

void WebViewSurfaceHostAdapter::RefreshNativeWebView()
{
    try {
        QWebEngineView* view = m_control.NativeWebView();
        // An empty address means that the view has nothing loaded to reload.
        if (view && !view->url().isEmpty())
            view->reload();
    } catch (...) {
        // The navigation health check begun before the reload watches what follows.
    }
}

QCoro::Task<> WebViewSurfaceHostAdapter::RenderHTMLWithFreshWebView(QString address, bool addToHistory,
                                                                   bool resetScroll)
{
    return m_control.RenderHTMLWithFreshWebView(std::move(address), addToHistory, resetScroll);
}

void WebViewSurfaceHostAdapter::RestoreNativeWebViewInteraction(bool focus)
{
    m_control.RestoreNativeWebViewInteraction(focus);
}

void WebViewSurfaceHostAdapter::SetRefreshSurfaceAfterNextNavigation(bool refresh)
{
    m_control.SetRefreshSurfaceAfterNextNavigation(refresh);
}

void WebViewSurfaceHostAdapter::ShowAndInvalidateSurface()
{
    m_control.ShowWebView();
    m_reading.UpdateWebViewVisibilityForReading();
    // These update calls only schedule repaints, so the method returns before anything is drawn.
    // The focus proxy is included because it is the widget that shows the page.
    m_control.ScreenBuffer()->update();
    if (QWebEngineView* view = m_control.NativeWebView()) {
        view->update();
        if (QWidget* surface = view->focusProxy())
            surface->update();
    }
}

bool WebViewSurfaceHostAdapter::IsNativeWebViewVisible() const
{
    const QWebEngineView* view = m_control.NativeWebView();
    return view && view->isVisible();
}

bool WebViewSurfaceHostAdapter::IsWebViewHitTestVisible() const
{
    const QWebEngineView* view = m_control.NativeWebView();
    // Hit testing is the reverse of Qt's mouse transparency; without a view the answer is false.
    return view && !view->testAttribute(Qt::WA_TransparentForMouseEvents);
}

void WebViewSurfaceHostAdapter::SetWebViewHitTestVisible(bool visible)
{
    // The focus keeper's SetNativeWebViewFocusable writes the same attribute, so the later of the
    // two calls decides.
    if (QWebEngineView* view = m_control.NativeWebView())
        view->setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
}

} // namespace qzo
