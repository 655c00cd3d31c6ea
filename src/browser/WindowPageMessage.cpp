/*
 * Sorts a page's text message by its prefix and reads the JSON after it into the payload type for
 * that prefix. The context can veto a message before its payload is parsed, and whatever is not
 * accepted becomes Ignored, so the caller has a single case to skip.
 */
#include "browser/WindowPageMessage.h"

#include "core/json/AotJsonUtilities.h"
#include "webview/RelayMessagePrefixes.h"

#include <QLoggingCategory>

#include <exception>

namespace qzo {

namespace {

Q_LOGGING_CATEGORY(lcPageMessage, "qzo.browser.pagemessage")

template <typename Payload>
WindowPageMessage::Parsed ReadPayload(const QString& message, const QString& prefix)
{
    // Malformed JSON from a page must not throw into the window's message handling, so the
    // exception ends here as a debug log entry.
    try {
        std::optional<Payload> payload = AotJsonUtilities::Deserialize<Payload>(message.mid(prefix.size()));
        if (payload)
            return *payload;
    } catch (const std::exception& error) {
        qCDebug(lcPageMessage) << "dropped page message" << prefix << error.what();
    }
    return WindowPageMessage::Ignored{};
}

} // namespace

WindowPageMessage::Parsed WindowPageMessage::Parse(const QString& message, const Context& context)
{
    if (message == StartFocusAddressMessage)
        return context.StartPageShown ? Parsed{FocusAddress{}} : Parsed{Ignored{}};
    const QString addressBarPrefix = RelayMessagePrefixes::AddressBar();
    if (message.startsWith(addressBarPrefix, Qt::CaseSensitive)) {
        // With capture off the message is dropped here, whatever its payload, and is not tried
        // against the later prefixes.
        if (!context.AddressBarCaptureOn)
            return Ignored{};
        return ReadPayload<WebAddressBarPayload>(message, addressBarPrefix);
    }
    if (message.startsWith(RoutePrefix, Qt::CaseSensitive))
        return ReadPayload<WebRouteChangedPayload>(message, RoutePrefix);
    const QString keyboardPrefix = RelayMessagePrefixes::Keyboard();
    if (message.startsWith(keyboardPrefix, Qt::CaseSensitive))
        return ReadPayload<WebKeyboardShortcutPayload>(message, keyboardPrefix);
    return Ignored{};
}

} // namespace qzo
