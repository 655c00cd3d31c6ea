#pragma once

#include "core/messages/WebRouteChangedPayload.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace qzo {

// Bounds what a page's route reports cost the window. A report after a quiet interval is handed on
// at once; reports within the interval after it wait for its end, and only the last of them is
// handed on, so a burst costs one route per interval however long it is. Merging never turns an
// added history entry into a replaced one: the handed-on report adds an entry when any of the
// merged ones did. History entries are bounded as well: beyond `MaxEntriesPerSecond` within any
// second, a route replaces the current entry instead of adding one.
class ClientRouteCoalescer : public QObject
{
public:
    static constexpr std::chrono::milliseconds Interval{100};
    static constexpr int MaxEntriesPerSecond = 3;

    using Deliver = std::function<void(WebRouteChangedPayload)>;

    // nowMs: a steady clock in milliseconds; the process's own when empty.
    explicit ClientRouteCoalescer(Deliver deliver, std::function<qint64()> nowMs = {}, QObject* parent = nullptr);

    void Offer(WebRouteChangedPayload route);
    // Forgets the route waiting to be handed on (its page is being replaced).
    void Discard();
    bool HasPending() const { return m_pending.has_value(); }

private:
    void Flush();
    void Hand(WebRouteChangedPayload route, bool addsEntry);

    Deliver m_deliver;
    std::function<qint64()> m_nowMs;
    QTimer m_timer;
    std::optional<WebRouteChangedPayload> m_pending;
    bool m_pendingAddsEntry = false;
    std::optional<qint64> m_lastHandedMs;
    std::deque<qint64> m_entryTimes;
};

} // namespace qzo
