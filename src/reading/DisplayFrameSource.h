#pragma once

#include "reading/IAnimationFrameSource.h"

#include <QPointer>
#include <QTimer>

class QWidget;

namespace qzo {

// Frames paced at the refresh rate of the screen the control is on (60 Hz when it is unknown),
// stamped with the reading clock. Qt widgets get no display-synchronised callback, so a precise
// single-shot timer stands in for it; nothing ticks while no frame is requested.
class DisplayFrameSource final : public IAnimationFrameSource
{
public:
    DisplayFrameSource(QWidget* control, IReadingClock& clock);

    void RequestFrame(FrameCallback frame) override;
    void CancelFrame() override;

    // The frame interval for a refresh rate in hertz.
    static std::chrono::milliseconds FrameInterval(double refreshRate);

private:
    QPointer<QWidget> m_control;
    IReadingClock& m_clock;
    QTimer m_timer;
    FrameCallback m_frame;
};

} // namespace qzo
