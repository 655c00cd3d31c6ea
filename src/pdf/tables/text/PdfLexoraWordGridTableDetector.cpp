/*
 * Finds tables among a page's text lines by trying windows of consecutive lines and keeping the
 * best-scoring one for a start line. DetectTables joins the results of five passes; the grid and
 * the flattened pass share SearchWindows and differ in start test, builder, tie margin and upward
 * growth. In both, a window is trimmed of prose, its columns are detected, its lines become rows,
 * and the rows are scored before a table is created. A step that fails returns nothing, and the
 * search goes on with the next window.
 */
#include "pdf/tables/text/PdfLexoraWordGridTableDetector.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/tables/text/PdfLexoraTextTableSupport.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>

namespace qzo {

using wordgrid::FloorCount;
using wordgrid::MeanHeight;
using wordgrid::MedianLineHeight;
using wordgrid::VerticalGap;
using wordgrid::WordCount;

namespace {

using texttable::Required;

// Both ends are inclusive: first 3 and last 7 give five lines. `last` must be a valid index of
// `lines`.
PdfLexoraTextLineList Slice(const PdfLexoraTextLineList& lines, int first, int last)
{
    return PdfLexoraTextLineList(lines.begin() + first, lines.begin() + last + 1);
}

// Which lines of a page are paragraph lines, with running counts, so that the many windows
// over one page ask each line once.
class ParagraphLineIndex
{
public:
    explicit ParagraphLineIndex(const PdfLexoraTextLineList& lines)
    {
        m_paragraph.reserve(lines.size());
        m_thin.reserve(lines.size());
        m_counts.reserve(lines.size() + 1);
        // Entry k counts the paragraph lines before line k, so the list is one longer than the
        // page and a window reaching the last line still has an end entry.
        m_counts.push_back(0);
        for (const PdfLexoraTextLinePtr& line : lines) {
            m_paragraph.push_back(PdfLexoraWordGridTableDetector::IsStrongParagraphLine(*line));
            m_thin.push_back(line->Words().size() <= 1);
            m_counts.push_back(m_counts.back() + (m_paragraph.back() ? 1 : 0));
        }
    }

    // The lines of the window left when paragraph lines and lines of one word or none are trimmed
    // off its tail (at least five stay when there are five).
    int TrimmedSize(int first, int last) const
    {
        // Must trim by the same rule as TrimNonGridTail: the window search measures tails here,
        // while upward expansion trims real lists there.
        int size = last - first + 1;
        while (size > 5 && (m_paragraph[std::size_t(first + size - 1)] || m_thin[std::size_t(first + size - 1)]))
            --size;
        return size;
    }

    // Whether the first `size` lines from `first` hold more paragraph lines than a table allows.
    bool HoldsProseBlock(int first, int size) const
    {
        const int paragraphs = m_counts[std::size_t(first + size)] - m_counts[std::size_t(first)];
        return paragraphs > std::max(1, FloorCount(0.16 * double(size)));
    }

private:
    std::vector<bool> m_paragraph;
    std::vector<bool> m_thin;
    std::vector<int> m_counts;
};

} // namespace

PdfLexoraWordGridTableDetector::PdfLexoraWordGridTableDetector()
    : PdfLexoraWordGridTableDetector(std::make_shared<PdfLexoraTableRowGrouper>(),
                                     std::make_shared<PdfLexoraTableCellAssigner>(),
                                     std::make_shared<PdfLexoraTableSpanInferer>())
{
}

// A null collaborator makes Required throw std::invalid_argument with the parameter's name, so the
// methods below use the pointers without checking them.
PdfLexoraWordGridTableDetector::PdfLexoraWordGridTableDetector(
    std::shared_ptr<PdfLexoraTableRowGrouper> rowGrouperInstance,
    std::shared_ptr<PdfLexoraTableCellAssigner> cellAssignerInstance,
    std::shared_ptr<PdfLexoraTableSpanInferer> spanInfererInstance)
    : m_rowGrouper(Required(std::move(rowGrouperInstance), "rowGrouperInstance"))
    , m_cellAssigner(Required(std::move(cellAssignerInstance), "cellAssignerInstance"))
    , m_spanInferer(Required(std::move(spanInfererInstance), "spanInfererInstance"))
{
}

PdfLexoraTableList PdfLexoraWordGridTableDetector::DetectTables(const PdfLexoraTextLineList& lines) const
{
    PdfLexoraTableList result = DetectFlattenedWordGridTables(lines);
    for (const PdfLexoraTableList& pass : {DetectContinuationAwareDenseTables(lines), DetectDenseStructuralRows(lines),
                                           DetectHeaderSeededDenseTables(lines), DetectGridWindowTables(lines)})
        result.insert(result.end(), pass.begin(), pass.end());
    std::stable_sort(result.begin(), result.end(), [](const PdfLexoraTablePtr& a, const PdfLexoraTablePtr& b) {
        if (a->StartLineIndex() != b->StartLineIndex())
            return a->StartLineIndex() < b->StartLineIndex();
        return a->EndLineIndex() - a->StartLineIndex() > b->EndLineIndex() - b->StartLineIndex();
    });
    return result;
}

PdfLexoraTableList PdfLexoraWordGridTableDetector::DetectGridWindowTables(const PdfLexoraTextLineList& lines) const
{
    return SearchWindows(lines, &CanStartGridWindow, &PdfLexoraWordGridTableDetector::TryCreateTable, 0.04, true);
}

PdfLexoraTableList PdfLexoraWordGridTableDetector::DetectFlattenedWordGridTables(
    const PdfLexoraTextLineList& lines) const
{
    return SearchWindows(lines, &CanStartFlattenedGridWindow, &PdfLexoraWordGridTableDetector::TryCreateFlattenedTable,
                         0.06, false);
}

PdfLexoraTableList PdfLexoraWordGridTableDetector::SearchWindows(const PdfLexoraTextLineList& lines,
                                                                 bool (*canStart)(const PdfLexoraTextLine&),
                                                                 WindowBuilder build, double tieMargin,
                                                                 bool expandUpward) const
{
    // The builder pointer doubles as a mode switch. For TryCreateTable the loop doesn't call the
    // builder but does its trimming and prose test through the index, then goes straight to
    // TryCreateTableFromTail, so a change to TryCreateTable's checks must be repeated in the loop.
    const bool gridWindows = build == &PdfLexoraWordGridTableDetector::TryCreateTable;
    PdfLexoraTableList result;
    const int count = int(lines.size());
    const std::optional<ParagraphLineIndex> paragraphs =
        gridWindows ? std::optional<ParagraphLineIndex>(lines) : std::nullopt;
    // Each line's word gaps, ranked once across the page; a start's tails only grow, so their
    // lines' gaps are added one line at a time.
    std::optional<PdfLexoraRankedGaps> gaps;
    if (gridWindows) {
        // Declared outside the lambda because the returned span points into it; each call
        // overwrites the gaps of the line before.
        std::vector<double> lineGaps;
        gaps.emplace(lines.size(), [&](std::size_t index) {
            lineGaps = CellGaps(*lines[index]);
            return std::span<const double>(lineGaps);
        });
    }
    for (int i = 0; i < count; ++i) {
        if (!canStart(*lines[std::size_t(i)]))
            continue;
        std::optional<ScoredTable> best;
        // Windows whose trimmed tails are equal give equal tables, and an equal table never
        // replaces the best one: each tail is tried once.
        int triedSize = 0;
        if (gaps)
            gaps->Clear();
        int gapLines = 0;
        // Windows hold 5 to 30 lines. A start with fewer than four lines after it gets no window.
        for (int j = i + 4; j <= std::min(i + 29, count - 1); ++j) {
            std::optional<ScoredTable> found;
            if (paragraphs) {
                const int size = paragraphs->TrimmedSize(i, j);
                // A prose block skips this size instead of ending the search, since a longer tail
                // may allow more: two paragraph lines are too many among 12 lines (limit 1) but
                // not among 13 (limit 2).
                if (size < 5 || size == triedSize || paragraphs->HoldsProseBlock(i, size))
                    continue;
                triedSize = size;
                if (gapLines > size) {
                    gaps->Clear();
                    gapLines = 0;
                }
                // Catches up with the lines of sizes skipped above, so the gaps cover exactly the
                // `size` lines handed to the builder. Gap lines are numbered by page, hence the
                // added `i`.
                for (; gapLines < size; ++gapLines)
                    gaps->AddLine(std::size_t(i + gapLines));
                found = TryCreateTableFromTail(i, Slice(lines, i, i + size - 1), &*gaps);
            } else {
                found = (this->*build)(i, Slice(lines, i, j));
            }
            if (!found)
                continue;
            const double bestScore = best ? best->Score : 0.0;
            const qint32 bestEnd = best ? best->Table->EndLineIndex() : -1;
            if (found->Score > bestScore
                || (std::abs(found->Score - bestScore) <= tieMargin && found->Table->EndLineIndex() > bestEnd))
                best = std::move(found);
        }
        if (!best)
            continue;
        PdfLexoraTablePtr kept = best->Table;
        if (expandUpward) {
            // The expanded table replaces the kept one without comparing scores; when expansion
            // fails, the kept one stays.
            if (std::optional<ScoredTable> expanded = TryExpandTableUpward(lines, *kept))
                kept = expanded->Table;
        }
        result.push_back(kept);
        // The loop's increment then moves to the line after the table. The maximum keeps the
        // search from going backwards when the expanded table ends above the current start.
        i = std::max(i, int(kept->EndLineIndex()));
    }
    return result;
}

// The first row is marked as the header whatever it holds; the span inference in CreateTable is
// asked to work on headers only.
PdfLexoraWordGridTableDetector::RowList PdfLexoraWordGridTableDetector::BuildRows(
    const PdfLexoraTableTextRowList& textRows, const PdfLexoraTableColumnList& columns) const
{
    RowList rows;
    rows.reserve(textRows.size());
    for (std::size_t k = 0; k < textRows.size(); ++k)
        rows.emplace_back(m_cellAssigner->CreateRow(textRows[k], columns).Cells(), k == 0);
    return rows;
}

PdfLexoraTablePtr PdfLexoraWordGridTableDetector::CreateTable(const RowList& rows, int start, int end) const
{
    return PdfLexoraTable::Create(m_spanInferer->ApplySpans(rows, PdfLexoraTableSpanInferenceMode::HeaderOnly), start,
                                  end);
}

std::optional<PdfLexoraWordGridTableDetector::ScoredTable> PdfLexoraWordGridTableDetector::TryCreateTable(
    int start, const PdfLexoraTextLineList& window) const
{
    const PdfLexoraTextLineList tail = TrimNonGridTail(window);
    if (tail.size() < 5 || ContainsProseBlock(tail))
        return std::nullopt;
    return TryCreateTableFromTail(start, tail);
}

// Expects a tail that is already trimmed, free of a prose block and at least five lines long.
// `gaps`, when given, must hold the gaps of exactly these lines; without it the columns are
// detected from the tail alone.
std::optional<PdfLexoraWordGridTableDetector::ScoredTable> PdfLexoraWordGridTableDetector::TryCreateTableFromTail(
    int start, const PdfLexoraTextLineList& tail, const PdfLexoraRankedGaps* gaps) const
{
    const PdfLexoraTableColumnList columns = gaps ? DetectColumns(tail, *gaps) : DetectColumns(tail);
    if (!IsUsableColumnSet(columns))
        return std::nullopt;
    const PdfLexoraTableTextRowList textRows = m_rowGrouper->GroupRows(tail, columns);
    // Counted again because grouping can put several lines into one row: six lines may leave only
    // four rows.
    if (textRows.size() < 5)
        return std::nullopt;
    return TryScoreWindowRows(start, textRows, columns, &ScoreGrid);
}

std::optional<PdfLexoraWordGridTableDetector::ScoredTable> PdfLexoraWordGridTableDetector::TryScoreWindowRows(
    int start, const PdfLexoraTableTextRowList& textRows, const PdfLexoraTableColumnList& columns,
    GridScore (*score)(const RowList&, int)) const
{
    const int c = int(columns.size());
    const RowList rows = TrimTrailingRowsOutsideGrid(BuildRows(textRows, columns), c);
    if (rows.size() < 5)
        return std::nullopt;
    const GridScore scored = score(rows, c);
    if (!scored.Accepted)
        return std::nullopt;
    // Rows and lines differ in number, so the end comes from the lines behind the rows that were
    // kept: from start 10, six rows covering eight lines end at 10 + 8 - 1 = 17.
    const int covered = CountLinesCoveredByRows(textRows, int(rows.size()));
    return ScoredTable{CreateTable(rows, start, std::max(start, start + covered - 1)), scored.Score};
}

// Makes one row of each line instead of using the row grouper, then shares trimming, scoring and
// creation with the grid windows through TryScoreWindowRows.
std::optional<PdfLexoraWordGridTableDetector::ScoredTable> PdfLexoraWordGridTableDetector::TryCreateFlattenedTable(
    int start, const PdfLexoraTextLineList& window) const
{
    const PdfLexoraTextLineList trimmed = TrimAtProseBoundary(window);
    if (trimmed.size() < 5)
        return std::nullopt;
    const PdfLexoraTableColumnList columns = DetectFlattenedColumns(trimmed);
    if (!IsUsableColumnSet(columns))
        return std::nullopt;
    return TryScoreWindowRows(start, CreateOneLineRows(trimmed), columns, &ScoreFlattenedGrid);
}

std::optional<PdfLexoraWordGridTableDetector::ScoredTable> PdfLexoraWordGridTableDetector::TryExpandTableUpward(
    const PdfLexoraTextLineList& lines, const PdfLexoraTable& table) const
{
    const int first = table.StartLineIndex();
    if (first <= 0 || first >= int(lines.size()) || table.EndLineIndex() >= int(lines.size()))
        return std::nullopt;
    // Each line above is compared with the table's original first line, not with its neighbour, so
    // the vertical gap limit bounds how far the climb can go.
    int s = first;
    while (s > 0 && CanAttachLeadingGridLine(*lines[std::size_t(s - 1)], *lines[std::size_t(first)]))
        --s;
    if (s == first)
        return std::nullopt;
    // The whole range is built and judged afresh, since the added lines can change the columns,
    // the header row and the score.
    return TryCreateTable(s, Slice(lines, s, table.EndLineIndex()));
}

bool PdfLexoraWordGridTableDetector::CanStartGridWindow(const PdfLexoraTextLine& line)
{
    return line.HasPosition() && WordCount(line) >= 4 && !IsStrongParagraphLine(line);
}

bool PdfLexoraWordGridTableDetector::CanStartFlattenedGridWindow(const PdfLexoraTextLine& line)
{
    return line.HasPosition() && WordCount(line) >= 5 && !IsStrongParagraphLine(line)
           && CountRepeatedCellGaps(line) >= 2;
}

bool PdfLexoraWordGridTableDetector::CanAttachLeadingGridLine(const PdfLexoraTextLine& line,
                                                              const PdfLexoraTextLine& first)
{
    return line.HasPosition() && first.HasPosition() && WordCount(line) >= 3 && !IsStrongParagraphLine(line)
           && VerticalGap(line, first) <= std::max(42.0, 4.0 * MeanHeight(line, first))
           && CalculateHorizontalOverlap(line, first) >= 0.35;
}

bool PdfLexoraWordGridTableDetector::ContainsProseBlock(const PdfLexoraTextLineList& lines)
{
    const auto prose = std::count_if(lines.begin(), lines.end(),
                                     [](const PdfLexoraTextLinePtr& line) { return IsStrongParagraphLine(*line); });
    return prose > std::max(1, FloorCount(0.16 * double(lines.size())));
}

// A list of five lines or fewer comes back unchanged, even if it ends in prose, so callers must
// still check the size.
PdfLexoraTextLineList PdfLexoraWordGridTableDetector::TrimNonGridTail(const PdfLexoraTextLineList& lines)
{
    PdfLexoraTextLineList trimmed = lines;
    while (trimmed.size() > 5 && (IsStrongParagraphLine(*trimmed.back()) || trimmed.back()->Words().size() <= 1))
        trimmed.pop_back();
    return trimmed;
}

PdfLexoraTextLineList PdfLexoraWordGridTableDetector::TrimAtProseBoundary(const PdfLexoraTextLineList& lines)
{
    PdfLexoraTextLineList copied;
    for (const PdfLexoraTextLinePtr& line : lines) {
        // The first five lines are taken unchecked; boundaries count from the sixth on.
        if (copied.size() >= 5) {
            if (IsStrongParagraphLine(*line))
                break;
            if (line->HasPosition()
                && VerticalGap(*copied.back(), *line) > std::max(72.0, 7.0 * MedianLineHeight(copied))
                && CountRepeatedCellGaps(*line) < 2)
                break;
        }
        copied.push_back(line);
    }
    return TrimNonGridTail(copied);
}

} // namespace qzo
