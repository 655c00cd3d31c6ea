#pragma once

#include "pdf/model/PdfLexoraTableRow.h"
#include "pdf/tables/PdfLexoraTableSpanInferenceMode.h"

#include <vector>

namespace qzo {

// Turns rows of one cell per column (header rows first) into the final structure of a table:
// settles the column count, spans header cells over the empty cells beside and below them and,
// in Full mode, splits rows that hold two logical rows, moves first-column group labels to the
// top of their group, aligns packed sub-headers and gives sparse columns row spans.
class PdfLexoraTableSpanInferer
{
public:
    PdfLexoraTableSpanInferer() = default;

    // New rows; the leading header rows keep their header flag. Empty body rows go, header rows
    // never do. An empty list comes back empty.
    std::vector<PdfLexoraTableRow> ApplySpans(const std::vector<PdfLexoraTableRow>& rows,
                                              PdfLexoraTableSpanInferenceMode mode) const;

private:
    using Cells = std::vector<PdfLexoraTableCell>;
    using Rows = std::vector<Cells>;

    static bool IsOccupied(const PdfLexoraTableCell& cell);
    static int CountOccupiedCells(const Cells& cells);
    static bool HasEnoughBodyContent(const Cells& cells);
    static bool IsShortLabelText(const QString& text);
    static bool HasFirstColumnGroupLabel(const Cells& cells);
    static bool IsFirstColumnOnlyLabelRow(const Cells& cells);
    static bool IsBlankFirstColumnBodyRow(const Cells& cells);

    static int DetermineTargetColumnCount(const Rows& rows, int leadingRows);
    static void NormalizeRowsToTargetWidth(Rows& rows, int target);
    static void FitRowToWidth(Cells& cells, int target);
    static int FindLastMergeableCellIndex(const Cells& cells);
    static void NormalizeOverwideRows(Rows& rows, int start, int target);
    static Cells PrependOrReplaceFirstCell(const Cells& cells, const PdfLexoraTableCell& first, int target);
    static void PadOrTrimRow(Cells& cells, int target);
    static void RelocateFirstColumnGroupLabels(Rows& rows, int start);
    static int FindGroupEndRow(const Rows& rows, int row);
    static void ShortenCoveringRowSpan(Rows& rows, int row, int column);
    static void RemoveStructurallyEmptyBodyRows(Rows& rows, int start);
    static void ShortenRowSpansCoveringRemovedRow(Rows& rows, int removedRow);
    static void RepairFirstColumnGroupBoundaries(Rows& rows, int start);
    static void ApplyHeaderColumnSpans(Rows& rows, int headerRows);
    static void ApplyHeaderRowSpans(Rows& rows, int headerRows);
    static void AlignPackedSubheaderRows(Rows& rows, int headerRows);
    static int FindMatchingHeaderSpanStart(const Cells& cells, int span);
    static std::vector<int> FindRowspanCandidateColumns(const Rows& rows);
    // Header cells of a sparse column span the blank header cells below them. Body cells never
    // do: a table without rules shows nothing of a cell reaching over the rows below it, and a
    // blank cell there is an empty cell.
    static void ApplyRowSpansForColumn(Rows& rows, int column, int headerRows);
    static int CountEmptyRowsBelow(const Rows& rows, int row, int column, int end);
};

} // namespace qzo
