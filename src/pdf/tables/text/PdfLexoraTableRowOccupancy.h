#pragma once

#include "pdf/model/PdfLexoraTableRow.h"

#include <optional>
#include <vector>

namespace qzo {

// Row measures that the candidate scorer and the region classifier share.
class PdfLexoraTableRowOccupancy
{
public:
    PdfLexoraTableRowOccupancy() = delete;

    // The rows without the header flag, in order; when every row has it, all rows after the first.
    static std::vector<PdfLexoraTableRow> GetBodyRows(const std::vector<PdfLexoraTableRow>& rows);

    // The mean overlap (shared positions over all positions) of every pair of profiles, earlier
    // with later; each profile holds ascending, distinct cell positions. Nothing when no pair
    // has a position.
    static std::optional<double> MeanPairwiseOverlap(const std::vector<std::vector<int>>& profiles);
};

} // namespace qzo
