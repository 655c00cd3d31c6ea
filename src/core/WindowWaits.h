#pragma once

#include <QtGlobal>

#include <coroutine>
#include <map>
#include <optional>
#include <stdexcept>

namespace qzo {

// Thrown into a coroutine whose wait on a window (or on a view or another part of one) ended
// because that host went away.
class WindowClosedError : public std::runtime_error
{
public:
    WindowClosedError() : std::runtime_error("the window was closed") {}
};

// The coroutines waiting on one host (a window, a view, a part of one): delays, dispatcher turns,
// answers. A wait ends normally through Resume; when the host goes, it calls Abandon first thing in
// its destructor, which resumes every wait still open with WindowClosedError, so the waiting work
// unwinds while the host is still whole and its frames end instead of staying suspended for good.
// Waits begun after that fail at once.
class WindowWaits
{
public:
    using Ticket = quint64;

    // Registers the waiting coroutine; *abandoned becomes true when the wait is abandoned. Answers
    // nothing (and sets *abandoned) once Abandon has run: the caller must not suspend then.
    std::optional<Ticket> Add(std::coroutine_handle<> waiting, bool* abandoned);
    // Resumes the wait of that ticket, unless it ended already.
    void Resume(Ticket ticket);
    // Resumes every open wait with its abandoned flag set; later waits are refused.
    void Abandon();
    bool IsEmpty() const { return m_waits.empty(); }

private:
    struct Wait
    {
        std::coroutine_handle<> Waiting;
        bool* Abandoned = nullptr;
    };
    std::map<Ticket, Wait> m_waits;
    Ticket m_next = 0;
    bool m_closed = false;
};

} // namespace qzo
