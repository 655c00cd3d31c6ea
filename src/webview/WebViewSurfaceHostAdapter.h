/*
 * Declares the bridge between the recovery code and the widgets. The keepers hold it only as an
 * IWebViewSurfaceHost, so they need neither the control nor the toolkit's view. It owns nothing:
 * its five members are references bound once at construction.
 */
#pragma once

#include "webview/IWebViewSurfaceHost.h"

namespace qzo {

class IHostScreenServices;
class IReadingSession;
class WebViewControl;
class WebViewFocusKeeper;
struct SurfaceRecoveryState;

// The web view host as the surface keepers see it: answers from the control, its native web
// view, the reading session and the screen services.
class WebViewSurfaceHostAdapter final : public IWebViewSurfaceHost
{
public:
    // All five arguments must outlive the adapter, since it keeps references to them and not
    // copies.
    WebViewSurfaceHostAdapter(WebViewControl& control, IReadingSession& reading, IHostScreenServices& screen,
                              const SurfaceRecoveryState& state, const WebViewFocusKeeper& focus);

    bool IsPageLoaded() const override;
    QString CurrentAddressString() const override;
    int GetRuntimeWebViewSurfaceRecoveryBlockReason() const override;
    bool IsRuntimeWebViewHostRuntimeRecoveryAllowed() const override;
    bool IsRuntimeVisualWatchdogPixelObservable() const override;
    // Empty when the pixel cannot be observed at that moment, so a caller must test the result
    // before using the colour.
    std::optional<QColor> SampleRuntimeVisualWatchdogPixel() override;
    QCoro::Task<QString> InvokeScriptAsync(QString script, std::chrono::milliseconds timeout) override;
    QCoro::Task<QString> EvaluateScriptAsync(QString expression, std::chrono::milliseconds timeout) override;
    QCoro::Task<> RecreateWebView() override;
    void NavigateNativeWebView(const QString& address) override;
    void RefreshNativeWebView() override;
    QCoro::Task<> RenderHTMLWithFreshWebView(QString address, bool addToHistory, bool resetScroll) override;
    void RestoreNativeWebViewInteraction(bool focus) override;
    void SetRefreshSurfaceAfterNextNavigation(bool refresh) override;
    void ShowAndInvalidateSurface() override;
    bool IsNativeWebViewVisible() const override;
    bool IsWebViewHitTestVisible() const override;
    void SetWebViewHitTestVisible(bool visible) override;

private:
    WebViewControl& m_control;
    IReadingSession& m_reading;
    IHostScreenServices& m_screen;
    // Read-only here: the adapter sees changes made elsewhere as they happen but cannot make any
    // itself.
    const SurfaceRecoveryState& m_state;
    // Const because only the lock is asked for; focus is restored through the control instead.
    const WebViewFocusKeeper& m_focus;
};

} // namespace qzo
