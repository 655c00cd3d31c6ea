#pragma once

#include "reading/IReadingClock.h"

#include <functional>

namespace qzo {

// Display-frame callbacks for an animated control.
class IAnimationFrameSource
{
public:
    using FrameCallback = std::function<void(IReadingClock::TimePoint frameTime)>;

    virtual ~IAnimationFrameSource() = default;
    // Calls `frame` once, on the UI thread, at the next display frame; replaces a pending request.
    virtual void RequestFrame(FrameCallback frame) = 0;
    virtual void CancelFrame() = 0;
};

} // namespace qzo
