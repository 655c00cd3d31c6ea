#pragma once

#include "webview/HostClock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <vector>

namespace qzo::test {

// A clock that only moves when the test says so; due timers run in order of their due time.
class ManualHostClock final : public IHostClock
{
public:
    QDateTime UtcNow() const override { return m_now; }

    void Schedule(std::chrono::milliseconds delay, std::function<void()> action) override
    {
        m_timers.push_back(Timer{m_now.addMSecs(delay.count()), m_sequence++, std::move(action)});
    }

    // Moves time forward, running every timer that falls due (and the posted work it causes).
    void Advance(std::chrono::milliseconds span)
    {
        const QDateTime end = m_now.addMSecs(span.count());
        for (;;) {
            QCoreApplication::processEvents();
            auto next = m_timers.end();
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
                if (it->Due <= end && (next == m_timers.end() || it->Due < next->Due
                                       || (it->Due == next->Due && it->Sequence < next->Sequence)))
                    next = it;
            }
            if (next == m_timers.end())
                break;
            Timer timer = std::move(*next);
            m_timers.erase(next);
            m_now = timer.Due;
            timer.Action();
        }
        m_now = end;
        QCoreApplication::processEvents();
    }

    std::size_t PendingTimers() const { return m_timers.size(); }

private:
    struct Timer
    {
        QDateTime Due;
        long long Sequence;
        std::function<void()> Action;
    };
    QDateTime m_now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    std::vector<Timer> m_timers;
    long long m_sequence = 0;
};

} // namespace qzo::test
