#include "webengine/PageMessageRecorder.h"

namespace qzo::test {

void PageMessageRecorder::postMessage(const QString& message)
{
    m_messages.append(message);
    Q_EMIT MessageReceived(message);
}

} // namespace qzo::test
