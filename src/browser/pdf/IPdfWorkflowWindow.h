#pragma once

#include <QString>
#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace qzo {

class AppConfig;

// What the PDF workflow needs of its window. UI thread.
class IPdfWorkflowWindow
{
public:
    virtual ~IPdfWorkflowWindow() = default;

    virtual const AppConfig& Settings() const = 0;
    virtual QWidget* DialogOwner() = 0;
    virtual bool IsSettingsPanelOpen() const = 0;
    virtual bool IsPdfDocumentMode() const = 0;
    virtual bool IsInteractiveStartupComplete() const = 0;
    // The web view's current address, and the address of the last completed navigation or route.
    virtual QString WebViewAddress() const = 0;
    virtual QString LastKnownPageAddress() const = 0;
    virtual bool IsAddressBarTyping() const = 0;
    virtual void ShowAddressInAddressBar(const QString& address) = 0;
    // Opens the address in the web view (PDFs in its own viewer).
    virtual QCoro::Task<> NavigateToAddressAsync(QString address) = 0;
    // Shows a local file in a fresh web view, without adding to the history, scrolled to the top.
    // With keepReadMode the read mode chosen now stays chosen across this navigation (a converted
    // document replaces its PDF); otherwise a new page starts in the default mode.
    virtual QCoro::Task<> ShowInFreshWebViewAsync(QString path, bool keepReadMode) = 0;
    virtual void UpdatePdfViewerHotKeyStateForAddress(const QString& address) = 0;
    // Re-applies all reading settings, the read mode included.
    virtual QCoro::Task<> ApplyCurrentSettingsAsync() = 0;
    virtual std::optional<int> BeginReadabilityLoadMaskIfEnabled() = 0;
    virtual void HideReadabilityLoadMaskIfCurrent(std::optional<int> token) = 0;
    // The window's one toast: a new one replaces whatever is shown. With progress set a running bar
    // shows under the text. Completes when the toast's time ran out or it was replaced or withdrawn.
    virtual QCoro::Task<> ShowToastAsync(QString text, int durationMs, bool progress) = 0;
    virtual void CancelAndHideToast() = 0;
    // While a modal dialog is open the window shows the system cursor.
    virtual void SetModalDialogCursor(bool modal) = 0;
    virtual void SchedulePendingStartupSurfaceRecoveryAfterModalDialogs() = 0;
    virtual void PostAtBackgroundPriority(std::function<void()> action) = 0;
    // Resumes on the UI thread after the delay; never after the window is gone.
    virtual QCoro::Task<> DelayAsync(std::chrono::milliseconds delay) = 0;
    // The chosen PDF or HTML file; none when the choice was dropped. Throws when the picker fails.
    virtual QCoro::Task<std::optional<QString>> PickDocumentFileAsync() = 0;
};

} // namespace qzo
