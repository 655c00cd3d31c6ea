#pragma once

#include "reading/IReadingClock.h"

namespace qzo {

// The real reading clock: std::chrono::steady_clock and QTimer.
class SteadyReadingClock final : public IReadingClock
{
public:
    TimePoint Now() const override;
    std::unique_ptr<IReadingTimer> CreateTimer(
        std::chrono::milliseconds interval, ReadingTimerKind kind, std::function<void()> tick) override;
};

} // namespace qzo
