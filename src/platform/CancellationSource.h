#pragma once

#include "platform/CancellationToken.h"

#include <memory>

namespace qzo {

// Signals cancellation to every token it handed out; ends their waits at once.
class CancellationSource
{
public:
    CancellationSource();

    CancellationToken Token() const;
    // Idempotent; safe from any thread.
    void Cancel();
    bool IsCancellationRequested() const;

private:
    std::shared_ptr<CancellationState> m_state;
};

} // namespace qzo
