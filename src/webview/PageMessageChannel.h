#pragma once

#include "webview/KeyRelayRateLimit.h"

#include <QObject>
#include <QString>

#include <functional>

class QWebEnginePage;

namespace qzo {

// The one object a page's messages reach over the web channel, which lives in the browser's own
// script world (see WebMessageChannelScript). Texts that the page's world sent arrive at
// postPageMessage, with the address of the document that sent them as that world reads it (the
// page cannot change it there); the browser's key relays send theirs to postRelayMessage. Key
// presses and address-bar typing are believed only from the relays, presses at most at a person's
// rate (a key's release always passes, so that a held key never stays down): the same messages
// from the page's world are dropped, and so is anything else sent as a relay message. The host
// hears the messages that pass as MessageReceived.
class PageMessageChannel : public QObject
{
    Q_OBJECT

public:
    // Name under which the object is published to the page.
    static constexpr const char* PublishedName = "qzoHost";

    // A key relay's report of a released key.
    static bool IsKeyRelease(const QString& message);

    // nowMs: a steady clock in milliseconds for the rate limit; the process's own when empty.
    explicit PageMessageChannel(QObject* parent = nullptr, std::function<qint64()> nowMs = {});

    // Publishes a fresh channel with this object on the page (replacing any earlier one).
    void AttachTo(QWebEnginePage* page);

public Q_SLOTS:
    // Called from the page's world. Anything that is not text arrives as the empty text.
    void postPageMessage(const QString& message, const QString& documentAddress);
    // Called by the key relays of the browser's own script world.
    void postRelayMessage(const QString& message);

Q_SIGNALS:
    // documentAddress: the sending document's address for a page message, empty for a relay's.
    void MessageReceived(const QString& message, const QString& documentAddress);

private:
    std::function<qint64()> m_nowMs;
    KeyRelayRateLimit m_relayRate;
};

} // namespace qzo
