/*
 * Opens a document by handing the path, the parser's own memory limit and the caller's work budget
 * to a new MuPdfDocument.
 */
#include "pdf/parser/MuPdfParser.h"

#include "pdf/parser/MuPdfDocument.h"

namespace qzo {

std::unique_ptr<IPdfParserDocument> MuPdfParser::Open(const QString& path,
                                                      std::shared_ptr<PdfDocumentWorkBudget> workBudget)
{
    return std::make_unique<MuPdfDocument>(path, m_memoryLimit, std::move(workBudget));
}

} // namespace qzo
