#pragma once

#include "pdf/parser/PdfDocumentWorkBudget.h"

#include <chrono>

namespace qzo {

// Charges the processor time the calling thread spends from construction to destruction. Never to
// be alive where a MuPDF error may jump.
class PdfDocumentWorkCharge
{
public:
    explicit PdfDocumentWorkCharge(PdfDocumentWorkBudget* budget)
        : m_budget(budget)
        , m_start(budget != nullptr ? budget->Clock().ThreadCpuTime() : std::chrono::nanoseconds::zero())
    {
    }
    ~PdfDocumentWorkCharge()
    {
        if (m_budget != nullptr)
            m_budget->Charge(m_budget->Clock().ThreadCpuTime() - m_start);
    }
    PdfDocumentWorkCharge(const PdfDocumentWorkCharge&) = delete;
    PdfDocumentWorkCharge& operator=(const PdfDocumentWorkCharge&) = delete;

private:
    PdfDocumentWorkBudget* m_budget;
    std::chrono::nanoseconds m_start;
};

} // namespace qzo
