#pragma once

#include "webview/HostClock.h"
#include "core/UiDispatcher.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

namespace qzo {

// A repeating UI timer on the host clock: every interval it posts its tick to the UI thread at
// its priority, until it is stopped or its owner is gone.
class HostIntervalTimer
{
public:
    HostIntervalTimer(IHostClock& clock, QObject* owner, std::chrono::milliseconds interval, UiPriority priority,
                      std::function<void()> tick);
    ~HostIntervalTimer();
    HostIntervalTimer(const HostIntervalTimer&) = delete;
    HostIntervalTimer& operator=(const HostIntervalTimer&) = delete;

    void Start();
    void Stop();
    bool IsActive() const;

private:
    struct Shared
    {
        IHostClock* Clock;
        QPointer<QObject> Owner;
        std::chrono::milliseconds Interval;
        UiPriority Priority;
        std::function<void()> Tick;
        bool Active = false;
        int Run = 0;
    };
    static void ScheduleNext(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> m_shared;
};

} // namespace qzo
