#pragma once

#include "pdf/parser/IPdfParser.h"
#include "pdf/parser/MuPdfContext.h"

#include <cstddef>

namespace qzo {

// The PDF parser on MuPDF: every document gets a MuPDF context of its own, to be used on the
// thread that opened it, with at most `memoryLimit` bytes for MuPDF.
class MuPdfParser : public IPdfParser
{
public:
    explicit MuPdfParser(std::size_t memoryLimit = MuPdfContext::MemoryBudget::DefaultLimit)
        : m_memoryLimit(memoryLimit)
    {
    }

    std::unique_ptr<IPdfParserDocument> Open(const QString& path,
                                             std::shared_ptr<PdfDocumentWorkBudget> workBudget = nullptr) override;

private:
    std::size_t m_memoryLimit;
};

} // namespace qzo
