/*
 * Turns the words of a ruled grid into cell text and repairs the rows that result. Words go to the
 * band they overlap most, leading rows are marked as headers, and rows split over several lines
 * are joined again. There are two separate joins: one gathers fragments around dense anchor rows,
 * the other chooses the best-scoring division of the body into groups of up to four rows. The
 * second reads the header flags of its input, so the header rows must be marked before it runs.
 * Both return nothing when they do not apply, and everything passes through arguments and results.
 */
#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"

#include "pdf/tables/PdfLexoraCellTextBlocks.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;
using RowList = PdfLexoraRuledTableAssembler::RowList;
using ColumnIndexList = PdfLexoraRuledTableAssembler::ColumnIndexList;

// Slack around the outer lines, in grid units: a point up to 2.5 outside the frame still counts as
// inside.
constexpr double GridMargin = 2.5;
constexpr double OverlapTieMargin = 0.1;

// The share is rounded up and the floor wins when it is larger: a share of 0.25 with floor 2 gives
// 2 for a width of 6 and 3 for a width of 12.
qint32 AtLeastShare(qint32 floor, double share, qint32 count)
{
    return std::max(floor, qint32(std::ceil(share * double(count))));
}

qint32 WidestRow(const RowList& rows)
{
    qint32 width = 0;
    for (const PdfLexoraTableRow& row : rows)
        width = std::max(width, qint32(row.Cells().size()));
    return width;
}

// The list must be in ascending order for the binary search. The index lists built in this code
// are, since they are filled by loops that count upwards.
bool Contains(const ColumnIndexList& list, qint32 value)
{
    return std::binary_search(list.begin(), list.end(), value);
}

qsizetype CountShared(const ColumnIndexList& first, const ColumnIndexList& second)
{
    qsizetype shared = 0;
    for (qint32 value : second)
        shared += Contains(first, value) ? 1 : 0;
    return shared;
}

// The non-blank texts of column `index` of the rows, in order, joined by one space and trimmed.
QString JoinColumnTexts(const RowList& rows, qsizetype index)
{
    QStringList parts;
    for (const PdfLexoraTableRow& row : rows) {
        const QString text = PdfLexoraRuledTableAssembler::GetCellText(row, index);
        if (!Analyzer::IsBlank(text))
            parts << text;
    }
    return Analyzer::TrimWhiteSpace(parts.join(QLatin1Char(' ')));
}

// Folds the rows column by column: "A", "", "1" over "", "b", "2" gives "A", "b", "1 2". The new
// cells have spans of 1, are not covered, and the row is no header, so spans are lost here unless
// WithCellSpansOf puts them back. Cells beyond the width are dropped.
PdfLexoraTableRow JoinRows(const RowList& rows, qint32 width)
{
    std::vector<PdfLexoraTableCell> cells;
    cells.reserve(std::size_t(width));
    for (qint32 k = 0; k < width; ++k)
        cells.emplace_back(JoinColumnTexts(rows, k), 1, 1, false);
    return PdfLexoraTableRow(std::move(cells), false);
}

QStringList CellTokens(const PdfLexoraTableRow& row)
{
    QStringList tokens;
    for (const PdfLexoraTableCell& cell : row.Cells())
        tokens << Analyzer::Tokenize(cell.Text());
    return tokens;
}

// The band between two neighbouring boundaries that the extent [low, high] overlaps most;
// overlaps within 0.1 tie and the nearer band middle wins a tie. Descending boundaries (rows,
// top first) bound a band from above by the first of the two. -1 without a band.
qint32 FindBestBand(const std::vector<double>& boundaries, double low, double high, double center, bool descending)
{
    qint32 best = -1;
    double bestOverlap = 0.0;
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const double lower = descending ? boundaries[i + 1] : boundaries[i];
        const double upper = descending ? boundaries[i] : boundaries[i + 1];
        const double overlap = std::max(0.0, std::min(high, upper) - std::max(low, lower));
        const double distance = std::abs((lower + upper) / 2.0 - center);
        // With boundaries 0, 50 and 100, a word from 40 to 70 overlaps by 10 and 20 and goes to
        // the second band. A word from 103 to 110 overlaps neither, both count as tied at 0, and
        // the nearer second band wins. The result therefore does not tell whether the word lies in
        // the grid; IsInsideGrid does.
        if (overlap > bestOverlap + OverlapTieMargin
            || (std::abs(overlap - bestOverlap) <= OverlapTieMargin && distance < bestDistance)) {
            best = qint32(i);
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best;
}

// Takes the rows from `from` up to but not including `to`; the caller must keep both within the
// list.
RowList Slice(const RowList& rows, qsizetype from, qsizetype to)
{
    return RowList(rows.begin() + from, rows.begin() + to);
}

} // namespace

// --- Grid geometry and words ---

bool PdfLexoraRuledTableAssembler::IsInsideGrid(const PdfLexoraTableGrid& grid, double x, double y)
{
    return grid.Left() - GridMargin <= x && x <= grid.Right() + GridMargin && grid.Bottom() - GridMargin <= y
        && y <= grid.Top() + GridMargin;
}

qint32 PdfLexoraRuledTableAssembler::FindBestColumnIndex(const PdfLexoraTableGrid& grid, const PdfLexoraWord& word)
{
    return FindBestBand(grid.XBoundaries, word.Left, word.Right, word.CenterX(), false);
}

// The y boundaries run from the top down, so row 0 is the topmost one.
qint32 PdfLexoraRuledTableAssembler::FindBestRowIndex(const PdfLexoraTableGrid& grid, const PdfLexoraWord& word)
{
    return FindBestBand(grid.YBoundaries, word.Bottom, word.Top, word.CenterY(), true);
}

QString PdfLexoraRuledTableAssembler::BuildCellText(const std::vector<PdfLexoraWord>& words)
{
    QStringList texts;
    // Each block is sorted on its own, so lines of different blocks in one cell are not
    // interleaved by height.
    for (std::vector<PdfLexoraWord>& block : PdfLexoraCellTextBlocks::Split(words)) {
        SortInReadingOrder(block);
        for (const PdfLexoraWord& word : block)
            texts << word.Text;
    }
    return texts.join(QLatin1Char(' '));
}

void PdfLexoraRuledTableAssembler::SortInReadingOrder(std::vector<PdfLexoraWord>& words)
{
    std::stable_sort(words.begin(), words.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) {
        // Heights are compared exactly: words share a line only when their LineY is equal. A
        // tolerance here could make a equal b and b equal c but not a equal c, which
        // std::stable_sort does not allow.
        if (a.LineY() != b.LineY())
            return a.LineY() > b.LineY();
        return a.Left < b.Left;
    });
}

// Shared columns over all columns of both lists: {0, 1, 3} and {1, 3, 4} share 2 of 4 and give
// 0.5. The order of the arguments does not matter, unlike in CalculateDirectedColumnOverlap.
double PdfLexoraRuledTableAssembler::CalculateColumnSetSimilarity(const ColumnIndexList& first,
                                                                  const ColumnIndexList& second)
{
    if (first.empty() || second.empty())
        return 0.0;
    const qsizetype shared = CountShared(first, second);
    const qsizetype united = qsizetype(first.size() + second.size()) - shared;
    return double(shared) / double(united);
}

// A covered cell is left out even if it has text, since its place belongs to a spanning neighbour.
// The indexes come out ascending, as Contains requires.
PdfLexoraRuledTableAssembler::ColumnIndexList PdfLexoraRuledTableAssembler::GetOccupiedCellIndexes(
    const PdfLexoraTableRow& row)
{
    ColumnIndexList indexes;
    for (std::size_t i = 0; i < row.Cells().size(); ++i) {
        const PdfLexoraTableCell& cell = row.Cells()[i];
        if (!cell.IsCovered() && !Analyzer::IsBlank(cell.Text()))
            indexes.push_back(qint32(i));
    }
    return indexes;
}

// An index outside the row gives an empty string, so rows of different lengths can be read by the
// same column number.
QString PdfLexoraRuledTableAssembler::GetCellText(const PdfLexoraTableRow& row, qsizetype index)
{
    if (index < 0 || index >= qsizetype(row.Cells().size()))
        return QString();
    return row.Cells()[std::size_t(index)].Text();
}

// --- Content and header rows ---

bool PdfLexoraRuledTableAssembler::HasEnoughContent(const RowList& rows)
{
    qint32 cells = 0;
    qint32 rowsWithText = 0;
    for (const PdfLexoraTableRow& row : rows) {
        const qint32 count = CountNonEmptyCells(row);
        cells += count;
        rowsWithText += count > 0 ? 1 : 0;
    }
    // At least four filled cells spread over at least two rows; a single row of five does not
    // pass.
    return cells > 3 && rowsWithText > 1;
}

// Sets the flag of every row anew, so earlier header marks are lost; the cells keep their spans. A
// count of 0 clears all marks.
RowList PdfLexoraRuledTableAssembler::MarkHeaderRows(const RowList& rows, qint32 count)
{
    RowList marked;
    marked.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        marked.emplace_back(rows[i].Cells(), qint32(i) < count);
    return marked;
}

RowList PdfLexoraRuledTableAssembler::MarkHeaderRows(const RowList& rows)
{
    if (rows.empty())
        return rows;
    qint32 headerCount = CountHeaderRows(rows);
    // A first row that groups columns under one label and has cells reaching down over the rows
    // below is a header over two or more rows: the rows those cells cover are header rows too.
    const std::vector<PdfLexoraTableCell>& top = rows.front().Cells();
    const bool groups = std::any_of(top.begin(), top.end(), [](const PdfLexoraTableCell& cell) {
        return !cell.IsCovered() && cell.ColumnSpan() > 1;
    });
    if (groups) {
        for (const PdfLexoraTableCell& cell : top) {
            // The span is capped at one less than the row count, so it cannot by itself make the
            // whole table a header: a span of 3 in a table of 3 rows gives 2. The outer maximum
            // keeps the count found from the texts when that is larger.
            if (!cell.IsCovered() && cell.RowSpan() > 1)
                headerCount = std::max(headerCount, std::min(cell.RowSpan(), qint32(rows.size()) - 1));
        }
    }
    RowList marked;
    marked.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        marked.emplace_back(rows[i].Cells(), qint32(i) < headerCount);
    return marked;
}

qint32 PdfLexoraRuledTableAssembler::CountHeaderRows(const RowList& rows)
{
    if (rows.size() < 2)
        return 1;
    const qint32 width = WidestRow(rows);
    const qint32 first = CountNonEmptyCells(rows[0]);
    const qint32 second = CountNonEmptyCells(rows[1]);
    // A sparse title row over a row of column names. At a width of 8 the first row may fill at
    // most 2 cells and the second must fill at least 4, most of them labels.
    if (first > 0 && first <= AtLeastShare(2, 0.25, width) && second >= AtLeastShare(4, 0.45, width)
        && IsHeaderLabelRow(rows[1]))
        return 2;
    // The first row counts as a header without a test. Up to three rows below it can follow, and
    // the first one that does not look like a continuation ends the header, so the count is at
    // most 4.
    qint32 count = 1;
    for (std::size_t i = 1; i < std::min<std::size_t>(4, rows.size()); ++i) {
        if (!IsLikelyHeaderContinuationRow(rows[i]))
            break;
        ++count;
    }
    return count;
}

qint32 PdfLexoraRuledTableAssembler::CountNonEmptyCells(const PdfLexoraTableRow& row)
{
    return qint32(std::count_if(row.Cells().begin(), row.Cells().end(),
                                [](const PdfLexoraTableCell& cell) { return !Analyzer::IsBlank(cell.Text()); }));
}

bool PdfLexoraRuledTableAssembler::IsHeaderLabelText(const QString& text)
{
    const QString trimmed = Analyzer::TrimWhiteSpace(text);
    if (trimmed.isEmpty())
        return false;
    // One digit anywhere is enough to refuse the text: "Q1" is no label, "Quarter" may be.
    if (std::any_of(trimmed.cbegin(), trimmed.cend(), Analyzer::IsDecimalDigit))
        return false;
    return !Analyzer::HasInternalSeparator(trimmed);
}

bool PdfLexoraRuledTableAssembler::IsHeaderLabelRow(const PdfLexoraTableRow& row)
{
    qint32 filled = 0;
    qint32 labels = 0;
    for (const PdfLexoraTableCell& cell : row.Cells()) {
        if (Analyzer::IsBlank(cell.Text()))
            continue;
        ++filled;
        labels += IsHeaderLabelText(cell.Text()) ? 1 : 0;
    }
    // Three quarters of the filled cells, rounded up: 3 of 4, but 4 of 5.
    // IsLikelyHeaderContinuationRow is stricter and accepts no filled cell that is not a label.
    return filled > 0 && labels >= AtLeastShare(1, 0.75, filled);
}

bool PdfLexoraRuledTableAssembler::IsLikelyHeaderContinuationRow(const PdfLexoraTableRow& row)
{
    qint32 filled = 0;
    for (const PdfLexoraTableCell& cell : row.Cells()) {
        if (Analyzer::IsBlank(cell.Text()))
            continue;
        if (!IsHeaderLabelText(cell.Text()))
            return false;
        ++filled;
    }
    // A blank row ends the header, and so does a row of five or more labels; a wide row of names
    // can be accepted only by the two-row test in CountHeaderRows.
    return filled >= 1 && filled <= 4;
}

// --- Rows split into fragments around dense anchor rows ---

std::optional<RowList> PdfLexoraRuledTableAssembler::MergeRepeatedFragmentRows(const RowList& rows)
{
    qint32 headerCount = 0;
    std::vector<qsizetype> anchors;
    // Success guarantees at least two anchors in ascending order, which the gap arithmetic and the
    // use of the last anchor below depend on.
    if (!ShouldMergeRepeatedFragmentRows(rows, headerCount, anchors))
        return std::nullopt;

    std::vector<std::vector<qsizetype>> groups(anchors.size());
    for (std::size_t k = 0; k < anchors.size(); ++k) {
        const qsizetype from = k == 0 ? headerCount : anchors[k - 1] + 1;
        const qsizetype count = anchors[k] - from;
        // The rows between two anchors are divided, the larger half going down. With anchors at 5
        // and 9, row 6 joins the upper anchor and rows 7 and 8 the lower. A single row in between
        // goes to the lower anchor, and rows above the first anchor all go to that one.
        const qsizetype toPrevious = k > 0 && count > 1 ? count / 2 : 0;
        for (qsizetype i = from; i < anchors[k]; ++i)
            groups[i - from < toPrevious ? k - 1 : k].push_back(i);
        // Added after the rows above it and before the next pass adds those below, so a group
        // stays in page order and its texts join from top to bottom.
        groups[k].push_back(anchors[k]);
    }
    for (qsizetype i = anchors.back() + 1; i < qsizetype(rows.size()); ++i)
        groups.back().push_back(i);

    RowList merged(rows.begin(), rows.begin() + headerCount);
    for (const std::vector<qsizetype>& group : groups) {
        RowList members;
        for (qsizetype index : group)
            members.push_back(rows[std::size_t(index)]);
        merged.push_back(MergeRows(members));
    }
    return merged;
}

// Both output arguments are reset first and may be filled even when the answer is no, so they have
// a meaning for the caller only on success.
bool PdfLexoraRuledTableAssembler::ShouldMergeRepeatedFragmentRows(const RowList& rows, qint32& headerCount,
                                                                   std::vector<qsizetype>& anchorIndexes)
{
    headerCount = 0;
    anchorIndexes.clear();
    const qint32 count = qint32(rows.size());
    if (count < 9)
        return false;
    headerCount = CountHeaderRows(rows);
    const qint32 width = WidestRow(rows);
    if (width < 6 || headerCount >= count - 4)
        return false;
    qint32 sparse = 0;
    for (qint32 i = headerCount; i < count; ++i) {
        sparse += IsSparseFragmentRow(rows[std::size_t(i)], width) ? 1 : 0;
        if (IsDenseFragmentAnchorRow(rows[std::size_t(i)], width))
            anchorIndexes.push_back(i);
    }
    // One anchor alone shows no repetition, and at least 30 % of the body must be sparse: 3 rows
    // of 10.
    if (anchorIndexes.size() <= 1 || double(sparse) / double(count - headerCount) < 0.3)
        return false;
    // At least one pair of neighbouring anchors must have two or more rows between them; single
    // rows between anchors are not enough.
    for (std::size_t k = 1; k < anchorIndexes.size(); ++k) {
        if (anchorIndexes[k] - anchorIndexes[k - 1] - 1 >= 2)
            return true;
    }
    return false;
}

// The limits for sparse and dense rows do not meet: at a width of 12, up to 3 filled cells are
// sparse and 5 or more can be an anchor. Rows in between are neither, but are still joined to a
// group.
bool PdfLexoraRuledTableAssembler::IsSparseFragmentRow(const PdfLexoraTableRow& row, qint32 width)
{
    return CountNonEmptyCells(row) <= AtLeastShare(3, 0.25, width);
}

bool PdfLexoraRuledTableAssembler::IsDenseFragmentAnchorRow(const PdfLexoraTableRow& row, qint32 width)
{
    if (CountNonEmptyCells(row) < AtLeastShare(4, 0.35, width))
        return false;
    const QStringList tokens = CellTokens(row);
    // At least two tokens must look like values, so a well-filled row of plain words does not
    // become an anchor.
    return std::count_if(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken) > 1;
}

// The width is that of the widest row in the group, so the result can be narrower than the table.
PdfLexoraTableRow PdfLexoraRuledTableAssembler::MergeRows(const RowList& rows)
{
    return JoinRows(rows, WidestRow(rows));
}

// --- Logical continuation rows ---

std::optional<RowList> PdfLexoraRuledTableAssembler::MergeLogicalContinuationRows(const RowList& rows)
{
    const qsizetype count = qsizetype(rows.size());
    if (count < 4)
        return std::nullopt;
    const qint32 width = WidestRow(rows);
    if (width < 4)
        return std::nullopt;
    // Relies on the flags set by MarkHeaderRows; without them the header rows would be scored and
    // possibly joined as body rows.
    qsizetype headerCount = 0;
    while (headerCount < count && rows[std::size_t(headerCount)].IsHeader())
        ++headerCount;
    if (headerCount >= count - 1)
        return std::nullopt;
    const RowList normalized = NormalizeRowsToWidth(rows, width);
    const RowList body = Slice(normalized, headerCount, count);
    if (body.size() < 2)
        return std::nullopt;

    const LogicalRowPrototype prototype = CreateLogicalRowPrototype(body, width);
    const qsizetype n = qsizetype(body.size());
    const qsizetype longest = n <= 2 ? 2 : (n == 3 ? 3 : 4);
    // best[i] is the highest score sum for dividing the first i body rows, and back[i] is where
    // the last group of that division starts. Minus infinity lets the first candidate win.
    std::vector<double> best(std::size_t(n) + 1, -std::numeric_limits<double>::infinity());
    std::vector<qsizetype> back(std::size_t(n) + 1, 0);
    best[0] = 0.0;
    for (qsizetype end = 1; end <= n; ++end) {
        for (qsizetype start = std::max<qsizetype>(0, end - longest); start < end; ++start) {
            const double candidate =
                best[std::size_t(start)] + CalculateLogicalRowGroupScore(Slice(body, start, end), prototype, width);
            // Starts are tried from the earliest on, so with equal scores the longer group stays.
            if (candidate > best[std::size_t(end)]) {
                best[std::size_t(end)] = candidate;
                back[std::size_t(end)] = start;
            }
        }
    }
    std::vector<bool> alone(std::size_t(n), false);
    // Walks the chosen groups from the end and marks those of one row. If back[3] is 1 and back[1]
    // is 0, the groups are row 0 and rows 1 to 2, and only row 0 is marked.
    for (qsizetype end = n; end > 0; end = back[std::size_t(end)])
        alone[std::size_t(end - 1)] = back[std::size_t(end)] == end - 1;
    const std::vector<bool> keepSpans = FindSingleRowSpanBlocks(body, alone);
    RowList groups;
    for (qsizetype end = n; end > 0; end = back[std::size_t(end)]) {
        const qsizetype start = back[std::size_t(end)];
        const PdfLexoraTableRow row = MergeLogicalRowGroup(Slice(body, start, end), width);
        // Spans are put back only on rows that stayed alone, so the row at the group's start is
        // the whole group.
        groups.push_back(keepSpans[std::size_t(start)] ? WithCellSpansOf(row, body[std::size_t(start)]) : row);
    }
    RowList merged = Slice(normalized, 0, headerCount);
    // The walk collected the groups from last to first; the reverse iterators restore page order.
    merged.insert(merged.end(), groups.rbegin(), groups.rend());
    return merged;
}

// Rows linked by row spans keep their spans together or not at all. If a cell in row 0 spans three
// rows and rows 1 and 2 are joined, its span would reach past the rows it covered, so the whole
// block falls back to single cells.
std::vector<bool> PdfLexoraRuledTableAssembler::FindSingleRowSpanBlocks(const RowList& body,
                                                                        const std::vector<bool>& alone)
{
    const qsizetype n = qsizetype(body.size());
    std::vector<bool> keep(std::size_t(n), false);
    qsizetype start = 0;
    while (start < n) {
        // The block runs on while a row span of one of its rows reaches the next row.
        qsizetype reach = start;
        qsizetype end = start;
        bool spans = false;
        // A row span of 3 in the first row moves the reach two rows on, and a span in one of those
        // rows can move it further. The first pass is certain to run, so the outer loop advances;
        // a span past the last row stops at the end of the body.
        while (end < n && end <= reach) {
            for (const PdfLexoraTableCell& cell : body[std::size_t(end)].Cells()) {
                spans = spans || cell.IsCovered() || cell.ColumnSpan() > 1 || cell.RowSpan() > 1;
                if (!cell.IsCovered())
                    reach = std::max(reach, end + cell.RowSpan() - 1);
            }
            ++end;
        }
        const bool allAlone = std::all_of(alone.begin() + start, alone.begin() + end, [](bool a) { return a; });
        for (qsizetype i = start; i < end; ++i)
            keep[std::size_t(i)] = spans && allAlone;
        start = end;
    }
    return keep;
}

// Takes the text from the joined row and the spans and covered state from the original, cell by
// cell. It suits only a row that was not joined with others.
PdfLexoraTableRow PdfLexoraRuledTableAssembler::WithCellSpansOf(const PdfLexoraTableRow& merged,
                                                                const PdfLexoraTableRow& original)
{
    std::vector<PdfLexoraTableCell> cells;
    cells.reserve(merged.Cells().size());
    for (std::size_t k = 0; k < merged.Cells().size(); ++k) {
        const PdfLexoraTableCell& cell = merged.Cells()[k];
        if (k < original.Cells().size()) {
            const PdfLexoraTableCell& own = original.Cells()[k];
            cells.emplace_back(cell.Text(), own.ColumnSpan(), own.RowSpan(), own.IsCovered());
        } else {
            cells.push_back(cell);
        }
    }
    return PdfLexoraTableRow(std::move(cells), merged.IsHeader());
}

// Adds blank single cells to short rows and keeps header flags and existing spans; a row longer
// than the width is not cut.
RowList PdfLexoraRuledTableAssembler::NormalizeRowsToWidth(const RowList& rows, qint32 width)
{
    RowList normalized;
    normalized.reserve(rows.size());
    for (const PdfLexoraTableRow& row : rows) {
        std::vector<PdfLexoraTableCell> cells = row.Cells();
        while (qint32(cells.size()) < width)
            cells.emplace_back(QString(), 1, 1, false);
        normalized.emplace_back(std::move(cells), row.IsHeader());
    }
    return normalized;
}

PdfLexoraRuledTableAssembler::LogicalRowPrototype PdfLexoraRuledTableAssembler::CreateLogicalRowPrototype(
    const RowList& body, qint32 width)
{
    std::vector<qint32> counts;
    for (const PdfLexoraTableRow& row : body) {
        const qint32 occupied = qint32(GetOccupiedCellIndexes(row).size());
        if (occupied > 0)
            counts.push_back(occupied);
    }
    std::sort(counts.begin(), counts.end());
    // Rows without text are left out, so they do not pull the typical count down. With an even
    // number of counts the upper middle one is taken: 2, 4, 6, 7 gives 6.
    const qint32 typical = counts.empty() ? std::max(2, width / 3) : counts[counts.size() / 2];
    // A column is stable when about a third of the body rows fill it, and at least two: 4 rows of
    // 10.
    const qint32 threshold = AtLeastShare(2, 0.32, qint32(body.size()));
    LogicalRowPrototype prototype;
    for (qint32 k = 0; k < width; ++k) {
        const auto filled = std::count_if(body.begin(), body.end(), [k](const PdfLexoraTableRow& row) {
            return !Analyzer::IsBlank(GetCellText(row, k));
        });
        if (filled >= threshold)
            prototype.StableColumns.push_back(k);
    }
    prototype.TypicalOccupiedCount = std::max(2, std::min(typical, width));
    return prototype;
}

double PdfLexoraRuledTableAssembler::CalculateLogicalRowGroupScore(const RowList& group,
                                                                   const LogicalRowPrototype& prototype, qint32 width)
{
    const PdfLexoraTableRow merged = MergeLogicalRowGroup(group, width);
    const ColumnIndexList occupied = GetOccupiedCellIndexes(merged);
    // A blank group scores so low that a blank row is better joined to a neighbour than kept:
    // added to a full row it costs far less than 2.
    if (occupied.empty())
        return -2.0;
    const double coverage =
        std::min(1.0, double(occupied.size()) / double(std::max(1, prototype.TypicalOccupiedCount)));
    const double fit = CalculateStableColumnFit(occupied, prototype.StableColumns);
    // Group scores are summed, so a join must beat its rows' separate scores. With 5 typical,
    // stable columns and short texts, a full row scores 0.628 alone and a row with one cell 0.348,
    // together 0.976; joined they reach 1.218, so they merge. Two full rows score 1.256 apart and
    // about 0.87 joined, so they stay separate.
    return 0.25 * fit + 0.35 * coverage + 0.7 * CalculateContinuationCoherence(group, prototype, width)
        - 0.42 * CalculateOverMergePenalty(group, prototype, width)
        - 0.48 * CalculateLogicalRowProsePenalty(merged, width) - 0.04 * double(group.size() - 1);
}

PdfLexoraTableRow PdfLexoraRuledTableAssembler::MergeLogicalRowGroup(const RowList& rows, qint32 width)
{
    return JoinRows(rows, width);
}

// Divides by the shorter list, so a sparse row is not marked down for the columns it leaves blank:
// {1} against stable columns {0, 1, 2, 4} gives 1, {1, 3} gives 0.5.
double PdfLexoraRuledTableAssembler::CalculateStableColumnFit(const ColumnIndexList& occupied,
                                                              const ColumnIndexList& stable)
{
    if (occupied.empty() || stable.empty())
        return 0.0;
    const double held = double(CountShared(stable, occupied));
    return held / double(std::max<std::size_t>(1, std::min(stable.size(), occupied.size())));
}

double PdfLexoraRuledTableAssembler::CalculateContinuationCoherence(const RowList& group,
                                                                    const LogicalRowPrototype& prototype, qint32)
{
    if (group.size() == 1)
        return 0.04;
    // A group that opens with a blank row has nothing to continue and earns no coherence.
    const ColumnIndexList first = GetOccupiedCellIndexes(group.front());
    if (first.empty())
        return 0.0;
    double sum = 0.0;
    int terms = 0;
    for (std::size_t i = 1; i < group.size(); ++i) {
        const ColumnIndexList later = GetOccupiedCellIndexes(group[i]);
        if (later.empty())
            continue;
        const double fill =
            std::min(1.0, double(later.size()) / double(std::max(1, prototype.TypicalOccupiedCount)));
        // Filling columns the first row also fills counts most, and a sparser row counts as a
        // likelier continuation. Blank rows are skipped and do not lower the mean.
        const double term = 0.1 * CalculateStableColumnFit(later, prototype.StableColumns) + 0.3 * (1.0 - fill)
            + 0.6 * CalculateDirectedColumnOverlap(first, later);
        sum += std::max(0.0, term);
        ++terms;
    }
    return terms == 0 ? 0.0 : std::min(1.0, sum / terms);
}

double PdfLexoraRuledTableAssembler::CalculateOverMergePenalty(const RowList& group,
                                                               const LogicalRowPrototype& prototype, qint32)
{
    if (group.size() == 1)
        return 0.0;
    const ColumnIndexList first = GetOccupiedCellIndexes(group.front());
    double penalty = 0.0;
    for (std::size_t i = 1; i < group.size(); ++i) {
        const ColumnIndexList later = GetOccupiedCellIndexes(group[i]);
        if (later.empty())
            continue;
        const double fill = double(later.size()) / double(std::max(1, prototype.TypicalOccupiedCount));
        // A later row about as full as a typical one looks like a record of its own, more so when
        // it fills columns the first row leaves blank. With 5 typical cells, a row of 5 with 3 in
        // new columns adds 0.72; the same 5 columns add 0.42. Two rows of the first kind reach the
        // cap of 1.
        if (fill >= 0.82 && CalculateColumnNovelty(first, later) >= 0.42)
            penalty += 0.72;
        else if (fill >= 1.0)
            penalty += 0.42;
    }
    return std::min(1.0, penalty);
}

double PdfLexoraRuledTableAssembler::CalculateLogicalRowProsePenalty(const PdfLexoraTableRow& merged, qint32 width)
{
    const ColumnIndexList occupied = GetOccupiedCellIndexes(merged);
    if (occupied.empty())
        return 0.0;
    const QStringList tokens = CellTokens(merged);
    // Short rows are never treated as prose, whatever their punctuation.
    if (tokens.size() <= 7)
        return 0.0;
    QStringList texts;
    for (const PdfLexoraTableCell& cell : merged.Cells())
        texts << cell.Text();
    if (!Analyzer::HasSentencePunctuation(texts.join(QLatin1Char(' '))))
        return 0.0;
    const double total = double(tokens.size());
    const double prose = double(std::count_if(tokens.begin(), tokens.end(), Analyzer::IsProseLikeToken));
    const double values = double(std::count_if(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken));
    // Mostly words, few values and less than half the columns filled: 12 prose and 3 value tokens
    // of 20 in 2 of 6 columns give the penalty. It applies to a lone row as well, so splitting a
    // group helps only if the parts fail one of these tests.
    const bool isProse = prose / total >= 0.58 && values / total < 0.34
        && double(occupied.size()) / double(std::max(1, width)) < 0.5;
    return isProse ? 1.0 : 0.0;
}

// The share of the second row's columns that the first row fills too: {0, 1, 2, 3} and then {1}
// gives 1, while the reverse order gives 0.25.
double PdfLexoraRuledTableAssembler::CalculateDirectedColumnOverlap(const ColumnIndexList& first,
                                                                    const ColumnIndexList& second)
{
    if (first.empty() || second.empty())
        return 0.0;
    return double(CountShared(first, second)) / double(second.size());
}

// The share of the second row's columns that are new, which is 1 minus the directed overlap unless
// the second list is empty; then both are 0.
double PdfLexoraRuledTableAssembler::CalculateColumnNovelty(const ColumnIndexList& first,
                                                            const ColumnIndexList& second)
{
    if (second.empty())
        return 0.0;
    return double(qsizetype(second.size()) - CountShared(first, second)) / double(second.size());
}

} // namespace qzo
