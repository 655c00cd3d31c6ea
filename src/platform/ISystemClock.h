#pragma once

#include "platform/CancellationToken.h"

#include <chrono>

namespace qzo {

// The current UTC time and cancellable waits of a worker thread. Injected so that rules measured in
// seconds can be tested without waiting for them.
class ISystemClock
{
public:
    virtual ~ISystemClock() = default;

    virtual std::chrono::system_clock::time_point UtcNow() const = 0;

    // Blocks for `delay`; true when it passed, false when cancellation ended it.
    virtual bool Sleep(std::chrono::milliseconds delay, const CancellationToken& cancellation) = 0;
};

} // namespace qzo
