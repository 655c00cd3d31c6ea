// The assembly of one ruled table: owned lines, text-empty grid columns, rows with the spans the
// rulings draw, and data lines that continue the table below its last ruling.

#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraTableSpanInferer.h"
#include "pdf/tables/text/PdfLexoraProseLineBarriers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qzo {

using Assembler = PdfLexoraRuledTableAssembler;
using Analyzer = PdfLexoraTextStructureAnalyzer;
using RowList = Assembler::RowList;

namespace {

constexpr double EdgeMargin = 2.5;

bool CarriesWords(const PdfLexoraTextLine& line)
{
    return line.HasPosition() && !line.Words().empty();
}

double MedianLineHeight(const PdfLexoraTextLineList& lines)
{
    std::vector<double> heights;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (line->HasPosition())
            heights.push_back(line->Height());
    }
    return PdfLexoraTableStatistics::Median(heights, 10.0);
}

bool HoldsWords(const Assembler::CellWords& cells, qint32 row, qint32 column)
{
    const auto it = cells.find({row, column});
    return it != cells.end() && !it->second.empty();
}

} // namespace

Assembler::PdfLexoraRuledTableAssembler()
    : PdfLexoraRuledTableAssembler(std::make_shared<PdfLexoraTableSpanInferer>())
{
}

Assembler::PdfLexoraRuledTableAssembler(std::shared_ptr<const PdfLexoraTableSpanInferer> spanInfererInstance)
    : m_spanInferer(std::move(spanInfererInstance))
{
    if (!m_spanInferer)
        throw std::invalid_argument("spanInfererInstance");
}

PdfLexoraTablePtr Assembler::TryCreateTable(const PdfLexoraTableGrid& input, const PdfLexoraTextLineList& lines) const
{
    const std::vector<qint32> owned = FindOwnedLineIndexes(input, lines);
    // A table drawn with a rule over it and one under it alone, or a frame with rules down only,
    // takes its rows from its lines.
    if (owned.empty() || input.ColumnCount() <= 1 || input.RowCount() < 1)
        return nullptr;
    PdfLexoraTableGrid grid = input;
    if (!ShouldPreservePhysicalGridColumns(grid)) {
        grid = RemoveTextEmptyColumns(grid, lines);
        if (grid.ColumnCount() <= 1)
            return nullptr;
    }
    RowList rows = BuildRowsFromGrid(grid, lines);
    std::vector<qint32> continuation;
    // The rule under the last row of a table drawn with rules across only closes it.
    const bool acrossOnly = HasRulesAcrossOnly(grid);
    if (!acrossOnly) {
        const RowList extra = BuildContinuationRows(grid, lines, owned.back(), rows, continuation);
        rows.insert(rows.end(), extra.begin(), extra.end());
    }
    if (!HasEnoughContent(rows))
        return nullptr;
    if (!ShouldPreservePhysicalGridColumns(grid)) {
        rows = RemoveEmptyColumns(rows);
        rows = RemoveEmptyColumns(MergeRepeatedFragmentRows(rows).value_or(rows));
    }
    // The rows are the grid's own: no band was split at its lines, none joined to another.
    const bool gridRows = continuation.empty() && qint32(rows.size()) == grid.RowCount();
    // A table drawn with rules across heads its columns with the rows above the rule under its
    // header, each kept as a row of its own.
    // Bands that open with a record (no header over them) have no header rule: their first edge
    // under the top only closes a band.
    const bool shaded = HasShadedRowsOnly(grid);
    const bool bandRecordFirst = shaded && grid.OpensWithRecord;
    // Bands under a header of several rows (a label over columns above their own labels) head
    // their columns with those rows, each kept as a row of its own.
    const bool bandHeaderRows = shaded && grid.HeaderRows > 1 && gridRows;
    const qint32 ruledHeader = bandHeaderRows ? grid.HeaderRows
        : acrossOnly && !bandRecordFirst  ? CountRowsAboveHeaderRule(grid)
                                          : 0;
    const bool keepHeaderRows = ruledHeader > 0 && ruledHeader < qint32(rows.size());
    // A frame with no rule across inside it has a header only where its first line is set apart
    // from the lines under it; else its first row is a record (a table continued from a page
    // before repeats no header). So do bands that open with a record.
    const bool unheaded = bandRecordFirst
        || (!acrossOnly && !HasRuleAcrossInside(input) && !OpensWithSetApartLine(input, lines, owned));
    if (keepHeaderRows)
        rows = MarkHeaderRows(rows, ruledHeader);
    else
        rows = unheaded ? MarkHeaderRows(rows, 0) : MarkHeaderRows(rows);
    // A rule drawn across the whole table under its first row closes the header there, unless a
    // cell of that row groups columns over the rows below: a row of labels under it is a record.
    const bool groupsColumns = !rows.empty()
        && std::any_of(rows.front().Cells().begin(), rows.front().Cells().end(), [](const PdfLexoraTableCell& cell) {
               return cell.IsCovered() || cell.ColumnSpan() > 1 || cell.RowSpan() > 1;
           });
    if (!keepHeaderRows && rows.size() >= 2 && rows[1].IsHeader() && gridRows && !groupsColumns
        && HasRuleUnderFirstRow(grid))
        rows = MarkHeaderRows(rows, 1);
    rows = NormalizeLogicalColumns(rows, keepHeaderRows);
    // Each shaded band, and each stretch between two, is a whole row: none continues another. Nor
    // does a row drawn between rules across the whole table, when the grid's rows are the rows.
    const qint32 headerRows = qint32(std::find_if(rows.begin(), rows.end(), [](const PdfLexoraTableRow& row) {
                                         return !row.IsHeader();
                                     }) - rows.begin());
    const bool ruledRows = gridRows && HasRuleBetweenBodyRows(grid, qint32(rows.size()) - headerRows);
    if (!shaded && !ruledRows)
        rows = MergeLogicalContinuationRows(rows).value_or(rows);
    rows = RemoveTextEmptyLogicalColumns(rows);
    rows = MergeStructuralCompanionColumns(rows);
    rows = NormalizeLogicalColumns(rows, keepHeaderRows);
    rows = RemoveTextEmptyLogicalColumns(rows);

    qint32 start = owned.front();
    qint32 end = owned.back();
    for (qint32 index : continuation) {
        start = std::min(start, index);
        end = std::max(end, index);
    }
    return PdfLexoraTable::Create(m_spanInferer->ApplySpans(rows, PdfLexoraTableSpanInferenceMode::HeaderOnly), start,
                                  end);
}

bool Assembler::HasRulesAcrossOnly(const PdfLexoraTableGrid& grid)
{
    return grid.VerticalRulings.empty() && !grid.HorizontalRulings.empty();
}

bool Assembler::HasShadedRowsOnly(const PdfLexoraTableGrid& grid)
{
    return HasRulesAcrossOnly(grid)
        && std::all_of(grid.HorizontalRulings.begin(), grid.HorizontalRulings.end(),
                       [](const PdfLexoraTableRuling& ruling) { return ruling.IsBandEdge; });
}

double Assembler::HeaderRuleOf(const PdfLexoraTableGrid& grid)
{
    const double width = grid.Right() - grid.Left();
    double below = grid.Bottom();
    for (const PdfLexoraTableRuling& ruling : grid.HorizontalRulings) {
        const double y = (ruling.Y1 + ruling.Y2) / 2.0;
        if (y < grid.Top() - EdgeMargin && y > below && ruling.X2 - ruling.X1 >= 0.9 * width)
            below = y;
    }
    return below;
}

bool Assembler::HasRuleAcrossInside(const PdfLexoraTableGrid& grid)
{
    return std::any_of(grid.HorizontalRulings.begin(), grid.HorizontalRulings.end(),
                       [&](const PdfLexoraTableRuling& ruling) {
                           const double y = (ruling.Y1 + ruling.Y2) / 2.0;
                           return y < grid.Top() - EdgeMargin && y > grid.Bottom() + EdgeMargin;
                       });
}

bool Assembler::OpensWithSetApartLine(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                      const std::vector<qint32>& owned)
{
    struct Setting
    {
        bool Bold = true;
        double Size = 0.0;
        bool Any = false;
    };
    const auto settingOf = [&](qint32 index) {
        Setting setting;
        for (const PdfLexoraWord& word : lines[std::size_t(index)]->Words()) {
            if (!IsInsideGrid(grid, word.CenterX(), word.CenterY()))
                continue;
            setting.Any = true;
            setting.Bold = setting.Bold && word.IsBold;
            setting.Size = std::max(setting.Size, word.PointSize);
        }
        return setting;
    };
    if (owned.size() < 2)
        return true;
    const Setting first = settingOf(owned.front());
    if (!first.Any)
        return true;
    std::vector<double> sizes;
    qint32 bold = 0;
    qint32 others = 0;
    for (std::size_t i = 1; i < owned.size(); ++i) {
        const Setting setting = settingOf(owned[i]);
        if (!setting.Any)
            continue;
        ++others;
        bold += setting.Bold ? 1 : 0;
        sizes.push_back(setting.Size);
    }
    if (others == 0)
        return true;
    // Bold all through over lines that mostly are not, or larger than the lines under it.
    const bool boldApart = first.Bold && 2 * bold < others;
    const bool larger = first.Size >= PdfLexoraTableStatistics::Median(sizes, first.Size) + 0.5;
    return boldApart || larger;
}

qint32 Assembler::CountGroupRuleSpan(const PdfLexoraTableGrid& grid, qint32 row, qint32 column)
{
    const double y = grid.YBoundaries[std::size_t(row) + 1];
    const double width = grid.Right() - grid.Left();
    const auto middle = [&](qint32 c) {
        return (grid.XBoundaries[std::size_t(c)] + grid.XBoundaries[std::size_t(c) + 1]) / 2.0;
    };
    for (const PdfLexoraTableRuling& rule : grid.HorizontalRulings) {
        if (std::abs((rule.Y1 + rule.Y2) / 2.0 - y) > EdgeMargin || rule.X2 - rule.X1 >= 0.9 * width
            || middle(column) < rule.X1 || middle(column) > rule.X2
            || (column > 0 && middle(column - 1) >= rule.X1))
            continue;
        qint32 span = 1;
        while (column + span < grid.ColumnCount() && middle(column + span) <= rule.X2)
            ++span;
        return span;
    }
    return 1;
}

qint32 Assembler::CountRowsAboveHeaderRule(const PdfLexoraTableGrid& grid)
{
    const double rule = HeaderRuleOf(grid);
    if (rule <= grid.Bottom() + EdgeMargin)
        return 0;
    qint32 count = 0;
    while (count < grid.RowCount() && grid.YBoundaries[std::size_t(count) + 1] >= rule - EdgeMargin)
        ++count;
    return count;
}

// --- Owned lines and grid columns ---

std::vector<qint32> Assembler::FindOwnedLineIndexes(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines)
{
    std::vector<qint32> owned;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PdfLexoraTextLine& line = *lines[i];
        if (!line.HasPosition())
            continue;
        const bool inside = std::any_of(line.Words().begin(), line.Words().end(), [&](const PdfLexoraWord& w) {
            return IsInsideGrid(grid, w.CenterX(), w.CenterY());
        });
        if (inside)
            owned.push_back(qint32(i));
    }
    return owned;
}

bool Assembler::ShouldPreservePhysicalGridColumns(const PdfLexoraTableGrid& grid)
{
    return !grid.SyntheticXBoundaries.empty()
        || qint32(grid.VerticalRulings.size()) >= std::max<qint32>(2, grid.ColumnCount());
}

bool Assembler::HasTextInColumn(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines, qint32 column)
{
    const double left = grid.XBoundaries[std::size_t(column)];
    const double right = grid.XBoundaries[std::size_t(column) + 1];
    const bool first = column == 0;
    const bool last = column == grid.ColumnCount() - 1;
    const auto inColumn = [&](const PdfLexoraWord& word) {
        const double x = word.CenterX();
        const double y = word.CenterY();
        const bool fromLeft = x >= (first ? left - EdgeMargin : left);
        const bool toRight = last ? x <= right + EdgeMargin : x < right;
        return fromLeft && toRight && grid.Bottom() - EdgeMargin <= y && y <= grid.Top() + EdgeMargin;
    };
    return std::any_of(lines.begin(), lines.end(), [&](const PdfLexoraTextLinePtr& line) {
        return std::any_of(line->Words().begin(), line->Words().end(), inColumn);
    });
}

PdfLexoraTableGrid Assembler::RemoveTextEmptyColumns(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines)
{
    std::vector<std::pair<double, double>> kept;
    for (qint32 c = 0; c < grid.ColumnCount(); ++c) {
        if (HasTextInColumn(grid, lines, c))
            kept.emplace_back(grid.XBoundaries[std::size_t(c)], grid.XBoundaries[std::size_t(c) + 1]);
    }
    if (qint32(kept.size()) == grid.ColumnCount() || kept.size() < 2)
        return grid;
    std::vector<double> boundaries{kept.front().first};
    for (std::size_t i = 1; i < kept.size(); ++i)
        boundaries.push_back((kept[i - 1].second + kept[i].first) * 0.5);
    boundaries.push_back(kept.back().second);
    PdfLexoraTableGrid reduced = grid;
    reduced.XBoundaries = boundaries;
    reduced.SyntheticXBoundaries.assign(boundaries.begin() + 1, boundaries.end() - 1);
    return reduced;
}

// --- Rows from the grid ---

RowList Assembler::BuildRowsFromGrid(const PdfLexoraTableGrid& input, const PdfLexoraTextLineList& lines)
{
    // A frame without row rules takes its rows from its lines; other grids refine their bands.
    const bool rowsFromLines = HasRuledColumnsWithoutRowRules(input);
    const auto refine = [&lines](const PdfLexoraTableGrid& unrefined) {
        return CollapseWeakSemanticRowBoundaries(
            RefineSemanticRowBoundaries(RefineLogicalRowBoundaries(unrefined, lines), lines), lines);
    };
    const bool wholeBands = HasShadedRowsOnly(input) || HasRuleUnderEveryRow(input);
    PdfLexoraTableGrid grid = rowsFromLines || HasRulesAcrossWithoutRowRules(input)
        ? SplitUnruledBandsAtLines(input, lines)
        : (wholeBands ? input : refine(input));
    // The body rows of shaded bands, or of bands ruled off one by one, are whole, a wrapped cell's
    // lines and all; only the header over them may hold rows of its own, unless the page already
    // parts them.
    if (wholeBands && input.RowCount() >= 2 && input.HeaderRows == 0) {
        PdfLexoraTableGrid header = input;
        header.YBoundaries = {input.YBoundaries[0], input.YBoundaries[1]};
        const PdfLexoraTableGrid split = refine(header);
        for (std::size_t i = 1; i + 1 < split.YBoundaries.size(); ++i) {
            grid.YBoundaries.push_back(split.YBoundaries[i]);
            grid.SyntheticYBoundaries.push_back(split.YBoundaries[i]);
        }
        std::sort(grid.YBoundaries.begin(), grid.YBoundaries.end(), std::greater<double>());
        std::sort(grid.SyntheticYBoundaries.begin(), grid.SyntheticYBoundaries.end(), std::greater<double>());
    }
    const CellWords cells = AssignWordsToCells(grid, lines);
    const bool acrossOnly = HasRulesAcrossOnly(grid);
    // Without a rule under a header, every row of such a grid is a body row.
    const double headerRule = acrossOnly ? HeaderRuleOf(grid) : grid.Bottom();
    const double headerBottom = headerRule > grid.Bottom() + EdgeMargin ? headerRule : grid.Top() + EdgeMargin;
    const qint32 rowCount = grid.RowCount();
    const qint32 columnCount = grid.ColumnCount();
    std::vector<std::vector<bool>> covered(std::size_t(rowCount), std::vector<bool>(std::size_t(columnCount), false));
    RowList rows;
    rows.reserve(std::size_t(rowCount));
    for (qint32 r = 0; r < rowCount; ++r) {
        std::vector<PdfLexoraTableCell> row;
        row.reserve(std::size_t(columnCount));
        for (qint32 c = 0; c < columnCount; ++c) {
            if (covered[std::size_t(r)][std::size_t(c)]) {
                row.emplace_back(QString(), 1, 1, true);
                continue;
            }
            // Without rules down, only the header's cells span (under a group header's short
            // rule); an empty body cell is a cell of its own.
            const bool single = acrossOnly && grid.YBoundaries[std::size_t(r)] < headerBottom + EdgeMargin;
            const qint32 columnSpan = acrossOnly
                ? (single ? 1 : CountGroupRuleSpan(grid, r, c))
                : ReduceColumnSpanForOccupiedCells(grid, cells, r, c, CountColumnSpan(grid, r, c));
            // A header cell without a rule under it in its column reaches down to the rule under
            // the header: its lines are one cell, wrapped or not. In a frame whose rows come from
            // its lines, no cell spans a row boundary that is not drawn.
            const qint32 drawnSpan = rowsFromLines ? CutRowSpanAtUndrawnBoundaries(grid, r, CountRowSpan(grid, r, c))
                                                   : CountRowSpan(grid, r, c);
            const qint32 rowSpan = single ? 1
                : acrossOnly            ? CountRowSpan(grid, r, c)
                                        : ReduceRowSpanForOccupiedCells(grid, cells, r, c, drawnSpan, columnSpan);
            const std::vector<PdfLexoraWord> words = GetSpannedWords(cells, r, c, rowSpan, columnSpan);
            for (qint32 i = r; i < std::min(rowCount, r + rowSpan); ++i) {
                for (qint32 k = c; k < std::min(columnCount, c + columnSpan); ++k) {
                    if (i != r || k != c)
                        covered[std::size_t(i)][std::size_t(k)] = true;
                }
            }
            row.emplace_back(BuildCellText(words), std::max(1, columnSpan), std::max(1, rowSpan), false);
        }
        rows.emplace_back(std::move(row), false);
    }
    return rows;
}

Assembler::CellWords Assembler::AssignWordsToCells(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines)
{
    CellWords cells;
    for (const PdfLexoraTextLinePtr& line : lines) {
        for (const PdfLexoraWord& word : line->Words()) {
            if (!IsInsideGrid(grid, word.CenterX(), word.CenterY()))
                continue;
            const qint32 row = FindBestRowIndex(grid, word);
            const qint32 column = FindBestColumnIndex(grid, word);
            if (row >= 0 && column >= 0)
                cells[{row, column}].push_back(word);
        }
    }
    return cells;
}

qint32 Assembler::CountColumnSpan(const PdfLexoraTableGrid& grid, qint32 row, qint32 column)
{
    qint32 span = 1;
    for (qint32 i = column + 1; i < qint32(grid.XBoundaries.size()) - 1 && !HasVerticalBoundary(grid, i, row); ++i)
        ++span;
    return span;
}

qint32 Assembler::CountRowSpan(const PdfLexoraTableGrid& grid, qint32 row, qint32 column)
{
    qint32 span = 1;
    for (qint32 i = row + 1; i < qint32(grid.YBoundaries.size()) - 1 && !HasHorizontalBoundary(grid, i, column); ++i)
        ++span;
    return span;
}

bool Assembler::HasVerticalBoundary(const PdfLexoraTableGrid& grid, qint32 boundary, qint32 row)
{
    const double x = grid.XBoundaries[std::size_t(boundary)];
    const double middle = (grid.YBoundaries[std::size_t(row)] + grid.YBoundaries[std::size_t(row) + 1]) / 2.0;
    return std::any_of(grid.VerticalRulings.begin(), grid.VerticalRulings.end(), [&](const PdfLexoraTableRuling& r) {
        return std::abs((r.X1 + r.X2) / 2.0 - x) <= EdgeMargin && r.Y1 - EdgeMargin <= middle
            && middle <= r.Y2 + EdgeMargin;
    });
}

bool Assembler::HasHorizontalBoundary(const PdfLexoraTableGrid& grid, qint32 boundary, qint32 column)
{
    const double y = grid.YBoundaries[std::size_t(boundary)];
    const double middle = (grid.XBoundaries[std::size_t(column)] + grid.XBoundaries[std::size_t(column) + 1]) / 2.0;
    return std::any_of(grid.HorizontalRulings.begin(), grid.HorizontalRulings.end(),
                       [&](const PdfLexoraTableRuling& r) {
                           return std::abs((r.Y1 + r.Y2) / 2.0 - y) <= EdgeMargin && r.X1 - EdgeMargin <= middle
                               && middle <= r.X2 + EdgeMargin;
                       });
}

// Whether a ruling runs along the column boundary somewhere in the grid, or along the row
// boundary: a boundary drawn beside a cell but not across it is one the cell spans on purpose.
bool Assembler::IsDrawnColumnBoundary(const PdfLexoraTableGrid& grid, qint32 boundary)
{
    const double x = grid.XBoundaries[std::size_t(boundary)];
    return std::any_of(grid.VerticalRulings.begin(), grid.VerticalRulings.end(),
                       [&](const PdfLexoraTableRuling& r) { return std::abs((r.X1 + r.X2) / 2.0 - x) <= EdgeMargin; });
}

bool Assembler::IsDrawnRowBoundary(const PdfLexoraTableGrid& grid, qint32 boundary)
{
    const double y = grid.YBoundaries[std::size_t(boundary)];
    return std::any_of(grid.HorizontalRulings.begin(), grid.HorizontalRulings.end(),
                       [&](const PdfLexoraTableRuling& r) { return std::abs((r.Y1 + r.Y2) / 2.0 - y) <= EdgeMargin; });
}

qint32 Assembler::ReduceColumnSpanForOccupiedCells(const PdfLexoraTableGrid& grid, const CellWords& cells, qint32 row,
                                                   qint32 column, qint32 span)
{
    bool words = HoldsWords(cells, row, column);
    for (qint32 k = column + 1; k < column + span; ++k) {
        const bool here = HoldsWords(cells, row, k);
        const bool drawn = IsDrawnColumnBoundary(grid, k);
        if (here && (words || !drawn) && !(drawn && RunsAcrossBoundary(cells, row, k)))
            return k - column;
        words = words || here;
    }
    return span;
}

bool Assembler::RunsAcrossBoundary(const CellWords& cells, qint32 row, qint32 column)
{
    const auto before = cells.find({row, column - 1});
    const auto after = cells.find({row, column});
    if (before == cells.end() || after == cells.end())
        return false;
    for (const PdfLexoraWord& next : after->second) {
        const double height = std::max(1.0, std::abs(next.Bottom - next.Top));
        for (const PdfLexoraWord& word : before->second) {
            const double gap = next.Left - word.Right;
            if (std::abs(word.BaselineY - next.BaselineY) <= 0.3 * height && gap >= -0.5 && gap <= 0.6 * height)
                return true;
        }
    }
    return false;
}

qint32 Assembler::ReduceRowSpanForOccupiedCells(const PdfLexoraTableGrid& grid, const CellWords& cells, qint32 row,
                                                qint32 column, qint32 span, qint32 columnSpan)
{
    const auto holds = [&](qint32 k) {
        for (qint32 c = column; c < column + columnSpan; ++c) {
            if (HoldsWords(cells, k, c))
                return true;
        }
        return false;
    };
    bool words = holds(row);
    for (qint32 k = row + 1; k < row + span; ++k) {
        const bool here = holds(k);
        if (here && (words || !IsDrawnRowBoundary(grid, k)))
            return k - row;
        words = words || here;
    }
    return span;
}

qint32 Assembler::CutRowSpanAtUndrawnBoundaries(const PdfLexoraTableGrid& grid, qint32 row, qint32 span)
{
    for (qint32 k = row + 1; k < row + span; ++k) {
        if (!IsDrawnRowBoundary(grid, k))
            return k - row;
    }
    return span;
}

std::vector<PdfLexoraWord> Assembler::GetSpannedWords(const CellWords& cells, qint32 row, qint32 column,
                                                      qint32 rowSpan, qint32 columnSpan)
{
    std::vector<PdfLexoraWord> words;
    for (qint32 r = row; r < row + rowSpan; ++r) {
        for (qint32 c = column; c < column + columnSpan; ++c) {
            const auto it = cells.find({r, c});
            if (it != cells.end())
                words.insert(words.end(), it->second.begin(), it->second.end());
        }
    }
    return words;
}

// --- Data lines below the grid ---

RowList Assembler::BuildContinuationRows(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                         qint32 lastOwnedIndex, const RowList& rows,
                                         std::vector<qint32>& continuationIndexes)
{
    const double lineHeight = MedianLineHeight(lines);
    const double contentWidth = PdfLexoraProseLineBarriers::ContentWidth(lines);
    RowList continuation;
    double previousBottom = grid.Bottom();
    bool pending = false;
    for (qint32 i = lastOwnedIndex + 1; i < qint32(lines.size()); ++i) {
        const PdfLexoraTextLine& line = *lines[std::size_t(i)];
        if (!CarriesWords(line)) {
            if (!continuation.empty())
                break;
            continue;
        }
        const double gap = std::max(0.0, previousBottom - line.Top());
        const double limit = continuation.empty() ? std::max(220.0, 18.0 * lineHeight) : std::max(78.0, 5.6 * lineHeight);
        if (gap > limit)
            break;
        // Running prose or a note below the frame ends the table, sentence mark or not: a paragraph's line
        // wrapped before its full stop spreads its words over the columns like a row of data.
        if (PdfLexoraProseLineBarriers::IsBarrier(line, contentWidth))
            break;
        const double score = CalculateContinuationDataScore(grid, line, rows);
        bool taken = score >= (continuation.empty() ? 0.48 : 0.5);
        if (!taken && IsAlignedContinuationLabelLine(grid, line))
            taken = HasAlignedContinuationDataLineAhead(grid, lines, i + 1, lineHeight, rows);
        if (taken) {
            continuation.push_back(CreateContinuationRow(grid, line));
            continuationIndexes.push_back(i);
            pending = false;
        } else if (pending || !HasAlignedContinuationDataLineAhead(grid, lines, i + 1, lineHeight, rows)) {
            break;
        } else {
            pending = true;
        }
        previousBottom = line.Bottom();
    }
    return continuation;
}

bool Assembler::HasAlignedContinuationDataLineAhead(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                                    qint32 start, double lineHeight, const RowList& rows)
{
    const PdfLexoraTextLine* previous = start > 0 && start - 1 < qint32(lines.size()) ? lines[std::size_t(start - 1)].get()
                                                                                       : nullptr;
    const qint32 end = std::min(start + 4, qint32(lines.size()));
    for (qint32 i = std::max(0, start); i < end; ++i) {
        const PdfLexoraTextLine& line = *lines[std::size_t(i)];
        if (!CarriesWords(line))
            continue;
        if (previous && previous->Bottom() - line.Top() > std::max(70.0, 5.0 * lineHeight))
            return false;
        if (CalculateContinuationDataScore(grid, line, rows) >= 0.5)
            return true;
        previous = &line;
    }
    return false;
}

bool Assembler::IsAlignedContinuationLabelLine(const PdfLexoraTableGrid& grid, const PdfLexoraTextLine& line)
{
    const std::size_t words = line.Words().size();
    return words >= 1 && words <= 3 && GetOccupiedColumnIndexes(grid, line) == ColumnIndexList{0};
}

double Assembler::CalculateContinuationDataScore(const PdfLexoraTableGrid& grid, const PdfLexoraTextLine& line,
                                                 const RowList& rows)
{
    const qint32 wordCount = qint32(line.Words().size());
    if (wordCount < 2)
        return 0.0;
    const ColumnIndexList columns = GetOccupiedColumnIndexes(grid, line);
    const qint32 values = qint32(std::count_if(line.Words().begin(), line.Words().end(), [](const PdfLexoraWord& w) {
        return Analyzer::IsValueLikeToken(w.Text);
    }));
    // A line below the frame without a single figure is no data line: lines of two columns of
    // prose set side by side fill the grid's columns as well as a row does.
    if (columns.size() < 2 || values == 0 || IsProseContinuationLine(line, values))
        return 0.0;
    const double inside = CalculateHorizontalInsideRatio(grid, line);
    const double similarity = CalculateBestRowOccupancySimilarity(CreateContinuationRow(grid, line), rows);
    double score = 0.28 * inside
        + 0.26 * std::min(1.0, double(columns.size()) / double(std::clamp(grid.ColumnCount(), 3, 10)))
        + 0.32 * similarity + 0.22 * std::min(1.0, double(values) / double(std::max(2, wordCount)));
    if (Analyzer::HasSentencePunctuation(line.Text()) && values < 3)
        score -= 0.24;
    if (values <= 1)
        score -= 0.34;
    return std::max(0.0, score);
}

Assembler::ColumnIndexList Assembler::GetOccupiedColumnIndexes(const PdfLexoraTableGrid& grid,
                                                               const PdfLexoraTextLine& line)
{
    ColumnIndexList columns;
    for (const PdfLexoraWord& word : line.Words()) {
        const qint32 column = FindBestColumnIndex(grid, word);
        if (column >= 0)
            columns.push_back(column);
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    return columns;
}

double Assembler::CalculateHorizontalInsideRatio(const PdfLexoraTableGrid& grid, const PdfLexoraTextLine& line)
{
    if (line.Words().empty())
        return 0.0;
    const double width = std::max(1.0, grid.Right() - grid.Left());
    const qsizetype inside = std::count_if(line.Words().begin(), line.Words().end(), [&](const PdfLexoraWord& w) {
        return grid.Left() - 0.08 * width <= w.CenterX() && w.CenterX() <= grid.Right() + 0.18 * width;
    });
    return double(inside) / double(line.Words().size());
}

bool Assembler::IsProseContinuationLine(const PdfLexoraTextLine& line, qint32 valueWordCount)
{
    const QStringList tokens = Analyzer::Tokenize(line.Text());
    if (tokens.size() <= 6)
        return false;
    const qsizetype prose = std::count_if(tokens.begin(), tokens.end(), Analyzer::IsProseLikeToken);
    return double(prose) / double(tokens.size()) >= 0.58 && double(valueWordCount) / double(tokens.size()) < 0.38
        && Analyzer::HasSentencePunctuation(line.Text());
}

double Assembler::CalculateBestRowOccupancySimilarity(const PdfLexoraTableRow& row, const RowList& rows)
{
    const ColumnIndexList occupied = GetOccupiedCellIndexes(row);
    if (occupied.empty() || rows.empty())
        return 0.0;
    const std::size_t skipped = std::min(std::size_t(std::max(0, CountHeaderRows(rows))), rows.size());
    double best = 0.0;
    for (std::size_t i = skipped; i < rows.size(); ++i) {
        const ColumnIndexList other = GetOccupiedCellIndexes(rows[i]);
        if (other.size() > 1)
            best = std::max(best, CalculateColumnSetSimilarity(occupied, other));
    }
    return best;
}

PdfLexoraTableRow Assembler::CreateContinuationRow(const PdfLexoraTableGrid& grid, const PdfLexoraTextLine& line)
{
    std::vector<std::vector<PdfLexoraWord>> words(std::size_t(std::max(0, grid.ColumnCount())));
    for (const PdfLexoraWord& word : line.Words()) {
        const qint32 column = FindBestColumnIndex(grid, word);
        if (column >= 0 && column < grid.ColumnCount())
            words[std::size_t(column)].push_back(word);
    }
    std::vector<PdfLexoraTableCell> cells;
    cells.reserve(words.size());
    for (const std::vector<PdfLexoraWord>& cellWords : words)
        cells.emplace_back(BuildCellText(cellWords), 1, 1, false);
    return PdfLexoraTableRow(std::move(cells), false);
}

} // namespace qzo
