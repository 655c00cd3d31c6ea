#include "browser/keyboard/WindowShortcutDispatcher.h"

#include "browser/keyboard/IShortcutWindow.h"
#include "browser/keyboard/ShortcutKeyConversion.h"
#include "webview/HostClock.h"

#include <Qt>

namespace qzo {

namespace {

bool IsOneOf(const QString& id, std::initializer_list<const char*> ids)
{
    for (const char* candidate : ids) {
        if (id == QLatin1String(candidate))
            return true;
    }
    return false;
}

bool SameText(const std::optional<QString>& text, QLatin1String expected)
{
    return text && text->compare(expected, Qt::CaseInsensitive) == 0;
}

bool IsSettingsNavigationKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

WindowShortcutDispatcher::WindowShortcutDispatcher(IShortcutWindow& window, IHostClock& clock)
    : m_window(window)
    , m_clock(clock)
    , m_matcher([&window](const QString& id) { return window.Binding(id); })
{
}

bool WindowShortcutDispatcher::TryStartShortcutAction(QDateTime& stamp, const QDateTime& now)
{
    if (stamp.isValid() && stamp.msecsTo(now) < ShortcutDebounceMs)
        return false;
    stamp = now;
    return true;
}

ShortcutChord WindowShortcutDispatcher::Chord(const WindowKeyStroke& stroke, Key key)
{
    return ShortcutChord{key, stroke.Alt, stroke.Control, stroke.Shift};
}

bool WindowShortcutDispatcher::IsAltKey(const WindowKeyStroke& stroke)
{
    return stroke.QtKey == Qt::Key_Alt || stroke.QtKey == Qt::Key_AltGr;
}

// ---- The whole press ------------------------------------------------------------------------

bool WindowShortcutDispatcher::OnKeyDown(const WindowKeyStroke& stroke)
{
    if (m_window.IsSettingsVisible() && m_window.IsShortcutCaptureActive())
        return false;
    bool taken = false;
    // A PDF in the page's own viewer relays no keys: its shortcuts are caught before it sees them.
    if (IsPdfCaptureAllowed()) {
        const int id = m_matcher.TryResolvePdfViewerShortcutHotKeyId(
            Chord(stroke, ShortcutKeyConversion::ConvertCapturedKey(stroke.Pressed)));
        if (id != 0) {
            HandlePdfViewerHotKey(id, stroke.Repeat);
            taken = true;
        }
    }
    if (!taken)
        taken = TryHandleEarlyShortcut(stroke);
    // What the page does not lose here it relays itself, so the page's keys end here.
    if (!taken && !stroke.FromWebContent)
        taken = GlobalKeyboardKeyDown(stroke);
    if (taken)
        m_takenPresses.insert(stroke.QtKey);
    return taken;
}

bool WindowShortcutDispatcher::OnKeyUp(const WindowKeyStroke& stroke)
{
    if (m_window.IsSettingsVisible() && m_window.IsShortcutCaptureActive())
        return false;
    const bool pressTaken = m_takenPresses.remove(stroke.QtKey);
    if (m_altReadModeLatch && m_matcher.IsShortcutAllowingCycleReverse(QStringLiteral("ReadMode"),
                                  ShortcutChord{stroke.Pressed, true, false, stroke.Shift}))
        m_altReadModeLatch = false;
    if (IsAltKey(stroke) && !m_window.IsSettingsVisible() && m_altNavigationLatch) {
        m_altNavigationLatch = false;
        if (m_window.IsNavigationWindowVisible()) {
            m_window.HideNavigationWindow(true);
            return true;
        }
    }
    if (pressTaken)
        return true;
    if (stroke.FromWebContent)
        return false;
    return GlobalKeyboardKeyUp(stroke);
}

bool WindowShortcutDispatcher::WouldTakeShortcut(const WindowKeyStroke& stroke) const
{
    if (m_window.IsSettingsVisible() && m_window.IsShortcutCaptureActive())
        return false;
    if (!stroke.Alt && !stroke.Control)
        return false;
    const ShortcutChord chord = Chord(stroke, stroke.Pressed);
    if (m_window.IsSettingsVisible())
        return m_matcher.FindSettingsVisibleShortcut(chord) != SettingsVisibleShortcut::None;
    return !m_matcher.FindConfiguredAction(chord, true).isEmpty();
}

bool WindowShortcutDispatcher::IsPdfCaptureAllowed() const
{
    return m_window.IsPdfDocumentMode() && !m_window.IsMinimized() && !m_window.IsSettingsVisible();
}

// ---- Configured bindings --------------------------------------------------------------------

bool WindowShortcutDispatcher::TryHandleConfiguredShortcutDown(const ShortcutChord& chord, bool allowControlModeToggle,
                                                               bool repeat)
{
    if (m_window.IsSettingsVisible())
        return TryHandleSettingsVisibleShortcut(chord);
    const QString id = m_matcher.FindConfiguredAction(chord, allowControlModeToggle);
    if (id.isEmpty())
        return false;
    if (RunCommonShortcutAction(id, chord.Alt, chord.Control, repeat))
        return true;
    if (id == QLatin1String("MakeLexora")) {
        m_window.PromptMakeCurrentPdfLexora();
    } else if (id == QLatin1String("ReadMode")) {
        // Held with Alt, the read-mode key cycles once per press.
        const bool altHeld = chord.Alt && !chord.Control;
        if (!(altHeld && m_altReadModeLatch)) {
            m_altReadModeLatch = altHeld;
            HandleAltReadModeShortcut();
        }
    } else if (id == QLatin1String("Color")) {
        RunStamped(m_colorStamp, &IShortcutWindow::OnColorClick);
    } else if (id == QLatin1String("Text")) {
        RunStamped(m_textStamp, &IShortcutWindow::OnTextClick);
    } else if (id == QLatin1String("Font")) {
        RunStamped(m_fontStamp, &IShortcutWindow::OnFontClick);
    } else if (id == QLatin1String("ZoomIn")) {
        m_window.OnZoomInClick();
    } else if (id == QLatin1String("ZoomOut")) {
        m_window.OnZoomOutClick();
    }
    return true;
}

bool WindowShortcutDispatcher::RunCommonShortcutAction(const QString& id, bool alt, bool control, bool repeat)
{
    if (id.startsWith(QLatin1String("FocusAddress"))) {
        m_window.FocusAddressBarForTyping();
    } else if (IsOneOf(id, {"PreviousAltLeft", "PreviousCtrlLeft"})) {
        m_window.PreviousUrl();
    } else if (IsOneOf(id, {"NextAltRight", "NextCtrlRight"})) {
        m_window.NextUrl();
    } else if (id == QLatin1String("NavigationPrevious")) {
        StepNavigationWindow(false, alt, control);
    } else if (id == QLatin1String("NavigationNext")) {
        StepNavigationWindow(true, alt, control);
    } else if (id == QLatin1String("NavigationPress")) {
        PressNavigationWindow(alt, control);
    } else if (id == QLatin1String("OpenPdf")) {
        m_window.OpenPdfDocument();
    } else if (id == QLatin1String("Reload")) {
        m_window.ReloadCurrentPage();
    } else if (id == QLatin1String("Fullscreen")) {
        if (!repeat)
            m_window.SwitchTrueFullscreen(!m_window.IsFullScreen());
    } else if (id == QLatin1String("ControlMode")) {
        if (!repeat)
            m_window.ToggleControlModeFromShortcut();
    } else if (id == QLatin1String("Settings")) {
        RunStamped(m_settingsStamp, &IShortcutWindow::OnSettingsClick);
    } else if (id == QLatin1String("Help")) {
        RunStamped(m_helpStamp, &IShortcutWindow::OnHelpClick);
    } else if (IsOneOf(id, {"AppZoomIn", "ContextZoomIn"})) {
        m_window.IncreaseAppZoom();
    } else if (IsOneOf(id, {"AppZoomOut", "ContextZoomOut"})) {
        m_window.DecreaseAppZoom();
    } else {
        return false;
    }
    return true;
}

bool WindowShortcutDispatcher::TryHandleSettingsVisibleShortcut(const ShortcutChord& chord)
{
    switch (m_matcher.FindSettingsVisibleShortcut(chord)) {
    case SettingsVisibleShortcut::None:
        return false;
    case SettingsVisibleShortcut::AppZoomIn:
        m_window.IncreaseAppZoom();
        break;
    case SettingsVisibleShortcut::AppZoomOut:
        m_window.DecreaseAppZoom();
        break;
    case SettingsVisibleShortcut::Color:
        RunStamped(m_colorStamp, &IShortcutWindow::OnColorClick);
        break;
    case SettingsVisibleShortcut::Text:
        RunStamped(m_textStamp, &IShortcutWindow::OnTextClick);
        break;
    case SettingsVisibleShortcut::Font:
        RunStamped(m_fontStamp, &IShortcutWindow::OnFontClick);
        break;
    case SettingsVisibleShortcut::Swallowed:
        break;
    }
    return true;
}

void WindowShortcutDispatcher::HandleAltReadModeShortcut()
{
    if (m_window.TryPromptMakeLexoraForPdfOnlyAction())
        return;
    if (!TryStartShortcutAction(m_readModeStamp, m_clock.UtcNow()))
        return;
    m_window.CycleReadModeFromShortcut();
}

void WindowShortcutDispatcher::RunStamped(QDateTime& stamp, void (IShortcutWindow::*action)())
{
    if (TryStartShortcutAction(stamp, m_clock.UtcNow()))
        (m_window.*action)();
}

// ---- The side menu --------------------------------------------------------------------------

void WindowShortcutDispatcher::StepNavigationWindow(bool forward, bool alt, bool control)
{
    if (alt && !control)
        m_altNavigationLatch = true;
    if (!m_window.IsNavigationWindowVisible())
        m_window.ShowNavigationWindow();
    if (forward)
        SelectNextNavigationButton();
    else
        SelectPreviousNavigationButton();
}

void WindowShortcutDispatcher::PressNavigationWindow(bool alt, bool control)
{
    if (alt && !control)
        m_altNavigationLatch = true;
    if (m_window.IsNavigationWindowVisible())
        PressSelectedNavigationButton();
    else
        m_window.ShowNavigationWindow();
}

void WindowShortcutDispatcher::SelectPreviousNavigationButton()
{
    RunStamped(m_navigationPreviousStamp, &IShortcutWindow::SelectPreviousNavigationButton);
}

void WindowShortcutDispatcher::SelectNextNavigationButton()
{
    RunStamped(m_navigationNextStamp, &IShortcutWindow::SelectNextNavigationButton);
}

void WindowShortcutDispatcher::PressSelectedNavigationButton()
{
    RunStamped(m_navigationPressStamp, &IShortcutWindow::PressSelectedNavigationButton);
}

void WindowShortcutDispatcher::ReleaseAltNavigationLatch()
{
    if (m_altNavigationLatch && m_window.IsNavigationWindowVisible()) {
        m_altNavigationLatch = false;
        m_window.HideNavigationWindow(true);
    }
}

// ---- Escape ---------------------------------------------------------------------------------

void WindowShortcutDispatcher::HandleSettingsEscape()
{
    if (m_window.ShouldSuppressOwnerEscape())
        return;
    if (!m_window.TryNavigateSettingsBack())
        m_window.CloseSettings();
}

void WindowShortcutDispatcher::RunEscapeChain()
{
    if (m_window.IsSettingsVisible()) {
        HandleSettingsEscape();
        return;
    }
    const bool closingReadingTab = LeaveReadingFromEscape();
    // One Escape leaves both a running reading mode and control mode.
    if (m_window.IsControlMode()) {
        m_window.SwitchWebViewAccessible();
    } else if (!closingReadingTab && m_window.IsNavigationWindowVisible()) {
        m_altNavigationLatch = false;
        m_window.HideNavigationWindow(false);
    }
    m_window.RestoreWebViewFocusFromBrowserChrome();
}

bool WindowShortcutDispatcher::LeaveReadingFromEscape()
{
    if (m_window.RequestCloseReadingTabFromEscape())
        return true;
    m_window.CancelSpeechAction();
    m_window.RestoreOriginalDocumentStructure();
    return false;
}

// ---- The document viewer --------------------------------------------------------------------

void WindowShortcutDispatcher::HandlePdfViewerHotKey(int id, bool repeat)
{
    const QString action = ShortcutBindingMatcher::PdfViewerHotKeyAction(id);
    // In the document viewer the reading keys offer the conversion; the rest act as elsewhere.
    if (IsOneOf(action, {"MakeLexora", "Color", "Text", "Font", "ReadMode"}))
        m_window.PromptMakeCurrentPdfLexora();
    else if (action == QLatin1String("ZoomIn"))
        m_window.IncreaseZoom();
    else if (action == QLatin1String("ZoomOut"))
        m_window.DecreaseZoom();
    else
        RunCommonShortcutAction(action, true, false, repeat);
}

// ---- The early road: before any widget, the page included ------------------------------------

bool WindowShortcutDispatcher::TryHandleEarlyShortcut(const WindowKeyStroke& stroke)
{
    const Key key = ShortcutKeyConversion::ConvertCapturedKey(stroke.Pressed);
    if (key != Key::None) {
        const ShortcutChord chord = Chord(stroke, key);
        if (TryHandleConfiguredShortcutDown(chord, true, stroke.Repeat))
            return true;
    }
    if (stroke.Alt || stroke.Control)
        return false;
    if (stroke.QtKey == Qt::Key_Escape) {
        if (m_window.ShouldSuppressOwnerEscape())
            return false;
        if (m_window.IsSettingsVisible()) {
            HandleSettingsEscape();
            return true;
        }
        if (m_window.IsControlMode()) {
            RunEscapeChain();
            return true;
        }
        return false;
    }
    if (stroke.QtKey == Qt::Key_Backspace && m_window.IsControlMode() && !m_window.IsSettingsVisible()) {
        SelectPreviousNavigationButton();
        return true;
    }
    return false;
}

// ---- The window's own keys ------------------------------------------------------------------

bool WindowShortcutDispatcher::GlobalKeyboardKeyDown(const WindowKeyStroke& stroke)
{
    const bool noModifiers = !stroke.Alt && !stroke.Control && !stroke.Shift;
    const bool noAltControl = !stroke.Alt && !stroke.Control;
    const bool settings = m_window.IsSettingsVisible();
    const bool isEscape = stroke.QtKey == Qt::Key_Escape;
    if (isEscape && noModifiers && m_window.ShouldSuppressOwnerEscape())
        return true;
    if (settings && noModifiers && !stroke.FromWebContent) {
        if (isEscape) {
            HandleSettingsEscape();
            return true;
        }
        if (IsSettingsNavigationKey(stroke.QtKey))
            return false;
    }
    if (m_window.IsAddressBarFocused() && noAltControl) {
        if (isEscape) {
            m_window.CancelAddressBarAndRestoreWebViewFocus();
            return true;
        }
        return false;
    }
    if (TryHandleConfiguredShortcutDown(Chord(stroke, stroke.Pressed), true, stroke.Repeat))
        return true;
    const bool control = m_window.IsControlMode();
    if (control && !settings && noAltControl) {
        switch (stroke.QtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            PressSelectedNavigationButton();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Up:
            SelectPreviousNavigationButton();
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            SelectNextNavigationButton();
            return true;
        default:
            break;
        }
    }
    if (!settings && noModifiers && m_window.HandleMediaKey(stroke.QtKey))
        return true;
    if (m_window.IsBrowserMode() && !settings && !control && !stroke.FromWebContent && noAltControl) {
        const bool browseKey = stroke.QtKey == Qt::Key_Tab || stroke.QtKey == Qt::Key_Backtab
            || (IsSettingsNavigationKey(stroke.QtKey) && stroke.QtKey != Qt::Key_Return && stroke.QtKey != Qt::Key_Enter);
        if (browseKey && m_window.IsBeforeBrowseFocusRestoreDeadline()) {
            m_window.RestoreWebViewBrowseFocusNow();
            return true;
        }
        if (stroke.QtKey == Qt::Key_Tab || stroke.QtKey == Qt::Key_Backtab) {
            if (m_window.HandleBrowserTabKey(stroke.Shift || stroke.QtKey == Qt::Key_Backtab))
                return true;
        } else if (m_window.HandleBrowserScrollKey(stroke.Pressed, stroke.Shift)) {
            return true;
        }
    }
    if (isEscape) {
        RunEscapeChain();
        return true;
    }
    if (stroke.QtKey == Qt::Key_Space) {
        if (stroke.Alt != stroke.Control)
            return stroke.Control;
        if (!stroke.Alt) {
            if (!control)
                return false;
            PressSelectedNavigationButton();
            return true;
        }
    }
    if (control && !settings)
        return RunControlModeKey(stroke);
    return false;
}

bool WindowShortcutDispatcher::RunControlModeKey(const WindowKeyStroke& stroke)
{
    switch (stroke.Pressed) {
    case Key::Enter:
        PressSelectedNavigationButton();
        return true;
    case Key::Left:
        if (stroke.Alt)
            m_window.PreviousUrl();
        else
            SelectPreviousNavigationButton();
        return true;
    case Key::Up:
        SelectPreviousNavigationButton();
        return true;
    case Key::Right:
        if (stroke.Alt)
            m_window.NextUrl();
        else
            SelectNextNavigationButton();
        return true;
    case Key::Down:
        SelectNextNavigationButton();
        return true;
    case Key::C:
        RunStamped(m_colorStamp, &IShortcutWindow::OnColorClick);
        return true;
    case Key::D:
    case Key::U:
        m_window.FocusAddressBarForTyping();
        return true;
    case Key::F:
        RunStamped(m_fontStamp, &IShortcutWindow::OnFontClick);
        return true;
    case Key::H:
        RunStamped(m_helpStamp, &IShortcutWindow::OnHelpClick);
        return true;
    case Key::R:
        RunStamped(m_readModeStamp, &IShortcutWindow::OnReadModeClick);
        return true;
    case Key::S:
        RunStamped(m_settingsStamp, &IShortcutWindow::OnSettingsClick);
        return true;
    case Key::T:
        RunStamped(m_textStamp, &IShortcutWindow::OnTextClick);
        return true;
    default:
        return false;
    }
}

bool WindowShortcutDispatcher::GlobalKeyboardKeyUp(const WindowKeyStroke& stroke)
{
    const bool noModifiers = !stroke.Alt && !stroke.Control && !stroke.Shift;
    if (m_window.IsAddressBarFocused() && !stroke.Alt && !stroke.Control && stroke.QtKey != Qt::Key_Return
        && stroke.QtKey != Qt::Key_Enter && stroke.QtKey != Qt::Key_Escape && !IsAltKey(stroke))
        return false;
    const bool settings = m_window.IsSettingsVisible();
    if (!settings && noModifiers && m_window.HandleMediaKeyUp(stroke.QtKey))
        return true;
    if (IsAltKey(stroke))
        ReleaseAltNavigationLatch();
    if (stroke.Alt) {
        switch (stroke.Pressed) {
        case Key::Left: case Key::Up: case Key::Right: case Key::Down:
        case Key::C: case Key::D: case Key::F: case Key::H: case Key::L:
        case Key::R: case Key::S: case Key::T: case Key::U:
        case Key::Add: case Key::Subtract: case Key::OemPlus: case Key::OemMinus:
        case Key::OemOpenBrackets: case Key::OemCloseBrackets:
            return true;
        default:
            break;
        }
    }
    // The release of a key whose press the window did not see: the press's action runs now.
    const ShortcutChord chord = Chord(stroke, stroke.Pressed);
    const auto is = [&](const char* id) { return m_matcher.IsMatch(QLatin1String(id), chord); };
    if (settings) {
        if (!stroke.Control)
            return false;
        if (is("ZoomIn")) {
            m_window.OnZoomInClick();
            return true;
        }
        if (is("ZoomOut")) {
            m_window.OnZoomOutClick();
            return true;
        }
        return false;
    }
    if (is("ControlMode") || is("Fullscreen"))
        return true;
    if (is("Reload"))
        m_window.ReloadCurrentPage();
    else if (is("FocusAddressF6"))
        m_window.FocusAddressBarForTyping();
    else if (stroke.Control && is("FocusAddressCtrlL"))
        m_window.FocusAddressBarForTyping();
    else if (stroke.Control && is("ZoomIn"))
        m_window.OnZoomInClick();
    else if (stroke.Control && is("ZoomOut"))
        m_window.OnZoomOutClick();
    else if (stroke.Control && is("PreviousCtrlLeft"))
        m_window.PreviousUrl();
    else if (stroke.Control && is("NextCtrlRight"))
        m_window.NextUrl();
    return false;
}

// ---- Keys relayed by the page ---------------------------------------------------------------

bool WindowShortcutDispatcher::IsRelayedCopy(const WebKeyboardShortcutPayload& payload)
{
    const QDateTime now = m_clock.UtcNow();
    const auto same = [](const WebKeyboardShortcutPayload& a, const WebKeyboardShortcutPayload& b) {
        return a.Type == b.Type && a.Key == b.Key && a.Code == b.Code && a.Alt == b.Alt && a.Ctrl == b.Ctrl
            && a.Shift == b.Shift && a.Repeat == b.Repeat;
    };
    const bool copy = m_lastRelayed && !m_lastRelayedCopied && same(*m_lastRelayed, payload)
        && m_lastRelayedAt.isValid() && m_lastRelayedAt.msecsTo(now) < RelayCopyWindowMs;
    m_lastRelayed = payload;
    m_lastRelayedAt = now;
    m_lastRelayedCopied = copy;
    return copy;
}

void WindowShortcutDispatcher::HandleWebKeyboardShortcut(const WebKeyboardShortcutPayload& payload)
{
    if (!IsRelayedCopy(payload))
        DispatchWebKeyboardShortcut(payload);
}

void WindowShortcutDispatcher::DispatchWebKeyboardShortcut(const WebKeyboardShortcutPayload& payload)
{
    const bool down = SameText(payload.Type, QLatin1String("down"));
    const bool up = SameText(payload.Type, QLatin1String("up"));
    if (!down && !up)
        return;
    const bool alt = payload.Alt;
    const bool control = payload.Ctrl;
    const Key key = ShortcutKeyConversion::ConvertWebShortcutKey(payload);
    const ShortcutChord chord{key, alt, control, payload.Shift};
    if (up && ShortcutKeyConversion::IsWebAltKey(payload)) {
        ReleaseAltNavigationLatch();
        return;
    }
    const bool isEscape = SameText(payload.Key, QLatin1String("Escape"));
    if (m_window.IsSettingsVisible()) {
        if (!down)
            return;
        if (isEscape && !alt && !control)
            HandleSettingsEscape();
        else
            TryHandleSettingsVisibleShortcut(chord);
        return;
    }
    if (down && !alt && !control) {
        if (isEscape) {
            if (!m_window.ShouldSuppressOwnerEscape())
                RunEscapeChain();
            return;
        }
        if (m_matcher.IsMatch(QStringLiteral("Fullscreen"), chord)) {
            if (!payload.Repeat)
                m_window.SwitchTrueFullscreen(!m_window.IsFullScreen());
            return;
        }
        if (m_matcher.IsMatch(QStringLiteral("Reload"), chord)) {
            m_window.ReloadCurrentPage();
            return;
        }
        if (m_matcher.IsMatch(QStringLiteral("FocusAddressF6"), chord)) {
            m_window.FocusAddressBarForTyping();
            return;
        }
        if (m_window.IsControlMode()) {
            const QString name = payload.Key.value_or(QString());
            if (SameText(payload.Key, QLatin1String("ArrowUp")) || SameText(payload.Key, QLatin1String("ArrowLeft"))) {
                SelectPreviousNavigationButton();
                return;
            }
            if (SameText(payload.Key, QLatin1String("ArrowDown")) || SameText(payload.Key, QLatin1String("ArrowRight"))) {
                SelectNextNavigationButton();
                return;
            }
            if (SameText(payload.Key, QLatin1String("Enter")) || name == QLatin1String(" ")) {
                PressSelectedNavigationButton();
                return;
            }
        }
    }
    if (!alt && !control) {
        if (down) {
            if (TryHandleConfiguredShortcutDown(chord, false))
                return;
        } else if (m_matcher.IsMatch(QStringLiteral("ControlMode"), ShortcutChord{key, false, false, false})) {
            return;
        }
        const int navigationKey = ShortcutKeyConversion::ConvertWebNavigationKey(payload);
        if (navigationKey == 0)
            return;
        if (down)
            m_window.HandleMediaKey(navigationKey);
        else
            m_window.HandleMediaKeyUp(navigationKey);
        return;
    }
    if (up) {
        if (alt && !control && m_matcher.IsShortcutAllowingCycleReverse(QStringLiteral("ReadMode"), chord))
            m_altReadModeLatch = false;
        return;
    }
    if (payload.Repeat) {
        if (!alt || control)
            return;
        if (m_matcher.IsMatch(QStringLiteral("NavigationPrevious"), chord))
            StepNavigationWindow(false, true, false);
        else if (m_matcher.IsMatch(QStringLiteral("NavigationNext"), chord))
            StepNavigationWindow(true, true, false);
        return;
    }
    TryHandleConfiguredShortcutDown(chord, true);
}

} // namespace qzo
