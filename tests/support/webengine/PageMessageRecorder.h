#pragma once

#include <QObject>
#include <QStringList>

namespace qzo::test {

// The web-channel object that receives the page's messages in tests; keeps every one in order.
class PageMessageRecorder : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void postMessage(const QString& message);

    const QStringList& Messages() const { return m_messages; }
    void Clear() { m_messages.clear(); }

Q_SIGNALS:
    void MessageReceived(const QString& message);

private:
    QStringList m_messages;
};

} // namespace qzo::test
