#pragma once

#include <QDateTime>
#include <chrono>
#include <coroutine>
#include <functional>

namespace qzo {

// Time as the web view host sees it: the current UTC time and one-shot timers
// on the UI thread. Injected so that time rules can be tested without waiting.
class IHostClock
{
public:
    virtual ~IHostClock() = default;
    virtual QDateTime UtcNow() const = 0;
    // Runs the action once, on the UI thread, after the delay.
    virtual void Schedule(std::chrono::milliseconds delay, std::function<void()> action) = 0;
};

// The real clock: system UTC time and Qt single-shot timers.
class QtHostClock final : public IHostClock
{
public:
    QDateTime UtcNow() const override;
    void Schedule(std::chrono::milliseconds delay, std::function<void()> action) override;
};

// co_await HostDelay{clock, 10s}: resumes the coroutine from the clock's timer.
struct HostDelay
{
    IHostClock& clock;
    std::chrono::milliseconds delay;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        clock.Schedule(delay, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

} // namespace qzo
