#pragma once

#include <QObject>
#include <QStringList>

namespace qzo::test {

// The web-channel object that receives the page's messages in tests; keeps every one in order,
// and apart the ones that came through the key relays' function, and the sending document's
// address that came with each page message.
class PageMessageRecorder : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void postPageMessage(const QString& message, const QString& documentAddress);
    Q_INVOKABLE void postRelayMessage(const QString& message);

    const QStringList& Messages() const { return m_messages; }
    const QStringList& RelayMessages() const { return m_relayMessages; }
    const QStringList& DocumentAddresses() const { return m_documentAddresses; }
    void Clear()
    {
        m_messages.clear();
        m_relayMessages.clear();
        m_documentAddresses.clear();
    }

Q_SIGNALS:
    void MessageReceived(const QString& message);

private:
    QStringList m_messages;
    QStringList m_relayMessages;
    QStringList m_documentAddresses;
};

} // namespace qzo::test
