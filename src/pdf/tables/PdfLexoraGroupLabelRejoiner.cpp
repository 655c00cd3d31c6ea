/*
 * Merges neighbouring header cells that hold pieces of one label. Join pairs each header row with
 * one text line, counted from the table's start, and splits that line's words among the row's
 * cells. It then compares the gap between the last word of one cell and the first of the next, and
 * looks in the header row beneath for labels under both. Merged rows go into a copy, and a new
 * table is built from it once at least one pair has joined.
 */
#include "pdf/tables/PdfLexoraGroupLabelRejoiner.h"

#include "pdf/tables/PdfLexoraTableRowWords.h"

#include <algorithm>
#include <vector>

namespace qzo {
namespace {

constexpr std::size_t MostHeaderRows = 3;
// A word space is at most about one character wide (a monospace font's); a wider gap parts two
// labels.
constexpr double WordSpaceToCharacter = 1.5;

// The word's mean character width; an empty word gives 0 rather than a division by zero.
double CharacterWidth(const PdfLexoraWord& word)
{
    return word.Text.isEmpty() ? 0.0 : word.Width() / double(word.Text.size());
}

bool IsLabel(const PdfLexoraTableCell& cell)
{
    return !cell.IsCovered() && !cell.Text().trimmed().isEmpty();
}

// Whether the header row labels the column: a label of its own stands there.
bool LabelsColumn(const PdfLexoraTableRow& row, std::size_t column)
{
    return column < row.Cells().size() && IsLabel(row.Cells()[column]);
}

} // namespace

PdfLexoraTablePtr PdfLexoraGroupLabelRejoiner::Join(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table)
{
    if (!table || table->IsFramed() || table->StartLineIndex() < 0)
        return table;
    std::vector<PdfLexoraTableRow> rows = table->Rows();
    std::size_t header = 0;
    while (header < rows.size() && rows[header].IsHeader())
        ++header;
    const std::size_t first = std::size_t(table->StartLineIndex());
    // A join needs a header row beneath the label, hence at least two, and each header row needs a
    // line of its own.
    if (header < 2 || header > MostHeaderRows || first + header > lines.size())
        return table;
    bool joined = false;
    // Goes from the top down, so the row beneath is still as it was cut. Were it joined first, its
    // second cell would be covered and no longer count as a label. The last header row has nothing
    // beneath it and is left out.
    for (std::size_t r = 0; r + 1 < header; ++r) {
        const PdfLexoraTextLinePtr& line = lines[first + r];
        if (!line || !line->HasPosition() || line->Words().empty())
            continue;
        const std::vector<std::vector<PdfLexoraWord>> words = PdfLexoraTableRowWords::SplitLineByCells(*line, rows[r]);
        // The words are looked up by cell index below, so a split of another size cannot be used.
        if (words.size() != rows[r].Cells().size())
            continue;
        std::vector<PdfLexoraTableCell> cells = rows[r].Cells();
        std::vector<std::vector<PdfLexoraWord>> cellWords = words;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            // Stays on the same cell after a join, so a label cut into three is gathered piece by
            // piece: the span grows from 1 to 2 and next moves from k + 1 to k + 2.
            while (IsLabel(cells[k]) && !cellWords[k].empty()) {
                const std::size_t next = k + std::size_t(std::max(1, cells[k].ColumnSpan()));
                if (next >= cells.size() || !IsLabel(cells[next]) || cellWords[next].empty()
                    || cells[next].RowSpan() != cells[k].RowSpan())
                    break;
                const PdfLexoraWord& left = cellWords[k].back();
                const PdfLexoraWord& right = cellWords[next].front();
                const double character = std::max(CharacterWidth(left), CharacterWidth(right));
                // The header row under the two cells (past the rows they reach down over).
                const std::size_t below = r + std::size_t(std::max(1, cells[k].RowSpan()));
                // With characters 5 and 6 wide the limit is 1.5 * 6 = 9, so a gap of 8 joins and
                // one of 10 does not. Words that overlap or run backwards stay apart too.
                if (right.Left - left.Right > WordSpaceToCharacter * character || right.Left < left.Right
                    || below >= header || !LabelsColumn(rows[below], k) || !LabelsColumn(rows[below], next))
                    break;
                const qint32 span = std::max(1, cells[k].ColumnSpan()) + std::max(1, cells[next].ColumnSpan());
                cells[k] = PdfLexoraTableCell(cells[k].Text().trimmed() + u' ' + cells[next].Text().trimmed(), span,
                                              cells[k].RowSpan(), false);
                cellWords[k].insert(cellWords[k].end(), cellWords[next].begin(), cellWords[next].end());
                // Read before the loop below overwrites this cell with a covered one of span 1.
                const qint32 nextSpan = std::max(1, cells[next].ColumnSpan());
                for (qint32 c = 0; c < nextSpan && next + std::size_t(c) < cells.size(); ++c) {
                    cells[next + std::size_t(c)] = PdfLexoraTableCell(QString(), 1, 1, true);
                    cellWords[next + std::size_t(c)].clear();
                }
                joined = true;
            }
        }
        rows[r] = PdfLexoraTableRow(std::move(cells), true);
    }
    if (!joined)
        return table;
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex(), table->IsFramed());
}

} // namespace qzo
