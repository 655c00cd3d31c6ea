#pragma once

#include <QPointF>
#include <QSizeF>

namespace qzo {

// Edge scrolling of the magnified window: how fast the pointer near an edge scrolls it, in pixels
// per tick. Nothing within the margin from an edge moves; the speed grows towards the edge and
// reaches MaximumSpeed at the edge and beyond it.
class EdgeScrollUtilities
{
public:
    static constexpr double MaximumSpeed = 62.0;

    // t is how far into the margin the pointer is, 0 at its inner side and 1 at the edge.
    static double CalculateEdgeScrollVelocityMagnitude(double t);
    // Towards the start (left or top): negative or zero.
    static double CalculateLeadingEdgeScrollVelocity(double position, double margin);
    // Towards the end (right or bottom): positive or zero.
    static double CalculateTrailingEdgeScrollVelocity(double position, double size, double margin);
    static double HorizontalMargin(double width);
    static double VerticalMargin(double height);
    // The scroll step for a pointer at `pointer` in a window of `window` (both in window pixels).
    static QPointF CalculateVelocity(QPointF pointer, QSizeF window);
};

} // namespace qzo
