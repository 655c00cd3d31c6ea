/*
 * Keeps suspended coroutines by ticket and takes each entry out of the map before resuming it.
 */
#include "core/WindowWaits.h"

namespace qzo {

std::optional<WindowWaits::Ticket> WindowWaits::Add(std::coroutine_handle<> waiting, bool* abandoned)
{
    if (m_closed) {
        *abandoned = true;
        return std::nullopt;
    }
    // Tickets start at 1 and count up, so a late Resume cannot hit a newer wait.
    const Ticket ticket = ++m_next;
    m_waits.emplace(ticket, Wait{waiting, abandoned});
    return ticket;
}

void WindowWaits::Resume(Ticket ticket)
{
    const auto found = m_waits.find(ticket);
    if (found == m_waits.end())
        return;
    const std::coroutine_handle<> waiting = found->second.Waiting;
    // Erased first: the resumed coroutine may call back into this object.
    m_waits.erase(found);
    waiting.resume();
}

void WindowWaits::Abandon()
{
    // Set before the loop, so resumed coroutines cannot add new waits.
    m_closed = true;
    // A resumed coroutine may end or begin other waits: take one at a time.
    while (!m_waits.empty()) {
        const auto first = m_waits.begin();
        const Wait wait = first->second;
        m_waits.erase(first);
        *wait.Abandoned = true;
        wait.Waiting.resume();
    }
}

} // namespace qzo
