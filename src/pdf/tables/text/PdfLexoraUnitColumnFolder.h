#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/tables/text/PdfLexoraTableCellFacts.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace qzo {

// Folds a table's unit columns into the column before them: a column without a header whose
// body cells are short words standing beside figures ("12" | "kg") reads as part of them.
class PdfLexoraUnitColumnFolder
{
public:
    using RowFacts = std::vector<PdfLexoraTableCellFacts>;
    using TableFacts = std::vector<RowFacts>;

    // The columns to fold into the column before, or nothing when none folds; `facts` holds the
    // rows' cells, the `headerCount` header rows first.
    static std::optional<std::vector<bool>> FindFoldedColumns(std::size_t headerCount, const TableFacts& facts);
    // The rows with the folded columns' cells joined to the cells before them; `facts` becomes
    // the facts of the folded rows' cells.
    static std::vector<PdfLexoraTableRow> Fold(const std::vector<PdfLexoraTableRow>& rows,
                                               const std::vector<bool>& folded, TableFacts& facts);

private:
    static std::vector<PdfLexoraTableCell> FoldCells(const std::vector<PdfLexoraTableCell>& cells,
                                                     const std::vector<bool>& folded);
};

} // namespace qzo
