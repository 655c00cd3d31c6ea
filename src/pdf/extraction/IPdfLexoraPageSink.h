#pragma once

#include "pdf/model/PdfLexoraDocument.h"

namespace qzo {

// Receives the analysed pages of one document as the extractor finishes them, so that a page can
// be mapped and written and then let go before the next one is analysed.
class IPdfLexoraPageSink
{
public:
    virtual ~IPdfLexoraPageSink() = default;

    // Once, before the first page: the document's title, language and accessible texts, no pages.
    virtual void BeginDocument(const PdfLexoraDocument& document) = 0;
    // Every page in page order.
    virtual void AddPage(PdfLexoraPageContent page) = 0;
};

} // namespace qzo
