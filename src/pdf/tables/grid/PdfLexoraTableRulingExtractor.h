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

    static constexpr double MinimumLength = 8.0;
    static constexpr double MaximumThickness = 3.0;
    static constexpr double MinimumBoxWidth = 16.0;
    static constexpr double MinimumBoxHeight = 8.0;
};

} // namespace qzo
