/*
 * Decides which columns hold short words trailing a column of figures, and rewrites the rows with
 * those cells joined to the figures. FindFoldedColumns reads the facts and returns one flag per
 * column; Fold then applies the flags row by row through FoldCells and rebuilds the facts from the
 * new texts. The flags count columns as they stood before folding, so they fit the original rows
 * and must not be applied again to the result.
 */
#include "pdf/tables/text/PdfLexoraUnitColumnFolder.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <QString>

#include <algorithm>

namespace qzo {
namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;

bool IsOccupied(const PdfLexoraTableCell& cell)
{
    return !Analyzer::IsBlank(cell.Text());
}

} // namespace

std::optional<std::vector<bool>> PdfLexoraUnitColumnFolder::FindFoldedColumns(std::size_t headerCount,
                                                                              const TableFacts& facts)
{
    if (facts.size() < 4)
        return std::nullopt;
    std::size_t width = 0;
    for (const RowFacts& row : facts)
        width = std::max(width, row.size());
    // A header count above the row count is capped, which gives zero body rows instead of an
    // unsigned wrap-around; no column can then reach the minimum count below.
    const std::ptrdiff_t bodyCount = std::ptrdiff_t(facts.size() - std::min(headerCount, facts.size()));
    // What the test asks of a column's occupied body cells, measured once per column.
    struct ColumnTexts
    {
        int Count = 0;
        int ValueLike = 0;
        double Tokens = 0.0;
        double ValueShare() const { return double(ValueLike) / double(Count); }
    };
    std::vector<std::optional<ColumnTexts>> measured(width);
    auto columnTexts = [&](std::size_t column) -> const ColumnTexts& {
        std::optional<ColumnTexts>& texts = measured[column];
        if (!texts) {
            texts.emplace();
            for (std::size_t index = headerCount; index < facts.size(); ++index) {
                if (column >= facts[index].size() || !facts[index][column].Occupied)
                    continue;
                const PdfLexoraTableCellFacts& cell = facts[index][column];
                ++texts->Count;
                texts->ValueLike += cell.ValueLike > 0 ? 1 : 0;
                texts->Tokens += double(cell.Tokens);
            }
        }
        return *texts;
    };
    std::vector<bool> folded(width, false);
    bool anyFolded = false;
    // Column 0 has nothing before it and is never flagged. Two neighbours can't both be flagged
    // either: a folded column has a value share of at most 0.25, while the column before it needs
    // at least 0.42.
    for (std::size_t column = 1; column < width; ++column) {
        bool headed = false;
        for (std::size_t index = 0; index < std::min(headerCount, facts.size()) && !headed; ++index)
            headed = column < facts[index].size() && facts[index][column].Occupied;
        if (headed)
            continue;
        const ColumnTexts& current = columnTexts(column);
        const ColumnTexts& previous = columnTexts(column - 1);
        // Ten body rows ask for max(2, ceil(2.8)) = 3 occupied cells. The two counts tested here
        // also keep the shares below from dividing by zero.
        if (current.Count < std::max(2, wordgrid::CeilCount(0.28 * double(bodyCount))) || previous.Count == 0)
            continue;
        // Ten cells with 13 tokens average 1.3 and pass; with 14 they average 1.4 and the column
        // stays.
        if (current.Tokens / double(current.Count) > 1.35 || current.ValueShare() > 0.25
            || previous.ValueShare() < 0.42)
            continue;
        folded[column] = true;
        anyFolded = true;
    }
    if (!anyFolded)
        return std::nullopt;
    return folded;
}

std::vector<PdfLexoraTableCell> PdfLexoraUnitColumnFolder::FoldCells(const std::vector<PdfLexoraTableCell>& cells,
                                                                     const std::vector<bool>& folded)
{
    std::vector<PdfLexoraTableCell> merged;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const PdfLexoraTableCell& cell = cells[index];
        if (index >= folded.size() || !folded[index]) {
            merged.push_back(cell);
            continue;
        }
        // A blank folded cell is dropped as well, so each row that reaches the column loses
        // exactly one cell and the rows stay aligned.
        if (!IsOccupied(cell) || merged.empty())
            continue;
        const PdfLexoraTableCell& last = merged.back();
        QString text = cell.Text();
        while (!text.isEmpty() && Analyzer::IsWhiteSpace(text.front()))
            text.remove(0, 1);
        if (IsOccupied(last)) {
            QString head = last.Text();
            while (!head.isEmpty() && Analyzer::IsWhiteSpace(head.back()))
                head.chop(1);
            text = head + QLatin1Char(' ') + text;
        } else {
            text = cell.Text();
        }
        // The joined cell keeps the spans and covered flag of the cell it extends; those of the
        // folded cell are lost. `last` refers to the element being replaced, so the new cell is
        // built in full before the assignment.
        merged.back() = PdfLexoraTableCell(text, last.ColumnSpan(), last.RowSpan(), last.IsCovered());
    }
    return merged;
}

std::vector<PdfLexoraTableRow> PdfLexoraUnitColumnFolder::Fold(const std::vector<PdfLexoraTableRow>& rows,
                                                               const std::vector<bool>& folded, TableFacts& facts)
{
    std::vector<PdfLexoraTableRow> merged;
    merged.reserve(rows.size());
    facts.clear();
    facts.reserve(rows.size());
    for (const PdfLexoraTableRow& row : rows) {
        const PdfLexoraTableRow& folding = merged.emplace_back(FoldCells(row.Cells(), folded), row.IsHeader());
        RowFacts& cells = facts.emplace_back();
        cells.reserve(folding.Cells().size());
        for (const PdfLexoraTableCell& cell : folding.Cells())
            cells.push_back(PdfLexoraTableCellFacts::Of(cell.Text()));
    }
    return merged;
}

} // namespace qzo
