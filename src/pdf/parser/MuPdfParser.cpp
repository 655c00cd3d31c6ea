#include "pdf/parser/MuPdfParser.h"

#include "pdf/parser/MuPdfDocument.h"

namespace qzo {

std::unique_ptr<IPdfParserDocument> MuPdfParser::Open(const QString& path)
{
    return std::make_unique<MuPdfDocument>(path, m_memoryLimit);
}

} // namespace qzo
