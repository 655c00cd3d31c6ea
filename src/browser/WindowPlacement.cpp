#include "browser/WindowPlacement.h"

#include "core/AppConfig.h"

#include <QtGlobal>

#include <cmath>

namespace qzo {

namespace {

qint64 Area(const QRect& rect)
{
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

QRect WindowPlacement::FitOntoScreens(const QRect& wanted, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return wanted;
    QRect screen = screens.first();
    qint64 bestOverlap = -1;
    qint64 bestDistance = 0;
    for (const QRect& candidate : screens) {
        const qint64 overlap = Area(candidate.intersected(wanted));
        const qint64 distance = CentreDistance(candidate, wanted);
        if (overlap > bestOverlap || (overlap == bestOverlap && overlap == 0 && distance < bestDistance)) {
            screen = candidate;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    const int width = qBound(1, wanted.width(), screen.width());
    const int height = qBound(1, wanted.height(), screen.height());
    const int left = qBound(screen.left(), wanted.left(), screen.left() + screen.width() - width);
    const int top = qBound(screen.top(), wanted.top(), screen.top() + screen.height() - height);
    return QRect(left, top, width, height);
}

void WindowPlacement::Store(AppConfig& config, const QRect& geometry)
{
    config.PrefWindowTop = geometry.y();
    config.PrefWindowLeft = geometry.x();
    config.PrefWindowWidth = geometry.width();
    config.PrefWindowHeight = geometry.height();
}

} // namespace qzo
