#pragma once

#include "pdf/layout/PdfLexoraPageLayoutElement.h"

namespace qzo {

// Orders the positioned elements of a page that is not a clean column page: for each pair it
// decides whether one must be read before the other (left before right on one band; above
// before below when stacked or close) and sorts topologically along those precedences, with a
// top-to-bottom, left-to-right comparer for ties and cycles. Holds no state.
class PdfLexoraPageSpatialOrderer
{
public:
    // The positioned elements in reading order; elements without a position are dropped.
    PdfLexoraPageLayoutElementList Order(const PdfLexoraPageLayoutElementList& elements,
                                         double medianLineHeight) const;

    static bool IsBefore(const PdfLexoraPageLayoutElement& a, const PdfLexoraPageLayoutElement& b,
                         double medianLineHeight);
    static bool SharesHorizontalBand(const PdfLexoraPageLayoutElement& a, const PdfLexoraPageLayoutElement& b);
    static bool IsAbove(const PdfLexoraPageLayoutElement& a, const PdfLexoraPageLayoutElement& b,
                        double medianLineHeight);

    // The fallback order: a missing element last; on a shared band the smaller Left first;
    // otherwise the higher Top, then the smaller Left; then SourceIndex.
    static int CompareSpatialFallback(const PdfLexoraPageLayoutElementPtr& a, const PdfLexoraPageLayoutElementPtr& b);
};

} // namespace qzo
