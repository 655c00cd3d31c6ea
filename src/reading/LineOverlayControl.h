#pragma once

#include "core/cursors/IApplicationCursorAware.h"
#include "reading/IAnimationFrameSource.h"
#include "reading/IReadingClock.h"
#include "reading/LineMotionModel.h"
#include "reading/ReadingAppearance.h"

#include <QFont>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

namespace qzo {

class LineBandWindow;

// The Marquee view: the text as one long line that glides from right to left. The line is laid
// out and measured once per text or appearance change; a frame only moves it. Frames come only
// while the line moves and the control is shown.
class LineOverlayControl final : public QWidget, public IApplicationCursorAware
{
    Q_OBJECT

public:
    static constexpr double BaseFontSize = 48;

    explicit LineOverlayControl(QWidget* parent = nullptr);
    LineOverlayControl(IReadingClock& clock, std::unique_ptr<IAnimationFrameSource> frames, QWidget* parent = nullptr);
    ~LineOverlayControl() override;

    void SetText(const QString& text);
    void UpdateAppearance(const QColor& foreground, const QColor& background, double sizeFactor,
        const std::optional<QString>& fontFamily, ViewerWeights weight);
    void SetBaseSpeedFactor(double factor);
    void UpdateBaseSpeed(double delta);
    double BaseSpeedFactor() const { return m_motion.BaseSpeedFactor(); }
    void Start();
    void Stop();
    void PauseScrolling();
    void ResumeScrolling();
    bool IsPaused() const { return m_motion.IsPaused(); }
    void PageBack();
    void PageForward();
    void BeginDirectionalMotion(int direction);
    void EndDirectionalMotion();
    void ApplyTapBoost(int direction);
    void StartAnimationFrameLoop();
    void ApplyApplicationCursor(bool on) override;

    const LineMotionModel& Motion() const { return m_motion; }
    const ReadingAppearance& Appearance() const { return m_appearance; }
    double FontSize() const { return BaseFontSize * m_appearance.SizeFactor; }
    QFont LineFont() const;
    // The width of a text drawn on the line, word starts in bold with the Bioniq weight.
    double MeasureTextWidth(const QString& text) const;
    bool IsFrameRequested() const { return m_frameRequested; }
    // The band of the view that the moving line covers: all that a motion frame repaints.
    QRect LineStrip() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    LineOverlayControl(std::unique_ptr<IReadingClock> clock, QWidget* parent);

    std::unique_ptr<QTextLayout> CreateLineLayout(const QString& text) const;
    QTextLayout* SegmentLayout(int index);
    LineMotionModel::MeasureText Measurer() const;
    void AfterMotionChange(bool startLoop);
    void RepaintAll();
    void RepaintMovingLine(bool running);
    void HideBand();
    // Paints the background and the line over `area` of a painter whose origin lies at `origin` of
    // this control.
    void PaintLine(QPainter& painter, const QRect& area, QPoint origin);
    void OnAnimationFrame(IReadingClock::TimePoint frameTime);

    std::unique_ptr<IReadingClock> m_ownedClock;
    IReadingClock& m_clock;
    std::unique_ptr<IAnimationFrameSource> m_frames;
    LineMotionModel m_motion;
    ReadingAppearance m_appearance;
    std::vector<std::unique_ptr<QTextLayout>> m_segmentLayouts;
    bool m_frameRequested = false;
    bool m_resumeFramesWhenShown = false;
    LineBandWindow* m_band = nullptr;
};

} // namespace qzo
