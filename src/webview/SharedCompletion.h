#pragma once

#include "core/WindowWaits.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <memory>
#include <vector>

namespace qzo {

// An event that any number of coroutines can wait for; completing it once resumes all of them
// from the event loop. Cancel ends every wait at once instead, inside the call, with
// WindowClosedError thrown into the waiters: their owner is going away. Copies share one state.
class SharedCompletion
{
public:
    void Complete() const
    {
        if (m_state->done)
            return;
        m_state->done = true;
        if (m_state->waiters.empty())
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state = m_state] {
                // One at a time: a resumed waiter may cancel the others.
                while (!state->waiters.empty()) {
                    const std::coroutine_handle<> waiter = state->waiters.front();
                    state->waiters.erase(state->waiters.begin());
                    waiter.resume();
                }
            },
            Qt::QueuedConnection);
    }

    // Ends every wait still open with WindowClosedError, also those completed but not yet resumed.
    void Cancel() const
    {
        m_state->done = true;
        m_state->cancelled = true;
        while (!m_state->waiters.empty()) {
            const std::coroutine_handle<> waiter = m_state->waiters.front();
            m_state->waiters.erase(m_state->waiters.begin());
            waiter.resume();
        }
    }

    bool IsCompleted() const { return m_state->done; }

    auto operator co_await() const
    {
        struct Awaiter
        {
            std::shared_ptr<State> state;
            // Once completed, later waiters go on at once (after those still to be resumed).
            bool await_ready() const noexcept { return state->cancelled || (state->done && state->waiters.empty()); }
            void await_suspend(std::coroutine_handle<> handle) const { state->waiters.push_back(handle); }
            void await_resume() const
            {
                if (state->cancelled)
                    throw WindowClosedError();
            }
        };
        return Awaiter{m_state};
    }

private:
    struct State
    {
        bool done = false;
        bool cancelled = false;
        std::vector<std::coroutine_handle<>> waiters;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace qzo
