#pragma once

#include <QString>

namespace qzo {

// The prefixes of the messages that only the browser's key relays may send: key presses and
// releases, and typing into the address bar from the page. The relay scripts have them filled in
// when they are loaded, the page-message channel filters by them and the window reads by them, so
// all three always agree.
class RelayMessagePrefixes
{
public:
    static QString Keyboard() { return QStringLiteral("QZO_KEYBOARD_"); }
    static QString AddressBar() { return QStringLiteral("QZO_ADDRBAR_"); }

    // The message begins with one of the prefixes (letter case included).
    static bool IsRelayMessage(const QString& message)
    {
        return message.startsWith(Keyboard(), Qt::CaseSensitive) || message.startsWith(AddressBar(), Qt::CaseSensitive);
    }
};

} // namespace qzo
