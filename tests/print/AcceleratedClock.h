#pragma once

#include "platform/ISystemClock.h"

#include <atomic>

// The machine's clock, run a hundred times faster: every wait really lasts a hundredth of its time
// and the clock jumps on by the rest, so file ages grow as they would in real time.
class AcceleratedClock final : public qzo::ISystemClock
{
public:
    std::chrono::system_clock::time_point UtcNow() const override
    {
        return std::chrono::system_clock::now() + std::chrono::milliseconds(m_skew.load());
    }

    bool Sleep(std::chrono::milliseconds delay, const qzo::CancellationToken& cancellation) override
    {
        const std::chrono::milliseconds real = delay / 100;
        if (!cancellation.WaitFor(real)) {
            return false;
        }
        m_skew += (delay - real).count();
        return true;
    }

private:
    std::atomic<long long> m_skew{0};
};
