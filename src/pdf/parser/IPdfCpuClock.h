#pragma once

#include <chrono>

namespace qzo {

// The processor time the calling thread has used so far. Work limits are counted in it rather
// than in wall time, so a busy machine never cuts a page that would fit on an idle one. Called
// from inside MuPDF's callbacks: it must not throw.
class IPdfCpuClock
{
public:
    virtual ~IPdfCpuClock() = default;

    virtual std::chrono::nanoseconds ThreadCpuTime() const noexcept = 0;
};

} // namespace qzo
