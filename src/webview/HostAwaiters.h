#pragma once

#include "webview/HostClock.h"
#include "core/UiDispatcher.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <coroutine>

namespace qzo {

// co_await GuardedHostDelay{clock, delay, owner}: resumes after the delay from the clock's timer,
// and never once the owner is gone (the waiting work is then simply dropped).
struct GuardedHostDelay
{
    IHostClock& clock;
    std::chrono::milliseconds delay;
    QObject* owner;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QPointer<QObject> guard(owner);
        clock.Schedule(delay, [guard, handle] {
            if (guard)
                handle.resume();
        });
    }
    void await_resume() const noexcept {}
};

// co_await UiYield{owner, priority}: resumes when the UI dispatcher reaches that priority.
struct UiYield
{
    QObject* owner;
    UiPriority priority;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        UiDispatcher::Post(owner, [handle] { handle.resume(); }, priority);
    }
    void await_resume() const noexcept {}
};

} // namespace qzo
