#pragma once

#include "pdf/parser/IPdfParserDocument.h"
#include "pdf/parser/PdfDocumentWorkBudget.h"

#include <QString>

#include <memory>

namespace qzo {

// Opens PDF files. Raises PdfParserError with a clear message for a file it cannot open
// (missing, corrupt, truncated beyond repair, encrypted, empty).
class IPdfParser
{
public:
    virtual ~IPdfParser() = default;

    // The document's drawing runs count against `workBudget`; without one it gets a budget of its
    // own, of the default size.
    virtual std::unique_ptr<IPdfParserDocument> Open(const QString& path,
                                                     std::shared_ptr<PdfDocumentWorkBudget> workBudget = nullptr) = 0;
};

} // namespace qzo
