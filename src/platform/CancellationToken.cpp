/*
 * Lets code ask for cancellation or sleep until it comes. The shared state pairs an atomic flag
 * with an eventfd that is closed with the state; a token without a state reports no cancellation
 * and descriptor -1. WaitFor checks the flag first, then polls the descriptor until its deadline.
 */
#include "platform/CancellationToken.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace qzo {

CancellationState::CancellationState()
    : EventDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

CancellationState::~CancellationState()
{
    if (EventDescriptor >= 0) {
        ::close(EventDescriptor);
    }
}

CancellationToken::CancellationToken(std::shared_ptr<const CancellationState> state)
    : m_state(std::move(state))
{
}

bool CancellationToken::IsCancellationRequested() const
{
    return m_state && m_state->Requested.load();
}

int CancellationToken::WaitDescriptor() const
{
    return m_state ? m_state->EventDescriptor : -1;
}

bool CancellationToken::WaitFor(std::chrono::milliseconds timeout) const
{
    using Clock = std::chrono::steady_clock;
    if (IsCancellationRequested()) {
        return false;
    }
    const int descriptor = WaitDescriptor();
    if (descriptor < 0) {
        std::this_thread::sleep_for(timeout);
        return true;
    }
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        // Worked out anew each round, so a poll interrupted by a signal resumes with the time left
        // instead of the full timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return !IsCancellationRequested();
        }
        pollfd entry{descriptor, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        // The descriptor is not read here, so it stays readable and ends later waits and those of
        // other tokens too.
        if (ready > 0 || IsCancellationRequested()) {
            return false;
        }
        if (ready < 0 && errno != EINTR) {
            // The descriptor is unusable; sleep out the rest rather than spin.
            std::this_thread::sleep_for(left);
            return !IsCancellationRequested();
        }
    }
}

} // namespace qzo
