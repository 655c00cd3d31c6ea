#pragma once

#include <QString>

#include <optional>

namespace qzo {

// The page's report of a route change ("QZO_ROUTE_" followed by this record as JSON).
struct WebRouteChangedPayload
{
    std::optional<QString> Url;
    std::optional<QString> Title;
    std::optional<QString> Reason;
};

} // namespace qzo
