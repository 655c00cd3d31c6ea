#pragma once

#include "pdf/kvd/KvdPage.h"
#include "pdf/model/PdfLexoraDocument.h"

#include <optional>

namespace qzo {

// Receives the analysed pages of one document as the extractor finishes them, so that a page can
// be mapped and written and then let go before the next one is analysed.
class IPdfLexoraPageSink
{
public:
    virtual ~IPdfLexoraPageSink() = default;

    // Once, before the first page: the document's title, language and accessible texts, no pages.
    virtual void BeginDocument(const PdfLexoraDocument& document) = 0;
    // Every page in page order that MapPage did not map.
    virtual void AddPage(PdfLexoraPageContent page) = 0;

    // The mapping of a page into the document model, when the sink does it from the page alone:
    // called for each page before it is added, on any thread, for several pages at once, so it
    // touches nothing that changes while pages are added. None by default.
    virtual std::optional<KvdPage> MapPage(const PdfLexoraPageContent& /*page*/) const { return std::nullopt; }
    // Every page MapPage mapped, in page order among the others, with its mapping.
    virtual void AddMappedPage(PdfLexoraPageContent page, KvdPage /*mapped*/) { AddPage(std::move(page)); }
};

} // namespace qzo
