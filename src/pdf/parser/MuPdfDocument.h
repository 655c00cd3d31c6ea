#pragma once

#include "pdf/parser/IPdfParserDocument.h"
#include "pdf/parser/MuPdfContext.h"
#include "pdf/parser/PdfDocumentWorkBudget.h"

#include <memory>

namespace qzo {

// A PDF opened with MuPDF in a context of its own.
class MuPdfDocument : public IPdfParserDocument
{
public:
    // Raises PdfParserError with a message that says what is wrong with the file. The pages'
    // drawing runs count against `workBudget` (one of the default size when none is given).
    explicit MuPdfDocument(const QString& path, size_t memoryLimit = MuPdfContext::MemoryBudget::DefaultLimit,
                           std::shared_ptr<PdfDocumentWorkBudget> workBudget = nullptr);

    int PageCount() const override { return m_pageCount; }
    PdfParserPagePtr LoadPage(int index) override;
    QString Title() const override { return m_title; }

    // What MuPDF holds now for this document, its cache included.
    size_t MemoryInUse() const { return m_context->MemoryInUse(); }

private:
    // Lets MuPDF's cached objects that were loaded for pages already read and are held by nothing
    // else go, so memory does not grow with the page count. MuPDF errors are thrown on.
    void ForgetUnusedObjects();

    MuPdfContextPtr m_context;
    std::shared_ptr<PdfDocumentWorkBudget> m_workBudget;
    int m_pageCount = 0;
    QString m_title;
    int m_pagesSinceSweep = 0;
    bool m_repairedWhenMarked = false; // what was kept at open was marked after a repair
};

} // namespace qzo
