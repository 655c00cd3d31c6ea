#pragma once

#include "webview/HostClock.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <optional>

namespace qzo::test {

// The real clock whose reading can be held still and moved on by hand; its timers stay real.
class HoldableClock final : public IHostClock
{
public:
    QDateTime UtcNow() const override { return m_held ? *m_held : m_real.UtcNow(); }
    void Schedule(std::chrono::milliseconds delay, std::function<void()> action) override
    {
        m_real.Schedule(delay, std::move(action));
    }
    void Hold() { m_held = m_real.UtcNow(); }
    void Release() { m_held.reset(); }

private:
    QtHostClock m_real;
    std::optional<QDateTime> m_held;
};

} // namespace qzo::test
