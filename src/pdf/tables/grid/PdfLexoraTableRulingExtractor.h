#pragma once

#include "pdf/model/PdfLexoraTableRuling.h"
#include "pdf/parser/IPdfParserPage.h"

#include <vector>

namespace qzo {

// Turns the vector paths of one page into horizontal and vertical ruling segments, in PDF user
// space. Thin bars (filled or stroked) become one ruling along their middle; a stroked box large
// enough to be a table frame becomes its four edges. Holds no state.
class PdfLexoraTableRulingExtractor
{
public:
    PdfLexoraTableRulingExtractor() = default;

    // The rulings in the order of the page's paths; a box gives its top, bottom, left and right
    // edge in that order. Empty when the page draws no rulings.
    std::vector<PdfLexoraTableRuling> ExtractRulings(const IPdfParserPage& page) const;

    // The rulings of one path: none, one or four.
    static void AppendRulings(const PdfParserPath& path, std::vector<PdfLexoraTableRuling>& rulings);
    // The top and bottom edges of shaded row bands: filled areas wider than high, at least two of
    // one width stacked down the page with at most about a band's height between neighbours, as a
    // table shaded in alternate rows draws them. A lone shaded area gives none.
    static void AppendShadedBandEdges(const std::vector<PdfParserPath>& paths,
                                      std::vector<PdfLexoraTableRuling>& rulings);

    static constexpr double MinimumLength = 8.0;
    static constexpr double MaximumThickness = 3.0;
    static constexpr double MinimumBoxWidth = 16.0;
    static constexpr double MinimumBoxHeight = 8.0;
    static constexpr double BandEdgeTolerance = 1.5;
    static constexpr std::size_t MinimumShadedBands = 2;
};

} // namespace qzo
