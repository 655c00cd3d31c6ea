/*
 * Turns a page's drawn rulings into table grids. Rulings that touch are gathered into networks,
 * and each network is tried by itself: its rulings are split by direction, broken pieces are
 * joined, and positions close together are averaged into column and row boundaries. These
 * boundaries make a grid only if enough of their crossings are really drawn, which is looked up in
 * sealed interval lists. The steps must run in this order, as each reads what the one before
 * produced. Grids inside one with more cells are dropped at the end, when the whole list is known.
 */
#include "pdf/tables/grid/PdfLexoraTableGridBuilder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <utility>

namespace qzo {

namespace {

constexpr double ConnectTolerance = 3.0;
constexpr double MergeOffsetTolerance = 2.0;
constexpr double MergeGapTolerance = 3.0;
constexpr double ClusterTolerance = 2.0;
// Wider than ClusterTolerance, so a ruling that averaging moved a little off its boundary still
// counts along it. It also lengthens both ends of a ruling, so a line that stops 3 short of a
// crossing still draws it.
constexpr double CrossingTolerance = 3.0;
// Leaves room for merged cells, whose inner edges are not drawn. With 4 by 4 boundaries there are
// 16 crossings: 9 drawn (0.5625) are enough, 8 (0.5) are not.
constexpr double MinimumCrossingShare = 0.55;
constexpr double NestingTolerance = 1.0;
constexpr std::size_t MinimumLines = 3;
// A frame with rules down between its columns and none across inside it draws two lines across.
constexpr std::size_t MinimumFrameLines = 2;

// The merge group of a ruling: its cross position halved, rounded half to even, as a 32-bit
// integer (NaN gives 0; values beyond the range saturate).
qint32 GroupKey(double center)
{
    // Centres from 99 to 101 give key 50, as 49.5 and 50.5 both round to the even 50; those
    // strictly between 101 and 103 give 51. Apart from the saturated keys, a group is thus no
    // wider than MergeOffsetTolerance.
    const double value = std::nearbyint(center * 0.5);
    if (std::isnan(value))
        return 0;
    // Casting a double outside the integer's range is undefined behaviour, so both limits are
    // tested before the cast.
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value < -2147483648.0)
        return INT_MIN;
    return qint32(value);
}

qint64 CellCount(const PdfLexoraTableGrid& grid)
{
    // Both factors are widened first, so that the product is computed in 64 bits.
    return qint64(grid.ColumnCount()) * qint64(grid.RowCount());
}

// Closed intervals along one boundary, joined where they overlap, for a logarithmic
// "is this position drawn" test at every crossing of the boundary.
class IntervalUnion
{
public:
    // Intervals may be added in any order and may overlap, but Contains answers correctly only
    // after Seal; an Add after that needs another Seal.
    void Add(double from, double to) { m_intervals.emplace_back(from, to); }

    void Seal()
    {
        std::sort(m_intervals.begin(), m_intervals.end());
        std::vector<std::pair<double, double>> joined;
        // In order of their starts, an interval can only overlap the last joined one: 7 to 53 and
        // 47 to 93 become 7 to 93. Taking the larger end keeps 0 to 100 whole when 10 to 20
        // follows.
        for (const auto& interval : m_intervals) {
            if (!joined.empty() && interval.first <= joined.back().second)
                joined.back().second = std::max(joined.back().second, interval.second);
            else
                joined.push_back(interval);
        }
        m_intervals = std::move(joined);
    }

    bool Contains(double value) const
    {
        // Finds the first interval that starts after the value. The sealed intervals are disjoint,
        // so only the one before it can hold the value; with none before it, or an empty list, the
        // position is not drawn.
        auto after = std::upper_bound(m_intervals.begin(), m_intervals.end(), value,
                                      [](double v, const std::pair<double, double>& interval) {
                                          return v < interval.first;
                                      });
        if (after == m_intervals.begin())
            return false;
        return value <= std::prev(after)->second;
    }

private:
    std::vector<std::pair<double, double>> m_intervals;
};

// For every boundary, the union of the spans (widened by the tolerance) of the rulings whose
// cross position lies within the tolerance of it. Rulings are found by binary search over their
// sorted cross positions, so the test never scans all rulings for every boundary pair.
std::vector<IntervalUnion> SpansAlongBoundaries(const std::vector<double>& boundaries,
                                                const std::vector<PdfLexoraTableRuling>& rulings, bool horizontal)
{
    std::vector<std::pair<double, std::size_t>> byCenter;
    byCenter.reserve(rulings.size());
    for (std::size_t i = 0; i < rulings.size(); ++i) {
        const double center = PdfLexoraTableGridBuilder::CrossCenter(rulings[i], horizontal);
        // A NaN has no place in an ordering and would break both the sort and the binary search
        // below.
        if (std::isfinite(center))
            byCenter.emplace_back(center, i);
    }
    std::sort(byCenter.begin(), byCenter.end());

    std::vector<IntervalUnion> spans(boundaries.size());
    for (std::size_t b = 0; b < boundaries.size(); ++b) {
        const double boundary = boundaries[b];
        // The scan window is 1 wider than the tolerance on either side and the exact test in the
        // loop decides, so rounding at the window's ends loses no ruling. Index 0 in the search
        // key sorts ahead of other indexes at the same centre.
        auto it = std::lower_bound(byCenter.begin(), byCenter.end(),
                                   std::make_pair(boundary - CrossingTolerance - 1.0, std::size_t(0)));
        for (; it != byCenter.end() && it->first <= boundary + CrossingTolerance + 1.0; ++it) {
            if (std::abs(it->first - boundary) > CrossingTolerance)
                continue;
            const PdfLexoraTableRuling& ruling = rulings[it->second];
            // A ruling across covers a stretch of x along a y boundary, a ruling down a stretch of
            // y along an x boundary. One from 50 to 200 is entered as 47 to 203.
            if (horizontal)
                spans[b].Add(ruling.X1 - CrossingTolerance, ruling.X2 + CrossingTolerance);
            else
                spans[b].Add(ruling.Y1 - CrossingTolerance, ruling.Y2 + CrossingTolerance);
        }
        spans[b].Seal();
    }
    return spans;
}

} // namespace

std::vector<PdfLexoraTableGrid> PdfLexoraTableGridBuilder::BuildGrids(
    const std::vector<PdfLexoraTableRuling>& rulings) const
{
    std::vector<PdfLexoraTableGrid> grids;
    for (const std::vector<PdfLexoraTableRuling>& network : BuildComponents(rulings)) {
        if (std::optional<PdfLexoraTableGrid> grid = TryBuildGrid(network))
            grids.push_back(std::move(*grid));
    }
    return RemoveNestedGrids(grids);
}

std::optional<PdfLexoraTableGrid> PdfLexoraTableGridBuilder::TryBuildGrid(
    const std::vector<PdfLexoraTableRuling>& rulings)
{
    std::vector<PdfLexoraTableRuling> horizontal;
    std::vector<PdfLexoraTableRuling> vertical;
    for (const PdfLexoraTableRuling& ruling : rulings)
        (IsHorizontal(ruling) ? horizontal : vertical).push_back(ruling);
    horizontal = MergeRulings(horizontal, true);
    vertical = MergeRulings(vertical, false);
    // The least that can pass is two rulings across and three down, which is one row of two
    // columns; a plain box around text is turned down here.
    if (horizontal.size() < MinimumFrameLines || vertical.size() < MinimumLines)
        return std::nullopt;

    std::vector<double> xCenters;
    xCenters.reserve(vertical.size());
    for (const PdfLexoraTableRuling& ruling : vertical)
        xCenters.push_back(CrossCenter(ruling, false));
    std::vector<double> yCenters;
    yCenters.reserve(horizontal.size());
    for (const PdfLexoraTableRuling& ruling : horizontal)
        yCenters.push_back(CrossCenter(ruling, true));
    std::vector<double> xBoundaries = ClusterCoordinates(std::move(xCenters), ClusterTolerance);
    std::vector<double> yBoundaries = ClusterCoordinates(std::move(yCenters), ClusterTolerance);
    std::sort(xBoundaries.begin(), xBoundaries.end());
    // Rows run from the top of the page down, and y grows upwards, hence the descending order.
    std::sort(yBoundaries.begin(), yBoundaries.end(), std::greater<double>());
    // Counted again, because pieces at one position with a wide gap between them stay separate
    // rulings but share a boundary: three pieces down at x 100 are three rulings and one boundary.
    if (xBoundaries.size() < MinimumLines || yBoundaries.size() < MinimumFrameLines)
        return std::nullopt;

    // Must be taken before yBoundaries is moved into the grid below.
    const bool frameOnly = yBoundaries.size() < MinimumLines;
    PdfLexoraTableGrid grid{std::move(xBoundaries), std::move(yBoundaries), std::move(horizontal),
                            std::move(vertical), {}, {}};
    // A frame without rules across inside it is a table only when every rule down runs from its
    // top to its bottom: then the rules part columns, and the text's line gaps give the rows.
    if (frameOnly ? DrawnCrossingShare(grid) < 1.0 : !HasEnoughIntersections(grid))
        return std::nullopt;
    return grid;
}

bool PdfLexoraTableGridBuilder::HasEnoughIntersections(const PdfLexoraTableGrid& grid)
{
    return DrawnCrossingShare(grid) >= MinimumCrossingShare;
}

double PdfLexoraTableGridBuilder::DrawnCrossingShare(const PdfLexoraTableGrid& grid)
{
    const double total = double(grid.XBoundaries.size()) * double(grid.YBoundaries.size());
    // Avoids dividing zero by zero, whose NaN would make the callers' comparisons meaningless.
    if (total == 0.0)
        return 0.0;
    const std::vector<IntervalUnion> verticalSpans = SpansAlongBoundaries(grid.XBoundaries, grid.VerticalRulings, false);
    const std::vector<IntervalUnion> horizontalSpans =
        SpansAlongBoundaries(grid.YBoundaries, grid.HorizontalRulings, true);
    double present = 0.0;
    for (std::size_t xi = 0; xi < grid.XBoundaries.size(); ++xi) {
        for (std::size_t yi = 0; yi < grid.YBoundaries.size(); ++yi) {
            // Both directions have to be drawn at the crossing: a ruling across that ends halfway
            // through the table draws none of the crossings beyond its end, even where the rulings
            // down go on.
            if (verticalSpans[xi].Contains(grid.YBoundaries[yi])
                && horizontalSpans[yi].Contains(grid.XBoundaries[xi]))
                present += 1.0;
        }
    }
    // Both numbers are whole and held exactly, so a fully drawn grid gives exactly 1.0; the frame
    // test in TryBuildGrid relies on that.
    return present / total;
}

// A breadth-first search, so contact is passed on: two rulings that never meet share a network
// when a third touches both. A ruling that touches nothing forms a network of one, which
// TryBuildGrid rejects.
std::vector<std::vector<PdfLexoraTableRuling>> PdfLexoraTableGridBuilder::BuildComponents(
    const std::vector<PdfLexoraTableRuling>& rulings)
{
    // The indexes not yet reached, ascending. A dequeued ruling takes out every connected one in
    // index order, so the list only shrinks and each network costs one pass per member over
    // what is left of the page.
    std::vector<std::size_t> unvisited(rulings.size());
    for (std::size_t i = 0; i < rulings.size(); ++i)
        unvisited[i] = i;
    std::vector<std::vector<PdfLexoraTableRuling>> networks;
    while (!unvisited.empty()) {
        const std::size_t start = unvisited.front();
        unvisited.erase(unvisited.begin());
        std::deque<std::size_t> queue{start};
        std::vector<PdfLexoraTableRuling> network;
        while (!queue.empty()) {
            // Refers to the element in rulings, not in the queue, so it outlives the pop_front
            // that follows.
            const PdfLexoraTableRuling& current = rulings[queue.front()];
            queue.pop_front();
            network.push_back(current);
            std::size_t kept = 0;
            // Compacts the list in place: kept never gets ahead of the reading position, so no
            // unread index is overwritten, and the size is cut only after the loop so that the
            // iteration stays valid.
            for (std::size_t index : unvisited) {
                if (AreConnected(current, rulings[index]))
                    queue.push_back(index);
                else
                    unvisited[kept++] = index;
            }
            unvisited.resize(kept);
        }
        networks.push_back(std::move(network));
    }
    return networks;
}

bool PdfLexoraTableGridBuilder::AreConnected(const PdfLexoraTableRuling& a, const PdfLexoraTableRuling& b)
{
    // The two boxes overlap in x and in y once widened by the tolerance. A ruling down at x 100 is
    // connected to one across that starts at 103 at its height, not to one that starts at 103.5.
    // Each ruling must have X1 <= X2 and Y1 <= Y2.
    return a.X1 <= b.X2 + ConnectTolerance && b.X1 <= a.X2 + ConnectTolerance && a.Y1 <= b.Y2 + ConnectTolerance
        && b.Y1 <= a.Y2 + ConnectTolerance;
}

std::vector<PdfLexoraTableRuling> PdfLexoraTableGridBuilder::MergeRulings(
    const std::vector<PdfLexoraTableRuling>& rulings, bool horizontal)
{
    // The map only gives a group's index; the groups themselves stay in order of first appearance,
    // so the result does not depend on hash order.
    std::unordered_map<qint32, std::size_t> groupOfKey;
    std::vector<std::vector<PdfLexoraTableRuling>> groups;
    for (const PdfLexoraTableRuling& ruling : rulings) {
        const auto [it, added] = groupOfKey.try_emplace(GroupKey(CrossCenter(ruling, horizontal)), groups.size());
        if (added)
            groups.emplace_back();
        groups[it->second].push_back(ruling);
    }
    std::vector<PdfLexoraTableRuling> merged;
    for (std::vector<PdfLexoraTableRuling>& group : groups) {
        std::stable_sort(group.begin(), group.end(), [horizontal](const auto& a, const auto& b) {
            return horizontal ? a.X1 < b.X1 : a.Y1 < b.Y1;
        });
        for (const PdfLexoraTableRuling& ruling : group) {
            if (!merged.empty() && CanMerge(merged.back(), ruling, horizontal)) {
                // The joined ruling keeps the centre of the one already there, so its position
                // does not drift as pieces are added. Starts ascend only within a group, so the
                // smaller start matters when the last ruling came from the group before.
                PdfLexoraTableRuling& last = merged.back();
                const double center = CrossCenter(last, horizontal);
                if (horizontal)
                    last = {std::min(last.X1, ruling.X1), std::max(last.X2, ruling.X2), center, center};
                else
                    last = {center, center, std::min(last.Y1, ruling.Y1), std::max(last.Y2, ruling.Y2)};
            } else {
                merged.push_back(ruling);
            }
        }
    }
    return merged;
}

bool PdfLexoraTableGridBuilder::CanMerge(const PdfLexoraTableRuling& previous, const PdfLexoraTableRuling& current,
                                         bool horizontal)
{
    // Centres within one group are already this close; the test chiefly decides when the previous
    // ruling comes from another group.
    if (std::abs(CrossCenter(previous, horizontal) - CrossCenter(current, horizontal)) > MergeOffsetTolerance)
        return false;
    // Within a group the rulings come sorted by start, so comparing the new start with the
    // previous end is enough: 10 to 50 takes in a piece starting at 53, not one at 53.5.
    return horizontal ? current.X1 <= previous.X2 + MergeGapTolerance : current.Y1 <= previous.Y2 + MergeGapTolerance;
}

std::vector<double> PdfLexoraTableGridBuilder::ClusterCoordinates(std::vector<double> values, double tolerance)
{
    std::sort(values.begin(), values.end());
    struct Cluster
    {
        double Sum = 0.0;
        double Count = 0.0;
        double Mean() const { return Sum / Count; }
    };
    std::vector<Cluster> clusters;
    // Each value is compared with the running mean, not with its neighbour, so a chain of close
    // values does not grow without end. With tolerance 2, 10, 11.5 and 12.5 join (means 10.75,
    // then 11.33), while 13.5 is 2.17 away and opens a new cluster.
    for (double value : values) {
        auto match = std::find_if(clusters.begin(), clusters.end(), [&](const Cluster& cluster) {
            return std::abs(cluster.Mean() - value) <= tolerance;
        });
        if (match == clusters.end())
            clusters.push_back({value, 1.0});
        else {
            match->Sum += value;
            match->Count += 1.0;
        }
    }
    std::vector<double> means;
    means.reserve(clusters.size());
    for (const Cluster& cluster : clusters)
        means.push_back(cluster.Mean());
    // Values arrive ascending, so once a new cluster opens the earlier ones take no more and the
    // means come out ascending too. Empty input gives an empty list.
    return means;
}

std::vector<PdfLexoraTableGrid> PdfLexoraTableGridBuilder::RemoveNestedGrids(const std::vector<PdfLexoraTableGrid>& grids)
{
    std::vector<PdfLexoraTableGrid> kept;
    for (std::size_t g = 0; g < grids.size(); ++g) {
        const PdfLexoraTableGrid& inner = grids[g];
        bool nested = false;
        for (std::size_t h = 0; h < grids.size() && !nested; ++h) {
            const PdfLexoraTableGrid& outer = grids[h];
            // Compared with the full input rather than with the grids kept so far, so the outcome
            // does not depend on their order. The strict cell count keeps two equal grids from
            // removing each other; a 2 by 2 grid inside a 3 by 5 one goes, as 4 is less than 15.
            nested = h != g && outer.Left() <= inner.Left() + NestingTolerance
                && outer.Right() >= inner.Right() - NestingTolerance
                && outer.Bottom() <= inner.Bottom() + NestingTolerance && outer.Top() >= inner.Top() - NestingTolerance
                && CellCount(inner) < CellCount(outer);
        }
        if (!nested)
            kept.push_back(inner);
    }
    // Grids with the most cells come first; ties keep the order in which they were found.
    std::stable_sort(kept.begin(), kept.end(), [](const PdfLexoraTableGrid& a, const PdfLexoraTableGrid& b) {
        return CellCount(a) > CellCount(b);
    });
    return kept;
}

bool PdfLexoraTableGridBuilder::IsHorizontal(const PdfLexoraTableRuling& ruling)
{
    // A ruling as wide as it is high counts as horizontal, so each ruling falls on exactly one
    // side of the split in TryBuildGrid.
    return ruling.X2 - ruling.X1 >= ruling.Y2 - ruling.Y1;
}

double PdfLexoraTableGridBuilder::CrossCenter(const PdfLexoraTableRuling& ruling, bool horizontal)
{
    // The position across the ruling's direction: the middle y of a horizontal one, the middle x
    // of a vertical one, so a thick line counts by its centre.
    return horizontal ? (ruling.Y1 + ruling.Y2) / 2.0 : (ruling.X1 + ruling.X2) / 2.0;
}

} // namespace qzo
