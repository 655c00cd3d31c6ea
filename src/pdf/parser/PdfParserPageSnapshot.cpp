/*
 * Answers questions about a page from shared, constant records instead of a live parser. Words are
 * grouped afresh from the letters on each call, while drawings are copied out only if they were
 * supplied.
 */
#include "pdf/parser/PdfParserPageSnapshot.h"

#include "pdf/parser/PdfParserError.h"
#include "pdf/parser/PdfWordGrouper.h"

namespace qzo {

// Null text becomes an empty record here, so the other methods can dereference m_text unchecked.
// Null paths stay null, since Paths must tell drawings that were not read (it throws) from a page
// without drawings (an empty list).
PdfParserPageSnapshot::PdfParserPageSnapshot(int number, double width, double height,
                                             std::shared_ptr<const PdfParserPageText> text,
                                             std::shared_ptr<const std::vector<PdfParserPath>> paths)
    : m_number(number)
    , m_width(width)
    , m_height(height)
    , m_text(text ? std::move(text) : std::make_shared<const PdfParserPageText>())
    , m_paths(std::move(paths))
{
}

std::vector<PdfParserWord> PdfParserPageSnapshot::NearestNeighbourWords() const
{
    return PdfWordGrouper::GroupNearestNeighbour(*m_text);
}

std::vector<PdfParserWord> PdfParserPageSnapshot::DefaultWords() const
{
    return PdfWordGrouper::GroupInContentOrder(*m_text);
}

std::vector<PdfParserPath> PdfParserPageSnapshot::Paths() const
{
    if (m_paths)
        return *m_paths;
    throw PdfParserError(QStringLiteral("Page %1: the copy of its text holds no drawings").arg(m_number));
}

std::vector<std::shared_ptr<const IPdfParserImage>> PdfParserPageSnapshot::Images() const
{
    throw PdfParserError(QStringLiteral("Page %1: the copy of its text holds no images").arg(m_number));
}

std::shared_ptr<const IPdfParserPage> PdfParserPageSnapshot::TextSnapshot() const
{
    // The copy shares the text and paths through its pointers, so no letters are duplicated.
    return std::make_shared<PdfParserPageSnapshot>(*this);
}

} // namespace qzo
