#pragma once

#include "reading/IReadingClock.h"
#include "webview/manipulators/ScriptManipulator.h"

#include <optional>

namespace qzo {

class LineOverlayControl;

// The Marquee driver: hands the text to the line and turns play/pause into a pause or a resume in
// place. Every other Marquee command goes straight to the overlay. Needs nothing in the page.
class LineManipulator final : public ScriptManipulator
{
public:
    static constexpr std::chrono::milliseconds StartStopRepeatWindow{50};

    LineManipulator(IWebView2Handler& handler, LineOverlayControl& overlay, IReadingClock& clock);

    std::optional<QString> GetScript() const override { return QString(); }
    LineOverlayControl& Overlay() const { return m_overlay; }

    // A blank text shows the empty line.
    void SetText(const QString& text);
    // Pauses or resumes in place; repeats within 50 ms are dropped.
    void LineStartStop();
    void Dispose() {}

private:
    LineOverlayControl& m_overlay;
    IReadingClock& m_clock;
    std::optional<IReadingClock::TimePoint> m_lastToggle;
};

} // namespace qzo
