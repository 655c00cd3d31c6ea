// Choosing the set of text column boundaries: a bounded beam search over column lattices, each
// rated by how well its columns are filled, shaped and aligned with the rows.

#include "pdf/tables/grid/PdfLexoraHybridTableGridRefiner.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/model/PdfLexoraNumerics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/grid/PdfLexoraHybridTableGridRefinerSupport.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace qzo {

using Refiner = PdfLexoraHybridTableGridRefiner;
using namespace refiner;

namespace {

// Scoring and search share one measure: LatticeScore rates the grid's own boundaries together with
// a set of added, synthetic ones, so sets of different sizes can be compared directly.
// SelectOptimalVerticalBoundarySet thins the scored positions, then offers them one at a time,
// strongest first, to a beam of partial sets that starts from the empty set. Each extension must
// pass CanAddLatticeBoundary, is pruned and scored, and then competes in KeepBestStates. The
// result holds synthetic positions only; the grid is read and never changed.
constexpr std::size_t MaximumLatticeCandidates = 48;
// Each round at most doubles the states before they are cut back, so 48 candidates cost at most 48
// * 24 = 1152 extension scores.
constexpr std::size_t BeamWidth = 24;
// Counts clustered positions with the outer edges included, so 19 positions mean at most 18
// columns. CanAddLatticeBoundary and LatticeScore both apply it.
constexpr qsizetype MaximumPositions = 19;

using ScoreLookup = std::map<double, Refiner::VerticalBoundaryScore>;

// Per quantised position, the score with the highest lattice priority (the first on a tie).
ScoreLookup BuildScoreLookup(const std::vector<Refiner::VerticalBoundaryScore>& scores)
{
    ScoreLookup lookup;
    for (const Refiner::VerticalBoundaryScore& score : scores) {
        // Doubles work as map keys here because rounded halves are exact. A reader must round with
        // QuantizeBoundary too, or it will miss the entry.
        const double key = Refiner::QuantizeBoundary(score.X);
        const auto it = lookup.find(key);
        if (it == lookup.end())
            lookup.emplace(key, score);
        else if (Refiner::CalculateBoundaryLatticePriority(score) > Refiner::CalculateBoundaryLatticePriority(it->second))
            it->second = score;
    }
    return lookup;
}

double LatticeScore(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                    const Refiner::BoundaryList& synthetic, const std::vector<Refiner::VerticalBoundaryScore>& scores,
                    const ScoreLookup& lookup, double h)
{
    Refiner::BoundaryList all = grid.XBoundaries;
    all.insert(all.end(), synthetic.begin(), synthetic.end());
    Refiner::BoundaryList positions;
    // A minimum support of 1 keeps every cluster, so this step only merges near-duplicates. With h
    // = 10 the tolerance is 1.8, and merged positions are replaced by their mean.
    for (double x : Refiner::ClusterCoordinates(all, std::max(1.5, 0.18 * h), 1)) {
        // The slack of one unit keeps an outer edge whose cluster mean has drifted slightly
        // outside the grid.
        if (grid.Left() - 1.0 <= x && x <= grid.Right() + 1.0)
            positions.push_back(x);
    }
    const qsizetype n = qsizetype(positions.size());
    // An unusable layout gets a value far below ordinary scores, so it loses to a usable one. The
    // count is subtracted too: 20 positions give -1020.
    if (n < 2 || n > MaximumPositions)
        return -1000.0 - double(n);
    const bool hasWord = std::any_of(lines.begin(), lines.end(),
                                     [](const PdfLexoraTextLinePtr& line) { return !line->Words().empty(); });
    if (!hasWord)
        return -1000.0;

    const double medianWidth = PdfLexoraTableStatistics::Median(WidthsAboveOne(positions), std::max(12.0, 2.0 * h));
    const double minimumWidth = std::max(7.0, 0.7 * h);
    double sum = 0.0;
    for (qsizetype i = 1; i < n; ++i) {
        const double u = positions[std::size_t(i - 1)];
        const double v = positions[std::size_t(i)];
        const double w = v - u;
        const Refiner::ColumnIntervalMetrics metrics = Refiner::CalculateColumnIntervalMetrics(lines, u, v);
        const double shape = Refiner::CalculateColumnShapeConsistency(lines, u, v);
        // The four weights add up to 0.81, the most one column can earn. The width part is capped:
        // with a median of 60 and h = 10 the reference is 42, so a column 21 wide earns 0.06 of
        // the 0.12.
        double term = 0.35 * metrics.Occupancy + 0.16 * metrics.HeaderOccupancy + 0.18 * shape
            + 0.12 * std::min(1.0, w / std::max(0.7 * medianWidth, minimumWidth));
        // A nearly empty column loses more than the 0.81 it could earn, so its term is negative.
        // The header test spares a column that is filled mainly in the top lines. This deduction
        // and the next two can add up, to 3.3 at worst.
        if (metrics.Occupancy < 0.06 && metrics.HeaderOccupancy < 0.12)
            term -= 1.45;
        if (w < 0.28 * medianWidth && metrics.Occupancy < 0.42)
            term -= 1.1;
        if (w < minimumWidth && metrics.Occupancy < 0.65)
            term -= 0.75;
        // Charges a wide column for strong candidates left unused inside it; without this, leaving
        // columns merged would cost nothing here.
        term -= Refiner::CalculateUnresolvedInternalBoundaryPenalty(scores, synthetic, u, v, medianWidth);
        sum += term;
    }
    // Each synthetic boundary earns 0.42 times its priority and costs 0.11 below, so on these two
    // terms alone it pays off from a priority of about 0.26. Positions without a score earn
    // nothing but still pay.
    for (double x : synthetic) {
        const auto it = lookup.find(Refiner::QuantizeBoundary(x));
        if (it != lookup.end())
            sum += 0.42 * Refiner::CalculateBoundaryLatticePriority(it->second);
    }
    // Positions beyond 13 cost 0.18 each, so 15 positions lose 0.36. This discourages very fine
    // splits well before the hard limit of 19.
    return sum + Refiner::CalculateRowColumnCoherenceScore(lines, positions, h) - 0.11 * double(synthetic.size())
        - 0.18 * std::max<double>(0.0, double(n - 13));
}

// Per key, the highest-scoring state (the first on a tie), by score descending, at most
// `width` of them.
std::vector<Refiner::ColumnLatticeState> KeepBestStates(const std::vector<Refiner::ColumnLatticeState>& states,
                                                        std::size_t width)
{
    std::vector<Refiner::ColumnLatticeState> best;
    std::map<QString, std::size_t> indexByKey;
    for (const Refiner::ColumnLatticeState& state : states) {
        // Different paths can reach the same set. Merging them by key stops duplicates from
        // filling the beam and crowding out real alternatives.
        const QString key = Refiner::CreateBoundaryStateKey(state.Boundaries);
        const auto it = indexByKey.find(key);
        if (it == indexByKey.end()) {
            indexByKey.emplace(key, best.size());
            best.push_back(state);
        } else if (state.Score > best[it->second].Score) {
            best[it->second] = state;
        }
    }
    // Stability matters on ties: the caller lists the unextended states first, so at equal scores
    // a set without the new candidate stays ahead of one with it.
    std::stable_sort(best.begin(), best.end(),
                     [](const Refiner::ColumnLatticeState& a, const Refiner::ColumnLatticeState& b) {
                         return PdfLexoraNumerics::IsLess(b.Score, a.Score);
                     });
    if (best.size() > width)
        best.resize(width);
    return best;
}

} // namespace

Refiner::BoundaryList Refiner::SelectOptimalVerticalBoundarySet(const PdfLexoraTableGrid& grid,
                                                                const PdfLexoraTextLineList& lines,
                                                                const std::vector<VerticalBoundaryScore>& scores,
                                                                double h)
{
    if (scores.empty())
        return {};
    std::vector<VerticalBoundaryScore> candidates = ReduceLatticeCandidateList(scores, h);
    // Built from the full list, not the reduced one, because an accepted position may have been
    // merged away or cut from the candidates and still needs its priority.
    const ScoreLookup lookup = BuildScoreLookup(scores);

    BoundaryList acceptedPositions;
    for (const VerticalBoundaryScore& score : scores) {
        if (score.IsAccepted())
            acceptedPositions.push_back(score.X);
    }
    // The individually accepted positions play two parts: a rival to the beam's result, and the
    // fallback when no set clearly beats the bare grid.
    const BoundaryList accepted = PruneSelectedSyntheticBoundaries(grid, acceptedPositions, h);

    const double base = LatticeScore(grid, lines, {}, scores, lookup, h);
    double best = base;
    BoundaryList bestSet;
    if (!accepted.empty()) {
        const double acceptedScore = LatticeScore(grid, lines, accepted, scores, lookup, h);
        if (acceptedScore > best) {
            best = acceptedScore;
            bestSet = accepted;
        }
    }

    // The beam is cut after every candidate, so order affects the outcome. Taking strong
    // boundaries first lets them shape the surviving states before weak ones are tried. Ties stay
    // in left-to-right order, as the reduced list arrives.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const VerticalBoundaryScore& a, const VerticalBoundaryScore& b) {
                         return PdfLexoraNumerics::IsLess(CalculateBoundaryLatticePriority(b), CalculateBoundaryLatticePriority(a));
                     });
    std::vector<ColumnLatticeState> states{{{}, base}};
    for (const VerticalBoundaryScore& candidate : candidates) {
        // Starting from a copy keeps the choice of skipping this candidate, so the best score in
        // the beam cannot fall from round to round. The copy also lets the loop read states while
        // next grows.
        std::vector<ColumnLatticeState> next = states;
        for (const ColumnLatticeState& state : states) {
            if (!CanAddLatticeBoundary(grid, state.Boundaries, candidate.X, h))
                continue;
            BoundaryList set = state.Boundaries;
            set.push_back(candidate.X);
            // The state key depends on order, so equal sets must list their positions in the same
            // order to be recognised as duplicates.
            std::sort(set.begin(), set.end(), PdfLexoraNumerics::IsLess);
            set = PruneSelectedSyntheticBoundaries(grid, set, h);
            const double score = LatticeScore(grid, lines, set, scores, lookup, h);
            next.push_back({std::move(set), score});
        }
        states = KeepBestStates(next, BeamWidth);
    }
    const auto top = std::max_element(states.begin(), states.end(),
                                      [](const ColumnLatticeState& a, const ColumnLatticeState& b) {
                                          return PdfLexoraNumerics::IsLess(a.Score, b.Score);
                                      });
    if (top != states.end() && top->Score > best) {
        best = top->Score;
        bestSet = top->Boundaries;
    }
    // A gain under 0.04 over the bare grid is not enough. With a base of 2.00, a best of 2.03
    // returns the accepted positions, even if they scored below the base, while 2.05 returns the
    // best set.
    return best >= base + 0.04 ? bestSet : accepted;
}

// Works in three passes: merge close positions, keep the highest priorities up to the limit, then
// restore left-to-right order. The caller's stable priority sort relies on that last order for
// ties.
std::vector<Refiner::VerticalBoundaryScore> Refiner::ReduceLatticeCandidateList(
    const std::vector<VerticalBoundaryScore>& scores, double h)
{
    const double mergeDistance = std::max(2.0, 0.22 * h);
    std::vector<VerticalBoundaryScore> sorted = scores;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const VerticalBoundaryScore& a, const VerticalBoundaryScore& b) { return PdfLexoraNumerics::IsLess(a.X, b.X); });
    std::vector<VerticalBoundaryScore> kept;
    for (const VerticalBoundaryScore& score : sorted) {
        // Distance is measured to the current survivor, which may have been replaced. For 100, 102
        // and 104 with h = 10 the reach is 2.2: if 102 beats 100, then 104 is merged too; if 100
        // wins, 104 is kept separately.
        const auto it = std::find_if(kept.begin(), kept.end(), [&](const VerticalBoundaryScore& k) {
            return std::abs(k.X - score.X) <= mergeDistance;
        });
        if (it == kept.end())
            kept.push_back(score);
        else if (CalculateBoundaryLatticePriority(score) > CalculateBoundaryLatticePriority(*it))
            *it = score;
    }
    std::stable_sort(kept.begin(), kept.end(), [](const VerticalBoundaryScore& a, const VerticalBoundaryScore& b) {
        return PdfLexoraNumerics::IsLess(CalculateBoundaryLatticePriority(b), CalculateBoundaryLatticePriority(a));
    });
    if (kept.size() > MaximumLatticeCandidates)
        kept.resize(MaximumLatticeCandidates);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const VerticalBoundaryScore& a, const VerticalBoundaryScore& b) { return PdfLexoraNumerics::IsLess(a.X, b.X); });
    return kept;
}

// Gives the same score as the search uses, but rebuilds the lookup on each call, whereas the
// search builds it once and reuses it.
double Refiner::CalculateColumnLatticeScore(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                            const BoundaryList& synthetic,
                                            const std::vector<VerticalBoundaryScore>& scores, double h)
{
    return LatticeScore(grid, lines, synthetic, scores, BuildScoreLookup(scores), h);
}

double Refiner::CalculateUnresolvedInternalBoundaryPenalty(const std::vector<VerticalBoundaryScore>& scores,
                                                           const BoundaryList& synthetic, double left, double right,
                                                           double medianWidth)
{
    // Columns of ordinary width are exempt. With a median width of 40 the limit is 54, so a column
    // 50 wide pays nothing whatever lies inside it.
    if (right - left < std::max(36.0, 1.35 * medianWidth))
        return 0.0;
    std::vector<double> priorities;
    for (const VerticalBoundaryScore& score : scores) {
        // Positions within 3 units of either edge count as the edge itself, and those near a
        // chosen synthetic boundary count as already used.
        if (!(left + 3.0 < score.X && score.X < right - 3.0) || HasValueWithin(synthetic, score.X, 3.0))
            continue;
        const double priority = CalculateBoundaryLatticePriority(score);
        if (priority >= 0.34)
            priorities.push_back(priority);
    }
    if (priorities.empty())
        return 0.0;
    std::sort(priorities.begin(), priorities.end(), [](double a, double b) { return PdfLexoraNumerics::IsLess(b, a); });
    // The cap keeps a crowd of neighbouring candidates from dominating the penalty.
    if (priorities.size() > 4)
        priorities.resize(4);
    double others = 0.0;
    for (std::size_t i = 1; i < priorities.size(); ++i)
        others += priorities[i];
    // The strongest candidate dominates and wider columns pay more, up to a factor of 1.65. With a
    // median of 40, width 84 and priorities 0.5 and 0.4, this is (0.4 + 0.088) * 1.5 = 0.732.
    return (0.8 * priorities.front() + 0.22 * others)
        * std::min(1.65, (right - left) / std::max(1.0, 1.4 * medianWidth));
}

// Tests the whole layout that would result, not just the new position: distance to existing
// boundaries, total count after clustering, and the gap between each pair of neighbours.
bool Refiner::CanAddLatticeBoundary(const PdfLexoraTableGrid& grid, const BoundaryList& boundaries, double x, double h)
{
    if (HasValueWithin(grid.XBoundaries, x, 3.0) || HasValueWithin(boundaries, x, std::max(2.0, 0.22 * h)))
        return false;
    BoundaryList all = grid.XBoundaries;
    all.insert(all.end(), boundaries.begin(), boundaries.end());
    all.push_back(x);
    const BoundaryList positions = ClusterCoordinates(all, std::max(1.5, 0.18 * h), 1);
    if (qsizetype(positions.size()) > MaximumPositions)
        return false;
    const double minimumGap = std::max(4.0, 0.32 * h);
    for (std::size_t i = 1; i < positions.size(); ++i) {
        if (positions[i] - positions[i - 1] < minimumGap)
            return false;
    }
    return true;
}

// Sweeps from left to right, so the leftmost of a close group survives whatever its priority. With
// h = 10, 100, 102 and 104 become 100 and 104, since 102 is dropped and 104 is compared with 100.
Refiner::BoundaryList Refiner::PruneSelectedSyntheticBoundaries(const PdfLexoraTableGrid& grid,
                                                                const BoundaryList& boundaries, double h)
{
    BoundaryList sorted = boundaries;
    std::sort(sorted.begin(), sorted.end(), PdfLexoraNumerics::IsLess);
    BoundaryList kept;
    for (double x : sorted) {
        if (!HasValueWithin(grid.XBoundaries, x, 3.0) && !HasValueWithin(kept, x, std::max(2.0, 0.22 * h)))
            kept.push_back(x);
    }
    return kept;
}

// Sets that agree after rounding to half units share a key: 100.2 and 150.3 give "100.0|150.5".
// The positions must already be sorted.
QString Refiner::CreateBoundaryStateKey(const BoundaryList& boundaries)
{
    QStringList parts;
    for (double x : boundaries)
        parts << QString::number(QuantizeBoundary(x), 'f', 1);
    return parts.join(QLatin1Char('|'));
}

Refiner::ColumnIntervalMetrics Refiner::CalculateColumnIntervalMetrics(const PdfLexoraTextLineList& lines,
                                                                       double left, double right)
{
    // The range is half-open on the word's centre, so a word centred exactly on a shared boundary
    // belongs to the right-hand column and is not counted twice.
    const auto occupies = [&](const PdfLexoraTextLinePtr& line) {
        return std::any_of(line->Words().begin(), line->Words().end(), [&](const PdfLexoraWord& w) {
            return left <= w.CenterX() && w.CenterX() < right;
        });
    };
    const qsizetype occupied = std::count_if(lines.begin(), lines.end(), occupies);
    const PdfLexoraTextLineList top = TopLines(lines, 4);
    const qsizetype headerOccupied = std::count_if(top.begin(), top.end(), occupies);
    // The lower bound of 1 makes an empty line list give 0 instead of a division by zero.
    return {double(occupied) / double(std::max<qsizetype>(1, qsizetype(lines.size()))),
            double(headerOccupied) / double(std::max<qsizetype>(1, qsizetype(top.size())))};
}

// Measures how uniform the column's cells are through the entropy of their shape classes: 1 when
// all share a class, 0 when the classes are evenly mixed. Lines with no text in the range are left
// out.
double Refiner::CalculateColumnShapeConsistency(const PdfLexoraTextLineList& lines, double left, double right)
{
    std::map<QString, qsizetype> classes;
    qsizetype counted = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        QStringList texts;
        for (const PdfLexoraWord& word : WordsByLeft(*line)) {
            if (left <= word.CenterX() && word.CenterX() < right)
                texts << word.Text;
        }
        const QString shape = ClassifyContentAgnosticShape(texts.join(QLatin1Char(' ')));
        if (shape.isEmpty())
            continue;
        ++classes[shape];
        ++counted;
    }
    // One cell or none says nothing about consistency, so a middling value neither rewards nor
    // condemns the column.
    if (counted < 2)
        return 0.45;
    double entropy = 0.0;
    for (const auto& [shape, count] : classes) {
        const double p = double(count) / double(counted);
        entropy -= p * std::log2(p);
    }
    // Dividing by the largest possible entropy scales the result to 0..1, and the minimum of 2
    // avoids dividing by log2(1) = 0. Three numeric cells and one short-alpha cell have entropy
    // 0.811 and give about 0.19.
    return std::max(0.0, 1.0 - entropy / std::log2(std::max(2.0, double(classes.size()))));
}

// Looks at kinds of character, not at words, so it needs no vocabulary: "1,250.00" is
// numeric-punct, "Total" is short-alpha and "Item 12" is short-mixed. Blank text gives an empty
// string, which the caller skips.
QString Refiner::ClassifyContentAgnosticShape(const QString& text)
{
    const QString trimmed = PdfLexoraTextStructureAnalyzer::TrimWhiteSpace(text);
    if (trimmed.isEmpty())
        return {};
    qsizetype letters = 0;
    qsizetype digits = 0;
    qsizetype marks = 0;
    for (QChar c : trimmed) {
        if (c.isLetter())
            ++letters;
        else if (c.isDigit())
            ++digits;
        else if (c.isPunct() || c.isSymbol())
            ++marks;
    }
    qsizetype tokens = 0;
    bool inToken = false;
    for (QChar c : trimmed) {
        const bool separator = c == u' ' || c == u'\t';
        // A token is counted where it begins, so a run of several spaces does not add empty
        // tokens.
        tokens += !separator && !inToken ? 1 : 0;
        inToken = !separator;
    }
    if (letters == 0 && digits > 0)
        return marks > 0 ? QStringLiteral("numeric-punct") : QStringLiteral("numeric");
    if (letters > 0 && digits == 0)
        return tokens > 2 || trimmed.size() > 18 ? QStringLiteral("long-alpha") : QStringLiteral("short-alpha");
    if (letters > 0)
        return tokens <= 3 ? QStringLiteral("short-mixed") : QStringLiteral("long-mixed");
    return marks > 0 ? QStringLiteral("punctuation") : QStringLiteral("other");
}

// Rewards layouts in which rows fill a similar number of columns. It compares only how many are
// filled, not which ones.
double Refiner::CalculateRowColumnCoherenceScore(const PdfLexoraTextLineList& lines, const BoundaryList& positions,
                                                 double h)
{
    Q_UNUSED(h);
    if (lines.empty() || positions.size() < 2)
        return 0.0;
    std::vector<double> counts;
    for (const PdfLexoraTextLinePtr& line : lines) {
        // A set, so several words in one column count as one filled column.
        std::set<std::size_t> intervals;
        for (const PdfLexoraWord& word : line->Words()) {
            const double x = word.CenterX();
            for (std::size_t i = 1; i < positions.size(); ++i) {
                if (positions[i - 1] <= x && x < positions[i]) {
                    intervals.insert(i);
                    break;
                }
            }
        }
        if (!intervals.empty())
            counts.push_back(double(intervals.size()));
    }
    // Two rows or fewer are too little evidence of a regular pattern, so they earn no bonus.
    if (counts.size() <= 2)
        return 0.0;
    const double median = PdfLexoraTableStatistics::Median(counts, counts.front());
    double deviation = 0.0;
    for (double count : counts)
        deviation += std::abs(count - median);
    deviation /= double(counts.size());
    // Row counts 4, 4, 4 and 2 have median 4 and mean deviation 0.5, giving 0.32 * (1 - 0.125) =
    // 0.28.
    return 0.32 * std::max(0.0, 1.0 - deviation / std::max(1.0, median));
}

} // namespace qzo
