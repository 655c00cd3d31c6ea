/*
 * Keeps the processor time spent on a document in one atomic total that threads add to without a
 * lock, and works out what is left from it on each call.
 */
#include "pdf/parser/PdfDocumentWorkBudget.h"

#include <stdexcept>

namespace qzo {

PdfDocumentWorkBudget::PdfDocumentWorkBudget(std::shared_ptr<const IPdfCpuClock> clockInstance,
                                             std::chrono::nanoseconds limit)
    : m_clock(std::move(clockInstance))
    , m_limit(limit)
{
    if (!m_clock)
        throw std::invalid_argument("clockInstance");
}

void PdfDocumentWorkBudget::Charge(std::chrono::nanoseconds spent) noexcept
{
    // Zero and negative spans are dropped, so a charge can't give time back.
    if (spent > std::chrono::nanoseconds::zero())
        m_spent.fetch_add(spent.count());
}

std::chrono::nanoseconds PdfDocumentWorkBudget::Spent() const noexcept
{
    return std::chrono::nanoseconds(m_spent.load());
}

std::chrono::nanoseconds PdfDocumentWorkBudget::Remaining() const noexcept
{
    // Goes below zero once charges pass the limit: 20 s less 23 s leaves -3 s, which IsSpent
    // counts as spent.
    return m_limit - Spent();
}

bool PdfDocumentWorkBudget::NoteTextOnlyFrom(int pageNumber) noexcept
{
    int none = 0;
    // Succeeds only while the stored number is 0: after page 7 is noted, a call with 9 returns
    // false and 7 stays.
    return m_textOnlyFrom.compare_exchange_strong(none, pageNumber);
}

} // namespace qzo
