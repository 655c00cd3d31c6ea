#pragma once

#include "browser/keyboard/ShortcutBindingMatcher.h"
#include "core/messages/WebKeyboardShortcutPayload.h"

#include <QDateTime>
#include <QSet>

#include <optional>

namespace qzo {

class IHostClock;
class IShortcutWindow;

// One key event of the window: the toolkit key, our key for the bindings, the modifiers, and
// whether it is addressed to the page (which relays what it is not denied).
struct WindowKeyStroke
{
    int QtKey = 0;
    Key Pressed = Key::None;
    bool Alt = false;
    bool Control = false;
    bool Shift = false;
    bool Repeat = false;
    bool FromWebContent = false;
};

// Turns the window's key presses, and the keys the page relays, into the shortcut actions: the
// configured bindings with their per-action debounce, the wired keys (Escape, the keys of the side
// menu in control mode), the reading views' media keys, page scrolling, and the document-viewer
// capture while a PDF is shown. Keeps the debounce stamps and the two Alt latches of the window.
class WindowShortcutDispatcher
{
public:
    static constexpr qint64 ShortcutDebounceMs = 100;

    WindowShortcutDispatcher(IShortcutWindow& window, IHostClock& clock);

    // A key press or release captured before any widget saw it. True takes the key.
    bool OnKeyDown(const WindowKeyStroke& stroke);
    bool OnKeyUp(const WindowKeyStroke& stroke);
    // A shortcut override: true when a press of this key would be taken, so that the key comes
    // as a plain press instead of triggering a widget's own shortcut. Runs nothing.
    bool WouldTakeShortcut(const WindowKeyStroke& stroke) const;

    // A key relayed from the page ("QZO_KEYBOARD_"). The page relays its shortcut keys twice (its
    // general key relay and its shortcut relay both see the event): the copy that follows at once
    // is dropped, so one press acts once.
    static constexpr qint64 RelayCopyWindowMs = 50;
    void HandleWebKeyboardShortcut(const WebKeyboardShortcutPayload& payload);

    // The roads, public for their tests.
    bool TryHandleConfiguredShortcutDown(const ShortcutChord& chord, bool allowControlModeToggle, bool repeat = false);
    bool TryHandleSettingsVisibleShortcut(const ShortcutChord& chord);
    bool TryHandleEarlyShortcut(const WindowKeyStroke& stroke);
    bool GlobalKeyboardKeyDown(const WindowKeyStroke& stroke);
    bool GlobalKeyboardKeyUp(const WindowKeyStroke& stroke);
    void HandlePdfViewerHotKey(int id, bool repeat = false);
    void HandleSettingsEscape();
    void RunEscapeChain();
    void HandleAltReadModeShortcut();

    // The debounce of the window's shortcut actions: false when the action started less than
    // ShortcutDebounceMs before `now`, else the stamp moves to `now`.
    static bool TryStartShortcutAction(QDateTime& stamp, const QDateTime& now);
    bool IsAltNavigationLatched() const { return m_altNavigationLatch; }

private:
    bool IsPdfCaptureAllowed() const;
    // Closes a reading tab (true) or else stops the reading views and speech (false).
    bool LeaveReadingFromEscape();
    // The actions a configured binding and the document viewer's hot key run alike; false for
    // any other action.
    bool RunCommonShortcutAction(const QString& id, bool alt, bool control, bool repeat);
    bool IsRelayedCopy(const WebKeyboardShortcutPayload& payload);
    void DispatchWebKeyboardShortcut(const WebKeyboardShortcutPayload& payload);
    void StepNavigationWindow(bool forward, bool alt, bool control);
    void PressNavigationWindow(bool alt, bool control);
    void SelectPreviousNavigationButton();
    void SelectNextNavigationButton();
    void PressSelectedNavigationButton();
    void ReleaseAltNavigationLatch();
    void RunStamped(QDateTime& stamp, void (IShortcutWindow::*action)());
    bool RunControlModeKey(const WindowKeyStroke& stroke);
    static ShortcutChord Chord(const WindowKeyStroke& stroke, Key key);
    static bool IsAltKey(const WindowKeyStroke& stroke);

    IShortcutWindow& m_window;
    IHostClock& m_clock;
    ShortcutBindingMatcher m_matcher;

    QDateTime m_colorStamp;
    QDateTime m_textStamp;
    QDateTime m_fontStamp;
    QDateTime m_settingsStamp;
    QDateTime m_helpStamp;
    QDateTime m_readModeStamp;
    QDateTime m_navigationPreviousStamp;
    QDateTime m_navigationNextStamp;
    QDateTime m_navigationPressStamp;
    bool m_altNavigationLatch = false;
    bool m_altReadModeLatch = false;
    // Keys whose press was taken: their release is taken too, so one press acts once.
    QSet<int> m_takenPresses;
    std::optional<WebKeyboardShortcutPayload> m_lastRelayed;
    QDateTime m_lastRelayedAt;
    bool m_lastRelayedCopied = false;
};

} // namespace qzo
