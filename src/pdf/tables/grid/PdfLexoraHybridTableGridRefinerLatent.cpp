// Hidden columns: boundaries inside ruled columns much wider than the others, and the last
// repair of a column grid whose columns still look packed together.

#include "pdf/tables/grid/PdfLexoraHybridTableGridRefiner.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/model/PdfLexoraNumerics.h"
#include "pdf/tables/grid/PdfLexoraHybridTableGridRefinerSupport.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace qzo {

using Refiner = PdfLexoraHybridTableGridRefiner;
using namespace refiner;

namespace {

// The repair search runs one round per candidate, so this cap bounds its time; the list is sorted
// best first before the cut, so the weakest are lost.
constexpr std::size_t MaximumRepairCandidates = 52;
// With at most 24 states tried against each of 52 candidates, the search measures no more than
// 1248 grids.
constexpr std::size_t RepairBeamWidth = 24;
// Counts boundaries, not columns: a grid that already has more than 19 is returned without repair,
// and the search rejects a repaired grid of 20 or more.
constexpr std::size_t MaximumBoundaries = 19;

// Both ends are exclusive, and the margin leaves out words centred on the column's border. The
// result keeps the `Left` order, which the gap searches below depend on.
std::vector<PdfLexoraWord> WordsCentredInside(const PdfLexoraTextLine& line, double left, double right, double margin)
{
    std::vector<PdfLexoraWord> inside;
    for (const PdfLexoraWord& word : Refiner::WordsByLeft(line)) {
        if (left + margin < word.CenterX() && word.CenterX() < right - margin)
            inside.push_back(word);
    }
    return inside;
}

// The tie on X makes the order independent of how the candidates were collected; the leftmost of
// equal scores comes first.
bool ByScoreThenX(const Refiner::LatentBoundaryCandidate& a, const Refiner::LatentBoundaryCandidate& b)
{
    if (a.Score != b.Score)
        return PdfLexoraNumerics::IsLess(b.Score, a.Score);
    return PdfLexoraNumerics::IsLess(a.X, b.X);
}

// With a support of 1 no boundary is dropped, but positions within the tolerance merge into their
// mean, so a repair very close to a column boundary would shift that boundary instead of adding
// one.
Refiner::BoundaryList WithRepairs(const Refiner::BoundaryList& columns, const Refiner::BoundaryList& repairs,
                                  double tolerance)
{
    Refiner::BoundaryList all = columns;
    all.insert(all.end(), repairs.begin(), repairs.end());
    return Refiner::ClusterCoordinates(all, tolerance, 1);
}

} // namespace

bool Refiner::LatentBoundaryCandidate::IsAccepted() const
{
    // Words must stand on both sides in at least 28% of the occupied lines, and either a gap or
    // aligned edges must back the position. The crossing limit is strict for short tables: one
    // crossing line in 12 is 0.083 and rejects, one in 13 is 0.077 and passes.
    return Score >= 0.34 && CrossingShare <= 0.08 && std::min(LeftShare, RightShare) >= 0.28
        && (GapShare >= 0.22 || AlignmentShare >= 0.28);
}

// --- Latent wide column boundaries ---

Refiner::BoundaryList Refiner::InferLatentWideColumnBoundaries(const PdfLexoraTableGrid& grid,
                                                               const PdfLexoraTextLineList& lines, double h)
{
    // Width is judged against the other columns, so a single column has nothing to be wide
    // against, and five lines or fewer are too little evidence.
    if (grid.ColumnCount() < 2 || lines.size() <= 5)
        return {};
    const double medianWidth = PdfLexoraTableStatistics::Median(WidthsAboveOne(grid.XBoundaries), 0.0);
    if (medianWidth <= 0.0)
        return {};
    // Candidates are measured on the body alone, so that headings spanning several columns do not
    // count as crossing text.
    const PdfLexoraTextLineList body = GetBodyDominantLines(lines);
    const qsizetype requiredOccupancy = AtLeastShare(4, 0.35, qsizetype(body.size()));
    const double minimumSpacing = std::max(11.0, 0.86 * h);

    BoundaryList found;
    for (std::size_t c = 1; c < grid.XBoundaries.size(); ++c) {
        const double left = grid.XBoundaries[c - 1];
        const double right = grid.XBoundaries[c];
        // For a median width of 60 a column must be at least 99 wide; for a median of 40 the floor
        // of 84 decides.
        if (right - left < std::max(84.0, 1.65 * medianWidth) || CountOccupiedLines(body, left, right) < requiredOccupancy)
            continue;
        const BoundaryList anchors = InferLineStableAnchorsInsideColumn(body, left, right, h);
        // Anchors are word edges, so two hidden columns normally leave four of them, and fewer
        // than three cannot show a gutter between two blocks of text.
        if (anchors.size() < 3)
            continue;
        std::vector<LatentBoundaryCandidate> accepted;
        for (std::size_t i = 1; i < anchors.size(); ++i) {
            if (anchors[i] - anchors[i - 1] < minimumSpacing)
                continue;
            // Midpoints inside a text block are tried too and fail on crossing. With h = 10 and
            // words at 100-140 and 180-220 in each line, the anchors give 120, 160 and 200; words
            // cut the first and last, while 160 has a gap in every line and scores 0.2 + 0.42 =
            // 0.62.
            const LatentBoundaryCandidate candidate =
                CalculateLatentBoundaryCandidate(body, (anchors[i - 1] + anchors[i]) / 2.0, left, right, h);
            if (candidate.IsAccepted())
                accepted.push_back(candidate);
        }
        const BoundaryList chosen = SelectLatentWideColumnBoundaries(accepted, left, right, medianWidth, h);
        found.insert(found.end(), chosen.begin(), chosen.end());
    }
    BoundaryList kept;
    for (double x : found) {
        // Keeps new boundaries off the frame and away from drawn ones, where they would only add a
        // sliver of a column.
        if (grid.Left() + 4.0 < x && x < grid.Right() - 4.0 && !HasValueWithin(grid.XBoundaries, x, 3.0))
            kept.push_back(x);
    }
    std::sort(kept.begin(), kept.end(), PdfLexoraNumerics::IsLess);
    return kept;
}

// Up to 8 lines all are kept, since dropping one would cost too much evidence. From 9 to 23 lines
// one is skipped, from 24 to 35 two, and from 36 on three.
PdfLexoraTextLineList Refiner::GetBodyDominantLines(const PdfLexoraTextLineList& lines)
{
    PdfLexoraTextLineList sorted = LinesTopFirst(lines);
    if (sorted.size() <= 8)
        return sorted;
    const std::size_t skipped = std::clamp<std::size_t>(sorted.size() / 12, 1, 3);
    return PdfLexoraTextLineList(sorted.begin() + std::ptrdiff_t(skipped), sorted.end());
}

// A line counts once however many words it has in the column. Words centred within 1 of either
// border are ignored.
qsizetype Refiner::CountOccupiedLines(const PdfLexoraTextLineList& lines, double left, double right)
{
    return std::count_if(lines.begin(), lines.end(), [&](const PdfLexoraTextLinePtr& line) {
        return std::any_of(line->Words().begin(), line->Words().end(), [&](const PdfLexoraWord& w) {
            return left + 1.0 < w.CenterX() && w.CenterX() < right - 1.0;
        });
    });
}

// Both edges of each word are collected, so left-aligned and right-aligned columns can each leave
// an anchor. The line index goes with every edge because support is counted in distinct lines:
// many words in one line cannot make an anchor alone.
Refiner::BoundaryList Refiner::InferLineStableAnchorsInsideColumn(const PdfLexoraTextLineList& lines, double left,
                                                                  double right, double h)
{
    const double margin = std::max(2.0, 0.18 * h);
    std::vector<LineTaggedCoordinate> edges;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const PdfLexoraWord& word : WordsCentredInside(*lines[i], left, right, margin)) {
            edges.push_back({word.Left, qint32(i)});
            edges.push_back({word.Right, qint32(i)});
        }
    }
    return ClusterLineSupportedCoordinates(edges, std::max(4.0, 0.48 * h),
                                           AtLeastShare(3, 0.16, qsizetype(lines.size())));
}

// Every line with a word in the column casts one vote per measure, and the shares are taken over
// those lines only; lines that are blank in this column neither help nor harm x.
Refiner::LatentBoundaryCandidate Refiner::CalculateLatentBoundaryCandidate(const PdfLexoraTextLineList& lines,
                                                                           double x, double left, double right,
                                                                           double h)
{
    const double minimumGap = std::max(3.0, 0.24 * h);
    const double edgeTolerance = std::max(4.0, 0.42 * h);
    qsizetype counted = 0, lefts = 0, rights = 0, crossing = 0, gaps = 0, aligned = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        const std::vector<PdfLexoraWord> words = WordsCentredInside(*line, left, right, 1.0);
        if (words.empty())
            continue;
        ++counted;
        const auto any = [&](auto predicate) { return std::any_of(words.begin(), words.end(), predicate); };
        lefts += any([&](const PdfLexoraWord& w) { return w.CenterX() < x; }) ? 1 : 0;
        rights += any([&](const PdfLexoraWord& w) { return w.CenterX() >= x; }) ? 1 : 0;
        // A crossing line can give no gap or alignment vote, but it stays in the left and right
        // counts taken above, so its text still shows that both sides are used.
        if (any([&](const PdfLexoraWord& w) { return Straddles(w, x); })) {
            ++crossing;
            continue;
        }
        std::optional<double> leftRight;
        std::optional<double> rightLeft;
        // Needs the words in `Left` order: the first word starting at or after x ends the walk,
        // and the last one ending before it gives the near edge of the gap.
        for (const PdfLexoraWord& word : words) {
            if (word.Left >= x) {
                rightLeft = word.Left;
                break;
            }
            if (word.Right <= x)
                leftRight = word.Right;
        }
        // A line with text on one side only gives no gap vote. For h = 10 the gap must be at least
        // 3 wide.
        if (leftRight && rightLeft && *rightLeft - *leftRight >= minimumGap)
            ++gaps;
        // Votes for x lying on a text edge, within 4.2 for h = 10, so the middle of a wide gutter
        // earns its score from the gap instead.
        aligned += any([&](const PdfLexoraWord& w) {
            return std::abs(w.Left - x) <= edgeTolerance || std::abs(w.Right - x) <= edgeTolerance;
        }) ? 1 : 0;
    }
    LatentBoundaryCandidate candidate;
    candidate.X = x;
    if (counted == 0) {
        // A full crossing share makes every later crossing test reject a position without
        // evidence.
        candidate.CrossingShare = 1.0;
        return candidate;
    }
    const double n = double(counted);
    candidate.GapShare = double(gaps) / n;
    candidate.AlignmentShare = double(aligned) / n;
    candidate.CrossingShare = double(crossing) / n;
    candidate.LeftShare = double(lefts) / n;
    candidate.RightShare = double(rights) / n;
    // The positive weights add up to 1. With 10 lines, all having words on the left, 8 on the
    // right, 6 with a gap, 5 aligned and none crossing, the score is 0.16 + 0.252 + 0.19 = 0.602.
    candidate.Score = 0.2 * std::min(candidate.LeftShare, candidate.RightShare) + 0.42 * candidate.GapShare
        + 0.38 * candidate.AlignmentShare - 0.65 * candidate.CrossingShare;
    return candidate;
}

// Greedy choice: the best candidate is taken first, and a weaker one nearer than the spacing to
// any chosen one is passed over.
Refiner::BoundaryList Refiner::SelectLatentWideColumnBoundaries(std::vector<LatentBoundaryCandidate> candidates,
                                                                double left, double right, double medianWidth,
                                                                double h)
{
    const double spacing = std::max(8.0, 0.7 * h);
    // Limits the added boundaries to what the width can hold: 300 wide with a median of 60 gives
    // 300 / 43.2, so 6. The inner maximum keeps the divisor from approaching zero.
    const std::size_t maximum = std::size_t(
        std::clamp(std::floor((right - left) / std::max(1.0, 0.72 * medianWidth)), 2.0, 8.0));
    std::stable_sort(candidates.begin(), candidates.end(), ByScoreThenX);
    BoundaryList chosen;
    for (const LatentBoundaryCandidate& candidate : candidates) {
        if (chosen.size() >= maximum)
            break;
        const bool tooClose = std::any_of(chosen.begin(), chosen.end(),
                                          [&](double x) { return std::abs(x - candidate.X) < spacing; });
        if (!tooClose)
            chosen.push_back(candidate.X);
    }
    // Picked by score, so the order by position has to be restored for the caller.
    std::sort(chosen.begin(), chosen.end(), PdfLexoraNumerics::IsLess);
    return chosen;
}

// --- Latent geometry column grid ---

Refiner::BoundaryList Refiner::TryCreateLatentGeometryColumnGrid(const PdfLexoraTableGrid& grid,
                                                                 const PdfLexoraTextLineList& lines,
                                                                 const BoundaryList& columns, double h)
{
    const double tolerance = std::max(1.0, 0.12 * h);
    BoundaryList base;
    for (double x : ClusterCoordinates(columns, tolerance, 1)) {
        if (grid.Left() - 1.0 <= x && x <= grid.Right() + 1.0)
            base.push_back(x);
    }
    if (base.size() < 3 || base.size() > MaximumBoundaries)
        return base;
    const LatentGridQualityStats q0 = CalculateFullColumnGridQuality(lines, base, h);
    // Gate before the costly search: unless the columns together look packed enough, there is
    // nothing to split.
    if (q0.UnderSplitEvidence < 0.62)
        return base;
    std::vector<LatentBoundaryCandidate> candidates = InferLatentGeometryRepairCandidates(base, lines, h);
    if (candidates.empty())
        return base;
    // The candidates arrive in x order, so they must be ranked before the cut below.
    std::stable_sort(candidates.begin(), candidates.end(), ByScoreThenX);
    if (candidates.size() > MaximumRepairCandidates)
        candidates.resize(MaximumRepairCandidates);

    const double repairSpacing = std::max(3.0, 0.34 * h);
    // The search starts from the empty set with the unrepaired grid's score, so changing nothing
    // competes with every repair.
    std::vector<ColumnLatticeState> states{{{}, q0.Score}};
    for (const LatentBoundaryCandidate& candidate : candidates) {
        // Copying the states first keeps each one without the candidate as well, so a strong
        // candidate does not have to be used if it blocks a better combination.
        std::vector<ColumnLatticeState> next = states;
        for (const ColumnLatticeState& state : states) {
            if (HasValueWithin(base, candidate.X, 3.0) || HasValueWithin(state.Boundaries, candidate.X, repairSpacing))
                continue;
            BoundaryList set = state.Boundaries;
            set.push_back(candidate.X);
            std::sort(set.begin(), set.end(), PdfLexoraNumerics::IsLess);
            // Quality is measured on the whole grid again because a new boundary changes the
            // median width and with it the judgement of all other columns.
            const BoundaryList repaired = WithRepairs(base, set, tolerance);
            if (repaired.size() >= 20 || HasTooNarrowInterval(repaired, h))
                continue;
            const LatentGridQualityStats q = CalculateFullColumnGridQuality(lines, repaired, h);
            // The limits refer to the original grid, not to the previous state, so one extra
            // narrow column and 0.025 more crossing are the allowance for the whole set of
            // repairs, not for each step.
            if (q.EmptyColumnCount > q0.EmptyColumnCount || q.NarrowColumnCount > q0.NarrowColumnCount + 1
                || q.CrossingPenalty > q0.CrossingPenalty + 0.025)
                continue;
            next.push_back({std::move(set), q.Score});
        }
        // Per set the best state (the first on a tie), best first, at most the beam width.
        std::vector<ColumnLatticeState> best;
        // Holds positions instead of references, which would break when `best` grows. The key must
        // be built before the state is moved from.
        std::map<QString, std::size_t> indexByKey;
        for (ColumnLatticeState& state : next) {
            const QString key = CreateBoundaryStateKey(state.Boundaries);
            const auto it = indexByKey.find(key);
            if (it == indexByKey.end()) {
                indexByKey.emplace(key, best.size());
                best.push_back(std::move(state));
            } else if (state.Score > best[it->second].Score) {
                best[it->second] = std::move(state);
            }
        }
        std::stable_sort(best.begin(), best.end(), [](const ColumnLatticeState& a, const ColumnLatticeState& b) {
            return PdfLexoraNumerics::IsLess(b.Score, a.Score);
        });
        if (best.size() > RepairBeamWidth)
            best.resize(RepairBeamWidth);
        states = std::move(best);
    }
    const auto top = std::max_element(states.begin(), states.end(),
                                      [](const ColumnLatticeState& a, const ColumnLatticeState& b) {
                                          return PdfLexoraNumerics::IsLess(a.Score, b.Score);
                                      });
    // An empty best set means that no repair beat the unchanged grid.
    if (top == states.end() || top->Boundaries.empty())
        return base;
    const BoundaryList repaired = WithRepairs(base, top->Boundaries, tolerance);
    const LatentGridQualityStats q1 = CalculateFullColumnGridQuality(lines, repaired, h);
    // A higher score alone is not enough, since more columns can raise it by themselves; the
    // packed look must fade too, for example from 0.80 to 0.62 or less. Crossing is not tested
    // again because each set passed that limit when it was built.
    const bool clearlyBetter = q1.Score >= q0.Score + 0.18 && q1.UnderSplitEvidence <= q0.UnderSplitEvidence - 0.18
        && q1.EmptyColumnCount <= q0.EmptyColumnCount && q1.NarrowColumnCount <= q0.NarrowColumnCount + 1;
    return clearlyBetter ? repaired : base;
}

Refiner::LatentGridQualityStats Refiner::CalculateFullColumnGridQuality(const PdfLexoraTextLineList& lines,
                                                                        const BoundaryList& boundaries, double h)
{
    if (boundaries.size() < 2 || lines.empty())
        return {-1000.0, 1000, 1000, 1.0, 1000.0};
    const double medianWidth = PdfLexoraTableStatistics::Median(WidthsAboveOne(boundaries), std::max(12.0, 2.0 * h));
    LatentGridQualityStats stats;
    double total = 0.0;
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        const double u = boundaries[i - 1];
        const double v = boundaries[i];
        const double w = v - u;
        const ColumnIntervalMetrics metrics = CalculateColumnIntervalMetrics(lines, u, v);
        const double shape = CalculateColumnShapeConsistency(lines, u, v);
        const double evidence = CalculateColumnUnderSplitEvidence(lines, u, v, medianWidth, h);
        // Both limits must be missed, so a column with a header but hardly any values is not
        // counted as empty.
        if (metrics.Occupancy < 0.06 && metrics.HeaderOccupancy < 0.12)
            ++stats.EmptyColumnCount;
        // For a median of 60 a column under 14.4 is narrow; the floor of 5 serves tables with
        // small columns.
        if (w < std::max(5.0, 0.24 * medianWidth))
            ++stats.NarrowColumnCount;
        stats.UnderSplitEvidence += evidence;
        // Summed per column, so splitting tends to raise the total: a column whose measures all
        // reach 1 adds 0.74. The penalties below have to outweigh this for poor splits.
        total += 0.34 * metrics.Occupancy + 0.14 * metrics.HeaderOccupancy + 0.16 * shape
            + 0.1 * std::min(1.0, w / std::max(8.0, 0.7 * medianWidth));
    }
    stats.CrossingPenalty = CalculateFullGridCrossingPenalty(lines, boundaries);
    const double coherence = CalculateRowColumnCoherenceScore(lines, boundaries, h);
    // An empty column costs 1.4, more than the 0.74 a full one can bring. Up to 13 boundaries are
    // free of the size charge; 16 cost 0.54.
    stats.Score = 0.75 * coherence + total - 1.15 * stats.UnderSplitEvidence - 1.4 * stats.EmptyColumnCount
        - 0.8 * stats.NarrowColumnCount - 2.1 * stats.CrossingPenalty
        - 0.18 * std::max(0.0, double(boundaries.size()) - 13.0);
    return stats;
}

// Tells how strongly a column seems to hold several. Its width and occupancy limits are a little
// looser than those for proposing repairs, so a column can lower the grid's score without being
// offered a split.
double Refiner::CalculateColumnUnderSplitEvidence(const PdfLexoraTextLineList& lines, double left, double right,
                                                  double medianWidth, double h)
{
    if (right - left < std::max(84.0, 1.62 * medianWidth))
        return 0.0;
    const double occupancy = CalculateColumnIntervalMetrics(lines, left, right).Occupancy;
    if (occupancy < 0.34)
        return 0.0;
    std::vector<LatentBoundaryCandidate> candidates;
    for (const LatentBoundaryCandidate& candidate :
         InferLatentGeometryRepairCandidatesInsideColumn(lines, left, right, h)) {
        if (candidate.CrossingShare <= 0.08)
            candidates.push_back(candidate);
    }
    if (candidates.empty())
        return 0.0;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const LatentBoundaryCandidate& a, const LatentBoundaryCandidate& b) { return PdfLexoraNumerics::IsLess(b.Score, a.Score); });
    // Only the four best count, so a long column with many weak positions does not look packed
    // through their number.
    if (candidates.size() > 4)
        candidates.resize(4);
    double others = 0.0;
    for (std::size_t i = 1; i < candidates.size(); ++i)
        others += candidates[i].Score;
    // The best position counts in full, the others at 0.24. Scores 0.6, 0.5, 0.4 and 0.3 in a
    // column 192 wide, with a median of 60 and half the lines occupied, give (0.6 + 0.288) * 2 *
    // 0.5 = 0.888. The width factor stops at 2 so that one huge column cannot dominate.
    return (candidates.front().Score + 0.24 * others) * std::min(2.0, (right - left) / std::max(1.0, 1.6 * medianWidth))
        * occupancy;
}

double Refiner::CalculateFullGridCrossingPenalty(const PdfLexoraTextLineList& lines, const BoundaryList& boundaries)
{
    qsizetype words = 0;
    qsizetype crossing = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        for (const PdfLexoraWord& word : line->Words()) {
            ++words;
            // The outer boundaries are left out, since text over the frame says nothing about the
            // columns. Writing the limit as i + 1 also avoids unsigned underflow for an empty
            // list.
            for (std::size_t i = 1; i + 1 < boundaries.size(); ++i) {
                if (Straddles(word, boundaries[i])) {
                    ++crossing;
                    // A word cut by several boundaries counts once, so the result stays a share
                    // between 0 and 1.
                    break;
                }
            }
        }
    }
    return words == 0 ? 0.0 : double(crossing) / double(words);
}

// Cheap test that spares the search a full quality measurement. For h = 10 two boundaries must be
// at least 4 apart.
bool Refiner::HasTooNarrowInterval(const BoundaryList& boundaries, double h)
{
    const double minimum = std::max(4.0, 0.32 * h);
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        if (boundaries[i] - boundaries[i - 1] < minimum)
            return true;
    }
    return false;
}

std::vector<Refiner::LatentBoundaryCandidate> Refiner::InferLatentGeometryRepairCandidates(
    const BoundaryList& boundaries, const PdfLexoraTextLineList& lines, double h)
{
    const double medianWidth = PdfLexoraTableStatistics::Median(WidthsAboveOne(boundaries), 0.0);
    if (medianWidth <= 0.0)
        return {};
    const PdfLexoraTextLineList body = GetBodyDominantLines(lines);
    std::vector<LatentBoundaryCandidate> collected;
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        const double u = boundaries[i - 1];
        const double v = boundaries[i];
        // Ordered from cheap to costly: the evidence test scores candidates itself and runs only
        // for columns already wide and full enough.
        if (v - u < std::max(92.0, 1.78 * medianWidth) || CalculateColumnIntervalMetrics(body, u, v).Occupancy < 0.46
            || CalculateColumnUnderSplitEvidence(body, u, v, medianWidth, h) < 0.42)
            continue;
        const auto inside = InferLatentGeometryRepairCandidatesInsideColumn(body, u, v, h);
        collected.insert(collected.end(), inside.begin(), inside.end());
    }
    std::vector<LatentBoundaryCandidate> best;
    std::map<double, std::size_t> indexByKey;
    for (const LatentBoundaryCandidate& candidate : collected) {
        // Positions that round to the same half point are one candidate, as 119.8 and 120.2 both
        // give 120. Multiples of 0.5 are exact in a double, so they work as map keys; the kept
        // candidate retains its unrounded X.
        const double key = QuantizeBoundary(candidate.X);
        const auto it = indexByKey.find(key);
        if (it == indexByKey.end()) {
            indexByKey.emplace(key, best.size());
            best.push_back(candidate);
        } else if (candidate.Score > best[it->second].Score) {
            best[it->second] = candidate;
        }
    }
    std::vector<LatentBoundaryCandidate> kept;
    for (const LatentBoundaryCandidate& c : best) {
        // Looser than `IsAccepted` except for crossing, because these are proposals: each still
        // has to improve the whole grid in the search before it is used.
        if (c.Score >= 0.24 && c.CrossingShare <= 0.08 && std::min(c.LeftShare, c.RightShare) >= 0.18
            && (c.GapShare >= 0.14 || c.AlignmentShare >= 0.22))
            kept.push_back(c);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const LatentBoundaryCandidate& a, const LatentBoundaryCandidate& b) { return PdfLexoraNumerics::IsLess(a.X, b.X); });
    return kept;
}

// Proposes word edges and gap middles directly, where the search in wide ruled columns takes
// midpoints between anchors. Support counts values, not distinct lines, so several edges of one
// line may add up. The result is in ascending x and may be empty.
std::vector<Refiner::LatentBoundaryCandidate> Refiner::InferLatentGeometryRepairCandidatesInsideColumn(
    const PdfLexoraTextLineList& lines, double left, double right, double h)
{
    const double margin = std::max(2.0, 0.18 * h);
    BoundaryList values;
    for (const PdfLexoraTextLinePtr& line : lines) {
        const std::vector<PdfLexoraWord> words = WordsCentredInside(*line, left, right, margin);
        for (std::size_t i = 0; i < words.size(); ++i) {
            values.push_back(words[i].Left);
            values.push_back(words[i].Right);
            // Adds the gutter itself: words ending at 140 and starting at 180 give 160. Touching
            // or overlapping words leave no such value.
            if (i > 0 && words[i].Left - words[i - 1].Right >= margin)
                values.push_back((words[i - 1].Right + words[i].Left) / 2.0);
        }
    }
    const double inset = std::max(5.0, 0.5 * h);
    std::vector<LatentBoundaryCandidate> candidates;
    for (double x : ClusterCoordinates(values, std::max(3.5, 0.42 * h), AtLeastShare(3, 0.12, qsizetype(lines.size())))) {
        // Keeps splits at least 5 from the column's borders, or half a line height if that is
        // more, so that no sliver is cut off at the side.
        if (left + inset < x && x < right - inset)
            candidates.push_back(CalculateLatentBoundaryCandidate(lines, x, left, right, h));
    }
    return candidates;
}

} // namespace qzo
