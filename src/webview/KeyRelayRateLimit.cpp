/*
 * Keeps the times of accepted messages, oldest first, as a sliding window of one second.
 */
#include "webview/KeyRelayRateLimit.h"

namespace qzo {

KeyRelayRateLimit::KeyRelayRateLimit(int maxPerSecond)
    : m_maxPerSecond(maxPerSecond)
{
}

bool KeyRelayRateLimit::TryTake(qint64 nowMs)
{
    // A time exactly 1000 ms old no longer counts.
    while (!m_taken.empty() && nowMs - m_taken.front() >= 1000)
        m_taken.pop_front();
    if (static_cast<int>(m_taken.size()) >= m_maxPerSecond)
        return false;
    m_taken.push_back(nowMs);
    return true;
}

} // namespace qzo
