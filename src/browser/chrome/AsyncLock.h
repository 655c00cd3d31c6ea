#pragma once

#include <coroutine>
#include <deque>

namespace qzo {

// A single-holder lock for coroutines on one thread: LockAsync() waits until the holder calls
// Unlock(), which hands the lock straight to the next waiter.
class AsyncLock
{
public:
    struct Awaiter
    {
        AsyncLock* lock;
        bool await_ready() const noexcept
        {
            if (!lock->m_held) {
                lock->m_held = true;
                return true;
            }
            return false;
        }
        void await_suspend(std::coroutine_handle<> handle) { lock->m_waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };

    Awaiter LockAsync() { return Awaiter{this}; }
    bool IsHeld() const { return m_held; }

    void Unlock()
    {
        if (m_waiters.empty()) {
            m_held = false;
            return;
        }
        std::coroutine_handle<> next = m_waiters.front();
        m_waiters.pop_front();
        next.resume();  // the lock stays held, now by the resumed waiter
    }

private:
    bool m_held = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};

}  // namespace qzo
