/*
 * Lets the PDF workflow read the browser window's settings, address and startup state, and
 * navigate, show toasts or pick a file, through an interface that keeps the rest of LexoraWindow
 * out of its sight. The asynchronous calls take their strings by value, so a suspended coroutine
 * keeps its own copy after the caller's string is gone.
 */
#pragma once

#include "browser/OpenDialogStartFolder.h"
#include "browser/pdf/IPdfWorkflowWindow.h"

namespace qzo {

class LexoraWindow;

// The browser window as the PDF workflow sees it.
class LexoraWindowPdfHost final : public IPdfWorkflowWindow
{
public:
    explicit LexoraWindowPdfHost(LexoraWindow& window, OpenDialogStartFolder startFolder = OpenDialogStartFolder());

    const AppConfig& Settings() const override;
    QWidget* DialogOwner() override;
    bool IsSettingsPanelOpen() const override;
    bool IsPdfDocumentMode() const override;
    bool IsInteractiveStartupComplete() const override;
    QString WebViewAddress() const override;
    QString LastKnownPageAddress() const override;
    bool IsAddressBarTyping() const override;
    void ShowAddressInAddressBar(const QString& address) override;
    QCoro::Task<> NavigateToAddressAsync(QString address) override;
    QCoro::Task<> ShowInFreshWebViewAsync(QString path, bool keepReadMode) override;
    void UpdatePdfViewerHotKeyStateForAddress(const QString& address) override;
    QCoro::Task<> ApplyCurrentSettingsAsync() override;
    std::optional<int> BeginReadabilityLoadMaskIfEnabled() override;
    // Takes the optional that BeginReadabilityLoadMaskIfEnabled returned, so a caller can hand it
    // back without checking whether it holds a token.
    void HideReadabilityLoadMaskIfCurrent(std::optional<int> token) override;
    QCoro::Task<> ShowToastAsync(QString text, int durationMs, bool progress) override;
    void CancelAndHideToast() override;
    void SetModalDialogCursor(bool modal) override;
    void SchedulePendingStartupSurfaceRecoveryAfterModalDialogs() override;
    void PostAtBackgroundPriority(std::function<void()> action) override;
    QCoro::Task<> DelayAsync(std::chrono::milliseconds delay) override;
    QCoro::Task<std::optional<QString>> PickDocumentFileAsync() override;

private:
    // Held by reference, so the window must outlive this host.
    LexoraWindow& m_window;
    bool m_modalCursor = false;
    OpenDialogStartFolder m_startFolder;
};

} // namespace qzo
