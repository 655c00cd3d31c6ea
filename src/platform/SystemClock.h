#pragma once

#include "platform/ISystemClock.h"

namespace qzo {

// The machine's clock; waits end early on cancellation.
class SystemClock final : public ISystemClock
{
public:
    std::chrono::system_clock::time_point UtcNow() const override;
    bool Sleep(std::chrono::milliseconds delay, const CancellationToken& cancellation) override;
};

} // namespace qzo
