/*
 * Spaces out route reports and caps the history entries they add. Offer passes a report straight
 * to Hand or keeps it in m_pending until the timer calls Flush. Hand is the single way out: it
 * stamps the time Offer measures against and makes the route's reason agree with the decision to
 * add or replace.
 */
#include "browser/ClientRouteCoalescer.h"

#include "browser/ClientRouteRules.h"

#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace qzo {

namespace {

// The reason a route hands on when it replaces the current history entry.
const QString ReplacingReason = QStringLiteral("replaceState");
// The reason a merged route hands on when an earlier merged route added an entry.
const QString AddingReason = QStringLiteral("pushState");

} // namespace

ClientRouteCoalescer::ClientRouteCoalescer(Deliver deliver, std::function<qint64()> nowMs, QObject* parent)
    : QObject(parent)
    , m_deliver(std::move(deliver))
    , m_nowMs(std::move(nowMs))
{
    if (!m_nowMs) {
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        // The lambda shares ownership of the clock, which keeps it alive as long as m_nowMs.
        m_nowMs = [clock] { return clock->elapsed(); };
    }
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { Flush(); });
}

void ClientRouteCoalescer::Offer(WebRouteChangedPayload route)
{
    const bool addsEntry = !ClientRouteRules::ShouldReplaceClientRouteHistoryEntry(route.Reason.value_or(QString()));
    const qint64 now = m_nowMs();
    const qint64 interval = Interval.count();
    if (!m_pending && (!m_lastHandedMs || now - *m_lastHandedMs >= interval)) {
        Hand(std::move(route), addsEntry);
        return;
    }
    // This must run before m_pending is overwritten: a "pushState" followed by a "replaceState"
    // still adds an entry.
    m_pendingAddsEntry = (m_pending && m_pendingAddsEntry) || addsEntry;
    m_pending = std::move(route);
    // A running timer is not restarted, so a steady burst cannot postpone delivery. After a
    // hand-over at 1000 ms, a report at 1030 starts a wait of 70 ms, and one at 1060 only replaces
    // the pending route.
    if (!m_timer.isActive()) {
        const qint64 wait = m_lastHandedMs ? interval - (now - *m_lastHandedMs) : 0;
        m_timer.start(static_cast<int>(std::clamp<qint64>(wait, 0, interval)));
    }
}

void ClientRouteCoalescer::Discard()
{
    m_timer.stop();
    m_pending.reset();
    m_pendingAddsEntry = false;
}

void ClientRouteCoalescer::Flush()
{
    if (!m_pending)
        return;
    // The pending state is emptied before delivery, so a receiver that offers another route meets
    // a clean slot.
    WebRouteChangedPayload route = std::move(*m_pending);
    m_pending.reset();
    Hand(std::move(route), std::exchange(m_pendingAddsEntry, false));
}

void ClientRouteCoalescer::Hand(WebRouteChangedPayload route, bool addsEntry)
{
    const qint64 now = m_nowMs();
    m_lastHandedMs = now;
    // Entries added at 0, 100 and 200 ms make a route at 900 replace; at 1000 the first has
    // expired and a route may add again.
    while (!m_entryTimes.empty() && now - m_entryTimes.front() >= 1000)
        m_entryTimes.pop_front();
    if (addsEntry && static_cast<int>(m_entryTimes.size()) >= MaxEntriesPerSecond)
        addsEntry = false;
    // The reason is rewritten only where it contradicts the decision, so other reasons pass
    // through unchanged.
    const bool replaces = ClientRouteRules::ShouldReplaceClientRouteHistoryEntry(route.Reason.value_or(QString()));
    if (addsEntry) {
        m_entryTimes.push_back(now);
        if (replaces)
            route.Reason = AddingReason;
    } else if (!replaces) {
        route.Reason = ReplacingReason;
    }
    m_deliver(std::move(route));
}

} // namespace qzo
