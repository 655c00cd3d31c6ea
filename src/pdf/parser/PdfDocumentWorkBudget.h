#pragma once

#include "pdf/parser/IPdfCpuClock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace qzo {

// The processor time one document's drawing runs may take together: reading its pages' content
// with their drawings, and turning the drawings into rules for tables, on whichever thread that
// happens, each thread counting its own processor time. Once it is spent, the further pages are
// read for their text alone, so a file whose every page asks for seconds of drawing work costs
// the budget and then little per page, however many pages it has. Safe to share between threads.
class PdfDocumentWorkBudget
{
public:
    static constexpr std::chrono::nanoseconds DefaultLimit = std::chrono::seconds(20);

    // A missing clock raises std::invalid_argument naming "clockInstance".
    explicit PdfDocumentWorkBudget(std::shared_ptr<const IPdfCpuClock> clockInstance,
                                   std::chrono::nanoseconds limit = DefaultLimit);

    // The clock in which the budget and the pages' own limits are counted.
    const IPdfCpuClock& Clock() const { return *m_clock; }
    std::chrono::nanoseconds Limit() const { return m_limit; }

    void Charge(std::chrono::nanoseconds spent) noexcept;
    std::chrono::nanoseconds Spent() const noexcept;
    std::chrono::nanoseconds Remaining() const noexcept;
    bool IsSpent() const noexcept { return Remaining() <= std::chrono::nanoseconds::zero(); }

    // Notes that the page (1-based) is read for its text alone because the budget is spent: true
    // for the first page so noted, whose number is kept, so that it is said once.
    bool NoteTextOnlyFrom(int pageNumber) noexcept;
    // The first page read for its text alone; 0 while there is none.
    int TextOnlyFrom() const noexcept { return m_textOnlyFrom.load(); }

private:
    std::shared_ptr<const IPdfCpuClock> m_clock;
    std::chrono::nanoseconds m_limit;
    std::atomic<std::int64_t> m_spent{0};
    std::atomic<int> m_textOnlyFrom{0};
};

} // namespace qzo
