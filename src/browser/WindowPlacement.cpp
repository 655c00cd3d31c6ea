#include "browser/WindowPlacement.h"

#include "core/AppConfig.h"

#include <cmath>
#include <limits>

namespace qzo {

int WindowPlacement::ToWholePixels(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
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

void WindowPlacement::Store(AppConfig& config, const QRect& geometry)
{
    config.PrefWindowTop = geometry.y();
    config.PrefWindowLeft = geometry.x();
    config.PrefWindowWidth = geometry.width();
    config.PrefWindowHeight = geometry.height();
}

} // namespace qzo
