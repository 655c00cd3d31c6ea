/*
 * Files each message in its lists before emitting MessageReceived, so a directly connected slot
 * that reads the recorder already finds it there.
 */
#include "webengine/PageMessageRecorder.h"

namespace qzo::test {

void PageMessageRecorder::postPageMessage(const QString& message, const QString& documentAddress)
{
    m_documentAddresses.append(documentAddress);
    m_messages.append(message);
    Q_EMIT MessageReceived(message);
}

void PageMessageRecorder::postRelayMessage(const QString& message)
{
    m_relayMessages.append(message);
    m_messages.append(message);
    Q_EMIT MessageReceived(message);
}

} // namespace qzo::test
