#pragma once

#include "pdf/blocks/PdfLexoraHeadingLevelBalancer.h"
#include "pdf/kvd/KvdDocument.h"
#include "pdf/model/PdfLexoraDocument.h"

#include <memory>

namespace qzo {

class PdfLexoraPageKvdMapper;

// Maps the analysed document page by page into the document model, then keeps the heading levels
// in the order of the headings' sizes across the document.
class PdfToKvdConverter
{
public:
    // Throws std::invalid_argument "pageMapperInstance" without a mapper.
    explicit PdfToKvdConverter(std::shared_ptr<const PdfLexoraPageKvdMapper> pageMapperInstance);

    KvdDocument Convert(const PdfLexoraDocument& document) const;
    // One page as Convert maps it, before the heading levels are balanced across the document.
    KvdPage MapPage(const PdfLexoraPageContent& page, const PdfAccessibleStrings& strings) const;

private:
    std::shared_ptr<const PdfLexoraPageKvdMapper> m_pageMapper;
    PdfLexoraHeadingLevelBalancer m_headingLevelBalancer;
};

} // namespace qzo
