#include "pdf/tables/PdfLexoraTableDetector.h"

namespace qzo {

PdfLexoraTableList PdfLexoraTableDetector::DetectTables(const IPdfParserPage&, const PdfLexoraTextLineList&) const
{
    return {};
}

} // namespace qzo
