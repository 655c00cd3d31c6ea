/*
 * Owns the state that its tokens share; cancelling sets the flag and then writes to the event
 * descriptor, which wakes the tokens polling it.
 */
#include "platform/CancellationSource.h"

#include <cstdint>
#include <unistd.h>

namespace qzo {

CancellationSource::CancellationSource()
    : m_state(std::make_shared<CancellationState>())
{
}

CancellationToken CancellationSource::Token() const
{
    return CancellationToken(m_state);
}

void CancellationSource::Cancel()
{
    // The exchange lets one caller through, so the descriptor is written at most once, after the
    // flag is set.
    if (m_state->Requested.exchange(true)) {
        return;
    }
    if (m_state->EventDescriptor >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_state->EventDescriptor, &one, sizeof one);
    }
}

bool CancellationSource::IsCancellationRequested() const
{
    return m_state->Requested.load();
}

} // namespace qzo
