#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <memory>
#include <vector>

namespace qzo {

// An event that any number of coroutines can wait for; completing it once resumes all of them
// from the event loop. Copies share one state.
class SharedCompletion
{
public:
    void Complete() const
    {
        if (m_state->done)
            return;
        m_state->done = true;
        for (std::coroutine_handle<> waiter : std::exchange(m_state->waiters, {})) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
    }

    bool IsCompleted() const { return m_state->done; }

    auto operator co_await() const
    {
        struct Awaiter
        {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->done; }
            void await_suspend(std::coroutine_handle<> handle) const { state->waiters.push_back(handle); }
            void await_resume() const noexcept {}
        };
        return Awaiter{m_state};
    }

private:
    struct State
    {
        bool done = false;
        std::vector<std::coroutine_handle<>> waiters;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace qzo
