// The refinement flow, the text row boundaries and the text column boundary candidates.

#include "pdf/tables/grid/PdfLexoraHybridTableGridRefiner.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/model/PdfLexoraNumerics.h"
#include "pdf/tables/grid/PdfLexoraHybridTableGridRefinerSupport.h"
#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qzo {

using Refiner = PdfLexoraHybridTableGridRefiner;
using namespace refiner;

namespace {

// Refines a drawn table grid with column and row boundaries inferred from the text lying in it.
// Refine first narrows the lines to those with a word in the grid and takes a line height h from
// them, which scales most tolerances below. Seven kinds of column candidates are merged in stages,
// scored and selected, then joined to the ruled columns and passed through filters that take out
// inferred boundaries the text contradicts. Inferred rows are merged in only when too few of the
// grid's row boundaries have a ruling. The lookups rely on x boundaries ascending and y boundaries
// descending, with y growing upward.
constexpr double GridMargin = 3.0;
// Within this distance a coordinate counts as the existing boundary itself: the column filters
// then leave it in place, it is not listed as synthetic, and no text row is added beside it.
constexpr double NearBoundary = 3.0;

Refiner::BoundaryList Concatenated(Refiner::BoundaryList first, const Refiner::BoundaryList& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Midpoints between neighbouring values at least `minimumDistance` apart.
Refiner::BoundaryList SpacedMidpoints(const Refiner::BoundaryList& values, double minimumDistance)
{
    Refiner::BoundaryList midpoints;
    for (std::size_t i = 1; i < values.size(); ++i) {
        // The values must ascend. A minimum of 0.0, as InferCenterBoundaries passes, accepts each
        // neighbouring pair; fewer than two values give no midpoint.
        if (values[i] - values[i - 1] >= minimumDistance)
            midpoints.push_back((values[i - 1] + values[i]) / 2.0);
    }
    return midpoints;
}

double MedianColumnWidth(const PdfLexoraTableGrid& grid)
{
    // Callers take the larger of a multiple of this and a fixed width, so a median of 0 does not
    // turn every column into a wide one.
    return PdfLexoraTableStatistics::Median(IntervalWidths(grid.XBoundaries), 0.0);
}

// The ruled columns at least `minimumWidth` wide, as (left, right).
std::vector<std::pair<double, double>> WideColumns(const PdfLexoraTableGrid& grid, double minimumWidth)
{
    std::vector<std::pair<double, double>> columns;
    for (std::size_t c = 1; c < grid.XBoundaries.size(); ++c) {
        if (grid.XBoundaries[c] - grid.XBoundaries[c - 1] >= minimumWidth)
            columns.emplace_back(grid.XBoundaries[c - 1], grid.XBoundaries[c]);
    }
    return columns;
}

bool CentredInside(const PdfLexoraWord& word, double left, double right, double margin)
{
    // The test is on the word's centre and strict on both sides: with margin 2, a column from 100
    // to 180 takes centres above 102 and below 178. A column no wider than twice the margin takes
    // none.
    return left + margin < word.CenterX() && word.CenterX() < right - margin;
}

// The grid row (y boundaries top first) whose band holds y, or -1.
qsizetype GridRowAt(const PdfLexoraTableGrid& grid, double y)
{
    for (std::size_t r = 1; r < grid.YBoundaries.size(); ++r) {
        // Both ends are inclusive, so a y on a shared boundary goes to the upper row, which is met
        // first: with boundaries 300, 280, 260, y = 280 gives row 0 and y = 270 gives row 1.
        if (grid.YBoundaries[r] <= y && y <= grid.YBoundaries[r - 1])
            return qsizetype(r - 1);
    }
    return -1;
}

// The left and right rules of the drawn column that `x` lies in; none outside the grid's columns.
std::optional<std::pair<double, double>> DrawnCellAround(const PdfLexoraTableGrid& grid, double x)
{
    const std::vector<double>& drawn = grid.XBoundaries;
    // The first boundary beyond x closes the column, so an x exactly on an inner rule belongs to
    // the column on its right, and an x on the last rule belongs to none.
    const auto right = std::upper_bound(drawn.begin(), drawn.end(), x);
    if (right == drawn.begin() || right == drawn.end())
        return std::nullopt;
    return std::pair{*std::prev(right), *right};
}

} // namespace

double Refiner::LinesWordSpace(const PdfLexoraTextLineList& lines, double h)
{
    std::vector<double> gaps;
    for (const PdfLexoraTextLinePtr& line : lines) {
        const std::vector<PdfLexoraWord> words = WordsByLeft(*line);
        for (std::size_t i = 1; i < words.size(); ++i) {
            const double gap = words[i].Left - words[i - 1].Right;
            // Keeps gaps that can be word spaces: below a tenth of the line height the words all
            // but touch, and from 0.8 of it on the gap is more likely one between columns.
            if (gap >= 0.1 * h && gap < 0.8 * h)
                gaps.push_back(gap);
        }
    }
    if (gaps.empty())
        return 0.45 * h;
    // The lower quartile leans towards the narrow gaps, so column gaps that slipped in do not
    // widen the result. With h = 10, a quartile of 5 gives 5.25, while a quartile of 3 gives 3.15
    // and the floor of 4.5 applies.
    return std::max(0.45 * h, 1.05 * PdfLexoraTableStatistics::LowerQuartile(std::move(gaps), 0.0));
}

PdfLexoraTableGrid Refiner::Refine(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines) const
{
    const PdfLexoraTextLineList inside = GetLinesInsideGrid(grid, lines);
    // Without text there is nothing to infer from, and the line height below would have no lines
    // to measure.
    if (inside.empty())
        return grid;
    const double h = CalculateLineHeight(inside);
    const BoundaryList textColumns = InferTextColumnBoundaries(grid, inside, h);
    const BoundaryList textRows = InferTextRowBoundaries(grid, inside, h);
    const bool reliableRows = HasReliableRuledRowAxis(grid);
    const double tolerance = std::max(2.0, 0.25 * h);

    BoundaryList columns = ClusterCoordinates(Concatenated(grid.XBoundaries, textColumns), tolerance, 1);
    BoundaryList rows = grid.YBoundaries;
    if (!reliableRows) {
        rows = ClusterCoordinates(Concatenated(grid.YBoundaries, textRows), tolerance, 1);
        // Row boundaries run top first, which GridRowAt depends on, so the clustered values are
        // turned round.
        std::reverse(rows.begin(), rows.end());
    }
    // The limit applies to ruled and inferred boundaries together: 20 or more are cut to at most
    // 19 before the filters below look at them.
    if (columns.size() >= 20)
        columns = PruneDenseBoundaries(columns, grid.Left(), grid.Right(), 19);
    // This step comes before the filters, so whatever columns it returns must pass the same checks
    // as the others.
    columns = TryCreateLatentGeometryColumnGrid(grid, inside, columns, h);
    columns = DropBoundariesInsideRuledCells(grid, inside, columns);
    // Judges each boundary by the strip between its neighbours, so it has to follow the filter
    // above: a boundary already dropped there no longer narrows the strips beside it.
    columns = DropBoundariesWithoutSharedLines(grid, inside, columns);
    const double wordSpace = LinesWordSpace(inside, h);
    // The word space is measured over the same lines that are tested. Boundaries near a ruled one
    // are exempt, so only inferred columns can go here.
    std::erase_if(columns, [&](double x) {
        return !HasValueWithin(grid.XBoundaries, x, NearBoundary)
            && (IsCrossedByRunningText(grid, inside, x, wordSpace) || SeparatesNoLineInsideItsCell(grid, inside, x));
    });

    // Collected only after the last filter, so that it names just the inferred columns that
    // remain, and before the columns are moved into the result.
    BoundaryList synthetic;
    for (double x : columns) {
        if (!HasValueWithin(grid.XBoundaries, x, NearBoundary))
            synthetic.push_back(x);
    }
    PdfLexoraTableGrid refined;
    refined.XBoundaries = std::move(columns);
    refined.YBoundaries = std::move(rows);
    refined.HorizontalRulings = grid.HorizontalRulings;
    refined.VerticalRulings = grid.VerticalRulings;
    refined.SyntheticXBoundaries = std::move(synthetic);
    // Holds the inferred rows as they were before clustering, so a value here can differ slightly
    // from its counterpart in YBoundaries. With reliable ruled rows nothing is recorded.
    if (!reliableRows)
        refined.SyntheticYBoundaries = textRows;
    return refined;
}

Refiner::BoundaryList Refiner::DropBoundariesInsideRuledCells(const PdfLexoraTableGrid& grid,
                                                              const PdfLexoraTextLineList& lines,
                                                              const BoundaryList& columns)
{
    const std::vector<double>& ruled = grid.XBoundaries;
    std::vector<std::optional<bool>> keepWhole(ruled.size()); // by the column's right boundary, found once
    BoundaryList kept;
    for (double x : columns) {
        const auto right = std::upper_bound(ruled.begin(), ruled.end(), x);
        // Outside the ruled columns there is no drawn cell to keep whole, and a boundary near a
        // rule stands for that rule; both pass unchecked.
        if (right == ruled.begin() || right == ruled.end() || HasValueWithin(ruled, x, NearBoundary)) {
            kept.push_back(x);
            continue;
        }
        // Several candidates may fall in one ruled column, and the verdict needs a pass over all
        // the lines, so it is stored under the index of the right boundary. The column's own index
        // is one less.
        std::optional<bool>& whole = keepWhole[std::size_t(right - ruled.begin())];
        if (!whole)
            whole = IsRuledSingleLineColumn(grid, lines, qint32(right - ruled.begin()) - 1);
        if (!*whole)
            kept.push_back(x);
    }
    return kept;
}

bool Refiner::IsCrossedByRunningText(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines, double x,
                                     double wordSpace)
{
    const std::optional<std::pair<double, double>> cell = DrawnCellAround(grid, x);
    if (!cell)
        return false;
    const double cellLeft = cell->first;
    const double cellRight = cell->second;
    qsizetype reaching = 0;
    qsizetype crossing = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        std::vector<PdfLexoraWord> words = WordsByLeft(*line);
        // Only words centred in the drawn cell take part, so that text of the neighbouring columns
        // neither supports nor opposes the boundary.
        std::erase_if(words, [&](const PdfLexoraWord& w) { return w.CenterX() < cellLeft || w.CenterX() > cellRight; });
        for (std::size_t i = 0; i < words.size(); ++i) {
            // A line is counted once, at the first word or gap that x falls in. Lines whose words
            // in the cell all lie on one side of x reach neither case and do not count.
            if (words[i].Left < x && x < words[i].Right) { // a word cut by x
                ++reaching;
                ++crossing;
                break;
            }
            if (i > 0 && words[i - 1].Right <= x && x <= words[i].Left) {
                ++reaching;
                // A gap no wider than a word space means x splits a phrase; a wider one counts
                // against that finding, since it raises only the number of lines reaching x.
                crossing += words[i].Left - words[i - 1].Right <= wordSpace ? 1 : 0;
                break;
            }
        }
    }
    // At least half of the lines reaching x must run across it: 2 of 4 is enough, 2 of 5 is not.
    // The first condition keeps 0 of 0 from passing.
    return crossing >= 1 && 2 * crossing >= reaching;
}

bool Refiner::SeparatesNoLineInsideItsCell(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                            double x)
{
    const std::optional<std::pair<double, double>> cell = DrawnCellAround(grid, x);
    if (!cell)
        return false;
    const double cellLeft = cell->first;
    const double cellRight = cell->second;
    // One line with words on both sides of x within the drawn cell is enough to answer false. This
    // is weaker than DropBoundariesWithoutSharedLines, which asks for two lines, but it looks at
    // the whole cell instead of the strip between neighbouring boundaries.
    return std::none_of(lines.begin(), lines.end(), [&](const PdfLexoraTextLinePtr& line) {
        bool before = false;
        bool after = false;
        for (const PdfLexoraWord& word : line->Words()) {
            // A word centred exactly on x counts for neither side.
            before = before || (cellLeft <= word.CenterX() && word.CenterX() < x);
            after = after || (x < word.CenterX() && word.CenterX() <= cellRight);
        }
        return before && after;
    });
}

Refiner::BoundaryList Refiner::DropBoundariesWithoutSharedLines(const PdfLexoraTableGrid& grid,
                                                                const PdfLexoraTextLineList& lines,
                                                                const BoundaryList& columns)
{
    const std::vector<double>& ruled = grid.XBoundaries;
    BoundaryList kept;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const double x = columns[i];
        const auto right = std::upper_bound(ruled.begin(), ruled.end(), x);
        // Ruled boundaries, and those outside the ruled columns, need no support from the text.
        if (right == ruled.begin() || right == ruled.end() || HasValueWithin(ruled, x, NearBoundary)) {
            kept.push_back(x);
            continue;
        }
        // The neighbouring boundaries kept so far and still to come, within the ruled column.
        const double from = std::max(*std::prev(right), kept.empty() ? *std::prev(right) : kept.back());
        // The strip changes as boundaries fall. In a ruled column from 100 to 300 with candidates
        // 150, 200 and 250, once 150 is dropped the strip for 200 runs from 100 to 250; had 150
        // been kept, it would start at 150.
        const double to = std::min(*right, i + 1 < columns.size() ? columns[i + 1] : *right);
        int shared = 0;
        int occupied = 0;
        for (const PdfLexoraTextLinePtr& line : lines) {
            bool before = false;
            bool after = false;
            for (const PdfLexoraWord& word : line->Words()) {
                before = before || (from <= word.CenterX() && word.CenterX() < x);
                after = after || (x <= word.CenterX() && word.CenterX() < to);
            }
            shared += before && after ? 1 : 0;
            occupied += before || after ? 1 : 0;
        }
        // Two lines must have words on both sides, and they must be at least half of the lines
        // with any word in the strip: 2 of 4 keeps the boundary, 2 of 5 drops it.
        if (shared >= 2 && 2 * shared >= occupied)
            kept.push_back(x);
    }
    return kept;
}

bool Refiner::IsRuledSingleLineColumn(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                      qint32 column)
{
    const double left = grid.XBoundaries[std::size_t(column)];
    const double right = grid.XBoundaries[std::size_t(column) + 1];
    // The same limit as in InferWideColumnBoundaries, so a column searched there for inner
    // boundaries is never kept whole here. With a median width of 60 the limit is 81; with 20 it
    // is 42.
    if (right - left >= std::max(42.0, 1.35 * MedianColumnWidth(grid)))
        return false;
    std::vector<qsizetype> rowOfLine;
    std::vector<qsizetype> linesInRow(std::size_t(std::max(0, grid.RowCount())), 0);
    for (const PdfLexoraTextLinePtr& line : lines) {
        const bool inColumn = std::any_of(line->Words().begin(), line->Words().end(), [&](const PdfLexoraWord& w) {
            return left <= w.CenterX() && w.CenterX() < right;
        });
        if (!inColumn)
            continue;
        const qsizetype row = GridRowAt(grid, line->CenterY());
        // Lines outside every row are recorded too, as -1. They can never count as boxed, yet they
        // raise the total that the boxed lines must outweigh.
        rowOfLine.push_back(row);
        if (row >= 0)
            ++linesInRow[std::size_t(row)];
    }
    qsizetype boxed = 0;
    // A second pass is needed because whether a line is alone in its row is known only once the
    // lines have all been placed.
    for (qsizetype row : rowOfLine) {
        if (row < 0 || linesInRow[std::size_t(row)] != 1)
            continue;
        // A line counts as boxed only where the rules on both sides of the column are present at
        // its own row; rules elsewhere along the column do not help.
        if (PdfLexoraRuledTableAssembler::HasVerticalBoundary(grid, column, qint32(row))
            && PdfLexoraRuledTableAssembler::HasVerticalBoundary(grid, column + 1, qint32(row)))
            ++boxed;
    }
    // A strict majority: 3 of 5 lines are enough, 2 of 4 are not, and a column without text gives
    // false.
    return 2 * boxed > qsizetype(rowOfLine.size());
}

PdfLexoraTextLineList Refiner::GetLinesInsideGrid(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines)
{
    PdfLexoraTextLineList inside;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line->HasPosition())
            continue;
        const bool hasWordInside = std::any_of(line->Words().begin(), line->Words().end(),
                                               [&](const PdfLexoraWord& w) { return IsInsideGrid(grid, w.CenterX(), w.CenterY()); });
        // The line is taken whole even when just one word lies inside, so its other words may lie
        // outside the grid. Later steps therefore test the position of each word again.
        if (hasWordInside)
            inside.push_back(line);
    }
    return inside;
}

bool Refiner::IsInsideGrid(const PdfLexoraTableGrid& grid, double x, double y)
{
    return grid.Left() - GridMargin <= x && x <= grid.Right() + GridMargin && grid.Bottom() - GridMargin <= y
        && y <= grid.Top() + GridMargin;
}

bool Refiner::HasReliableRuledRowAxis(const PdfLexoraTableGrid& grid)
{
    if (grid.RowCount() < 2 || grid.HorizontalRulings.size() < 2)
        return false;
    qsizetype ruled = 0;
    for (double y : grid.YBoundaries) {
        const bool hasRuling = std::any_of(grid.HorizontalRulings.begin(), grid.HorizontalRulings.end(),
                                           [&](const PdfLexoraTableRuling& r) {
                                               // The mean of the two ends stands for the ruling's
                                               // height, so a slightly slanted ruling still
                                               // matches.
                                               return std::abs((r.Y1 + r.Y2) / 2.0 - y) <= NearBoundary;
                                           });
        // A boundary counts once however many rulings lie near it, so a rule drawn in several
        // pieces does not inflate the share.
        ruled += hasRuling ? 1 : 0;
    }
    return ruled >= AtLeastShare(2, 0.65, qsizetype(grid.YBoundaries.size()));
}

Refiner::BoundaryList Refiner::InferTextRowBoundaries(const PdfLexoraTableGrid& grid,
                                                      const PdfLexoraTextLineList& lines, double h)
{
    const PdfLexoraTextLineList sorted = LinesTopFirst(lines);
    // Two lines leave a single gap, with no other gap to tell whether it is a wide one.
    if (sorted.size() < 3)
        return {};
    const double threshold = CalculateRowGapThreshold(sorted, h);
    BoundaryList boundaries;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const PdfLexoraTextLine& upper = *sorted[i - 1];
        const PdfLexoraTextLine& lower = *sorted[i];
        // Overlapping lines, such as pieces set side by side, get a gap of 0. The threshold is
        // always above that, so no boundary falls between them.
        const double gap = std::max(0.0, upper.Bottom() - lower.Top());
        if (gap < threshold)
            continue;
        const double y = (upper.Bottom() + lower.Top()) / 2.0;
        // The grid's outer edges and its existing rows already separate these lines; another
        // boundary close by would make a sliver of a row.
        if (grid.Bottom() + NearBoundary < y && y < grid.Top() - NearBoundary
            && !HasValueWithin(grid.YBoundaries, y, NearBoundary))
            boundaries.push_back(y);
    }
    return boundaries;
}

double Refiner::CalculateRowGapThreshold(const PdfLexoraTextLineList& lines, double h)
{
    std::vector<double> gaps;
    // The lines must come top first, as InferTextRowBoundaries passes them; in another order the
    // differences would not be gaps between neighbours.
    for (std::size_t i = 1; i < lines.size(); ++i)
        gaps.push_back(std::max(0.0, lines[i - 1]->Bottom() - lines[i]->Top()));
    std::sort(gaps.begin(), gaps.end(), PdfLexoraNumerics::IsLess);
    const double median = PdfLexoraTableStatistics::Median(gaps, 0.0);
    double threshold = std::max(2.0, 0.38 * h);
    double largestJump = 0.0;
    for (std::size_t i = 1; i < gaps.size(); ++i) {
        const double jump = gaps[i] - gaps[i - 1];
        // Looks for the widest step in the sorted gaps, to part line leading from row spacing.
        // With h = 10 and gaps 2, 2, 3, 9 the default is 3.8 and the median 2.5; the step from 3
        // to 9 wins and sets the threshold to 6. Gaps must exceed the median by 0.8, so small
        // variations in leading set nothing.
        if (jump > largestJump && gaps[i] > median + 0.8) {
            largestJump = jump;
            threshold = (gaps[i] + gaps[i - 1]) / 2.0;
        }
    }
    return threshold;
}

Refiner::BoundaryList Refiner::PruneDenseBoundaries(const BoundaryList& boundaries, double left, double right,
                                                    qsizetype maximumCount)
{
    BoundaryList pruned = boundaries;
    while (qsizetype(pruned.size()) > maximumCount) {
        std::size_t closest = 0;
        double closestGap = 0.0;
        // Only inner boundaries are candidates, so the first and last are never removed. This also
        // frees index 0 to mean that none has been chosen.
        for (std::size_t i = 1; i + 1 < pruned.size(); ++i) {
            const double gap = std::min(pruned[i] - pruned[i - 1], pruned[i + 1] - pruned[i]);
            // Ties go to the leftmost: in 0, 50, 54, 120 both inner values are 4 from a neighbour,
            // and 50 goes. Distances are taken afresh after each removal, so 54 is then judged by
            // its gap of 54.
            if (closest == 0 || gap < closestGap) {
                closest = i;
                closestGap = gap;
            }
        }
        if (closest == 0)
            break;
        pruned.erase(pruned.begin() + std::ptrdiff_t(closest));
    }
    BoundaryList kept;
    // The range check follows the thinning, so values outside the grid count towards the maximum
    // and the result can be shorter than it.
    for (double x : pruned) {
        if (left - 1.0 <= x && x <= right + 1.0)
            kept.push_back(x);
    }
    return kept;
}

Refiner::BoundaryList Refiner::InferTextColumnBoundaries(const PdfLexoraTableGrid& grid,
                                                         const PdfLexoraTextLineList& lines, double h)
{
    std::vector<Fragment> fragments;
    for (const PdfLexoraTextLinePtr& line : lines) {
        // The threshold is set for each line from its own word gaps, so loosely spaced text is not
        // broken up by a limit taken from tighter lines.
        const std::vector<Fragment> own = SplitLineIntoFragments(*line, CalculateGapThreshold(*line, h));
        fragments.insert(fragments.end(), own.begin(), own.end());
    }
    const BoundaryList gaps = InferGapBoundaries(lines, h);
    const BoundaryList centres = InferCenterBoundaries(fragments, qsizetype(lines.size()), h);
    const BoundaryList headers = InferHeaderBoundaries(lines, h);
    const BoundaryList anchors = InferWordAnchorBoundaries(grid, lines, h);
    const BoundaryList edges = InferStableLeftEdgeBoundaries(grid, lines, h);
    const BoundaryList wide = InferWideColumnBoundaries(grid, lines, h);
    const BoundaryList latent = InferLatentWideColumnBoundaries(grid, lines, h);

    // Merging goes in stages, each with its own tolerance, so that candidates of different kinds
    // for the same gutter become one. The latent ones join last and with a small tolerance, which
    // keeps them more distinct from what is already there.
    const BoundaryList s1 = ClusterCoordinates(Concatenated(gaps, centres), std::max(3.0, 0.4 * h), 1);
    const BoundaryList s2 = ClusterCoordinates(Concatenated(s1, headers), std::max(2.0, 0.25 * h), 1);
    const BoundaryList s3 = ClusterCoordinates(Concatenated(anchors, edges), std::max(3.0, 0.34 * h), 1);
    const BoundaryList s4 = ClusterCoordinates(Concatenated(s2, s3), std::max(3.0, 0.38 * h), 1);
    const BoundaryList s5 = ClusterCoordinates(Concatenated(s4, wide), std::max(3.0, 0.38 * h), 1);
    const BoundaryList s6 = ClusterCoordinates(Concatenated(s5, latent), std::max(2.0, 0.24 * h), 1);

    // Merging can shift a coordinate slightly, so latent boundaries are recognised afterwards by
    // quantized value instead of exact equality.
    std::vector<double> latentKeys;
    for (double x : latent)
        latentKeys.push_back(QuantizeBoundary(x));
    std::vector<VerticalBoundaryScore> kept;
    for (double x : s6) {
        // The cheap rejections come first: too near the grid's edge, already drawn, or through too
        // many words. Only what is left is scored.
        if (!(grid.Left() + 4.0 < x && x < grid.Right() - 4.0) || HasValueWithin(grid.XBoundaries, x, NearBoundary)
            || CutsTooManyWords(lines, x))
            continue;
        const VerticalBoundaryScore score = CalculateVerticalBoundaryScore(grid, lines, x, h);
        const bool latentMatch = std::find(latentKeys.begin(), latentKeys.end(), QuantizeBoundary(score.X))
            != latentKeys.end();
        // A boundary that fails as a lattice candidate still gets through when it matches a latent
        // one, provided few lines cross it and its dependency penalty stays below 0.82.
        if (score.IsLatticeCandidate()
            || (latentMatch && score.CrossingRatio <= 0.08 && score.DependencyPenalty < 0.82))
            kept.push_back(score);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const VerticalBoundaryScore& a, const VerticalBoundaryScore& b) { return PdfLexoraNumerics::IsLess(a.X, b.X); });
    BoundaryList chosen = SelectOptimalVerticalBoundarySet(grid, lines, kept, h);
    std::sort(chosen.begin(), chosen.end(), PdfLexoraNumerics::IsLess);
    return chosen;
}

bool Refiner::CutsTooManyWords(const PdfLexoraTextLineList& lines, double x)
{
    qsizetype words = 0;
    qsizetype cut = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        for (const PdfLexoraWord& word : line->Words()) {
            ++words;
            cut += Straddles(word, x) ? 1 : 0;
        }
    }
    // The comparison is strict, so a boundary that cuts exactly the permitted number of words
    // still passes.
    return cut > AtLeastShare(1, 0.02, words);
}

double Refiner::CalculateGapThreshold(const PdfLexoraTextLine& line, double h)
{
    const std::vector<PdfLexoraWord> words = WordsByLeft(line);
    std::vector<double> gaps;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const double gap = words[i].Left - words[i - 1].Right;
        // Touching and overlapping words are left out, as they would pull the median down and make
        // ordinary word spaces look like column gaps.
        if (gap > 0.0)
            gaps.push_back(gap);
    }
    const double median = PdfLexoraTableStatistics::Median(gaps, 3.0);
    // With h = 10 and gaps 3, 3 and 20 the median is 3, so the threshold is 2.15 times that, 6.45,
    // and only the gap of 20 splits the line.
    return std::max(4.0, std::max(2.15 * median, 0.45 * h));
}

std::vector<Refiner::Fragment> Refiner::SplitLineIntoFragments(const PdfLexoraTextLine& line, double gapThreshold)
{
    const std::vector<PdfLexoraWord> words = WordsByLeft(line);
    std::vector<Fragment> fragments;
    if (words.empty())
        return fragments;
    std::vector<PdfLexoraWord> run{words.front()};
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].Left - words[i - 1].Right >= gapThreshold) {
            fragments.push_back(CreateFragment(run));
            run.clear();
        }
        run.push_back(words[i]);
    }
    // The last run has no gap after it to close it. It is never empty, because a word is added
    // right after each clearing, and CreateFragment needs at least one.
    fragments.push_back(CreateFragment(run));
    return fragments;
}

Refiner::Fragment Refiner::CreateFragment(const std::vector<PdfLexoraWord>& words)
{
    Fragment fragment{words.front().Left, words.front().Right, words.front().Top, words.front().Bottom};
    for (const PdfLexoraWord& word : words) {
        fragment.Left = std::min(fragment.Left, word.Left);
        fragment.Right = std::max(fragment.Right, word.Right);
        // With y growing upward, the highest top and the lowest bottom enclose the words.
        fragment.Top = std::max(fragment.Top, word.Top);
        fragment.Bottom = std::min(fragment.Bottom, word.Bottom);
    }
    return fragment;
}

Refiner::BoundaryList Refiner::InferGapBoundaries(const PdfLexoraTextLineList& lines, double h)
{
    BoundaryList midpoints;
    for (const PdfLexoraTextLinePtr& line : lines) {
        const double threshold = CalculateGapThreshold(*line, h);
        const std::vector<PdfLexoraWord> words = WordsByLeft(*line);
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i].Left - words[i - 1].Right >= threshold)
                midpoints.push_back((words[i - 1].Right + words[i].Left) / 2.0);
        }
    }
    // The clustering sees only coordinates, not their lines, so its support counts midpoints,
    // although the required number is scaled by the number of lines.
    return ClusterCoordinates(midpoints, std::max(4.0, 0.55 * h), AtLeastShare(2, 0.1, qsizetype(lines.size())));
}

Refiner::BoundaryList Refiner::InferCenterBoundaries(const std::vector<Fragment>& fragments, qsizetype lineCount,
                                                     double h)
{
    BoundaryList centres;
    for (const Fragment& fragment : fragments)
        centres.push_back((fragment.Left + fragment.Right) / 2.0);
    const BoundaryList means = ClusterCoordinates(centres, std::max(5.0, 0.7 * h), AtLeastShare(2, 0.08, lineCount));
    // The boundaries lie halfway between neighbouring centres: means of 50, 150 and 230 give 100
    // and 190.
    return SpacedMidpoints(means, 0.0);
}

Refiner::BoundaryList Refiner::InferHeaderBoundaries(const PdfLexoraTextLineList& lines, double h)
{
    const double maximumGap = std::max(24.0, 2.5 * h);
    BoundaryList boundaries;
    for (const PdfLexoraTextLinePtr& line : TopLines(lines, 3)) {
        const std::vector<PdfLexoraWord> words = WordsByLeft(*line);
        for (std::size_t i = 1; i < words.size(); ++i) {
            const double gap = words[i].Left - words[i - 1].Right;
            // Header words may stand closer together than the gap threshold of ordinary lines, so
            // any positive gap up to the maximum will do. One such pair is enough for a candidate;
            // the scoring in InferTextColumnBoundaries then weighs it against the other lines.
            if (gap > 0.0 && gap <= maximumGap && LooksLikeHeaderToken(words[i - 1].Text)
                && LooksLikeHeaderToken(words[i].Text))
                boundaries.push_back((words[i - 1].Right + words[i].Left) / 2.0);
        }
    }
    return boundaries;
}

Refiner::BoundaryList Refiner::InferWordAnchorBoundaries(const PdfLexoraTableGrid& grid,
                                                         const PdfLexoraTextLineList& lines, double h)
{
    const double medianWidth = MedianColumnWidth(grid);
    BoundaryList boundaries;
    for (const auto& [left, right] : WideColumns(grid, std::max(70.0, 1.65 * medianWidth))) {
        BoundaryList lefts;
        for (const PdfLexoraTextLinePtr& line : lines) {
            for (const PdfLexoraWord& word : line->Words()) {
                if (CentredInside(word, left, right, 2.0))
                    lefts.push_back(word.Left);
            }
        }
        const BoundaryList anchors = ClusterCoordinates(lefts, std::max(4.0, 0.48 * h),
                                                        AtLeastShare(2, 0.1, qsizetype(lines.size())));
        // Left edges too close together are taken as words of one column. With h = 10 the minimum
        // is 12, so anchors at 110 and 170 give a boundary at 140.
        const BoundaryList midpoints = SpacedMidpoints(anchors, std::max(12.0, 0.95 * h));
        boundaries.insert(boundaries.end(), midpoints.begin(), midpoints.end());
    }
    return boundaries;
}

Refiner::BoundaryList Refiner::InferStableLeftEdgeBoundaries(const PdfLexoraTableGrid& grid,
                                                             const PdfLexoraTextLineList& lines, double h)
{
    const double medianWidth = MedianColumnWidth(grid);
    const double minimumDistance = std::max(10.0, 0.82 * h);
    BoundaryList boundaries;
    for (const auto& [left, right] : WideColumns(grid, std::max(58.0, 1.45 * medianWidth))) {
        std::vector<LineTaggedCoordinate> lefts;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            for (const PdfLexoraWord& word : lines[i]->Words()) {
                if (CentredInside(word, left, right, 2.0))
                    lefts.push_back({word.Left, qint32(i)});
            }
        }
        const BoundaryList anchors = ClusterLineSupportedCoordinates(lefts, std::max(4.0, 0.45 * h),
                                                                     AtLeastShare(2, 0.08, qsizetype(lines.size())));
        for (std::size_t i = 1; i < anchors.size(); ++i) {
            const double distance = anchors[i] - anchors[i - 1];
            if (distance < minimumDistance)
                continue;
            // Slightly right of the middle, nearer to where the next column's text begins: anchors
            // at 100 and 150 give 126.
            const double x = anchors[i - 1] + 0.52 * distance;
            if (HasLineSupportedGutter(lines, x, h))
                boundaries.push_back(x);
        }
    }
    return boundaries;
}

bool Refiner::HasLineSupportedGutter(const PdfLexoraTextLineList& lines, double x, double h)
{
    const double margin = std::max(7.0, 0.72 * h);
    qsizetype supporting = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        const std::vector<PdfLexoraWord> words = WordsByLeft(*line);
        for (std::size_t i = 1; i < words.size(); ++i) {
            // The gap need only lie near x, not contain it. With h = 10 the margin is 7.2, so for
            // x = 126 the left word may end as far as 133.2 and the right one start from 118.8.
            if (words[i - 1].Right <= x + margin && words[i].Left >= x - margin
                && words[i].Left > words[i - 1].Right) {
                ++supporting;
                // A line supports the gutter once, however many of its gaps lie near x.
                break;
            }
        }
    }
    return supporting >= AtLeastShare(2, 0.1, qsizetype(lines.size()));
}

Refiner::BoundaryList Refiner::InferWideColumnBoundaries(const PdfLexoraTableGrid& grid,
                                                         const PdfLexoraTextLineList& lines, double h)
{
    const double medianWidth = MedianColumnWidth(grid);
    BoundaryList boundaries;
    for (const auto& [left, right] : WideColumns(grid, std::max(42.0, 1.35 * medianWidth))) {
        BoundaryList centres;
        for (const PdfLexoraTextLinePtr& line : lines) {
            for (const PdfLexoraWord& word : line->Words()) {
                // The height is checked as well, because the line may have been admitted for
                // another of its words.
                if (CentredInside(word, left, right, 2.0) && grid.Bottom() - GridMargin <= word.CenterY()
                    && word.CenterY() <= grid.Top() + GridMargin)
                    centres.push_back(word.CenterX());
            }
        }
        // Too few words to tell columns apart from chance positions.
        if (centres.size() < 4)
            continue;
        const BoundaryList means = ClusterCoordinates(centres, std::max(4.0, 0.55 * h),
                                                      AtLeastShare(2, 0.08, qsizetype(lines.size())));
        const BoundaryList midpoints = SpacedMidpoints(means, std::max(14.0, 1.05 * h));
        boundaries.insert(boundaries.end(), midpoints.begin(), midpoints.end());
    }
    return boundaries;
}

} // namespace qzo
