/*
 * Maps each page of an analysed document and filters it against the document title, then balances
 * heading levels over the finished list.
 */
#include "pdf/convert/PdfToKvdConverter.h"

#include "pdf/blocks/PdfLexoraHeadingLevelBalancer.h"
#include "pdf/convert/PdfLexoraPageKvdMapper.h"
#include "pdf/kvd/KvdTitleHeadingFilter.h"

#include <stdexcept>

namespace qzo {

PdfToKvdConverter::PdfToKvdConverter(std::shared_ptr<const PdfLexoraPageKvdMapper> pageMapperInstance)
    : m_pageMapper(std::move(pageMapperInstance))
{
    // Tests the member because the parameter has been moved from and is empty by now.
    if (!m_pageMapper)
        throw std::invalid_argument("pageMapperInstance");
}

KvdDocument PdfToKvdConverter::Convert(const PdfLexoraDocument& document) const
{
    QList<KvdPage> pages;
    pages.reserve(qsizetype(document.Pages.size()));
    KvdTitleHeadingFilter titleHeading(document.Title);
    for (const PdfLexoraPageContent& page : document.Pages) {
        pages << MapPage(page, document.Strings);
        // Works on the page already stored in the list, so the balancing below sees its result.
        titleHeading.Apply(pages.back());
    }
    // Needs every page mapped first, so it stays outside the loop.
    m_headingLevelBalancer.Balance(pages);
    return KvdDocument(document.Title, document.Language, pages);
}

KvdPage PdfToKvdConverter::MapPage(const PdfLexoraPageContent& page, const PdfAccessibleStrings& strings) const
{
    return m_pageMapper->Map(page, strings);
}

} // namespace qzo
