#include "pdf/tables/PdfLexoraWrappedHeaderJoiner.h"

#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/tables/PdfLexoraTableRowWords.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace qzo {
namespace {

constexpr std::size_t MostHeaderRows = 3;

// Whether the row holds exactly the words of the line.
bool IsLineOf(const PdfLexoraTableRow& row, const PdfLexoraTextLinePtr& line)
{
    if (!line || !line->HasPosition() || line->Words().empty())
        return false;
    QStringList cells;
    for (const PdfLexoraTableCell& cell : row.Cells())
        if (!cell.IsCovered())
            cells << cell.Text();
    QStringList words;
    for (const PdfLexoraWord& word : line->Words())
        words << word.Text;
    return PdfLexoraTableRowWords::SortedWords(cells) == PdfLexoraTableRowWords::SortedWords(words);
}

// A word space is at most about one character wide; a wider gap parts two column headers.
constexpr double WordSpaceToCharacter = 1.5;

struct Extent
{
    double Left = std::numeric_limits<double>::infinity();
    double Right = -std::numeric_limits<double>::infinity();
    bool OneRun = true; // the words stand a word space apart, not two headers glued into one cell
};

double CharacterWidth(const PdfLexoraWord& word)
{
    return word.Text.isEmpty() ? 0.0 : word.Width() / double(word.Text.size());
}

// The extent of each cell's words when the line, read left to right, is the row's cells in
// order; nothing when it is not.
std::optional<std::vector<Extent>> CellExtents(const PdfLexoraTextLine& line, const PdfLexoraTableRow& row)
{
    const std::vector<std::vector<PdfLexoraWord>> cells = PdfLexoraTableRowWords::SplitLineByCells(line, row);
    if (cells.empty())
        return std::nullopt;
    std::vector<Extent> extents(cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
        for (std::size_t w = 0; w < cells[c].size(); ++w) {
            const PdfLexoraWord& word = cells[c][w];
            if (w > 0) {
                const PdfLexoraWord& before = cells[c][w - 1];
                const double character = std::max(CharacterWidth(before), CharacterWidth(word));
                extents[c].OneRun = extents[c].OneRun && word.Left - before.Right <= WordSpaceToCharacter * character;
            }
            extents[c].Left = std::min(extents[c].Left, word.Left);
            extents[c].Right = std::max(extents[c].Right, word.Right);
        }
    }
    return extents;
}

bool IsLabel(const PdfLexoraTableCell& cell)
{
    return !cell.IsCovered() && cell.ColumnSpan() == 1 && !cell.Text().trimmed().isEmpty();
}

// For each text of the lower row, the label of the upper row whose words it stands under most;
// nothing when a text stands under no single label.
std::optional<std::vector<std::size_t>> LabelsContinued(const PdfLexoraTextLine& upperLine,
                                                        const PdfLexoraTableRow& upper,
                                                        const PdfLexoraTextLine& lowerLine,
                                                        const PdfLexoraTableRow& lower)
{
    const auto above = CellExtents(upperLine, upper);
    const auto below = CellExtents(lowerLine, lower);
    if (!above || !below)
        return std::nullopt;
    const std::size_t none = upper.Cells().size();
    std::vector<std::size_t> targets(lower.Cells().size(), none);
    bool any = false;
    for (std::size_t c = 0; c < lower.Cells().size(); ++c) {
        const PdfLexoraTableCell& cell = lower.Cells()[c];
        if (cell.IsCovered() || cell.Text().trimmed().isEmpty())
            continue;
        double most = 0.0;
        for (std::size_t u = 0; u < upper.Cells().size(); ++u) {
            const double overlap = std::min((*below)[c].Right, (*above)[u].Right)
                                   - std::max((*below)[c].Left, (*above)[u].Left);
            if (overlap > most) {
                most = overlap;
                targets[c] = u;
            }
        }
        if (targets[c] == none || !IsLabel(upper.Cells()[targets[c]]) || !(*above)[targets[c]].OneRun
            || !(*below)[c].OneRun)
            return std::nullopt;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return targets;
}

} // namespace

PdfLexoraTablePtr PdfLexoraWrappedHeaderJoiner::Join(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table)
{
    if (!table || table->IsFramed() || table->StartLineIndex() < 0)
        return table;
    std::vector<PdfLexoraTableRow> rows = table->Rows();
    std::size_t header = 0;
    while (header < rows.size() && rows[header].IsHeader())
        ++header;
    const std::size_t first = std::size_t(table->StartLineIndex());
    if (header < 2 || header > MostHeaderRows || header >= rows.size() || first + header > lines.size())
        return table;
    const std::size_t columns = rows[0].Cells().size();
    for (std::size_t r = 0; r < header; ++r)
        if (rows[r].Cells().size() != columns || !IsLineOf(rows[r], lines[first + r]))
            return table;
    bool joined = false;
    // From the bottom up, so that a label wrapped over three lines gathers them all.
    for (std::size_t k = header; k-- > 1;) {
        // A label's wrapped lines keep its type: under a line set bold throughout, a line of
        // another weight is no second line of its labels.
        if (!PdfLexoraTextLineMetrics::SetsOneCell(*lines[first + k - 1], *lines[first + k])
            || (PdfLexoraTextLineMetrics::IsAllBold(*lines[first + k - 1])
                && !PdfLexoraTextLineMetrics::IsAllBold(*lines[first + k])))
            continue;
        const auto targets = LabelsContinued(*lines[first + k - 1], rows[k - 1], *lines[first + k], rows[k]);
        if (!targets)
            continue;
        std::vector<PdfLexoraTableCell> cells = rows[k - 1].Cells();
        for (std::size_t c = 0; c < columns; ++c) {
            const PdfLexoraTableCell& lower = rows[k].Cells()[c];
            if (lower.IsCovered() || lower.Text().trimmed().isEmpty())
                continue;
            // A second line that reaches down over rows below (header rows of other labels) goes
            // on reaching them from the label's row: one row more, the row that goes.
            const PdfLexoraTableCell& upper = cells[(*targets)[c]];
            const qint32 rowSpan = lower.RowSpan() > 1 ? std::max(upper.RowSpan(), lower.RowSpan() + 1) : upper.RowSpan();
            cells[(*targets)[c]] = PdfLexoraTableCell(upper.Text().trimmed() + u' ' + lower.Text().trimmed(),
                                                      upper.ColumnSpan(), rowSpan, false);
        }
        rows[k - 1] = PdfLexoraTableRow(std::move(cells), true);
        // Cells that reached down over the row that goes end a row higher.
        for (std::size_t i = 0; i < k; ++i) {
            std::vector<PdfLexoraTableCell> above = rows[i].Cells();
            bool shortened = false;
            for (PdfLexoraTableCell& cell : above) {
                if (!cell.IsCovered() && i + std::size_t(cell.RowSpan()) > k) {
                    cell = PdfLexoraTableCell(cell.Text(), cell.ColumnSpan(), cell.RowSpan() - 1, false);
                    shortened = true;
                }
            }
            if (shortened)
                rows[i] = PdfLexoraTableRow(std::move(above), rows[i].IsHeader());
        }
        rows.erase(rows.begin() + std::ptrdiff_t(k));
        joined = true;
    }
    if (!joined)
        return table;
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex(), table->IsFramed());
}

} // namespace qzo
