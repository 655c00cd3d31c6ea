#pragma once

#include "core/WindowWaits.h"

#include <QCoreApplication>
#include <QString>
#include <QElapsedTimer>
#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

namespace qzo::test {

// Starts a task and records its result when it finishes, so that a test can move a
// manual clock while the task waits.
template <typename T>
class TaskProbe
{
public:
    explicit TaskProbe(QCoro::Task<T> task)
    {
        Watch(std::move(task), m_result);
    }

    bool IsDone() const { return m_result->has_value(); }
    const T& Result() const { return **m_result; }

private:
    static QCoro::Task<> Watch(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> result)
    {
        *result = co_await std::move(task);
    }
    std::shared_ptr<std::optional<T>> m_result = std::make_shared<std::optional<T>>();
};

template <>
class TaskProbe<void>
{
public:
    explicit TaskProbe(QCoro::Task<> task) { Watch(std::move(task), m_done); }
    bool IsDone() const { return *m_done; }

private:
    static QCoro::Task<> Watch(QCoro::Task<> task, std::shared_ptr<bool> done)
    {
        co_await std::move(task);
        *done = true;
    }
    std::shared_ptr<bool> m_done = std::make_shared<bool>(false);
};

// How a task ended, in *end: empty while it runs, "done", or "closed" when the host it waited on
// went away (WindowClosedError).
template <typename T>
QCoro::Task<> RecordEnd(QCoro::Task<T> task, std::shared_ptr<QString> end)
{
    try {
        co_await std::move(task);
        *end = QStringLiteral("done");
    } catch (const WindowClosedError&) {
        *end = QStringLiteral("closed");
    }
}

// Runs the event loop until the condition holds or the time is up.
template <typename Condition>
bool SpinUntil(Condition condition, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace qzo::test
