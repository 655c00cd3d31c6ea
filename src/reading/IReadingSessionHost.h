#pragma once

#include <QString>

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
};

} // namespace qzo
