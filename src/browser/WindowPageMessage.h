#pragma once

#include "core/messages/WebAddressBarPayload.h"
#include "core/messages/WebKeyboardShortcutPayload.h"
#include "core/messages/WebRouteChangedPayload.h"

#include <QString>

#include <variant>

namespace qzo {

// The page messages that concern the window itself, read from the text the page sent.
// Everything a page sends is outside input: a message that does not fit is dropped.
class WindowPageMessage
{
public:
    struct Ignored {};
    struct FocusAddress {};

    using Parsed = std::variant<Ignored, FocusAddress, WebAddressBarPayload, WebRouteChangedPayload, WebKeyboardShortcutPayload>;

    // What the window knows about the page that sent the message.
    struct Context
    {
        // The browser itself turned on the page's address-bar capture (a typing session runs).
        bool AddressBarCaptureOn = false;
        // The page shown is the built-in start page.
        bool StartPageShown = false;
    };

    static inline const QString StartFocusAddressMessage = QStringLiteral("QZO_START_FOCUS_ADDRESS");
    static inline const QString RoutePrefix = QStringLiteral("QZO_ROUTE_");

    // Prefixes (the key relays' ones from RelayMessagePrefixes) are compared exactly (letter case included), first match wins. Payloads that
    // are not valid JSON, or are JSON null, give Ignored.
    static Parsed Parse(const QString& message, const Context& context);
};

} // namespace qzo
