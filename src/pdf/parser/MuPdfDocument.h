#pragma once

#include "pdf/parser/IPdfParserDocument.h"
#include "pdf/parser/MuPdfContext.h"

namespace qzo {

// A PDF opened with MuPDF in a context of its own.
class MuPdfDocument : public IPdfParserDocument
{
public:
    // Raises PdfParserError with a message that says what is wrong with the file.
    explicit MuPdfDocument(const QString& path, size_t memoryLimit = MuPdfContext::MemoryBudget::DefaultLimit);

    int PageCount() const override { return m_pageCount; }
    PdfParserPagePtr LoadPage(int index) override;

private:
    MuPdfContextPtr m_context;
    int m_pageCount = 0;
};

} // namespace qzo
