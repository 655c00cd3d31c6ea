#pragma once

#include <QColor>
#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>
#include <optional>

namespace qzo {

// What the surface keepers (navigation health, visual watchdog, surface stabilisation) ask of
// the web view host. The host answers from its native web view; tests answer with a fake.
class IWebViewSurfaceHost
{
public:
    virtual ~IWebViewSurfaceHost() = default;

    virtual bool IsPageLoaded() const = 0;
    virtual QString CurrentAddressString() const = 0;
    // 0 when nothing blocks a surface recovery, else the first reason that does.
    virtual int GetRuntimeWebViewSurfaceRecoveryBlockReason() const = 0;
    // The window is shown, not minimised and in the foreground.
    virtual bool IsRuntimeWebViewHostRuntimeRecoveryAllowed() const = 0;
    // The marker pixel at the web view's top-left corner belongs to the browser's window now.
    virtual bool IsRuntimeVisualWatchdogPixelObservable() const = 0;
    // The colour shown at the marker pixel; none when it cannot be read.
    virtual std::optional<QColor> SampleRuntimeVisualWatchdogPixel() = 0;

    // Runs a script in the page and answers its normalised text result (empty on failure or time-out).
    virtual QCoro::Task<QString> InvokeScriptAsync(QString script, std::chrono::milliseconds timeout) = 0;
    // Evaluates an expression in the page and answers its value as text (empty on failure or time-out).
    virtual QCoro::Task<QString> EvaluateScriptAsync(QString expression, std::chrono::milliseconds timeout) = 0;

    virtual QCoro::Task<> RecreateWebView() = 0;
    virtual void NavigateNativeWebView(const QString& address) = 0;
    // Reloads the page the web view shows; failures are swallowed.
    virtual void RefreshNativeWebView() = 0;
    virtual QCoro::Task<> RenderHTMLWithFreshWebView(QString address, bool addToHistory, bool resetScroll) = 0;
    virtual void RestoreNativeWebViewInteraction(bool focus) = 0;
    // The next completed navigation refreshes the surface for its page.
    virtual void SetRefreshSurfaceAfterNextNavigation(bool refresh) = 0;

    // Shows the web view, lets the reading session hide it again where it must, places it and
    // asks the panel behind it and the view itself to paint again.
    virtual void ShowAndInvalidateSurface() = 0;
    virtual bool IsNativeWebViewVisible() const = 0;
    // Whether the pointer reaches the web view.
    virtual bool IsWebViewHitTestVisible() const = 0;
    virtual void SetWebViewHitTestVisible(bool visible) = 0;
};

} // namespace qzo
