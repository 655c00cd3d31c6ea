/*
 * Draws one long line of text and moves it sideways, frame by frame. Public calls go to the motion
 * model, which holds offset and speed; its bool answer decides whether a frame is requested, and
 * each frame asks the model again whether to go on. A frame that moved the line repaints a strip,
 * either in a separate band widget or in the control itself, and both end in the same painting
 * routine. Segment layouts are built on first drawing and must be dropped when text or appearance
 * changes. Hiding the control breaks the frame chain, and showing it picks the chain up again.
 */
#include "reading/LineOverlayControl.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/visuals/BionicText.h"
#include "reading/DisplayFrameSource.h"
#include "reading/LineBandWindow.h"
#include "reading/SteadyReadingClock.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qzo {

LineOverlayControl::LineOverlayControl(QWidget* parent)
    : LineOverlayControl(std::make_unique<SteadyReadingClock>(), parent)
{
}

// The delegated constructor binds m_clock to the object behind the pointer. Moving the pointer
// afterwards leaves that object where it is, so the reference stays valid. m_ownedClock is
// declared before m_frames and is therefore destroyed after it, which keeps the clock alive as
// long as the frame source.
LineOverlayControl::LineOverlayControl(std::unique_ptr<IReadingClock> clock, QWidget* parent)
    : LineOverlayControl(*clock, nullptr, parent)
{
    m_ownedClock = std::move(clock);
}

LineOverlayControl::LineOverlayControl(IReadingClock& clock, std::unique_ptr<IAnimationFrameSource> frames, QWidget* parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_frames(std::move(frames))
{
    setObjectName(QStringLiteral("LineOverlay"));
    // Tells Qt not to erase the background before painting, so PaintLine has to fill the whole
    // area it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!m_frames)
        m_frames = std::make_unique<DisplayFrameSource>(this, m_clock);
    // The callback reads m_band when it is called, not when it is created; the member is still
    // null while the band is being constructed.
    m_band = new LineBandWindow(this, [this](QPainter& painter, const QRect& area) {
        PaintLine(painter, area, m_band->OriginInOwner());
    });
    m_motion.SetViewportWidth(width());
    m_motion.SetText(QStringLiteral("..."), Measurer());
}

LineOverlayControl::~LineOverlayControl()
{
    // The requested callback holds a bare this pointer, so a pending frame has to be withdrawn
    // before the members go.
    m_frames->CancelFrame();
}

QFont LineOverlayControl::LineFont() const
{
    return m_appearance.MakeFont(FontSize(), m_appearance.TextWeight());
}

// Used for measuring as well as drawing, so the widths the model works with match the glyphs on
// screen, bold word starts included. A change to font or formats made here reaches both.
std::unique_ptr<QTextLayout> LineOverlayControl::CreateLineLayout(const QString& text) const
{
    auto layout = std::make_unique<QTextLayout>(text, LineFont());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    if (m_appearance.IsBionic() && !text.isEmpty()) {
        // Word starts in bold: each run of non-white-space of two or more characters.
        static const QRegularExpression words(QStringLiteral("\\S+"));
        QList<QTextLayout::FormatRange> ranges;
        for (auto it = words.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const qsizetype bold = BionicText::BoldPrefixLength(match.capturedView());
            if (bold <= 0)
                continue;
            QTextLayout::FormatRange range;
            range.start = int(match.capturedStart());
            range.length = int(bold);
            range.format.setFontWeight(ReadingAppearance::BoldWeight);
            ranges.append(range);
        }
        layout->setFormats(ranges);
    }
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid())
        line.setLineWidth(std::numeric_limits<int>::max() / 4.0);
    layout->endLayout();
    return layout;
}

double LineOverlayControl::MeasureTextWidth(const QString& text) const
{
    if (text.isEmpty())
        return 0;
    const auto layout = CreateLineLayout(text);
    return layout->lineCount() > 0 ? layout->lineAt(0).horizontalAdvance() : 0;
}

LineMotionModel::MeasureText LineOverlayControl::Measurer() const
{
    return [this](const QString& text) { return MeasureTextWidth(text); };
}

// Returns the layout from the cache, which keeps ownership; the pointer lasts until the cache is
// cleared. The index must be a valid segment index. Only a changed segment count is noticed here:
// a new text with the same count would still be drawn from old layouts, which is why SetText and
// UpdateAppearance clear the cache themselves.
QTextLayout* LineOverlayControl::SegmentLayout(int index)
{
    if (m_segmentLayouts.size() != size_t(m_motion.Segments().size())) {
        m_segmentLayouts.clear();
        m_segmentLayouts.resize(m_motion.Segments().size());
    }
    auto& layout = m_segmentLayouts[index];
    if (!layout)
        layout = CreateLineLayout(m_motion.Segments()[index]);
    return layout.get();
}

void LineOverlayControl::SetText(const QString& text)
{
    m_segmentLayouts.clear();
    m_motion.SetViewportWidth(width());
    m_motion.SetText(text, Measurer());
    RepaintAll();
}

void LineOverlayControl::UpdateAppearance(const QColor& foreground, const QColor& background, double sizeFactor,
    const std::optional<QString>& fontFamily, ViewerWeights weight)
{
    // The old size has to be read before the appearance is overwritten, and the new appearance has
    // to be complete before the model measures, because Measurer takes its font from m_appearance.
    // A size factor going from 1 to 1.25 gives 48 and 60, a font-size change; a new colour alone
    // gives a difference of 0.
    const double previousFontSize = FontSize();
    m_appearance.Background = background;
    m_appearance.Foreground = foreground;
    m_appearance.SizeFactor = ReadingAppearance::EffectiveSizeFactor(sizeFactor);
    m_appearance.FontFamily = fontFamily;
    m_appearance.Weight = weight;
    m_segmentLayouts.clear();
    const bool fontSizeChanged = std::abs(FontSize() - previousFontSize) > 0.01;
    AfterMotionChange(m_motion.RestyleKeepingPosition(Measurer(), fontSizeChanged, m_clock.Now()));
}

void LineOverlayControl::SetBaseSpeedFactor(double factor)
{
    AfterMotionChange(m_motion.SetBaseSpeedFactor(factor));
}

void LineOverlayControl::UpdateBaseSpeed(double delta)
{
    AfterMotionChange(m_motion.UpdateBaseSpeed(delta));
}

void LineOverlayControl::Start()
{
    AfterMotionChange(m_motion.Start());
}

void LineOverlayControl::ResumeScrolling()
{
    AfterMotionChange(m_motion.ResumeScrolling());
}

// A frame already requested is not withdrawn. It still arrives, and the chain ends there if the
// model wants no more.
void LineOverlayControl::PauseScrolling()
{
    m_motion.PauseScrolling();
    RepaintAll();
}

void LineOverlayControl::Stop()
{
    m_motion.Stop();
    HideBand();
    RepaintAll();
}

void LineOverlayControl::PageBack()
{
    AfterMotionChange(m_motion.PageBack());
}

void LineOverlayControl::PageForward()
{
    AfterMotionChange(m_motion.PageForward());
}

void LineOverlayControl::BeginDirectionalMotion(int direction)
{
    AfterMotionChange(m_motion.BeginDirectionalMotion(direction));
}

void LineOverlayControl::EndDirectionalMotion()
{
    AfterMotionChange(m_motion.EndDirectionalMotion());
}

void LineOverlayControl::ApplyTapBoost(int direction)
{
    AfterMotionChange(m_motion.ApplyTapBoost(direction, m_clock.Now()));
}

// Repaints whether or not frames are wanted, so a change that starts no motion still shows at
// once.
void LineOverlayControl::AfterMotionChange(bool startLoop)
{
    if (startLoop)
        StartAnimationFrameLoop();
    RepaintAll();
}

void LineOverlayControl::RepaintAll()
{
    update();
    // A visible band lies over the control and would keep showing the old line. The strip is
    // computed afresh because a new font size changes its height.
    if (!m_band->isHidden())
        m_band->ShowOver(LineStrip());
}

void LineOverlayControl::HideBand()
{
    if (m_band->isHidden())
        return;
    m_band->hide();
    // While the band showed the line, motion frames did not repaint the control beneath it, so the
    // strip there is out of date once the band is gone.
    update(LineStrip());
}

void LineOverlayControl::RepaintMovingLine(bool running)
{
    const QRect strip = LineStrip();
    // The band shows the line by itself only while it moves and nothing of the window lies over it
    // (a panel, a menu, the application's cursor); otherwise the line is painted in place.
    if (!running || strip.isEmpty() || LineBandWindow::IsCovered(*this, strip)) {
        HideBand();
        update(strip);
        return;
    }
    m_band->ShowOver(strip);
}

// Can be called repeatedly: m_frameRequested keeps a single request pending. For a hidden control
// the wish is stored and showEvent carries it out.
void LineOverlayControl::StartAnimationFrameLoop()
{
    if (m_frameRequested)
        return;
    if (!isVisible()) {
        // Hidden or not yet in a window: no frames until it is shown.
        m_resumeFramesWhenShown = true;
        return;
    }
    m_frameRequested = true;
    m_frames->RequestFrame([this](IReadingClock::TimePoint frameTime) { OnAnimationFrame(frameTime); });
}

void LineOverlayControl::OnAnimationFrame(IReadingClock::TimePoint frameTime)
{
    // Cleared first, since the request has now been used up; otherwise StartAnimationFrameLoop
    // below would return early and the motion would stop after one frame.
    m_frameRequested = false;
    if (!isVisible()) {
        // Without this the whole time spent hidden could count as the length of the next step.
        m_motion.ForgetFrameTime();
        m_resumeFramesWhenShown = true;
        return;
    }
    const double offset = m_motion.Offset();
    const bool keepRunning = m_motion.OnAnimationFrame(frameTime);
    if (m_motion.Offset() != offset)
        RepaintMovingLine(keepRunning);  // only the band of the line moves; the rest stays as painted
    else if (!keepRunning)
        HideBand();
    if (keepRunning)
        StartAnimationFrameLoop();
}

void LineOverlayControl::ApplyApplicationCursor(bool on)
{
    CursorStateUtilities::ApplyCursor(this, on);
}

void LineOverlayControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_motion.SetViewportWidth(width());
    if (!m_band->isHidden())
        m_band->ShowOver(LineStrip());
    StartAnimationFrameLoop();  // a narrower view can give a fitting line room to move
}

void LineOverlayControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_resumeFramesWhenShown) {
        // Cleared before the call, because StartAnimationFrameLoop sets it again if the control is
        // still not visible.
        m_resumeFramesWhenShown = false;
        StartAnimationFrameLoop();
    }
}

void LineOverlayControl::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_band->hide();
    // Only a chain that was running is marked for resuming; a line at rest stays at rest when
    // shown again.
    if (m_frameRequested) {
        m_frames->CancelFrame();
        m_frameRequested = false;
        m_resumeFramesWhenShown = true;
    }
    m_motion.ForgetFrameTime();
}

QRect LineOverlayControl::LineStrip() const
{
    // The tallest line the font can give (bold word starts included), with a margin for glyphs
    // that reach outside it.
    const QFontMetricsF metrics(LineFont());
    const double lineHeight = metrics.height() + metrics.leading();
    // At font size 48 the margin is 4 + 6 = 10. With a line height of 56 in a control 200 high,
    // the strip starts at 72 - 10 = 62 and is 56 + 20 = 76 high. A strip larger than the control
    // is cut to its rectangle.
    const int margin = 4 + int(std::ceil(FontSize() / 8));
    const int top = int(std::floor((height() - lineHeight) / 2)) - margin;
    return QRect(0, top, width(), int(std::ceil(lineHeight)) + 2 * margin).intersected(rect());
}

void LineOverlayControl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    PaintLine(painter, event->rect(), QPoint());
}

void LineOverlayControl::PaintLine(QPainter& painter, const QRect& area, QPoint origin)
{
    painter.fillRect(area, m_appearance.Background);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(m_appearance.Foreground);

    const QStringList& segments = m_motion.Segments();
    const QList<double>& starts = m_motion.SegmentStarts();
    const QList<double>& widths = m_motion.SegmentWidths();
    const double offset = m_motion.Offset();
    // The first segment that can reach the view: the last one that starts at or before the offset.
    const auto firstAfter = std::upper_bound(starts.begin(), starts.end(), offset);
    // The search needs ascending starts. With starts 0, 300 and 700 and offset 350 it stops at
    // index 2, so drawing begins with segment 1. An offset before the first start gives 0 rather
    // than -1.
    const int first = firstAfter == starts.begin() ? 0 : int(firstAfter - starts.begin()) - 1;
    for (int i = first; i < segments.size() && i < starts.size(); ++i) {
        const double x = starts[i] - offset;
        // Later segments start further right, so the loop can end here; a segment lying wholly
        // left of the view is merely skipped.
        if (x > width())
            break;
        if (x + widths[i] < 0 || segments[i].isEmpty())
            continue;
        QTextLayout* layout = SegmentLayout(i);
        if (layout->lineCount() == 0)
            continue;
        const double top = (height() - layout->lineAt(0).height()) / 2;
        // Positions are computed in the control's coordinates and shifted by the origin, so band
        // and control place the glyphs identically.
        layout->draw(&painter, QPointF(x - origin.x(), top - origin.y()));
    }
}

} // namespace qzo
