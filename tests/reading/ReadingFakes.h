#pragma once

#include "reading/IAnimationFrameSource.h"
#include "reading/IReadingClock.h"
#include "webview/IWebView2Handler.h"

#include <algorithm>
#include <vector>

namespace qzo::test {

// A steady clock that moves only when the test says so; its timers tick as time passes.
class FakeReadingClock final : public IReadingClock
{
public:
    TimePoint Now() const override { return m_now; }

    std::unique_ptr<IReadingTimer> CreateTimer(
        std::chrono::milliseconds interval, ReadingTimerKind kind, std::function<void()> tick) override
    {
        return std::make_unique<Timer>(*this, interval, kind, std::move(tick));
    }

    // Moves time forward, ticking every timer that falls due on the way, in order of due time.
    void Advance(std::chrono::milliseconds span)
    {
        const TimePoint end = m_now + span;
        for (;;) {
            Timer* next = nullptr;
            for (Timer* timer : m_timers) {
                if (timer->Due && *timer->Due <= end && (!next || *timer->Due < *next->Due))
                    next = timer;
            }
            if (!next)
                break;
            m_now = std::max(m_now, *next->Due);  // a timer overdue after a Jump ticks now
            next->Due = m_now + next->Interval;
            next->Tick();  // may stop or delete the timer
        }
        m_now = end;
    }

    // Moves time forward without ticking any timer, as a stalled UI thread would.
    void Jump(std::chrono::milliseconds span) { m_now += span; }

private:
    struct Timer final : IReadingTimer
    {
        Timer(FakeReadingClock& clock, std::chrono::milliseconds interval, ReadingTimerKind, std::function<void()> tick)
            : Clock(clock), Interval(interval), Tick(std::move(tick))
        {
            Clock.m_timers.push_back(this);
        }
        ~Timer() override { std::erase(Clock.m_timers, this); }
        void Start() override { Due = Clock.m_now + Interval; }
        void Stop() override { Due.reset(); }
        bool IsActive() const override { return Due.has_value(); }

        FakeReadingClock& Clock;
        std::chrono::milliseconds Interval;
        std::function<void()> Tick;
        std::optional<TimePoint> Due;
    };

    TimePoint m_now = TimePoint(std::chrono::hours(1));
    std::vector<Timer*> m_timers;
};

// Display frames that come only when the test steps them.
class FakeFrameSource final : public IAnimationFrameSource
{
public:
    void RequestFrame(FrameCallback frame) override
    {
        m_frame = std::move(frame);
        ++Requests;
    }
    void CancelFrame() override { m_frame = nullptr; }
    bool Pending() const { return bool(m_frame); }

    // Delivers the pending frame, if any, at the given time.
    bool Step(IReadingClock::TimePoint frameTime)
    {
        FrameCallback frame = std::move(m_frame);
        m_frame = nullptr;
        if (!frame)
            return false;
        frame(frameTime);
        return true;
    }

    int Requests = 0;

private:
    FrameCallback m_frame;
};

// A page that is never there: the reading drivers need none.
class NoPageHandler final : public IWebView2Handler
{
public:
    QCoro::Task<> ExecuteScriptAsync(QString) override { co_return; }
    QCoro::Task<> EnsureQzoEngineAsync(QString) override { co_return; }
    QCoro::Task<QString> EvaluateScriptAsync(QString, std::optional<std::chrono::milliseconds>) override
    {
        co_return QString();
    }
};

} // namespace qzo::test
