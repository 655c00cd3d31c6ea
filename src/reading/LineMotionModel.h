#pragma once

#include "reading/IReadingClock.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qzo {

// The motion of the Marquee line, free of any widget: the segments and their measured places on
// the line, the offset, the eased velocity, held directions, taps, paging and the end of the text.
// A velocity factor of 1 moves the line by 54 units per second. Operations that want the frame
// loop running return true; the owner then makes sure frames come (OnAnimationFrame).
class LineMotionModel
{
public:
    using MeasureText = std::function<double(const QString&)>;

    static constexpr double UnitsPerSecond = 54;
    static constexpr double MaximumSpeedFactor = 100;
    static constexpr std::chrono::milliseconds AppearanceHold{450};
    static constexpr std::chrono::milliseconds TapHold{120};

    // New segments, places measured with `measure`; motion back to the beginning, pause unchanged.
    void SetText(const QString& text, const MeasureText& measure);
    // Measures the line again (new font) and keeps the reader at the same place in the text. While
    // running, a font-size change holds all motion for a moment.
    bool RestyleKeepingPosition(const MeasureText& measure, bool fontSizeChanged, IReadingClock::TimePoint now);
    void SetViewportWidth(double width) { m_viewportWidth = width; }

    bool SetBaseSpeedFactor(double factor);
    bool UpdateBaseSpeed(double delta);
    bool Start();
    bool ResumeScrolling();
    void PauseScrolling();
    void Stop();
    bool PageBack();
    bool PageForward();
    bool JumpToSegment(int index, bool remember);
    bool BeginDirectionalMotion(int direction);
    bool EndDirectionalMotion();
    bool ApplyTapBoost(int direction, IReadingClock::TimePoint now);

    // One display frame: moves the line and tells whether further frames are wanted. When not,
    // the frame time is forgotten so that the next run starts with a short first step.
    bool OnAnimationFrame(IReadingClock::TimePoint frameTime);
    bool ShouldRunAnimationFrameLoop(IReadingClock::TimePoint now) const;
    void UpdateMotionFrame(double seconds, IReadingClock::TimePoint now);
    double GetFrameElapsedSeconds(IReadingClock::TimePoint frameTime);
    void ForgetFrameTime() { m_lastFrameTime.reset(); }

    const QStringList& Segments() const { return m_segments; }
    const QList<double>& SegmentStarts() const { return m_segmentStarts; }
    const QList<double>& SegmentWidths() const { return m_segmentWidths; }
    QString DisplayText() const { return m_displayText; }
    double TotalWidth() const { return m_totalWidth; }
    double Offset() const { return m_offset; }
    double GetMaximumScrollWidth() const;
    double BaseSpeedFactor() const { return m_baseSpeed; }
    double Velocity() const { return m_velocity; }
    double DirectionalBoost() const { return m_directionalBoost; }
    double TapBoost() const { return m_tapBoost; }
    int MotionDirection() const { return m_motionDirection; }
    bool IsPaused() const { return m_paused; }
    int GetSegmentIndexForOffset(double offset) const;
    double GetTargetVelocityFactorValue() const;

private:
    void RebuildSegmentOffsets(const MeasureText& measure);
    void ResetMotionState();
    void ApplyScrollOffset(double offset);
    int GetPageJumpAnchorSegmentIndex(int current) const;
    double GetRelativePositionWithinSegment(int index) const;
    double GetOffsetForSegmentAnchor(int index, double relative) const;
    void UpdateDirectionalBoost(double seconds);
    void UpdateTapBoost(double seconds, IReadingClock::TimePoint now);
    double SpeedBasis() const;
    void ClearMotion();

    QStringList m_segments;
    QList<double> m_segmentStarts;
    QList<double> m_segmentWidths;
    QString m_displayText;
    double m_totalWidth = 0;
    double m_viewportWidth = 0;
    double m_offset = 0;
    double m_baseSpeed = 1.0;
    double m_resumeSpeed = 1.0;
    double m_velocity = 0;
    double m_directionalBoost = 0;
    double m_tapBoost = 0;
    int m_motionDirection = 0;
    int m_pageAnchor = -1;
    bool m_paused = true;
    std::optional<IReadingClock::TimePoint> m_lastFrameTime;
    std::optional<IReadingClock::TimePoint> m_appearanceHoldUntil;
    std::optional<IReadingClock::TimePoint> m_tapHoldUntil;
};

} // namespace qzo
