#pragma once

#include "platform/ISystemClock.h"

// A clock that stands still until a wait moves it on; waits return at once.
class ManualClock final : public qzo::ISystemClock
{
public:
    std::chrono::system_clock::time_point UtcNow() const override { return now; }

    bool Sleep(std::chrono::milliseconds delay, const qzo::CancellationToken& cancellation) override
    {
        ++sleeps;
        if (cancellation.IsCancellationRequested()) {
            return false;
        }
        now += delay;
        return true;
    }

    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
    int sleeps = 0;
};
