/*
 * Builds a repeating timer from one-shot clock actions, each of which schedules its successor and
 * then posts the tick. Pending actions cannot be withdrawn, so they hold the shared state weakly
 * and carry the run number they were made for.
 */
#include "webview/HostIntervalTimer.h"

namespace qzo {

HostIntervalTimer::HostIntervalTimer(IHostClock& clock, QObject* owner, std::chrono::milliseconds interval,
                                     UiPriority priority, std::function<void()> tick)
    : m_shared(std::make_shared<Shared>(Shared{&clock, owner, interval, priority, std::move(tick)}))
{
}

HostIntervalTimer::~HostIntervalTimer()
{
    Stop();
}

void HostIntervalTimer::Start()
{
    if (m_shared->Active)
        return;
    m_shared->Active = true;
    ++m_shared->Run;
    ScheduleNext(m_shared);
}

void HostIntervalTimer::Stop()
{
    m_shared->Active = false;
    // Outdates pending actions: Start makes Run 1, Stop 2, the next Start 3, so an action left
    // from run 1 ends instead of forming a second chain.
    ++m_shared->Run;
}

bool HostIntervalTimer::IsActive() const
{
    return m_shared->Active;
}

void HostIntervalTimer::ScheduleNext(const std::shared_ptr<Shared>& shared)
{
    std::weak_ptr<Shared> weak = shared;
    const int run = shared->Run;
    shared->Clock->Schedule(shared->Interval, [weak, run] {
        const std::shared_ptr<Shared> current = weak.lock();
        if (!current || !current->Active || current->Run != run || !current->Owner)
            return;
        ScheduleNext(current);
        UiDispatcher::Post(
            current->Owner,
            [weak, run] {
                // Checked again, as Stop may come between the post and the tick.
                const std::shared_ptr<Shared> live = weak.lock();
                if (live && live->Active && live->Run == run)
                    live->Tick();
            },
            current->Priority);
    });
}

} // namespace qzo
