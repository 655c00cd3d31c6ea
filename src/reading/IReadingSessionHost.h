#pragma once

#include <QString>

class QWidget;

#include <optional>

namespace qzo {

class IWebView2Handler;

// What the reading session needs of the web view host it works on: the page's scripts for the
// reading drivers, the page state for restore checks, the load mask, and following a link.
class IReadingSessionHost
{
public:
    virtual ~IReadingSessionHost() = default;

    virtual IWebView2Handler& ScriptHandler() = 0;
    virtual bool IsPageLoaded() const = 0;
    virtual QString CurrentAddressString() const = 0;

    virtual bool IsReadabilityLoadMaskEnabled() const = 0;
    virtual int BeginReadabilityLoadMask() = 0;
    // No key hides the mask for every key.
    virtual void HideReadabilityLoadMask(std::optional<int> key) = 0;

    // Opens the address in the web view, adding it to the history, scrolled to the top.
    virtual void OpenAddress(const QString& address) = 0;
    virtual void RestoreNativeWebViewInteraction(bool focus) = 0;
    // Reloads the page in place (at most every 1.5 s), coming back at the same scroll position.
    virtual void RefreshCurrentPagePreservingScroll() = 0;
    // The pointer over the page is worked out again (a reading control may now cover it).
    virtual void RefreshCursorMode() = 0;
    virtual bool UseApplicationCursor() const = 0;
    // The control the reading tabs are laid over; none when there is nothing to place them on.
    virtual QWidget* HostWidget() const = 0;
    // Whether the window leaves reading itself when an Escape close of the reading tab completes.
    virtual bool HasReadingModeEscapeCloseListener() const = 0;
    // After a click on a reading tab: the main window comes to the front, and either the page
    // gets its interaction and focus back, or the host takes the keyboard for the reading keys.
    virtual void RestoreKeyboardFocusAfterReadingTabOverlayAction(bool restoreNativeInteraction) = 0;
    // Whether an opaque reading view covers the whole page: the web view under it is then hidden, so
    // that it neither draws a page that changes nor is drawn with every frame of the reading view
    // (a hidden page's timers also slow down to one wake-up a second).
    virtual void SetWebViewCoveredByReading(bool covered) = 0;
};

} // namespace qzo
