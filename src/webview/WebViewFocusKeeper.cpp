/*
 * Moves the keyboard focus inwards step by step: the view widget, then its render surface, then
 * the page's body by script. RestoreNativeWebViewInteraction shows the view, tries the focus at
 * once and posts two more tries, since one may not hold. TryFocusNativeWebView guards these tries
 * with the lock that SetNativeWebViewFocusable sets, the control mode and the visibility test. The
 * two key handlers stand apart: they start a page script and answer whether the key was taken.
 */
#include "webview/WebViewFocusKeeper.h"

#include "webview/IReadingSession.h"
#include "webview/RuntimeWebViewScripts.h"
#include "core/UiDispatcher.h"
#include "webview/WebViewControl.h"

#include <QPointer>
#include <QThread>
#include <QWebEngineView>

namespace qzo {

namespace {

// The active element is blurred first, then the body. A body without a tabindex is not focusable;
// -1 lets scripts focus it while keeping it out of the Tab order.
const QString BlurDocumentScript = QStringLiteral(
    "(function () { try { var doc = document; if (!doc) { return; } "
    "var active = doc.activeElement; if (active && typeof active.blur === 'function') { active.blur(); } "
    "var body = doc.body; if (body && typeof body.blur === 'function') { "
    "if (!body.hasAttribute('tabindex')) { body.setAttribute('tabindex', '-1'); } body.blur(); } "
    "} catch (error) { } })();");

// preventScroll keeps the page where the reader left it when the body takes the focus.
const QString DocumentFocusScript = QStringLiteral(
    "(function () { try { window.focus(); var doc = document; if (!doc || !doc.body) { return; } "
    "var body = doc.body; if (!body.hasAttribute('tabindex')) { body.setAttribute('tabindex', '-1'); } "
    "body.focus({ preventScroll: true }); } catch (error) { } })();");

struct ScrollKeyAction
{
    Key KeyValue;
    const char* Kind;
    int Direction;
};

// Direction is -1 for back, up or left and 1 for forward, down or right. Home and End carry 0
// because the kind alone names the destination. Space is absent, as its direction depends on
// Shift.
constexpr ScrollKeyAction ScrollKeys[] = {
    {Key::PageUp, "page", -1}, {Key::PageDown, "page", 1}, {Key::End, "end", 0},
    {Key::Home, "home", 0},    {Key::Left, "horizontalLine", -1}, {Key::Up, "line", -1},
    {Key::Right, "horizontalLine", 1}, {Key::Down, "line", 1},
};

} // namespace

WebViewFocusKeeper::WebViewFocusKeeper(WebViewControl& control, IReadingSession& reading, QObject* parent)
    : QObject(parent)
    , m_control(control)
    , m_reading(reading)
{
}

void WebViewFocusKeeper::SetNativeWebViewFocusable(bool focusable)
{
    // Kept apart from the focus policies because TryFocusHostedWebViewControl sets the view's
    // policy back to StrongFocus; this flag is what makes TryFocusNativeWebView refuse.
    m_webViewLocked = !focusable;
    const Qt::FocusPolicy policy = focusable ? Qt::StrongFocus : Qt::NoFocus;
    m_control.setFocusPolicy(policy);
    if (QWebEngineView* view = m_control.NativeWebView()) {
        view->setFocusPolicy(policy);
        // The engine's view passes its focus to a proxy widget, so the policy must reach that one
        // too.
        if (QWidget* surface = view->focusProxy())
            surface->setFocusPolicy(policy);
        // The mouse reaches the view only when it is both focusable and visible: a focusable but
        // hidden view still lets mouse events through.
        view->setAttribute(Qt::WA_TransparentForMouseEvents, !(focusable && view->isVisible()));
    }
}

QCoro::Task<> WebViewFocusKeeper::BlurNativeWebDocumentAsync()
{
    co_await m_control.ExecuteScriptAsync(BlurDocumentScript);
}

void WebViewFocusKeeper::ShowAndPlaceWebView()
{
    try {
        m_control.ShowWebView();
        if (QWebEngineView* view = m_control.NativeWebView())
            view->show();
        // Comes after both show calls, so the reading session has the last word on visibility.
        m_reading.UpdateWebViewVisibilityForReading();
    } catch (...) {
        // Showing the view again is best effort.
    }
}

void WebViewFocusKeeper::FocusIfAllowed()
{
    // Runs from posted tasks, so the lock and the window are tested again: either may have changed
    // since the posting.
    if (!m_webViewLocked && CanRestoreNativeWebViewInteraction())
        TryFocusNativeWebView();
}

void WebViewFocusKeeper::RestoreNativeWebViewInteraction(bool focus)
{
    // Widgets belong to their own thread. A call from another thread is posted and returns before
    // anything has been shown or focused.
    if (QThread::currentThread() != thread()) {
        UiDispatcher::Post(this, [this, focus] { RestoreNativeWebViewInteraction(focus); }, UiPriority::Render);
        return;
    }
    // Happens even when no focus is wanted; the test below stops only the focus part.
    ShowAndPlaceWebView();
    if (!focus || m_webViewLocked || m_control.IsControlModeLocked())
        return;
    if (CanRestoreNativeWebViewInteraction())
        TryFocusNativeWebView();
    // The render surface can take the focus back after pending input and after the next frame.
    UiDispatcher::Post(this, [this] { ShowAndPlaceWebView(); FocusIfAllowed(); }, UiPriority::Input);
    UiDispatcher::Post(this, [this] { m_reading.UpdateWebViewVisibilityForReading(); FocusIfAllowed(); },
                       UiPriority::Render);
}

bool WebViewFocusKeeper::CanRestoreNativeWebViewInteraction() const
{
    const QWebEngineView* view = m_control.NativeWebView();
    if (!view || !view->isVisible())
        return false;
    // A side of 1 pixel or less counts as not laid out: 1 by 600 is refused, 2 by 2 passes.
    if (m_control.width() <= 1 || m_control.height() <= 1 || view->width() <= 1 || view->height() <= 1)
        return false;
    // Qt still calls a minimised window visible, so that state is asked for separately.
    const QWidget* top = m_control.window();
    return top && top->isVisible() && !top->isMinimized();
}

bool WebViewFocusKeeper::TryFocusNativeWebView()
{
    if (m_webViewLocked || m_control.IsControlModeLocked() || !CanRestoreNativeWebViewInteraction())
        return false;
    // Both steps run before either answer is tested. The adapter step answers false, so the
    // outcome rests on the hosted one.
    const bool hosted = TryFocusHostedWebViewControl();
    const bool adapter = TryFocusNativeWebViewAdapter();
    if (!hosted && !adapter)
        return false;
    TryMoveFocusIntoNativeWebContent();
    // Started but not awaited: the true below means that the widget focus was placed, not that the
    // script has finished.
    RestoreScreenReaderDocumentFocusAsync();
    return true;
}

bool WebViewFocusKeeper::TryFocusHostedWebViewControl()
{
    try {
        QWebEngineView* view = m_control.NativeWebView();
        if (!view)
            return false;
        view->setFocusPolicy(Qt::StrongFocus);
        view->setFocus(Qt::OtherFocusReason);
        // The window names its focus widget even while it is inactive, so success means the focus
        // is placed within the window, not that the window has the keyboard.
        const QWidget* focused = view->window()->focusWidget();
        return focused && (focused == view || focused == view->focusProxy() || view->isAncestorOf(focused));
    } catch (...) {
        return false;
    }
}

bool WebViewFocusKeeper::TryFocusNativeWebViewAdapter()
{
    return false;
}

bool WebViewFocusKeeper::TryMoveFocusIntoNativeWebContent()
{
    QWebEngineView* view = m_control.NativeWebView();
    if (!view)
        return false;
    // The QPointer turns null if the surface is destroyed before the posted repeats run, which
    // then do nothing.
    QPointer<QWidget> surface = view->focusProxy() ? view->focusProxy() : view;
    surface->setFocus(Qt::OtherFocusReason);
    const auto again = [surface] {
        if (surface)
            surface->setFocus(Qt::OtherFocusReason);
    };
    UiDispatcher::Post(this, again, UiPriority::Input);
    UiDispatcher::Post(this, again, UiPriority::Render);
    return true;
}

QCoro::Task<> WebViewFocusKeeper::RestoreScreenReaderDocumentFocusAsync()
{
    co_await m_control.ExecuteScriptAsync(DocumentFocusScript);
}

bool WebViewFocusKeeper::HandleBrowserScrollKey(Key key, bool shift)
{
    // Space pages down and Shift+Space pages up, with the same arguments as the Page Down and Page
    // Up entries of the table.
    if (key == Key::Space) {
        m_control.ExecuteScriptAsync(RuntimeWebViewScripts::BrowserScroll(QStringLiteral("page"), shift ? -1 : 1));
        return true;
    }
    for (const ScrollKeyAction& action : ScrollKeys) {
        if (action.KeyValue == key) {
            m_control.ExecuteScriptAsync(
                RuntimeWebViewScripts::BrowserScroll(QString::fromLatin1(action.Kind), action.Direction));
            return true;
        }
    }
    return false;
}

bool WebViewFocusKeeper::HandleBrowserTabKey(bool reverse)
{
    // Reading mode 0 is the only one in which Tab is handled here; false tells the caller that the
    // key was not used.
    if (!m_control.IsPageLoaded() || m_control.IsControlModeLocked() || m_reading.ActiveReadingMode() != 0
        || m_reading.IsReadingOverviewShown())
        return false;
    m_control.ExecuteScriptAsync(RuntimeWebViewScripts::FocusNextElement(reverse));
    return true;
}

} // namespace qzo
