#pragma once

#include <QList>
#include <QString>
#include <QWebEngineScript>

namespace qzo {

// The document-creation scripts that give every page of a web view its message channel to the
// browser. Qt's web channel lives in the browser's own script world (`RelayWorld`), which the
// page's scripts cannot reach: there the channel object's `postRelayMessage(QString)` slot takes
// what the browser's key relays send (window.__qzoRelayPost of that world). In the page's world,
// window.chrome.webview.postMessage hands each text over as a document event, and the channel
// passes it to the `postMessage(QString)` slot: a page message, whoever sent it.
class WebMessageChannelScript
{
public:
    // The script world of the channel and the key relays.
    static constexpr quint32 RelayWorld = QWebEngineScript::ApplicationWorld;

    static QString DefaultObjectName();
    // The document event that carries a page-world text to the channel.
    static QString PageMessageEventName();

    // The channel (relay world) and the page's send function (main world), in that order.
    // Throws when the web-channel client is missing from Qt's resources.
    static QList<QWebEngineScript> Create(const QString& objectName = DefaultObjectName());
};

} // namespace qzo
