#include "webengine/PageMessageRecorder.h"

namespace qzo::test {

void PageMessageRecorder::postMessage(const QString& message)
{
    m_messages.append(message);
    Q_EMIT MessageReceived(message);
}

void PageMessageRecorder::postRelayMessage(const QString& message)
{
    m_relayMessages.append(message);
    postMessage(message);
}

} // namespace qzo::test
