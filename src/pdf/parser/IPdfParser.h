#pragma once

#include "pdf/parser/IPdfParserDocument.h"

#include <QString>

#include <memory>

namespace qzo {

// Opens PDF files. Raises PdfParserError with a clear message for a file it cannot open
// (missing, corrupt, truncated beyond repair, encrypted, empty).
class IPdfParser
{
public:
    virtual ~IPdfParser() = default;

    virtual std::unique_ptr<IPdfParserDocument> Open(const QString& path) = 0;
};

} // namespace qzo
