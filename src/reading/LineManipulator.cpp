/*
 * Passes text to the overlay and toggles its pause state, dropping toggles that follow too
 * closely.
 */
#include "reading/LineManipulator.h"

#include "reading/LineOverlayControl.h"

namespace qzo {

LineManipulator::LineManipulator(IWebView2Handler& handler, LineOverlayControl& overlay, IReadingClock& clock)
    : ScriptManipulator(handler)
    , m_overlay(overlay)
    , m_clock(clock)
{
}

void LineManipulator::SetText(const QString& text)
{
    m_overlay.SetText(text.trimmed().isEmpty() ? QString() : text);
}

void LineManipulator::LineStartStop()
{
    const IReadingClock::TimePoint now = m_clock.Now();
    if (m_lastToggle && now - *m_lastToggle <= StartStopRepeatWindow)
        return;
    if (m_overlay.IsPaused())
        m_overlay.ResumeScrolling();
    else
        m_overlay.PauseScrolling();
    // Dropped calls never get here, so the window runs from the last accepted toggle: of calls at
    // 0, 40 and 60 ms, the first and third act.
    m_lastToggle = now;
}

} // namespace qzo
