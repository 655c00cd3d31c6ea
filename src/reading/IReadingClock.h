#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace qzo {

// A repeating UI-thread timer: once started it ticks every interval until stopped.
class IReadingTimer
{
public:
    virtual ~IReadingTimer() = default;
    virtual void Start() = 0;  // (re)starts the interval from now
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// How closely a timer keeps its interval. Precise timers go before coarse ones when both are due.
enum class ReadingTimerKind
{
    Precise,
    Coarse,
};

// The time the reading displays run on: a steady clock that never jumps with the wall clock, and
// UI-thread timers. Injected so that pacing and debounces can be tested without waiting.
class IReadingClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~IReadingClock() = default;
    virtual TimePoint Now() const = 0;
    virtual std::unique_ptr<IReadingTimer> CreateTimer(
        std::chrono::milliseconds interval, ReadingTimerKind kind, std::function<void()> tick) = 0;
};

// Milliseconds between two readings of the steady clock, as a fraction.
inline double ElapsedMilliseconds(IReadingClock::TimePoint from, IReadingClock::TimePoint to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace qzo
