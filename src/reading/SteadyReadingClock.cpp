/*
 * Reads time from the monotonic steady clock and wraps QTimer for repeating ticks. CreateTimer
 * returns a stopped timer owned by the caller; ticks come through the event loop of the thread
 * that made it, once Start was called.
 */
#include "reading/SteadyReadingClock.h"

#include <QTimer>

namespace qzo {

namespace {

class QtReadingTimer final : public IReadingTimer
{
public:
    QtReadingTimer(std::chrono::milliseconds interval, ReadingTimerKind kind, std::function<void()> tick)
    {
        m_timer.setInterval(interval);
        m_timer.setTimerType(kind == ReadingTimerKind::Precise ? Qt::PreciseTimer : Qt::CoarseTimer);
        // The QTimer is its own context object, so destroying the wrapper also ends the ticks.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(tick));
    }

    void Start() override { m_timer.start(); }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

IReadingClock::TimePoint SteadyReadingClock::Now() const
{
    return std::chrono::steady_clock::now();
}

std::unique_ptr<IReadingTimer> SteadyReadingClock::CreateTimer(
    std::chrono::milliseconds interval, ReadingTimerKind kind, std::function<void()> tick)
{
    return std::make_unique<QtReadingTimer>(interval, kind, std::move(tick));
}

} // namespace qzo
