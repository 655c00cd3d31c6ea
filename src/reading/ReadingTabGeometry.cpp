/*
 * Works out the tab window's size and place and the Clean text's inset from plain numbers, keeping
 * no state.
 */
#include "reading/ReadingTabGeometry.h"

#include <algorithm>
#include <cmath>

namespace qzo {

double ReadingTabGeometry::EffectiveScale(double scale)
{
    // NaN needs its own test: std::max would compare false and hand it back.
    return std::isnan(scale) ? 1.0 : std::max(scale, MinimumScale);
}

QSizeF ReadingTabGeometry::BarSizeOrDefault(QSizeF measured)
{
    return {measured.width() > 0 ? measured.width() : UnmeasuredBarWidth,
        measured.height() > 0 ? measured.height() : UnmeasuredBarHeight};
}

QSizeF ReadingTabGeometry::OverlayWindowSize(QSizeF bar, double scale)
{
    // The extras are not scaled: 420 x 62 gives 468 x 98 at scale 1 and 888 x 172 at scale 2.
    const double s = EffectiveScale(scale);
    return {std::max(MinimumWindowSide, bar.width() * s + WindowExtraWidth),
        std::max(MinimumWindowSide, (bar.height() + BarTopMargin) * s + WindowExtraHeight)};
}

QPointF ReadingTabGeometry::OverlayWindowPosition(
    QPointF hostTopLeft, double availableWidth, double windowWidth, double externalTopOffset)
{
    const double width = std::max(1.0, availableWidth);
    // A window 468 wide over a host 1000 wide starts 266 in.
    return {hostTopLeft.x() + std::max(0.0, (width - windowWidth) / 2), hostTopLeft.y() + externalTopOffset};
}

double ReadingTabGeometry::CleanTopInset(double barHeight, double scale)
{
    return (BarTopMargin + barHeight + CleanTextGap) * EffectiveScale(scale);
}

} // namespace qzo
