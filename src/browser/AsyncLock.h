#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>

namespace qzo {

// A single-entry lock for coroutines on one thread: Acquire() waits until the lock is free;
// Release() hands it to the next waiter.
class AsyncLock
{
public:
    struct Acquirer
    {
        AsyncLock& lock;
        bool await_ready() const noexcept
        {
            if (lock.m_held)
                return false;
            lock.m_held = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> handle) { lock.m_waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };

    Acquirer Acquire() { return Acquirer{*this}; }

    void Release()
    {
        if (m_waiters.empty()) {
            m_held = false;
            return;
        }
        const std::coroutine_handle<> next = m_waiters.front();
        m_waiters.pop_front();
        next.resume(); // the lock passes on still held
    }

    bool IsHeld() const { return m_held; }

private:
    bool m_held = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};

} // namespace qzo
