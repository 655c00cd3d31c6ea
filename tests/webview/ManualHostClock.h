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
            ProcessPostedWork();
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
        ProcessPostedWork();
    }

    std::size_t PendingTimers() const { return m_timers.size(); }

private:
    // Posted work may post more (a step that yields to the dispatcher twice): a few passes let
    // such chains reach their next timer before the clock decides that nothing is due.
    static void ProcessPostedWork()
    {
        for (int pass = 0; pass < 8; ++pass)
            QCoreApplication::processEvents();
    }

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
