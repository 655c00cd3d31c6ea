#pragma once

#include "webview/HostClock.h"
#include "core/UiDispatcher.h"
#include "core/WindowWaits.h"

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

// co_await AbandonableDelay{clock, delay, waits, owner}: resumes after the delay from the clock's
// timer, registered in the owner's waits; when the owner abandons them first (as it goes), the wait
// ends at once with WindowClosedError thrown, so the waiting work unwinds instead of staying
// suspended.
struct AbandonableDelay
{
    IHostClock& clock;
    std::chrono::milliseconds delay;
    WindowWaits& waits;
    QObject* owner;
    bool abandoned = false;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        const std::optional<WindowWaits::Ticket> ticket = waits.Add(handle, &abandoned);
        if (!ticket)
            return false;
        QPointer<QObject> guard(owner);
        WindowWaits* const list = &waits;
        clock.Schedule(delay, [guard, list, ticket = *ticket] {
            if (guard)
                list->Resume(ticket);
        });
        return true;
    }
    void await_resume() const
    {
        if (abandoned)
            throw WindowClosedError();
    }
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

// co_await AbandonableYield{owner, priority, waits}: resumes when the UI dispatcher reaches that
// priority, registered in the owner's waits like AbandonableDelay; abandoned first, the wait ends
// at once with WindowClosedError thrown.
struct AbandonableYield
{
    QObject* owner;
    UiPriority priority;
    WindowWaits& waits;
    bool abandoned = false;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        const std::optional<WindowWaits::Ticket> ticket = waits.Add(handle, &abandoned);
        if (!ticket)
            return false;
        // The dispatcher drops the turn when the owner, and with it the list, is gone.
        WindowWaits* const list = &waits;
        UiDispatcher::Post(owner, [list, ticket = *ticket] { list->Resume(ticket); }, priority);
        return true;
    }
    void await_resume() const
    {
        if (abandoned)
            throw WindowClosedError();
    }
};

} // namespace qzo
