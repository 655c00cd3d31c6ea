#include "reading/HeldDirectionKeyFilter.h"

namespace qzo {

HeldDirectionKeyFilter::HeldDirectionKeyFilter(IReadingClock& clock, PressedHandler pressed, ReleasedHandler released)
    : m_clock(clock)
    , m_pressed(std::move(pressed))
    , m_released(std::move(released))
{
}

HeldDirectionKeyFilter::~HeldDirectionKeyFilter() = default;

void HeldDirectionKeyFilter::KeyPressed(int key, bool autoRepeat)
{
    const auto held = m_held.find(key);
    const bool repeat = autoRepeat || held != m_held.end();
    if (held == m_held.end()) {
        m_held.insert(key, m_clock.CreateTimer(ReleaseGrace, ReadingTimerKind::Precise,
            [this, key] { OnReleaseGraceElapsed(key); }));
    } else {
        held.value()->Stop();  // the release before this press was part of a repeat
    }
    if (m_pressed)
        m_pressed(key, repeat);
}

void HeldDirectionKeyFilter::KeyReleased(int key, bool autoRepeat)
{
    if (autoRepeat)
        return;  // the repeat's own press follows
    const auto held = m_held.find(key);
    if (held == m_held.end()) {
        if (m_released)
            m_released(key);
        return;
    }
    held.value()->Start();
}

void HeldDirectionKeyFilter::OnReleaseGraceElapsed(int key)
{
    // Keep the timer alive until this tick has returned.
    const std::shared_ptr<IReadingTimer> timer = m_held.take(key);
    if (timer)
        timer->Stop();
    if (m_released)
        m_released(key);
}

} // namespace qzo
