#pragma once

#include <QObject>
#include <QStringList>

namespace qzo::test {

// The web-channel object that receives the page's messages in tests; keeps every one in order,
// and apart the ones that came through the key relays' function.
class PageMessageRecorder : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void postMessage(const QString& message);
    Q_INVOKABLE void postRelayMessage(const QString& message);

    const QStringList& Messages() const { return m_messages; }
    const QStringList& RelayMessages() const { return m_relayMessages; }
    void Clear()
    {
        m_messages.clear();
        m_relayMessages.clear();
    }

Q_SIGNALS:
    void MessageReceived(const QString& message);

private:
    QStringList m_messages;
    QStringList m_relayMessages;
};

} // namespace qzo::test
