#pragma once

#include "core/AppShortcutBinding.h"
#include "core/Key.h"

#include <QString>

namespace qzo {

// The browser window as its keyboard dispatch sees it: the state the key rules read and the
// actions they start. Actions that run on after the call (navigation, opening files, the
// conversion offer) are started by the window without waiting.
class IShortcutWindow
{
public:
    virtual ~IShortcutWindow() = default;

    // State.
    virtual AppShortcutBinding Binding(const QString& id) const = 0;
    virtual bool IsSettingsVisible() const = 0;
    // A shortcut card of the open settings panel records a new combination.
    virtual bool IsShortcutCaptureActive() const = 0;
    virtual bool IsControlMode() const = 0;
    virtual bool IsBrowserMode() const = 0;
    virtual bool IsNavigationWindowVisible() const = 0;
    virtual bool IsAddressBarFocused() const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool IsPdfDocumentMode() const = 0;
    // A system colour or font dialog is open or has just closed: its Escape is not ours.
    virtual bool ShouldSuppressOwnerEscape() const = 0;
    // The window handed the keyboard back to the page a moment ago.
    virtual bool IsBeforeBrowseFocusRestoreDeadline() const = 0;

    // Side menu and modes.
    virtual void ShowNavigationWindow() = 0;
    virtual void HideNavigationWindow(bool keepSelection) = 0;
    virtual void SelectPreviousNavigationButton() = 0;
    virtual void SelectNextNavigationButton() = 0;
    virtual void PressSelectedNavigationButton() = 0;
    virtual void ToggleControlModeFromShortcut() = 0;
    virtual void SwitchWebViewAccessible() = 0;
    virtual void SwitchTrueFullscreen(bool enter) = 0;
    virtual void OnColorClick() = 0;
    virtual void OnTextClick() = 0;
    virtual void OnFontClick() = 0;
    virtual void OnReadModeClick() = 0;
    virtual void OnHelpClick() = 0;
    virtual void OnSettingsClick() = 0;
    virtual void OnZoomInClick() = 0;
    virtual void OnZoomOutClick() = 0;
    virtual void IncreaseZoom() = 0;
    virtual void DecreaseZoom() = 0;
    virtual void IncreaseAppZoom() = 0;
    virtual void DecreaseAppZoom() = 0;
    // Cycles the read mode (backwards while Shift is down) with the mode-switch overlay kept
    // out of the way of a visible side menu.
    virtual void CycleReadModeFromShortcut() = 0;

    // Navigation, address bar and documents.
    virtual void FocusAddressBarForTyping() = 0;
    virtual void CancelAddressBarAndRestoreWebViewFocus() = 0;
    virtual void PreviousUrl() = 0;
    virtual void NextUrl() = 0;
    virtual void ReloadCurrentPage() = 0;
    virtual void OpenPdfDocument() = 0;
    virtual void PromptMakeCurrentPdfLexora() = 0;
    // True when a PDF is shown and the press went to the conversion offer instead.
    virtual bool TryPromptMakeLexoraForPdfOnlyAction() = 0;

    // Settings panel.
    virtual bool TryNavigateSettingsBack() = 0;
    virtual void CloseSettings() = 0;

    // The page and its reading views.
    virtual bool RequestCloseReadingTabFromEscape() = 0;
    virtual void CancelSpeechAction() = 0;
    virtual void RestoreOriginalDocumentStructure() = 0;
    virtual void RestoreWebViewFocusFromBrowserChrome() = 0;
    // Gives the page its browse interaction and the keyboard back at once.
    virtual void RestoreWebViewBrowseFocusNow() = 0;
    virtual bool HandleMediaKey(int qtKey) = 0;
    virtual bool HandleMediaKeyUp(int qtKey) = 0;
    virtual bool HandleBrowserTabKey(bool reverse) = 0;
    virtual bool HandleBrowserScrollKey(Key key, bool shift) = 0;
};

} // namespace qzo
