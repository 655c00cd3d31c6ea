/*
 * Computes where a single scrolling line of text stands at each frame. Text is split into segments
 * whose measured starts and widths give the scroll range and the targets of page jumps. Commands
 * mostly change the base speed, the held direction, the tap boost or the pause flag;
 * OnAnimationFrame then eases the velocity toward their sum and moves the offset. Many methods
 * return whether the line now needs frames, and OnAnimationFrame returns false once nothing moves
 * or is on hold. The offset stays between 0 and GetMaximumScrollWidth.
 */
#include "reading/LineMotionModel.h"

#include "reading/LineTextSegmenter.h"

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

// An offset up to this far short of a segment's start already counts as that segment, and one up
// to this far past it still counts as its start when paging back.
constexpr double SegmentStartTolerance = 6;
constexpr double PageAnchorReach = 24;
constexpr double Negligible = 0.001;
constexpr double Settled = 0.02;
constexpr double FirstFrameSeconds = 1.0 / 120;
constexpr double ShortestFrameSeconds = 0.001;
// Caps the step after a stall: a gap of 200 ms moves the line by about 22 ms of travel instead of
// making it leap.
constexpr double LongestFrameSeconds = 1.0 / 45;

int Sign(double value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

bool Before(IReadingClock::TimePoint now, const std::optional<IReadingClock::TimePoint>& until)
{
    return until && now < *until;
}

} // namespace

void LineMotionModel::SetText(const QString& text, const MeasureText& measure)
{
    m_segments = LineTextSegmenter::SplitIntoSegments(text);
    m_displayText = LineTextSegmenter::BuildDisplayText(m_segments);
    RebuildSegmentOffsets(measure);
    ResetMotionState();
}

// Lays the segments out with one space between them: widths 100 and 50 with a space of 5 give
// starts 0 and 105 and a sum of 155. The offset is not adjusted here, so callers must reset or
// reapply it.
void LineMotionModel::RebuildSegmentOffsets(const MeasureText& measure)
{
    m_segmentStarts.clear();
    m_segmentWidths.clear();
    m_totalWidth = 0;
    if (m_segments.isEmpty())
        return;
    const double space = measure(QStringLiteral(" "));
    double sum = 0;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const double width = measure(m_segments[i]);
        m_segmentStarts.append(sum);
        m_segmentWidths.append(width);
        sum += width;
        if (i + 1 < m_segments.size())
            sum += space;
    }
    // The whole line measured at once can be wider than the sum of its parts; the larger value
    // keeps its end reachable.
    m_totalWidth = std::max(sum, measure(m_displayText));
}

// Leaves the pause flag and both speeds alone, so a new text goes on in the state the old one had.
void LineMotionModel::ResetMotionState()
{
    ClearMotion();
    m_pageAnchor = -1;
    m_lastFrameTime.reset();
    m_appearanceHoldUntil.reset();
    m_tapHoldUntil.reset();
    m_offset = 0;
}

void LineMotionModel::ClearMotion()
{
    m_velocity = 0;
    m_directionalBoost = 0;
    m_tapBoost = 0;
    m_motionDirection = 0;
}

// Keeps the same spot in the text when the widths change. At offset 150 in a segment starting at
// 100 and 200 wide, the relative position is 0.25; if that segment now starts at 150 and is 300
// wide, the offset becomes 225. Segment and position must be read before the rebuild replaces the
// old measurements.
bool LineMotionModel::RestyleKeepingPosition(const MeasureText& measure, bool fontSizeChanged, IReadingClock::TimePoint now)
{
    const int segment = GetSegmentIndexForOffset(m_offset);
    const double relative = GetRelativePositionWithinSegment(segment);
    const bool running = !m_paused;
    RebuildSegmentOffsets(measure);
    ApplyScrollOffset(GetOffsetForSegmentAnchor(segment, relative));
    if (!running || m_segments.isEmpty())
        return false;
    if (fontSizeChanged) {
        m_appearanceHoldUntil = now + AppearanceHold;
        m_velocity = 0;
        m_directionalBoost = 0;
    }
    return true;
}

double LineMotionModel::GetMaximumScrollWidth() const
{
    // A viewport not yet laid out counts as 1 wide. Text that fits gives 0, which pins the offset
    // to the start.
    return std::max(0.0, m_totalWidth - std::max(1.0, m_viewportWidth));
}

void LineMotionModel::ApplyScrollOffset(double offset)
{
    m_offset = std::clamp(offset, 0.0, GetMaximumScrollWidth());
}

int LineMotionModel::GetSegmentIndexForOffset(double offset) const
{
    int index = 0;
    for (int i = 0; i < m_segmentStarts.size(); ++i) {
        if (m_segmentStarts[i] <= offset + SegmentStartTolerance)
            index = i;
    }
    return index;
}

// Lets repeated page jumps count from the last target even where the end of the range cut the jump
// short. With a segment at 500 and a maximum offset of 480, the offset alone would name an earlier
// segment; the remembered one holds because it is within 24. Once the line has moved farther away,
// the current segment counts again.
int LineMotionModel::GetPageJumpAnchorSegmentIndex(int current) const
{
    if (m_pageAnchor >= 0 && m_pageAnchor < m_segmentStarts.size()
        && std::abs(m_offset - m_segmentStarts[m_pageAnchor]) <= PageAnchorReach)
        return m_pageAnchor;
    return current;
}

double LineMotionModel::GetRelativePositionWithinSegment(int index) const
{
    if (index < 0 || index >= m_segmentStarts.size() || m_segmentWidths[index] <= 0)
        return 0;
    return std::clamp((m_offset - m_segmentStarts[index]) / m_segmentWidths[index], 0.0, 1.0);
}

double LineMotionModel::GetOffsetForSegmentAnchor(int index, double relative) const
{
    if (index < 0 || index >= m_segmentStarts.size())
        return m_offset;
    return m_segmentStarts[index] + relative * m_segmentWidths[index];
}

// Goes first to the start of the current segment and only from there to the previous one: with
// starts 0 and 105, offset 120 leads to 105, and the next call to 0.
bool LineMotionModel::PageBack()
{
    if (m_segmentStarts.isEmpty())
        return false;
    const int anchor = GetPageJumpAnchorSegmentIndex(GetSegmentIndexForOffset(m_offset));
    if (m_offset > m_segmentStarts[anchor] + SegmentStartTolerance)
        return JumpToSegment(anchor, true);
    return JumpToSegment(std::max(anchor - 1, 0), true);
}

bool LineMotionModel::PageForward()
{
    if (m_segmentStarts.isEmpty())
        return false;
    const int anchor = GetPageJumpAnchorSegmentIndex(GetSegmentIndexForOffset(m_offset));
    return JumpToSegment(std::min(anchor + 1, int(m_segmentStarts.size()) - 1), true);
}

// Moves at once, without easing. A paused line moves too but stays paused, and the result is then
// false although the offset may have changed.
bool LineMotionModel::JumpToSegment(int index, bool remember)
{
    if (m_segmentStarts.isEmpty())
        return false;
    index = std::clamp(index, 0, int(m_segmentStarts.size()) - 1);
    m_directionalBoost = 0;
    m_motionDirection = 0;
    m_velocity = m_paused ? 0 : m_baseSpeed;
    if (remember)
        m_pageAnchor = index;
    ApplyScrollOffset(m_segmentStarts[index]);
    return !m_paused;
}

// Sets the speed without resuming a paused line; 0 pauses it and keeps the earlier resume speed.
// During a held direction or a tap boost the velocity is left to ease toward the new target, and
// the result is false.
bool LineMotionModel::SetBaseSpeedFactor(double factor)
{
    if (!std::isfinite(factor))
        return false;
    m_baseSpeed = std::clamp(factor, 0.0, MaximumSpeedFactor);
    if (m_baseSpeed <= 0) {
        m_paused = true;
        m_velocity = 0;
        return false;
    }
    m_resumeSpeed = std::max(1.0, m_baseSpeed);
    if (!m_paused && m_motionDirection == 0 && std::abs(m_tapBoost) < Negligible) {
        m_velocity = m_baseSpeed;
        return true;
    }
    return false;
}

bool LineMotionModel::UpdateBaseSpeed(double delta)
{
    // NaN would pass through the clamp and spoil every later offset.
    if (!std::isfinite(delta))
        return false;
    m_baseSpeed = std::clamp(m_baseSpeed + delta, 0.0, MaximumSpeedFactor);
    if (m_baseSpeed <= 0) {
        m_baseSpeed = 0;
        m_paused = true;
        m_velocity = 0;
        return false;
    }
    m_resumeSpeed = m_baseSpeed;
    m_paused = false;  // a step up resumes a paused line
    if (m_motionDirection == 0 && std::abs(m_tapBoost) < Negligible)
        m_velocity = m_baseSpeed;
    return true;
}

bool LineMotionModel::Start()
{
    if (m_segments.isEmpty())
        return false;
    ResumeScrolling();
    ApplyScrollOffset(0);
    return true;
}

bool LineMotionModel::ResumeScrolling()
{
    if (m_segments.isEmpty())
        return false;
    // A speed of 0 would leave the line unpaused but still, so the remembered speed returns, at
    // least 1.
    if (m_baseSpeed <= 0)
        m_baseSpeed = std::max(1.0, m_resumeSpeed);
    m_resumeSpeed = m_baseSpeed;
    m_paused = false;
    m_motionDirection = 0;
    m_directionalBoost = 0;
    m_tapBoost = 0;
    m_tapHoldUntil.reset();
    m_velocity = m_baseSpeed;
    ApplyScrollOffset(m_offset);
    return true;
}

// Zeroes the velocity and boosts at once, so the line stops without coasting.
void LineMotionModel::PauseScrolling()
{
    m_resumeSpeed = std::max(1.0, m_baseSpeed);
    m_paused = true;
    ClearMotion();
    m_tapHoldUntil.reset();
    ApplyScrollOffset(m_offset);
}

void LineMotionModel::Stop()
{
    m_paused = true;
    ClearMotion();
    m_lastFrameTime.reset();
    m_tapHoldUntil.reset();
    ApplyScrollOffset(m_offset);
}

double LineMotionModel::SpeedBasis() const
{
    // The floor of 1 keeps the held and tap steps usable when the base speed is 0 or very low.
    return std::max(1.0, m_baseSpeed);
}

bool LineMotionModel::BeginDirectionalMotion(int direction)
{
    direction = Sign(direction);
    if (direction == 0)
        return EndDirectionalMotion();
    // At basis 1 the step is 4 and the cap 32; at basis 10 they are 4.5 and 105.
    const double basis = SpeedBasis();
    const double step = std::max(4.0, 0.45 * basis);
    const double cap = std::max(32.0, 10.5 * basis);
    // A repeat of the held direction speeds the line up; a new direction starts from one step.
    m_directionalBoost = std::min(cap, direction == m_motionDirection ? m_directionalBoost + step : step);
    m_motionDirection = direction;
    m_paused = false;
    return true;
}

bool LineMotionModel::EndDirectionalMotion()
{
    m_motionDirection = 0;
    if (m_baseSpeed <= 0)
        m_paused = true;  // a speed of 0 means paused: the line settles instead of idling on
    return !m_paused;
}

bool LineMotionModel::ApplyTapBoost(int direction, IReadingClock::TimePoint now)
{
    direction = Sign(direction);
    if (direction == 0)
        return false;
    // At basis 1 a tap adds 5.5 and the limit is 16.5, so three quick forward taps reach it.
    const double basis = SpeedBasis();
    double step = std::max(5.5, 1.8 * basis);
    const double limit = std::max(16.5, 8 * basis);
    if (direction < 0) {
        // Enough to reverse a line that moves forward.
        step += std::max(std::max(m_velocity, 0.0), std::max(GetTargetVelocityFactorValue() + m_tapBoost, 0.0))
            + m_baseSpeed;
    }
    double change = direction * step;
    // A tap against the current boost counts a fifth more, so it cancels the old direction sooner.
    if (std::abs(m_tapBoost) >= Negligible && Sign(m_tapBoost) != direction)
        change *= 1.2;
    m_tapBoost = std::clamp(m_tapBoost + change, -limit, limit);
    m_tapHoldUntil = now + TapHold;
    return true;
}

// A held direction overrides the pause flag. The tap boost is not included; callers add it.
double LineMotionModel::GetTargetVelocityFactorValue() const
{
    if (m_motionDirection != 0)
        return m_motionDirection * (SpeedBasis() + m_directionalBoost);
    return m_paused ? 0 : m_baseSpeed;
}

bool LineMotionModel::ShouldRunAnimationFrameLoop(IReadingClock::TimePoint now) const
{
    // A line that fits the view cannot move: no frames until it is made longer or the view narrower.
    if (m_segments.isEmpty() || GetMaximumScrollWidth() <= 0)
        return false;
    // The holds count as activity, so frames keep coming and motion picks up by itself when a hold
    // ends.
    return !m_paused || m_motionDirection != 0 || std::abs(m_tapBoost) > Negligible
        || std::abs(m_velocity) > Negligible || Before(now, m_tapHoldUntil) || Before(now, m_appearanceHoldUntil);
}

double LineMotionModel::GetFrameElapsedSeconds(IReadingClock::TimePoint frameTime)
{
    if (!m_lastFrameTime) {
        m_lastFrameTime = frameTime;
        return FirstFrameSeconds;
    }
    const double seconds = std::chrono::duration<double>(frameTime - *m_lastFrameTime).count();
    m_lastFrameTime = frameTime;
    return std::clamp(seconds, ShortestFrameSeconds, LongestFrameSeconds);
}

bool LineMotionModel::OnAnimationFrame(IReadingClock::TimePoint frameTime)
{
    if (ShouldRunAnimationFrameLoop(frameTime)) {
        // The check is repeated after the update because this frame may have brought the line to
        // rest.
        UpdateMotionFrame(GetFrameElapsedSeconds(frameTime), frameTime);
        if (ShouldRunAnimationFrameLoop(frameTime))
            return true;
    }
    // Forgotten when the loop ends, so that the idle time is not measured as a frame on restart.
    m_lastFrameTime.reset();
    return false;
}

void LineMotionModel::UpdateDirectionalBoost(double seconds)
{
    const double basis = SpeedBasis();
    if (m_motionDirection != 0) {
        // At basis 1 the boost grows by 32 a second, from 4 to the cap of 32 in 0.875 s, besides
        // the steps added by key repeats.
        m_directionalBoost = std::min(std::max(32.0, 10.5 * basis),
            m_directionalBoost + seconds * std::max(32.0, 18 * basis));
    } else {
        m_directionalBoost = std::max(0.0, m_directionalBoost - seconds * std::max(70.0, 34 * basis));
    }
}

void LineMotionModel::UpdateTapBoost(double seconds, IReadingClock::TimePoint now)
{
    if (std::abs(m_tapBoost) < Negligible) {
        m_tapBoost = 0;
        return;
    }
    if (Before(now, m_tapHoldUntil))
        return;
    // Exponential decay makes the fade independent of the frame rate: 100 ms after the hold about
    // 37% of the boost is left.
    m_tapBoost += (1 - std::exp(-10 * seconds)) * (0 - m_tapBoost);
    if (std::abs(m_tapBoost) < Settled)
        m_tapBoost = 0;
}

void LineMotionModel::UpdateMotionFrame(double seconds, IReadingClock::TimePoint now)
{
    // The line stands still during the hold, and since the boosts are not updated either, a tap
    // boost does not fade meanwhile.
    if (Before(now, m_appearanceHoldUntil)) {
        ApplyScrollOffset(m_offset);
        return;
    }
    const double maximum = GetMaximumScrollWidth();
    if (maximum <= 0) {
        m_offset = 0;
        return;
    }
    UpdateDirectionalBoost(seconds);
    UpdateTapBoost(seconds, now);

    const double target = GetTargetVelocityFactorValue() + m_tapBoost;
    const bool reversing = m_motionDirection == 0 && std::abs(m_tapBoost) > Negligible
        && std::abs(m_velocity) > Negligible && Sign(m_tapBoost) != Sign(m_velocity);
    // A higher rate follows the target faster; a tap against the current movement gets the highest
    // so it turns promptly. At 60 frames a second, rate 26 closes about 35% of the gap per frame.
    const double rate = m_motionDirection != 0 ? 34 : (reversing ? 60 : 26);
    m_velocity += (1 - std::exp(-rate * seconds)) * (target - m_velocity);
    if (std::abs(target - m_velocity) <= Settled)
        m_velocity = target;

    m_offset = std::clamp(m_offset + m_velocity * UnitsPerSecond * seconds, 0.0, maximum);

    if (m_offset >= maximum && m_motionDirection >= 0 && !m_paused && target > 0) {
        // End of the text: the line stops with its end at the right edge.
        m_offset = maximum;
        m_velocity = 0;
        m_directionalBoost = 0;
        m_motionDirection = 0;
        // Pausing ends the drive forward; a tap boost still left is cleared by the edge check of
        // the next frame.
        m_paused = true;
        return;
    }
    // Running into the start ends a held backward motion; an unpaused line then moves forward
    // again at its base speed.
    if (m_offset <= 0 && m_motionDirection < 0) {
        m_velocity = 0;
        m_directionalBoost = 0;
        m_motionDirection = 0;
    }
    // A boost pushing against an edge is dropped, or it would hold the line there until it had
    // faded.
    if (m_offset <= 0 && m_tapBoost < 0)
        m_tapBoost = 0;
    if (m_offset >= maximum && m_tapBoost > 0)
        m_tapBoost = 0;
    // Removes the last trace of speed from a paused line, so that ShouldRunAnimationFrameLoop can
    // let the frames end.
    if (m_paused && m_motionDirection == 0 && std::abs(m_tapBoost) < Settled && std::abs(m_velocity) < Settled)
        m_velocity = 0;
}

} // namespace qzo
