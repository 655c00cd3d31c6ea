#pragma once

#include "pdf/model/PdfLexoraTableGrid.h"
#include "pdf/model/PdfLexoraTableRuling.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <vector>

namespace qzo {

// Finds the tables shaded in alternate rows. A stack of shaded bands of one width, one under
// the other, is a table: each band is a row, and so is each stretch between two bands. Its
// header lies just above the first band (or is the first band, when that one touches the next),
// and one more row may lie just under the last band, set as close to it as the bands' own lines
// lie to their edges. Lines that read as a caption, a note or running prose (one run of words
// from the table's left edge over a gutter of its columns, or on past its edges) end the table.
// The columns are the gutters of the words inside. Holds no state; every call builds new lists.
class PdfLexoraShadedBandGridBuilder
{
public:
    struct Band
    {
        double Left = 0.0;
        double Right = 0.0;
        double Top = 0.0;
        double Bottom = 0.0;
    };

    PdfLexoraShadedBandGridBuilder() = default;

    // The grids of the page's stacks of shaded bands, top first. Stacks whose words show no
    // gutter (one column) give no grid.
    std::vector<PdfLexoraTableGrid> BuildGrids(const std::vector<PdfLexoraTableRuling>& rulings,
                                               const PdfLexoraTextLineList& lines) const;

    // The stacks of bands among the rulings: each band comes as its top edge followed by its
    // bottom edge, and a band under the last of a stack, over the same x range, continues it.
    static std::vector<std::vector<Band>> FindBandStacks(const std::vector<PdfLexoraTableRuling>& rulings);

    static constexpr double EdgeTolerance = 1.5;
    static constexpr std::size_t MaximumHeaderLines = 6;
};

} // namespace qzo
