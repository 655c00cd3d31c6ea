#pragma once

#include <QtGlobal>

#include <deque>

namespace qzo {

// Lets the key relays' messages through at most at the rate a person can press keys (held keys
// repeating included): no more than `maxPerSecond` within any second. Times are milliseconds of
// one steady clock.
class KeyRelayRateLimit
{
public:
    static constexpr int DefaultMaxPerSecond = 80;

    explicit KeyRelayRateLimit(int maxPerSecond = DefaultMaxPerSecond);

    // True when a message at this time is still within the rate; only those are counted.
    bool TryTake(qint64 nowMs);

private:
    int m_maxPerSecond;
    std::deque<qint64> m_taken;
};

} // namespace qzo
