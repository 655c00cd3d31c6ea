#pragma once

#include "reading/IReadingClock.h"

#include <QHash>

#include <functional>
#include <memory>

namespace qzo {

// Turns the key events of a held key into one press, repeats and one release. On X11 a held key
// sends a release and a new press for every repeat; taken as they come, each repeat would end the
// held motion and start it afresh, so holding a key would never speed the line up. A release
// marked as a repeat is dropped, and any other release waits a moment: a press of the same key
// within that moment makes it a repeat instead.
class HeldDirectionKeyFilter
{
public:
    static constexpr std::chrono::milliseconds ReleaseGrace{30};

    using PressedHandler = std::function<void(int key, bool repeat)>;
    using ReleasedHandler = std::function<void(int key)>;

    HeldDirectionKeyFilter(IReadingClock& clock, PressedHandler pressed, ReleasedHandler released);
    ~HeldDirectionKeyFilter();

    void KeyPressed(int key, bool autoRepeat);
    void KeyReleased(int key, bool autoRepeat);
    bool IsHeld(int key) const { return m_held.contains(key); }

private:
    void OnReleaseGraceElapsed(int key);

    IReadingClock& m_clock;
    PressedHandler m_pressed;
    ReleasedHandler m_released;
    QHash<int, std::shared_ptr<IReadingTimer>> m_held;  // a key's pending-release timer
};

} // namespace qzo
