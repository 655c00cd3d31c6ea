#pragma once

#include "core/WindowWaits.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <memory>
#include <utility>

namespace qzo {

// A result that several racers may try to set; the first one wins. One coroutine
// may wait for it. The waiter always resumes from the event loop, never inside
// the code that set the result. Cancel ends the wait at once instead, inside the
// call, with WindowClosedError thrown into the waiter: its owner is going away
// (also when a result came in but the waiter has not resumed with it yet).
template <typename T>
class CompletionSource
{
public:
    bool TrySetResult(T value) const
    {
        if (m_state->done)
            return false;
        m_state->done = true;
        m_state->value = std::move(value);
        if (m_state->waiter) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [state = m_state] {
                    if (auto waiter = std::exchange(state->waiter, {}))
                        waiter.resume();
                },
                Qt::QueuedConnection);
        }
        return true;
    }

    // Ends the wait with WindowClosedError; later results are ignored. True when a waiter ended.
    bool Cancel() const
    {
        m_state->done = true;
        m_state->cancelled = true;
        if (auto waiter = std::exchange(m_state->waiter, {})) {
            waiter.resume();
            return true;
        }
        return false;
    }

    bool IsCompleted() const { return m_state->done; }

    auto operator co_await() const
    {
        struct Awaiter
        {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->done; }
            void await_suspend(std::coroutine_handle<> handle) const { state->waiter = handle; }
            T await_resume() const
            {
                if (state->cancelled)
                    throw WindowClosedError();
                return state->value;
            }
        };
        return Awaiter{m_state};
    }

private:
    struct State
    {
        bool done = false;
        bool cancelled = false;
        T value{};
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace qzo
