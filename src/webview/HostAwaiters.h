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

// Registers an abandonable wait in the owner's waits and hands the list and the wait's ticket to
// `schedule`, which arranges the resumption; false (the caller must not suspend) once the waits
// were abandoned.
template <typename Schedule>
bool SuspendAbandonable(WindowWaits& waits, std::coroutine_handle<> handle, bool& abandoned, Schedule schedule)
{
    const std::optional<WindowWaits::Ticket> ticket = waits.Add(handle, &abandoned);
    if (!ticket)
        return false;
    schedule(&waits, *ticket);
    return true;
}

inline void ThrowIfAbandoned(bool abandoned)
{
    if (abandoned)
        throw WindowClosedError();
}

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
        return SuspendAbandonable(waits, handle, abandoned, [this](WindowWaits* list, WindowWaits::Ticket ticket) {
            clock.Schedule(delay, [guard = QPointer<QObject>(owner), list, ticket] {
                if (guard)
                    list->Resume(ticket);
            });
        });
    }
    void await_resume() const { ThrowIfAbandoned(abandoned); }
};

// co_await AbandonableYield{owner, priority, waits}: resumes when the UI dispatcher reaches that
// priority, registered in the owner's waits like AbandonableDelay.
struct AbandonableYield
{
    QObject* owner;
    UiPriority priority;
    WindowWaits& waits;
    bool abandoned = false;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        // The dispatcher drops the turn when the owner, and with it the list, is gone.
        return SuspendAbandonable(waits, handle, abandoned, [this](WindowWaits* list, WindowWaits::Ticket ticket) {
            UiDispatcher::Post(owner, [list, ticket] { list->Resume(ticket); }, priority);
        });
    }
    void await_resume() const { ThrowIfAbandoned(abandoned); }
};

} // namespace qzo
