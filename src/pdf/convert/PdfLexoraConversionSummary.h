#pragma once

#include "pdf/model/PdfLexoraPageContent.h"

#include <QString>

namespace qzo {

// The counts of the conversion log's summary block, taken page by page as the pages are finished
// so that the pages need not be kept: lines, images, images with data and tables, per page and in
// total, and why a page could not be read.
class PdfLexoraConversionSummary
{
public:
    void AddPage(const PdfLexoraPageContent& page);

    // The "Pages=" line with the totals, then one line per page, each ended by CR LF.
    QString Format() const;

private:
    struct Counts
    {
        qint64 Lines = 0;
        qint64 Images = 0;
        qint64 RenderableImages = 0;
        qint64 Tables = 0;
    };
    static QString FormatCounts(const Counts& counts);

    qint64 m_pages = 0;
    Counts m_total;
    QString m_pageLines;
};

} // namespace qzo
