#pragma once

#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/tables/text/PdfLexoraTableRegion.h"

namespace qzo {

// Finds runs of at least two neighbouring page lines whose words are spread into cells (two or
// more wide gaps per line) and that do not read as paragraph lines.
class PdfLexoraTableRegionDetector
{
public:
    PdfLexoraTableRegionDetector() = default;

    // The regions in page order.
    PdfLexoraTableRegionList DetectRegions(const PdfLexoraTextLineList& lines) const;

    // At least three words with two gaps of max(3, 0.38 x height) or more between neighbours.
    static bool HasRepeatedCellSpacing(const PdfLexoraTextLine& line, double medianLineHeight);
    static bool IsParagraphLikeLine(const PdfLexoraTextLine& line);

private:
    static bool CanBelongToTableRegion(const PdfLexoraTextLine& line, double medianLineHeight);
    static bool IsLikelySameRegion(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower,
                                   double medianLineHeight);
};

} // namespace qzo
