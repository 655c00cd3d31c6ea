/*
 * Forwards the time to std::chrono and the delay to the token's timed wait, returning its result
 * unchanged.
 */
#include "platform/SystemClock.h"

namespace qzo {

std::chrono::system_clock::time_point SystemClock::UtcNow() const
{
    return std::chrono::system_clock::now();
}

bool SystemClock::Sleep(std::chrono::milliseconds delay, const CancellationToken& cancellation)
{
    return cancellation.WaitFor(delay);
}

} // namespace qzo
