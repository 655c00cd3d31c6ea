#include "reading/WebViewReadingSession.h"

#include "reading/LineOverlayControl.h"
#include "reading/SimplifyOverlayControl.h"
#include "reading/SingleWordOverlayControl.h"
#include "webview/WebViewControl.h"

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
    for (QWidget* overlay : {static_cast<QWidget*>(WordOverlay), static_cast<QWidget*>(LineOverlay),
             static_cast<QWidget*>(CleanOverlay)})
        overlay->hide();
}

WebViewReadingSession::WebViewReadingSession(WebViewControl& control)
    : WebViewReadingSessionParts(control)
    , ReadingSession(Host, Page, control.Clock(), Clock, *WordOverlay, *LineOverlay, *CleanOverlay)
{
    connect(this, &ReadingSession::MediaControlVisibilityChanged, &control, &WebViewControl::MediaControlVisibilityChanged);
    connect(this, &ReadingSession::ReadingModeRestoredAfterNavigation, &control,
        &WebViewControl::ReadingModeRestoredAfterNavigation);
    connect(this, &ReadingSession::ReadingModeSpeedChanged, &control, &WebViewControl::ReadingModeSpeedChanged);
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
    SetUseApplicationCursor(Control.UseApplicationCursor());
}

} // namespace qzo
