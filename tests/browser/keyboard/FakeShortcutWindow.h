/*
 * Stands in for the browser window when key handling is checked without one. The public flags are
 * the answers to the window's state questions, and a test sets them before it sends a key. Actions
 * append their name to Calls, in order, and a few also change a flag, so that the next question
 * sees their effect. TakeCalls() hands the record over and empties it, which lets a test check one
 * key at a time.
 */
#pragma once

#include "browser/keyboard/IShortcutWindow.h"
#include "core/AppConfig.h"

#include <QStringList>

namespace qzo::test {

// A window that records what the keyboard dispatch asks of it, with its state set by the test.
class FakeShortcutWindow final : public IShortcutWindow
{
public:
    // The default bindings are filled in at once, so Binding() has them to return before a test
    // changes any.
    FakeShortcutWindow() { Config.EnsureDefaultShortcuts(); }

    AppConfig Config;
    QStringList Calls;
    bool SettingsVisible = false;
    bool ShortcutCapture = false;
    bool ControlMode = false;
    // The one flag that starts as true: an untouched fake is in browser mode with nothing open or
    // focused.
    bool Browser = true;
    bool NavigationVisible = false;
    bool AddressBarFocused = false;
    bool FullScreen = false;
    bool Minimized = false;
    bool PdfMode = false;
    bool SuppressEscape = false;
    bool BeforeBrowseFocusDeadline = false;
    // Used up by the first RequestCloseReadingTabFromEscape(), which sets it back to false;
    // SettingsHasPageBack works the same way for TryNavigateSettingsBack().
    bool ReadingTabOpen = false;
    bool SettingsHasPageBack = false;
    // The answer for both the press and the release of a media key.
    bool MediaKeysTaken = false;
    // The answer for the Tab key as well as for the scroll keys.
    bool ScrollTaken = false;

    AppShortcutBinding Binding(const QString& id) const override
    {
        // GetShortcutBinding() is not const while this method has to be. The binding is returned
        // as a copy, so a change to Config shows from the next call on.
        return const_cast<AppConfig&>(Config).GetShortcutBinding(id);
    }
    bool IsSettingsVisible() const override { return SettingsVisible; }
    bool IsShortcutCaptureActive() const override { return ShortcutCapture; }
    bool IsControlMode() const override { return ControlMode; }
    bool IsBrowserMode() const override { return Browser; }
    bool IsNavigationWindowVisible() const override { return NavigationVisible; }
    bool IsAddressBarFocused() const override { return AddressBarFocused; }
    bool IsFullScreen() const override { return FullScreen; }
    bool IsMinimized() const override { return Minimized; }
    bool IsPdfDocumentMode() const override { return PdfMode; }
    bool ShouldSuppressOwnerEscape() const override { return SuppressEscape; }
    bool IsBeforeBrowseFocusRestoreDeadline() const override { return BeforeBrowseFocusDeadline; }

    // Changes the state as well as recording the call, so a following key finds the menu visible.
    void ShowNavigationWindow() override { NavigationVisible = true; Record("ShowNavigationWindow"); }
    void HideNavigationWindow(bool keep) override
    {
        NavigationVisible = false;
        // Whether the selection is kept shows only in the recorded text; the fake has no selection
        // of its own.
        Record(keep ? "HideNavigationWindow(keep)" : "HideNavigationWindow(reset)");
    }
    void SelectPreviousNavigationButton() override { Record("SelectPreviousNavigationButton"); }
    void SelectNextNavigationButton() override { Record("SelectNextNavigationButton"); }
    void PressSelectedNavigationButton() override { Record("PressSelectedNavigationButton"); }
    // Leaves ControlMode as it is. A test that needs control mode sets the flag itself, whereas
    // SwitchWebViewAccessible() does clear it.
    void ToggleControlModeFromShortcut() override { Record("ToggleControlModeFromShortcut"); }
    void SwitchWebViewAccessible() override { ControlMode = false; Record("SwitchWebViewAccessible"); }
    // Records the direction but does not touch FullScreen.
    void SwitchTrueFullscreen(bool enter) override { Record(enter ? "SwitchTrueFullscreen(enter)" : "SwitchTrueFullscreen(leave)"); }
    void OnColorClick() override { Record("OnColorClick"); }
    void OnTextClick() override { Record("OnTextClick"); }
    void OnFontClick() override { Record("OnFontClick"); }
    void OnReadModeClick() override { Record("OnReadModeClick"); }
    void OnHelpClick() override { Record("OnHelpClick"); }
    void OnSettingsClick() override { Record("OnSettingsClick"); }
    void OnZoomInClick() override { Record("OnZoomInClick"); }
    void OnZoomOutClick() override { Record("OnZoomOutClick"); }
    void IncreaseZoom() override { Record("IncreaseZoom"); }
    void DecreaseZoom() override { Record("DecreaseZoom"); }
    void IncreaseAppZoom() override { Record("IncreaseAppZoom"); }
    void DecreaseAppZoom() override { Record("DecreaseAppZoom"); }
    // The recorded text is shorter than the method's name, here and for
    // CancelAddressBarAndRestoreWebViewFocus(). Expectations must use the recorded form.
    void CycleReadModeFromShortcut() override { Record("CycleReadMode"); }
    void FocusAddressBarForTyping() override { Record("FocusAddressBarForTyping"); }
    void CancelAddressBarAndRestoreWebViewFocus() override { Record("CancelAddressBar"); }
    void PreviousUrl() override { Record("PreviousUrl"); }
    void NextUrl() override { Record("NextUrl"); }
    void ReloadCurrentPage() override { Record("ReloadCurrentPage"); }
    void OpenPdfDocument() override { Record("OpenPdfDocument"); }
    void PromptMakeCurrentPdfLexora() override { Record("PromptMakeCurrentPdfLexora"); }
    bool TryPromptMakeLexoraForPdfOnlyAction() override
    {
        // Records the same text as PromptMakeCurrentPdfLexora(), so Calls cannot tell the two
        // apart. Outside PDF mode it records nothing and returns false, which tells the caller to
        // go on with the action.
        if (PdfMode)
            Record("PromptMakeCurrentPdfLexora");
        return PdfMode;
    }
    bool TryNavigateSettingsBack() override
    {
        Record("TryNavigateSettingsBack");
        // Says yes once: the first call takes the step back and clears the flag, so a second
        // Escape gets false. The call is recorded in both cases.
        const bool back = SettingsHasPageBack;
        SettingsHasPageBack = false;
        return back;
    }
    void CloseSettings() override { SettingsVisible = false; Record("CloseSettings"); }
    bool RequestCloseReadingTabFromEscape() override
    {
        Record("RequestCloseReadingTabFromEscape");
        // Like the settings' way back, an open tab can be closed once; after that the answer is
        // false.
        const bool open = ReadingTabOpen;
        ReadingTabOpen = false;
        return open;
    }
    void CancelSpeechAction() override { Record("CancelSpeechAction"); }
    void RestoreOriginalDocumentStructure() override { Record("RestoreOriginalDocumentStructure"); }
    void RestoreWebViewFocusFromBrowserChrome() override { Record("RestoreWebViewFocusFromBrowserChrome"); }
    void RestoreWebViewBrowseFocusNow() override { Record("RestoreWebViewBrowseFocusNow"); }
    bool HandleMediaKey(int qtKey) override
    {
        // The key is written in hexadecimal without a prefix: Qt::Key_A, which is 0x41, gives
        // HandleMediaKey(41).
        Record(QStringLiteral("HandleMediaKey(%1)").arg(qtKey, 0, 16));
        return MediaKeysTaken;
    }
    bool HandleMediaKeyUp(int qtKey) override
    {
        Record(QStringLiteral("HandleMediaKeyUp(%1)").arg(qtKey, 0, 16));
        return MediaKeysTaken;
    }
    bool HandleBrowserTabKey(bool reverse) override
    {
        Record(reverse ? "HandleBrowserTabKey(back)" : "HandleBrowserTabKey");
        return ScrollTaken;
    }
    // The key and the flag are not recorded, so a test can check that a scroll key came here but
    // not which one.
    bool HandleBrowserScrollKey(Key, bool) override
    {
        Record("HandleBrowserScrollKey");
        return ScrollTaken;
    }

    // The calls since the last look, which are forgotten.
    QStringList TakeCalls()
    {
        // Copied before the list is cleared, so the caller keeps the calls.
        QStringList calls = Calls;
        Calls.clear();
        return calls;
    }

private:
    void Record(const QString& call) { Calls.append(call); }
    // Takes the string literals directly, so the methods above need no QStringLiteral around their
    // names.
    void Record(const char* call) { Calls.append(QLatin1String(call)); }
};

} // namespace qzo::test
