#pragma once

#include <atomic>
#include <chrono>
#include <memory>

namespace qzo {

// What a cancellation source and its tokens share: the flag and a descriptor that becomes readable
// once the flag is set, so a wait on other descriptors can end on it too.
struct CancellationState
{
    CancellationState();
    ~CancellationState();
    CancellationState(const CancellationState&) = delete;
    CancellationState& operator=(const CancellationState&) = delete;

    std::atomic<bool> Requested{false};
    int EventDescriptor = -1;
};

// The observing side of a `CancellationSource`; cheap to copy and safe to use from any thread.
// A default token is never cancelled.
class CancellationToken
{
public:
    CancellationToken() = default;

    bool IsCancellationRequested() const;

    // Blocks for up to `timeout`; true when the whole time passed, false as soon as cancellation is
    // requested (also when it already was).
    bool WaitFor(std::chrono::milliseconds timeout) const;

    // A descriptor that polls readable once cancellation is requested; -1 for a default token.
    int WaitDescriptor() const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<const CancellationState> state);

    std::shared_ptr<const CancellationState> m_state;
};

} // namespace qzo
