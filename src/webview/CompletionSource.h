#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <memory>
#include <utility>

namespace qzo {

// A result that several racers may try to set; the first one wins. One coroutine
// may wait for it. The waiter always resumes from the event loop, never inside
// the code that set the result.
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
        if (auto waiter = std::exchange(m_state->waiter, {})) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
        return true;
    }

    bool IsCompleted() const { return m_state->done; }

    auto operator co_await() const
    {
        struct Awaiter
        {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->done; }
            void await_suspend(std::coroutine_handle<> handle) const { state->waiter = handle; }
            T await_resume() const { return state->value; }
        };
        return Awaiter{m_state};
    }

private:
    struct State
    {
        bool done = false;
        T value{};
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace qzo
