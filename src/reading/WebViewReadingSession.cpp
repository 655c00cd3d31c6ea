/*
 * Ties a reading session to a live web view control. The host adapter passes the session's
 * requests on to the control, and the parts struct creates that adapter, the page, the clock and
 * the three overlays. The session hands these to ReadingSession and relays its signals to the
 * control. The overlays stay hidden and outside the control's layers until
 * InitializeReadingSessionControls runs.
 */
#include "reading/WebViewReadingSession.h"

#include "reading/LineOverlayControl.h"
#include "reading/SimplifyOverlayControl.h"
#include "reading/SingleWordOverlayControl.h"
#include "webview/HostSurfaceStabilizer.h"
#include "core/UiDispatcher.h"
#include "webview/WebViewControl.h"
#include "webview/WebViewSurfaceKeeper.h"

#include <QWebEngineView>

namespace qzo {

IWebView2Handler& WebViewReadingSessionHost::ScriptHandler()
{
    return m_control;
}

bool WebViewReadingSessionHost::IsPageLoaded() const
{
    return m_control.IsPageLoaded();
}

QString WebViewReadingSessionHost::CurrentAddressString() const
{
    return m_control.CurrentAddressString();
}

bool WebViewReadingSessionHost::IsReadabilityLoadMaskEnabled() const
{
    return m_control.IsReadabilityLoadMaskEnabled();
}

int WebViewReadingSessionHost::BeginReadabilityLoadMask()
{
    return m_control.BeginReadabilityLoadMask();
}

void WebViewReadingSessionHost::HideReadabilityLoadMask(std::optional<int> key)
{
    m_control.HideReadabilityLoadMask(key);
}

void WebViewReadingSessionHost::OpenAddress(const QString& address)
{
    m_control.RenderHTMLCore(address, true, true);
}

void WebViewReadingSessionHost::RestoreNativeWebViewInteraction(bool focus)
{
    m_control.RestoreNativeWebViewInteraction(focus);
}

void WebViewReadingSessionHost::RefreshCurrentPagePreservingScroll()
{
    m_control.SurfaceKeeper().Stabilizer().RefreshCurrentPagePreservingScroll();
}

void WebViewReadingSessionHost::RefreshCursorMode()
{
    m_control.RefreshCursorMode();
}

bool WebViewReadingSessionHost::UseApplicationCursor() const
{
    return m_control.UseApplicationCursor();
}

QWidget* WebViewReadingSessionHost::HostWidget() const
{
    return &m_control;
}

bool WebViewReadingSessionHost::HasReadingModeEscapeCloseListener() const
{
    return m_control.HasReadingModeEscapeCloseListener();
}

void WebViewReadingSessionHost::RestoreKeyboardFocusAfterReadingTabOverlayAction(bool restoreNativeInteraction)
{
    WebViewControl* control = &m_control;
    // The work is posted, not done at once, and the lambda holds the control instead of this
    // adapter, so it does not depend on the session still existing when it runs. The window is
    // raised and activated first because keyboard focus only takes effect in an active window.
    UiDispatcher::Post(control, [control, restoreNativeInteraction] {
        QWidget* window = control->window();
        window->raise();
        window->activateWindow();
        if (restoreNativeInteraction) {
            control->RestoreNativeWebViewInteraction(true);
        } else {
            // The host takes the keyboard so that the reading keys reach the session.
            control->setFocusPolicy(Qt::StrongFocus);
            control->setFocus(Qt::OtherFocusReason);
        }
    }, UiPriority::Default);
}

void WebViewReadingSessionHost::SetWebViewCoveredByReading(bool covered)
{
    QWebEngineView* view = m_control.NativeWebView();
    // isHidden tells whether the view itself was hidden, whereas isVisible would also be false
    // while a parent is not shown. The view is touched only on a change: covered and already
    // hidden does nothing, covered and not hidden hides it.
    if (view && view->isHidden() != covered)
        view->setVisible(!covered);
}

// The overlays are children of the control, which owns and deletes them; the raw pointers here own
// nothing.
WebViewReadingSessionParts::WebViewReadingSessionParts(WebViewControl& control)
    : Control(control)
    , Host(control)
    , Page(&control)
    , WordOverlay(new SingleWordOverlayControl(&control))
    , LineOverlay(new LineOverlayControl(&control))
    , CleanOverlay(new SimplifyOverlayControl(&control))
{
    WordOverlay->setObjectName(QStringLiteral("SingleWordOverlay"));
    LineOverlay->setObjectName(QStringLiteral("LineOverlay"));
    CleanOverlay->setObjectName(QStringLiteral("SimplifyOverlay"));
    // Without an explicit hide, the overlays would appear together with the control when it is
    // first shown.
    for (QWidget* overlay : {static_cast<QWidget*>(WordOverlay), static_cast<QWidget*>(LineOverlay),
             static_cast<QWidget*>(CleanOverlay)})
        overlay->hide();
}

// The parts base is listed before ReadingSession, so the host, page, clock and overlays exist when
// ReadingSession receives them, and they are destroyed after it. Swapping the two bases would pass
// on objects that are not built yet.
WebViewReadingSession::WebViewReadingSession(WebViewControl& control)
    : WebViewReadingSessionParts(control)
    , ReadingSession(Host, Page, control.Clock(), Clock, *WordOverlay, *LineOverlay, *CleanOverlay)
{
    // Signals are connected to signals: the control emits its own in turn, so listeners need to
    // know only the control.
    connect(this, &ReadingSession::MediaControlVisibilityChanged, &control, &WebViewControl::MediaControlVisibilityChanged);
    connect(this, &ReadingSession::ReadingModeRestoredAfterNavigation, &control,
        &WebViewControl::ReadingModeRestoredAfterNavigation);
    connect(this, &ReadingSession::ReadingModeSpeedChanged, &control, &WebViewControl::ReadingModeSpeedChanged);
    connect(this, &ReadingSession::NextReadingModeRequested, &control, &WebViewControl::NextReadingModeRequested);
    connect(this, &ReadingSession::ReadingModeEscapeCloseRequested, &control,
        &WebViewControl::ReadingModeEscapeCloseRequested);
}

std::unique_ptr<IReadingSession> WebViewReadingSession::Create(WebViewControl& control)
{
    return std::make_unique<WebViewReadingSession>(control);
}

void WebViewReadingSession::InitializeReadingSessionControls()
{
    for (QWidget* overlay : {static_cast<QWidget*>(WordOverlay), static_cast<QWidget*>(LineOverlay),
             static_cast<QWidget*>(CleanOverlay)})
        Control.AddLayer(overlay, OverlayZ);
    // Brings the session in line with the cursor setting the control has at this moment.
    SetUseApplicationCursor(Control.UseApplicationCursor());
}

} // namespace qzo
