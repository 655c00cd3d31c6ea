/*
 * Converts between the window's rectangle and the four saved numbers, and corrects a rectangle
 * that no longer suits the screens. The rectangles exclude the frame, which is passed separately
 * and added or removed where the screen edges matter.
 */
#include "browser/WindowPlacement.h"

#include "core/AppConfig.h"

#include <QtGlobal>

#include <algorithm>

#include <cmath>

namespace qzo {

namespace {

qint64 Area(const QRect& rect)
{
    // Rectangles that do not meet have an empty intersection, which must count as 0. The product
    // is taken in 64 bits because two large sides overflow an int.
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

// Squared distance between the centres, doubled to stay in whole numbers.
qint64 CentreDistance(const QRect& a, const QRect& b)
{
    const qint64 dx = (qint64(a.left()) + a.right()) - (qint64(b.left()) + b.right());
    const qint64 dy = (qint64(a.top()) + a.bottom()) - (qint64(b.top()) + b.bottom());
    return dx * dx + dy * dy;
}

} // namespace

int WindowPlacement::ToWholePixels(double value)
{
    // NaN fails every comparison below and would reach the cast, where its conversion to int is
    // undefined.
    if (std::isnan(value))
        return 0;
    if (value >= PixelLimit)
        return PixelLimit;
    if (value <= -PixelLimit)
        return -PixelLimit;
    return static_cast<int>(std::trunc(value));
}

std::optional<QRect> WindowPlacement::SavedGeometry(const AppConfig& config)
{
    if (config.Screen != -1 || !config.PrefWindowTop || !config.PrefWindowLeft || !config.PrefWindowWidth
        || !config.PrefWindowHeight)
        return std::nullopt;
    return QRect(ToWholePixels(*config.PrefWindowLeft), ToWholePixels(*config.PrefWindowTop),
        ToWholePixels(*config.PrefWindowWidth), ToWholePixels(*config.PrefWindowHeight));
}

QRect WindowPlacement::FitOntoScreens(const QRect& wanted, const QList<QRect>& screens, const QMargins& frame)
{
    if (screens.isEmpty())
        return wanted;
    const QRect framed = wanted.marginsAdded(frame);
    QRect screen = screens.first();
    // Starting at -1 makes the first screen win at once, even with no overlap. Distance decides
    // only between screens that both have none; equal positive overlaps keep the earlier screen.
    qint64 bestOverlap = -1;
    qint64 bestDistance = 0;
    for (const QRect& candidate : screens) {
        const qint64 overlap = Area(candidate.intersected(framed));
        const qint64 distance = CentreDistance(candidate, framed);
        if (overlap > bestOverlap || (overlap == bestOverlap && overlap == 0 && distance < bestDistance)) {
            screen = candidate;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    // The client area lies inside the screen less the frame.
    const QRect inner = screen.marginsRemoved(frame);
    const int width = qBound(1, wanted.width(), std::max(1, inner.width()));
    const int height = qBound(1, wanted.height(), std::max(1, inner.height()));
    // With a 1920x1040 screen at 0,0 and a frame of 8 left, right and below and 32 above, inner is
    // 1904 wide from 8. A window 800 wide wanted at 1800 moves to 8 + 1904 - 800 = 1112. The inner
    // std::max keeps the bounds in order when the frame leaves no room.
    const int left = qBound(inner.left(), wanted.left(), std::max(inner.left(), inner.left() + inner.width() - width));
    const int top = qBound(inner.top(), wanted.top(), std::max(inner.top(), inner.top() + inner.height() - height));
    return QRect(left, top, width, height);
}

QSize WindowPlacement::FirstSize(QSize preferred, QSize minimum, const QRect& available, QSize frameRoom)
{
    if (available.isEmpty())
        return preferred;
    const QSize room = available.size() - frameRoom;
    // The minimum is applied last and so wins over the screen: 1400x900 in a room of 1264x672 with
    // a minimum width of 1300 becomes 1300 wide.
    return preferred.boundedTo(room).expandedTo(minimum);
}

void WindowPlacement::Store(AppConfig& config, const QRect& geometry)
{
    config.PrefWindowTop = geometry.y();
    config.PrefWindowLeft = geometry.x();
    config.PrefWindowWidth = geometry.width();
    config.PrefWindowHeight = geometry.height();
}

} // namespace qzo
