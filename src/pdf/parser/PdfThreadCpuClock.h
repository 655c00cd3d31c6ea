#pragma once

#include "pdf/parser/IPdfCpuClock.h"

namespace qzo {

// The system's clock of the calling thread's processor time.
class PdfThreadCpuClock final : public IPdfCpuClock
{
public:
    std::chrono::nanoseconds ThreadCpuTime() const noexcept override;
};

} // namespace qzo
