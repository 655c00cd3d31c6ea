#pragma once

#include "reading/IReadingSessionHost.h"
#include "reading/ReadingSession.h"
#include "reading/SteadyReadingClock.h"
#include "reading/WebViewReadingTextPage.h"

#include <memory>

namespace qzo {

class WebViewControl;

// The web view host as the reading session sees it.
class WebViewReadingSessionHost final : public IReadingSessionHost
{
public:
    explicit WebViewReadingSessionHost(WebViewControl& control) : m_control(control) {}

    IWebView2Handler& ScriptHandler() override;
    bool IsPageLoaded() const override;
    QString CurrentAddressString() const override;
    bool IsReadabilityLoadMaskEnabled() const override;
    int BeginReadabilityLoadMask() override;
    void HideReadabilityLoadMask(std::optional<int> key) override;
    void OpenAddress(const QString& address) override;
    void RestoreNativeWebViewInteraction(bool focus) override;
    void RefreshCurrentPagePreservingScroll() override;
    void RefreshCursorMode() override;
    bool UseApplicationCursor() const override;
    QWidget* HostWidget() const override;
    bool HasReadingModeEscapeCloseListener() const override;
    void RestoreKeyboardFocusAfterReadingTabOverlayAction(bool restoreNativeInteraction) override;
    void SetWebViewCoveredByReading(bool covered) override;

private:
    WebViewControl& m_control;
};

// What a session on a real host is built from; they must exist before the session itself.
struct WebViewReadingSessionParts
{
    explicit WebViewReadingSessionParts(WebViewControl& control);

    WebViewControl& Control;
    WebViewReadingSessionHost Host;
    WebViewReadingTextPage Page;
    SteadyReadingClock Clock;
    SingleWordOverlayControl* WordOverlay;
    LineOverlayControl* LineOverlay;
    SimplifyOverlayControl* CleanOverlay;
};

// The reading session of a web view host: built by the host's factory while the host is being
// built, it places its overlays once the host's layers exist and raises the host's reading signals.
class WebViewReadingSession final : private WebViewReadingSessionParts, public ReadingSession
{
public:
    static constexpr int OverlayZ = 10;

    explicit WebViewReadingSession(WebViewControl& control);

    // For WebViewHostServices::ReadingSessionFactory.
    static std::unique_ptr<IReadingSession> Create(WebViewControl& control);

    void InitializeReadingSessionControls() override;
};

} // namespace qzo
