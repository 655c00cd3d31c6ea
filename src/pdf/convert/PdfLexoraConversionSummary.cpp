/*
 * Turns each page into a finished line of text and adds its counts to running totals, which go in
 * front of those lines once the text is asked for.
 */
#include "pdf/convert/PdfLexoraConversionSummary.h"

namespace qzo {
namespace {

const QString LineEnd = QStringLiteral("\r\n");

} // namespace

void PdfLexoraConversionSummary::AddPage(const PdfLexoraPageContent& page)
{
    Counts counts;
    counts.Lines = qint64(page.Lines.size());
    counts.Images = qint64(page.Images.size());
    for (const PdfLexoraImage& image : page.Images)
        counts.RenderableImages += image.Data.isEmpty() ? 0 : 1;
    counts.Tables = qint64(page.Tables.size());

    ++m_pages;
    m_total.Lines += counts.Lines;
    m_total.Images += counts.Images;
    m_total.RenderableImages += counts.RenderableImages;
    m_total.Tables += counts.Tables;
    m_pageLines += QStringLiteral("  Page %1: ").arg(page.PageNumber) + FormatCounts(counts);
    // The error shares the page's line, so its line breaks become spaces: "a\r\nb" turns into "a",
    // two spaces and "b".
    if (!page.ReadError.isEmpty())
        m_pageLines += QStringLiteral(" Unreadable=") + QString(page.ReadError).replace(u'\r', u' ').replace(u'\n', u' ');
    m_pageLines += LineEnd;
}

QString PdfLexoraConversionSummary::Format() const
{
    // Covers the pages added so far; before the first one it gives "Pages=0" with zero counts and
    // no page lines.
    return QStringLiteral("Pages=%1 ").arg(m_pages) + FormatCounts(m_total) + LineEnd + m_pageLines;
}

QString PdfLexoraConversionSummary::FormatCounts(const Counts& counts)
{
    return QStringLiteral("Lines=%1 Images=%2 RenderableImages=%3 Tables=%4")
        .arg(counts.Lines)
        .arg(counts.Images)
        .arg(counts.RenderableImages)
        .arg(counts.Tables);
}

} // namespace qzo
