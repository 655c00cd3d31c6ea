#pragma once

#include "platform/CancellationToken.h"

#include <chrono>

namespace qzo {

// A watch on one file name in one folder: its creation, deletion, renaming and changes of size or
// write time.
class IFileChangeWatch
{
public:
    enum class WaitResult
    {
        Changed,
        TimedOut,
        Cancelled,
    };

    virtual ~IFileChangeWatch() = default;

    // Blocks until the file changes, the time-out passes or cancellation is requested.
    virtual WaitResult WaitForChange(std::chrono::milliseconds timeout, const CancellationToken& cancellation) = 0;
};

} // namespace qzo
