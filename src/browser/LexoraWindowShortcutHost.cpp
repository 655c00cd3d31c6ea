/*
 * Connects the application-wide key capture to the window's shortcut dispatch. A captured key is
 * dropped if it belongs to another window; otherwise it is turned into a WindowKeyStroke and given
 * to the dispatcher, whose answer goes back to the capture. While deciding, the dispatcher asks
 * this host about the window's state and calls its commands, which forward to the window, its side
 * menu, the settings panel or the web view. Commands that are coroutines are started detached, so
 * the key handler does not wait for them.
 */
#include "browser/LexoraWindowShortcutHost.h"

#include "browser/LexoraWindow.h"
#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/ReadingSettingsController.h"
#include "core/AppConfig.h"
#include "core/EventReceiver.h"
#include "core/QtKeyMapping.h"
#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "core/listeners/ISettingsPanel.h"
#include "webview/WebViewSurfaceKeeper.h"

#include <QLineEdit>
#include <QWidget>

namespace qzo {

// The window must have its clock by now, as the dispatcher is built with a reference to it.
LexoraWindowShortcutHost::LexoraWindowShortcutHost(LexoraWindow& window, IApplicationKeyCapture& capture)
    : m_window(window)
    , m_capture(capture)
    , m_dispatcher(*this, *window.m_clock)
{
    // Registered last, once the dispatcher exists, because a key may arrive as soon as the capture
    // knows this listener.
    m_capture.AddListener(*this);
}

LexoraWindowShortcutHost::~LexoraWindowShortcutHost()
{
    // Runs before the members are destroyed, so the capture no longer holds this listener when the
    // dispatcher goes away.
    m_capture.RemoveListener(*this);
}

bool LexoraWindowShortcutHost::IsForThisWindow(const QObject* target) const
{
    const QWidget* widget = EventReceiver::AsWidget(target);
    // window() climbs to the nearest top-level widget: a button or the address box gives the
    // browser window, while a dialog gives itself even when the browser window is its parent. A
    // target that is no widget counts as foreign.
    return widget && widget->window() == &m_window;
}

bool LexoraWindowShortcutHost::OnCapturedKey(const CapturedKey& key)
{
    // Keys of other windows (dialogs, pickers, the debug console) are theirs.
    if (!IsForThisWindow(key.Target))
        return false;
    WindowKeyStroke stroke;
    // The stroke carries both the raw Qt key and the mapped one, since the media key calls take a
    // Qt key and the scroll call takes a Key.
    stroke.QtKey = key.QtKey;
    stroke.Pressed = QtKeyMapping::FromQtKey(key.QtKey, key.Modifiers, key.NativeScanCode, key.NativeVirtualKey);
    stroke.Alt = key.Modifiers.testFlag(Qt::AltModifier);
    stroke.Control = key.Modifiers.testFlag(Qt::ControlModifier);
    stroke.Shift = key.Modifiers.testFlag(Qt::ShiftModifier);
    stroke.Repeat = key.AutoRepeat;
    // Lets the dispatcher tell a key typed into the page from one typed into the window's own
    // controls.
    stroke.FromWebContent = m_window.m_webView->IsWebContentPointerSource(key.Target);
    switch (key.Stage) {
    case CapturedKey::Phase::Press:
        return m_dispatcher.OnKeyDown(stroke);
    case CapturedKey::Phase::Release:
        return m_dispatcher.OnKeyUp(stroke);
    case CapturedKey::Phase::ShortcutOverride:
        // Qt asks before it sends the press whether someone wants the key for themselves; this
        // stage only answers that question, and the command belongs to the press.
        return m_dispatcher.WouldTakeShortcut(stroke);
    }
    return false;
}

// ---- State ----------------------------------------------------------------------------------

AppShortcutBinding LexoraWindowShortcutHost::Binding(const QString& id) const
{
    // Looked up anew for each question, so a shortcut changed in the settings works without
    // rebuilding this host.
    return m_window.m_config->GetShortcutBinding(id);
}

bool LexoraWindowShortcutHost::IsSettingsVisible() const { return m_window.m_settingsVisible; }

bool LexoraWindowShortcutHost::IsShortcutCaptureActive() const
{
    // Without a panel nothing can be recording a shortcut, so the answer is false.
    return m_window.m_settingsPanel && m_window.m_settingsPanel->IsShortcutCaptureActive();
}

bool LexoraWindowShortcutHost::IsControlMode() const { return m_window.m_controlMode; }
bool LexoraWindowShortcutHost::IsBrowserMode() const { return m_window.m_config->IsBrowser; }
bool LexoraWindowShortcutHost::IsNavigationWindowVisible() const { return m_window.IsNavigationWindowVisible(); }
bool LexoraWindowShortcutHost::IsAddressBarFocused() const { return m_window.m_urlBox->hasFocus(); }
// Window states are flags that can be set together, so a full-screen window that is minimized
// answers true here and in IsMinimized.
bool LexoraWindowShortcutHost::IsFullScreen() const { return m_window.windowState().testFlag(Qt::WindowFullScreen); }
bool LexoraWindowShortcutHost::IsMinimized() const { return m_window.windowState().testFlag(Qt::WindowMinimized); }
bool LexoraWindowShortcutHost::IsPdfDocumentMode() const { return m_window.m_pdfDocumentMode; }

bool LexoraWindowShortcutHost::ShouldSuppressOwnerEscape() const
{
    return NativeCommonDialogUtilities::Shared().ShouldSuppressOwnerEscape();
}

bool LexoraWindowShortcutHost::IsBeforeBrowseFocusRestoreDeadline() const
{
    const QDateTime& deadline = m_window.m_browseFocusRestoreDeadline;
    // A deadline that was never set is invalid and counts as passed. The comparison is strict, so
    // the answer is already false at the deadline itself.
    return deadline.isValid() && m_window.m_clock->UtcNow() < deadline;
}

// ---- Side menu and modes --------------------------------------------------------------------

void LexoraWindowShortcutHost::ShowNavigationWindow() { m_window.ShowNavigationWindow(); }
void LexoraWindowShortcutHost::HideNavigationWindow(bool keepSelection) { m_window.HideNavigationWindow(keepSelection); }
void LexoraWindowShortcutHost::SelectPreviousNavigationButton() { m_window.m_navigationBar->SelectionPreviousButton(); }
void LexoraWindowShortcutHost::SelectNextNavigationButton() { m_window.m_navigationBar->SelectionNextButton(); }
void LexoraWindowShortcutHost::PressSelectedNavigationButton() { m_window.m_navigationBar->SelectionPressedButton(); }
void LexoraWindowShortcutHost::ToggleControlModeFromShortcut() { m_window.ToggleControlModeFromShortcut(); }
void LexoraWindowShortcutHost::SwitchWebViewAccessible() { m_window.SwitchWebViewAccessible(); }
void LexoraWindowShortcutHost::SwitchTrueFullscreen(bool enter) { m_window.SwitchTrueFullscreen(enter); }
// The click commands go through the window's own handlers, so a shortcut gets the same PDF prompt
// and toast handling as the side menu.
void LexoraWindowShortcutHost::OnColorClick() { m_window.OnColorClick(); }
void LexoraWindowShortcutHost::OnTextClick() { m_window.OnTextClick(); }
void LexoraWindowShortcutHost::OnFontClick() { m_window.OnFontClick(); }
void LexoraWindowShortcutHost::OnReadModeClick() { m_window.OnReadModeClick(); }
void LexoraWindowShortcutHost::OnHelpClick() { m_window.OnHelpClick(); }
void LexoraWindowShortcutHost::OnSettingsClick() { m_window.OnSettingsClick(); }
void LexoraWindowShortcutHost::OnZoomInClick() { m_window.OnZoomInClick(); }
void LexoraWindowShortcutHost::OnZoomOutClick() { m_window.OnZoomOutClick(); }

// Zooms the page whether or not the settings are open and leaves the toast alone, unlike
// OnZoomInClick, which switches to application zoom while the panel shows.
void LexoraWindowShortcutHost::IncreaseZoom()
{
    m_window.StartDetached(m_window.m_readingSettings->IncreaseZoom(), "zooming in");
}

void LexoraWindowShortcutHost::DecreaseZoom()
{
    m_window.StartDetached(m_window.m_readingSettings->DecreaseZoom(), "zooming out");
}

void LexoraWindowShortcutHost::IncreaseAppZoom() { m_window.m_readingSettings->IncreaseAppZoom(); }
void LexoraWindowShortcutHost::DecreaseAppZoom() { m_window.m_readingSettings->DecreaseAppZoom(); }

void LexoraWindowShortcutHost::CycleReadModeFromShortcut()
{
    // Starts the cycle directly, without the PDF prompt, toast clearing and settings check that
    // OnReadModeClick puts in front of it.
    m_window.StartDetached(m_window.CycleReadModeFromSideMenuAsync(LexoraWindow::IsShiftDown()), "read mode cycle");
}

// ---- Navigation, address bar and documents ---------------------------------------------------

void LexoraWindowShortcutHost::FocusAddressBarForTyping()
{
    // Outside browser mode the request is ignored and the focus stays where it is.
    if (!m_window.m_config->IsBrowser)
        return;
    LexoraWindow* window = &m_window;
    // Posted so that the focus moves after the current key has been handled; otherwise the rest of
    // that key's handling could meet the newly focused address box. The lambda holds the window,
    // not this host.
    m_window.Post([window] {
        window->m_urlBox->setFocus(Qt::ShortcutFocusReason);
        // With the whole address selected, the first typed character replaces it.
        window->m_urlBox->selectAll();
    }, UiPriority::Input);
}

void LexoraWindowShortcutHost::CancelAddressBarAndRestoreWebViewFocus()
{
    m_window.StartDetached(m_window.CancelAddressBarAndRestoreWebViewFocusAsync(), "leaving the address bar");
}

void LexoraWindowShortcutHost::PreviousUrl() { m_window.StartDetached(m_window.PreviousUrl(), "going back"); }
void LexoraWindowShortcutHost::NextUrl() { m_window.StartDetached(m_window.NextUrl(), "going forward"); }

void LexoraWindowShortcutHost::ReloadCurrentPage()
{
    m_window.StartDetached(m_window.ReloadCurrentPage(true), "reloading");
}

void LexoraWindowShortcutHost::OpenPdfDocument()
{
    m_window.StartDetached(m_window.OpenPdfDocumentAsync(), "opening a document");
}

void LexoraWindowShortcutHost::PromptMakeCurrentPdfLexora()
{
    // Takes the click handler's path, which also clears the toast and drops the prompt's yes or
    // no.
    m_window.OnMakeLexoraClick();
}

bool LexoraWindowShortcutHost::TryPromptMakeLexoraForPdfOnlyAction()
{
    return m_window.TryPromptMakeLexoraForPdfOnlyAction();
}

// ---- Settings panel -------------------------------------------------------------------------

bool LexoraWindowShortcutHost::TryNavigateSettingsBack()
{
    // False when there is no panel or it did not go back, so the caller can go on to another
    // action such as closing.
    return m_window.m_settingsPanel && m_window.m_settingsPanel->TryNavigateBack();
}

void LexoraWindowShortcutHost::CloseSettings()
{
    // A QCoro::Task runs at once up to its first wait, so the settings already count as closed
    // when this returns, while re-applying them may still be going on.
    m_window.StartDetached(m_window.CloseSettings(), "closing the settings");
}

// ---- The page and its reading views ---------------------------------------------------------

bool LexoraWindowShortcutHost::RequestCloseReadingTabFromEscape()
{
    return m_window.m_webView->ReadingSession().RequestCloseReadingTabFromEscape();
}

void LexoraWindowShortcutHost::CancelSpeechAction() { m_window.m_webView->ReadingSession().CancelSpeechAction(); }

void LexoraWindowShortcutHost::RestoreOriginalDocumentStructure()
{
    m_window.m_webView->ReadingSession().RestoreOriginalDocumentStructure();
}

void LexoraWindowShortcutHost::RestoreWebViewFocusFromBrowserChrome() { m_window.RestoreWebViewFocusFromBrowserChrome(); }

// Asks for the page focus once, right away, with a queued follow-up. It ends with the same three
// calls as a pass after closing the settings, but has no generation check and does not make the
// web view focusable first.
void LexoraWindowShortcutHost::RestoreWebViewBrowseFocusNow()
{
    m_window.RestoreWebViewBrowseInteraction(true);
    m_window.m_webView->RestoreNativeWebViewInteraction(true);
    m_window.QueueWebViewBrowseFocusRestore();
}

bool LexoraWindowShortcutHost::HandleMediaKey(int qtKey)
{
    // The session's answer is passed on unchanged, so the dispatcher knows whether the key was
    // used.
    return m_window.m_webView->ReadingSession().HandleMediaKey(qtKey);
}

bool LexoraWindowShortcutHost::HandleMediaKeyUp(int qtKey)
{
    return m_window.m_webView->ReadingSession().HandleMediaKeyUp(qtKey);
}

bool LexoraWindowShortcutHost::HandleBrowserTabKey(bool reverse)
{
    // Tab and scroll keys go to the focus keeper, not to the reading session that handles the
    // media keys.
    return m_window.m_webView->SurfaceKeeper().Focus().HandleBrowserTabKey(reverse);
}

bool LexoraWindowShortcutHost::HandleBrowserScrollKey(Key key, bool shift)
{
    return m_window.m_webView->SurfaceKeeper().Focus().HandleBrowserScrollKey(key, shift);
}

} // namespace qzo
