/*
 * Turns the pointer's place in a window into a signed scroll step for each axis. CalculateVelocity
 * derives a margin from the window's size, asks the leading edge first and tries the trailing edge
 * only when the first gives practically nothing, so the start wins where the margins overlap. Both
 * edges turn depth into the margin into a fraction for one shared speed curve.
 */
#include "browser/chrome/EdgeScrollUtilities.h"

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

constexpr double SlowShare = 0.36;
constexpr double SlowReach = 0.72;

} // namespace

double EdgeScrollUtilities::CalculateEdgeScrollVelocityMagnitude(double t)
{
    // NaN fails the comparison and counts as 0, while positive infinity counts as 1.
    if (!std::isfinite(t))
        t = t > 0 ? 1.0 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    if (t <= 0.0)
        return 0.0;
    // Both pieces give 62 * 0.36 = 22.32 at t = 0.72, so the speed doesn't jump where they meet.
    if (t <= SlowReach)
        return MaximumSpeed * SlowShare * std::pow(t / SlowReach, 1.6);
    return MaximumSpeed * (SlowShare + (1.0 - SlowShare) * std::pow((t - SlowReach) / (1.0 - SlowReach), 1.9));
}

double EdgeScrollUtilities::CalculateLeadingEdgeScrollVelocity(double position, double margin)
{
    const double d = margin - position;
    if (!(d > 0.0))
        return 0.0;
    return -CalculateEdgeScrollVelocityMagnitude(d / std::max(1.0, margin));
}

double EdgeScrollUtilities::CalculateTrailingEdgeScrollVelocity(double position, double size, double margin)
{
    const double d = position - (size - margin);
    if (!(d > 0.0))
        return 0.0;
    return CalculateEdgeScrollVelocityMagnitude(d / std::max(1.0, margin));
}

double EdgeScrollUtilities::HorizontalMargin(double width)
{
    return std::clamp(0.21 * width, 110.0, 260.0);
}

double EdgeScrollUtilities::VerticalMargin(double height)
{
    return std::clamp(0.3 * height, 150.0, 340.0);
}

QPointF EdgeScrollUtilities::CalculateVelocity(QPointF pointer, QSizeF window)
{
    const auto along = [](double position, double size, double margin) {
        const double leading = CalculateLeadingEdgeScrollVelocity(position, margin);
        return std::abs(leading) < 0.001 ? CalculateTrailingEdgeScrollVelocity(position, size, margin) : leading;
    };
    return QPointF(along(pointer.x(), window.width(), HorizontalMargin(window.width())),
                   along(pointer.y(), window.height(), VerticalMargin(window.height())));
}

} // namespace qzo
