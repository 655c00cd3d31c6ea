/*
 * Delivers one callback per request through a timer whose length is worked out afresh from the
 * control's screen at each request, so a move to another screen counts from the next frame.
 */
#include "reading/DisplayFrameSource.h"

#include <QScreen>
#include <QWidget>

#include <cmath>

namespace qzo {

DisplayFrameSource::DisplayFrameSource(QWidget* control, IReadingClock& clock)
    : m_control(control)
    , m_clock(clock)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        // Emptied before the call, so that a callback requesting the next frame does not have that
        // request wiped afterwards.
        FrameCallback frame = std::move(m_frame);
        m_frame = nullptr;
        if (frame)
            frame(m_clock.Now());
    });
}

std::chrono::milliseconds DisplayFrameSource::FrameInterval(double refreshRate)
{
    if (!std::isfinite(refreshRate) || refreshRate < 1)
        refreshRate = 60;
    // 60 Hz gives 16.67, rounded to 17 ms; the floor of 1 ms catches rates above 2000 Hz, which
    // would round to 0.
    return std::chrono::milliseconds(std::max(1L, std::lround(1000.0 / refreshRate)));
}

void DisplayFrameSource::RequestFrame(FrameCallback frame)
{
    m_frame = std::move(frame);
    const QScreen* screen = m_control ? m_control->screen() : nullptr;
    m_timer.start(FrameInterval(screen ? screen->refreshRate() : 60));
}

void DisplayFrameSource::CancelFrame()
{
    m_timer.stop();
    m_frame = nullptr;
}

} // namespace qzo
