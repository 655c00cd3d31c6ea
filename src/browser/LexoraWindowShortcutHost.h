/*
 * Declares the object that stands between the application's key capture, the shortcut dispatcher
 * and the browser window. It has two faces: as a key listener it receives keys and passes them to
 * the dispatcher it owns, and as an IShortcutWindow it answers that dispatcher's questions and
 * carries out its commands. The dispatcher therefore calls back into the same object that called
 * it. Window and capture are borrowed, and both must outlive the host.
 */
#pragma once

#include "browser/keyboard/IShortcutWindow.h"
#include "browser/keyboard/WindowShortcutDispatcher.h"
#include "platform/IApplicationKeyCapture.h"

#include <memory>

namespace qzo {

class LexoraWindow;

// The browser window as its keyboard dispatch sees it, and the window's listener on the
// application-wide key capture: keys meant for any widget of the window (the page included) go
// through the dispatch first.
class LexoraWindowShortcutHost final : public IShortcutWindow, public IKeyCaptureListener
{
public:
    // Registers with the capture, so keys can arrive from the end of construction until the
    // destructor removes the listener.
    LexoraWindowShortcutHost(LexoraWindow& window, IApplicationKeyCapture& capture);
    ~LexoraWindowShortcutHost() override;

    // The reference points into this object and is valid only as long as the host is.
    WindowShortcutDispatcher& Dispatcher() { return m_dispatcher; }

    // Returns false for keys of other windows and the dispatcher's answer for the rest.
    bool OnCapturedKey(const CapturedKey& key) override;

    AppShortcutBinding Binding(const QString& id) const override;
    bool IsSettingsVisible() const override;
    bool IsShortcutCaptureActive() const override;
    bool IsControlMode() const override;
    bool IsBrowserMode() const override;
    bool IsNavigationWindowVisible() const override;
    bool IsAddressBarFocused() const override;
    bool IsFullScreen() const override;
    bool IsMinimized() const override;
    bool IsPdfDocumentMode() const override;
    bool ShouldSuppressOwnerEscape() const override;
    bool IsBeforeBrowseFocusRestoreDeadline() const override;

    void ShowNavigationWindow() override;
    void HideNavigationWindow(bool keepSelection) override;
    void SelectPreviousNavigationButton() override;
    void SelectNextNavigationButton() override;
    void PressSelectedNavigationButton() override;
    void ToggleControlModeFromShortcut() override;
    void SwitchWebViewAccessible() override;
    void SwitchTrueFullscreen(bool enter) override;
    void OnColorClick() override;
    void OnTextClick() override;
    void OnFontClick() override;
    void OnReadModeClick() override;
    void OnHelpClick() override;
    void OnSettingsClick() override;
    void OnZoomInClick() override;
    void OnZoomOutClick() override;
    // Zooms the page directly, whereas OnZoomInClick picks page or application zoom by whether the
    // settings are open.
    void IncreaseZoom() override;
    void DecreaseZoom() override;
    void IncreaseAppZoom() override;
    void DecreaseAppZoom() override;
    void CycleReadModeFromShortcut() override;

    void FocusAddressBarForTyping() override;
    void CancelAddressBarAndRestoreWebViewFocus() override;
    void PreviousUrl() override;
    void NextUrl() override;
    void ReloadCurrentPage() override;
    void OpenPdfDocument() override;
    void PromptMakeCurrentPdfLexora() override;
    bool TryPromptMakeLexoraForPdfOnlyAction() override;

    bool TryNavigateSettingsBack() override;
    void CloseSettings() override;

    bool RequestCloseReadingTabFromEscape() override;
    void CancelSpeechAction() override;
    void RestoreOriginalDocumentStructure() override;
    void RestoreWebViewFocusFromBrowserChrome() override;
    void RestoreWebViewBrowseFocusNow() override;
    bool HandleMediaKey(int qtKey) override;
    bool HandleMediaKeyUp(int qtKey) override;
    bool HandleBrowserTabKey(bool reverse) override;
    bool HandleBrowserScrollKey(Key key, bool shift) override;

private:
    bool IsForThisWindow(const QObject* target) const;

    LexoraWindow& m_window;
    IApplicationKeyCapture& m_capture;
    // Built with a reference to this host, so it must stay a member and not outlive it. Being
    // declared last, it is created after the two references and destroyed first.
    WindowShortcutDispatcher m_dispatcher;
};

} // namespace qzo
