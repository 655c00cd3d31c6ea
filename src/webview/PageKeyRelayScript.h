#pragma once

#include <QString>
#include <QWebEngineScript>

namespace qzo {

// The page's key relays, run in the browser's own script world (`WebMessageChannelScript::RelayWorld`)
// from the creation of every top document: the all-keys relay and the keyboard-shortcut bridge.
// Both send only the reader's real key presses, through the relay function of that world, with the
// prefixes of `RelayMessagePrefixes`.
class PageKeyRelayScript
{
public:
    // Both relays as one script; running it again in the same document installs nothing more.
    static QString Source();
    static QWebEngineScript Create();
};

} // namespace qzo
