// Column finders of the word grid detector: gap separators that line up across lines, word
// edges that repeat at one x, and equal-width columns for dense number grids.

#include "pdf/tables/text/PdfLexoraWordGridTableDetector.h"

#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace qzo {

using wordgrid::CeilCount;
using wordgrid::FloorCount;
using wordgrid::MedianLineHeight;

namespace {

// One shape for both kinds of input: gap separators carry the width of their gap, while word
// anchors are added with a Gap of 0 and are ranked by line support alone.
struct ClusterMember
{
    double X = 0.0;
    int Line = 0;
    double Gap = 0.0;
};

struct Cluster
{
    std::vector<ClusterMember> Members;
    // Running total of the members' X, so the mean costs one division per look. Whoever appends a
    // member must add its X here too, or Position drifts away from the members.
    double Sum = 0.0;

    // Divides by the member count, so a cluster must be created with its first member already in
    // it, as ClusterByLineSupport does.
    double Position() const { return Sum / double(Members.size()); }
    int Support() const
    {
        std::vector<int> lines;
        lines.reserve(Members.size());
        for (const ClusterMember& member : Members)
            lines.push_back(member.Line);
        std::sort(lines.begin(), lines.end());
        return int(std::unique(lines.begin(), lines.end()) - lines.begin());
    }
    double MeanGap() const
    {
        double total = 0.0;
        for (const ClusterMember& member : Members)
            total += member.Gap;
        return total / double(Members.size());
    }
};

// Members in ascending x join the first cluster whose running mean lies within the tolerance;
// only clusters seen on at least `minimumSupport` distinct lines are kept, in creation order.
std::vector<Cluster> ClusterByLineSupport(std::vector<ClusterMember> members, double tolerance, int minimumSupport)
{
    // The clustering depends on this order, because a cluster's mean moves as members join. The
    // stable sort keeps members of equal X in input order, so the same lines give the same
    // clusters.
    std::stable_sort(members.begin(), members.end(),
                     [](const ClusterMember& a, const ClusterMember& b) { return a.X < b.X; });
    // As with PdfLexoraPositionClusters: with finite positions in ascending order, clusters whose
    // mean lies more than the tolerance below a member are out of reach for good.
    const bool ascending = std::all_of(members.begin(), members.end(),
                                       [](const ClusterMember& member) { return std::isfinite(member.X); });
    std::vector<Cluster> clusters;
    // Index of the first cluster still within reach. It moves only when all positions are finite;
    // with a NaN or infinite X it stays 0 and each member is compared with the clusters from the
    // start.
    std::size_t first = 0;
    for (const ClusterMember& member : members) {
        if (ascending) {
            while (first < clusters.size() && clusters[first].Position() <= member.X
                   && member.X - clusters[first].Position() > tolerance)
                ++first;
        }
        // The comparison is with the mean, not with the nearest member, which stops a chain of
        // close positions from growing into one wide cluster. With tolerance 3, X of 10 and 12
        // join at mean 11, and 14.5 then lies 3.5 away and opens a new cluster, although it is
        // only 2.5 from 12.
        auto match = std::find_if(clusters.begin() + std::ptrdiff_t(first), clusters.end(), [&](const Cluster& cluster) {
            return std::abs(cluster.Position() - member.X) <= tolerance;
        });
        if (match == clusters.end()) {
            clusters.push_back(Cluster{{member}, member.X});
        } else {
            match->Members.push_back(member);
            match->Sum += member.X;
        }
    }
    std::vector<Cluster> kept;
    for (Cluster& cluster : clusters) {
        if (cluster.Support() >= minimumSupport)
            kept.push_back(std::move(cluster));
    }
    return kept;
}

// The limit applies to the order in which the clusters arrive, and only the survivors are sorted
// by x. Callers therefore rank the clusters first, so that the cut drops the weakest rather than
// the rightmost.
std::vector<double> SortedPositions(const std::vector<Cluster>& clusters, std::size_t limit)
{
    std::vector<double> positions;
    for (std::size_t i = 0; i < clusters.size() && i < limit; ++i)
        positions.push_back(clusters[i].Position());
    std::sort(positions.begin(), positions.end());
    return positions;
}

// The intervals between consecutive boundaries that are at least `minimumWidth` wide.
PdfLexoraTableColumnList IntervalsOf(const std::vector<double>& boundaries, double minimumWidth)
{
    PdfLexoraTableColumnList columns;
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        // An interval that is too narrow is dropped, not joined to a neighbour, so the columns may
        // leave a hole between them. Boundaries 0, 30, 33 and 60 with a minimum of 5 give 0 to 30
        // and 33 to 60.
        if (boundaries[i] - boundaries[i - 1] >= minimumWidth)
            columns.push_back(PdfLexoraTableColumn{boundaries[i - 1], boundaries[i]});
    }
    return columns;
}

// The positioned lines with more than `minimumWords` words, in order.
PdfLexoraTextLineList LinesWithMoreWordsThan(const PdfLexoraTextLineList& lines, std::size_t minimumWords)
{
    PdfLexoraTextLineList kept;
    for (const PdfLexoraTextLinePtr& line : lines) {
        // The strict comparison means each kept line has at least one word, even for a minimum of
        // 0, which WordExtent relies on when it reads the first word.
        if (line->HasPosition() && line->Words().size() > minimumWords)
            kept.push_back(line);
    }
    return kept;
}

// Smallest left and largest right edge of the words of lines that all have words.
void WordExtent(const PdfLexoraTextLineList& lines, double& left, double& right)
{
    left = lines.front()->Words().front().Left;
    right = lines.front()->Words().front().Right;
    for (const PdfLexoraTextLinePtr& line : lines) {
        for (const PdfLexoraWord& word : line->Words()) {
            left = std::min(left, word.Left);
            right = std::max(right, word.Right);
        }
    }
}

// Round half to even.
int RoundHalfEven(double value)
{
    // Taking the floor first keeps the fraction between 0 and 1 for negative values as well.
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return int(lower) + 1;
    if (fraction < 0.5)
        return int(lower);
    // An exact half goes to the even neighbour: 4.5 gives 4 and 5.5 gives 6.
    return std::fmod(lower, 2.0) == 0.0 ? int(lower) : int(lower) + 1;
}

// The distinct lines a cluster of separator candidates needs.
int SeparatorSupport(int lineCount)
{
    // About one line in six has to show the gap, and never fewer than two: 10 lines need 2, and 20
    // lines need 3.2, rounded up to 4. DetectColumnsAtGapThreshold uses the same figure for its
    // early exit, so the two must stay in step.
    return std::max(2, CeilCount(0.16 * lineCount));
}

// The narrowest gutter in characters of the lines' font.
constexpr double GutterCharacters = 2.0;

// The median width of a character of the lines' words of two or more characters; 0 without any.
double MedianCharacterWidth(const PdfLexoraTextLineList& lines)
{
    std::vector<double> widths;
    for (const PdfLexoraTextLinePtr& line : lines)
        for (const PdfLexoraWord& word : line->Words())
            if (word.Text.size() >= 2)
                widths.push_back(wordgrid::CharacterWidth(word));
    return PdfLexoraTableStatistics::Median(widths, 0.0);
}

// The fewest separators that give a usable column set (IsUsableColumnSet).
constexpr std::size_t UsableSeparators = 3;

// `ascending` reads the gaps by rank, smallest first; `median` is their median.
template <typename AscendingGaps>
double CellGapThreshold(const AscendingGaps& ascending, double median, double lineHeight)
{
    // Without gaps there is no spread to measure, so the threshold comes from the line height
    // alone.
    if (ascending.empty())
        return std::max(4.0, 0.7 * lineHeight);
    const int count = int(ascending.size());
    // Rank of the gap about 82 percent of the way up, held inside the list. Ten gaps give index 8,
    // the ninth smallest.
    const int k = std::min(FloorCount(0.82 * count), count - 1);
    // The smaller of the two gap measures wins, then the line height sets a floor. With a ranked
    // gap of 20, a median of 3 and a line height of 10, the measures are 14.4 and 5.7 and the
    // floor is 5.5, so the threshold is 5.7. The median term keeps a few very wide gaps from
    // pushing the threshold over ordinary gutters.
    return std::max(std::max(4.0, 0.55 * lineHeight), std::min(0.72 * ascending[std::size_t(k)], 1.9 * median));
}

} // namespace

bool PdfLexoraWordGridTableDetector::IsUsableColumnSet(const PdfLexoraTableColumnList& columns)
{
    // Four to sixteen columns correspond to 3 to 15 inner separators, which is where
    // UsableSeparators and the limit of 15 in ClusterSeparators come from. A change here has to be
    // carried over to both.
    return columns.size() >= 4 && columns.size() <= 16;
}

PdfLexoraTableColumnList PdfLexoraWordGridTableDetector::DetectColumns(const PdfLexoraTextLineList& lines)
{
    return DetectColumns(lines, SortedCellGaps(lines));
}

std::vector<double> PdfLexoraWordGridTableDetector::SortedCellGaps(const PdfLexoraTextLineList& lines)
{
    std::vector<double> gaps;
    for (const PdfLexoraTextLinePtr& line : lines) {
        const std::vector<double> own = CellGaps(*line);
        gaps.insert(gaps.end(), own.begin(), own.end());
    }
    // CellGapThreshold reads this list by rank, so it has to be ascending across all the lines,
    // not just within each one.
    std::sort(gaps.begin(), gaps.end());
    return gaps;
}

std::vector<double> PdfLexoraWordGridTableDetector::CellGaps(const PdfLexoraTextLine& line)
{
    std::vector<double> gaps;
    wordgrid::ForEachLeftOrderedNeighbours(line, [&gaps](const PdfLexoraWord& previous, const PdfLexoraWord& next) {
        const double gap = next.Left - previous.Right;
        // Words that touch or overlap give no gap. Zeros and negative values would pull down the
        // median and the ranked gap that set the threshold.
        if (gap > 0.0)
            gaps.push_back(gap);
    });
    return gaps;
}

// Passes no gap counter, so the early exit for too few wide gaps is skipped and the candidates are
// always gathered; the resulting columns are the same.
PdfLexoraTableColumnList PdfLexoraWordGridTableDetector::DetectColumns(const PdfLexoraTextLineList& lines,
                                                                       const std::vector<double>& sortedGaps)
{
    return DetectColumnsAtGapThreshold(
        lines, [&sortedGaps](double h) { return CalculateCellGapThresholdFromSortedGaps(sortedGaps, h); });
}

PdfLexoraTableColumnList PdfLexoraWordGridTableDetector::DetectColumns(const PdfLexoraTextLineList& lines,
                                                                       const PdfLexoraRankedGaps& gaps)
{
    // The ranked gaps can also count how many reach a width, which lets hopeless windows stop
    // before clustering. With 20 lines, three separators of 4 lines each need at least 12 wide
    // gaps.
    return DetectColumnsAtGapThreshold(
        lines, [&gaps](double h) { return CalculateCellGapThresholdFromSortedGaps(gaps, h); },
        [&gaps](double width) { return gaps.CountAtLeast(width); });
}

PdfLexoraTableColumnList PdfLexoraWordGridTableDetector::DetectColumnsAtGapThreshold(
    const PdfLexoraTextLineList& lines, const std::function<double(double lineHeight)>& gapThreshold,
    const std::function<std::size_t(double width)>& gapsAtLeast)
{
    // The extent below starts from a real word, and lines may have none. When no line has a word
    // there is nothing to divide.
    const auto firstWithWords = std::find_if(lines.begin(), lines.end(),
                                             [](const PdfLexoraTextLinePtr& line) { return !line->Words().empty(); });
    if (firstWithWords == lines.end())
        return {};
    // The median height scales the cluster tolerance, the pruning distance and the minimum column
    // width, so one oversized line hardly affects them.
    const double h = MedianLineHeight(lines);
    double threshold = gapThreshold(h);
    // Two characters apart is wider than any word space, a monospace font's included: where most
    // gaps of the lines are gutters, the threshold the gaps' own spread gives may pass over the
    // narrower gutters.
    threshold = std::min(threshold, std::max({4.0, 0.55 * h, GutterCharacters * MedianCharacterWidth(lines)}));
    // A separator is a cluster of gaps of at least the threshold (above 0) from `SeparatorSupport`
    // lines, clusters share no gap, and usable columns need three separators: too few wide gaps
    // cannot give them.
    if (gapsAtLeast && gapsAtLeast(threshold) < UsableSeparators * std::size_t(SeparatorSupport(int(lines.size()))))
        return {};
    const std::vector<SeparatorCandidate> candidates = FindSeparatorCandidates(lines, threshold);
    const std::vector<double> clustered = ClusterSeparators(candidates, int(lines.size()), h);

    // The extent covers the words of all lines, then grows by 1 on each side so that the outermost
    // words lie strictly inside the first and last column.
    double left = (*firstWithWords)->Words().front().Left;
    double right = (*firstWithWords)->Words().front().Right;
    for (const PdfLexoraTextLinePtr& line : lines) {
        for (const PdfLexoraWord& word : line->Words()) {
            left = std::min(left, word.Left);
            right = std::max(right, word.Right);
        }
    }
    left -= 1.0;
    right += 1.0;

    std::vector<double> kept;
    for (double x : clustered) {
        if (left < x && x < right)
            kept.push_back(x);
    }
    std::sort(kept.begin(), kept.end());
    // No separator means no columns at all, rather than one column across the whole width.
    if (kept.empty())
        return {};
    // Pruning walks from left to right and measures from the last kept separator, so it needs the
    // ascending order made just above.
    std::vector<double> separators = PruneSeparatorsOfLines(kept, left, right, lines, h);
    while (separators.size() > 15)
        separators = RemoveWeakestSeparator(separators, candidates);

    // The outer edges close the list, so n separators enclose n + 1 intervals before those below
    // the minimum width are dropped.
    std::vector<double> boundaries{left};
    boundaries.insert(boundaries.end(), separators.begin(), separators.end());
    boundaries.push_back(right);
    return IntervalsOf(boundaries, std::max(5.0, 0.55 * h));
}

double PdfLexoraWordGridTableDetector::CalculateCellGapThreshold(const PdfLexoraTextLineList& lines, double lineHeight)
{
    return CalculateCellGapThresholdFromSortedGaps(SortedCellGaps(lines), lineHeight);
}

double PdfLexoraWordGridTableDetector::CalculateCellGapThresholdFromSortedGaps(const std::vector<double>& gaps,
                                                                               double lineHeight)
{
    return CellGapThreshold(gaps, PdfLexoraTableStatistics::MedianOfAscending(gaps, 3.0), lineHeight);
}

double PdfLexoraWordGridTableDetector::CalculateCellGapThresholdFromSortedGaps(const PdfLexoraRankedGaps& gaps,
                                                                               double lineHeight)
{
    return CellGapThreshold(gaps, gaps.Median(3.0), lineHeight);
}

std::vector<PdfLexoraWordGridTableDetector::SeparatorCandidate> PdfLexoraWordGridTableDetector::
    FindSeparatorCandidates(const PdfLexoraTextLineList& lines, double threshold)
{
    std::vector<SeparatorCandidate> candidates;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        wordgrid::ForEachLeftOrderedNeighbours(*lines[i], [&](const PdfLexoraWord& previous, const PdfLexoraWord& next) {
            const double gap = next.Left - previous.Right;
            // The comparison includes the threshold itself, matching the "at least" count of the
            // early exit. Words ending at 100 and starting at 120 give a candidate at 110 with gap
            // 20.
            if (gap >= threshold)
                candidates.push_back({(previous.Right + next.Left) / 2.0, int(i), gap});
        });
    }
    return candidates;
}

std::vector<double> PdfLexoraWordGridTableDetector::ClusterSeparators(
    const std::vector<SeparatorCandidate>& candidates, int lineCount, double lineHeight)
{
    std::vector<ClusterMember> members;
    for (const SeparatorCandidate& candidate : candidates)
        members.push_back({candidate.X, candidate.LineIndex, candidate.Gap});
    std::vector<Cluster> clusters =
        ClusterByLineSupport(members, std::max(3.0, 0.42 * lineHeight), SeparatorSupport(lineCount));
    // Ranks by mean gap times support, so a column seen on many lines can beat a wider but rarer
    // one: a gap of 12 on 5 lines scores 60, a gap of 25 on 2 lines only 50. This must come before
    // SortedPositions, which keeps the first 15.
    std::stable_sort(clusters.begin(), clusters.end(), [](const Cluster& a, const Cluster& b) {
        return a.MeanGap() * a.Support() > b.MeanGap() * b.Support();
    });
    return SortedPositions(clusters, 15);
}

std::vector<double> PdfLexoraWordGridTableDetector::PruneSeparators(const std::vector<double>& separators,
                                                                    double left, double right,
                                                                    const std::vector<PdfLexoraWord>& words,
                                                                    double lineHeight)
{
    // Same pruning as PruneSeparatorsOfLines, for callers that hold the words in one list.
    return PruneSeparatorsWith(separators, left, right, lineHeight,
                               [&words](double x) { return TooManyWordsCrossSeparator(words, x); });
}

std::vector<double> PdfLexoraWordGridTableDetector::PruneSeparatorsOfLines(const std::vector<double>& separators,
                                                                           double left, double right,
                                                                           const PdfLexoraTextLineList& lines,
                                                                           double lineHeight)
{
    // The lines' words counted where they lie, as if gathered in one list.
    std::size_t wordCount = 0;
    for (const PdfLexoraTextLinePtr& line : lines)
        wordCount += line->Words().size();
    // A separator may cut through 3.5 percent of the words, rounded up, and always through one, so
    // a single heading across two columns does not remove it. For 100 words the limit is 4.
    // TooManyWordsCrossSeparator applies the same limit.
    const std::ptrdiff_t mostCrossing = std::max(1, CeilCount(0.035 * double(wordCount)));
    return PruneSeparatorsWith(separators, left, right, lineHeight, [&](double x) {
        // Crossings only add up: the count stops as soon as it is too high.
        std::ptrdiff_t crossing = 0;
        for (const PdfLexoraTextLinePtr& line : lines) {
            crossing += std::count_if(line->Words().begin(), line->Words().end(),
                                      [x](const PdfLexoraWord& word) { return word.Left < x && x < word.Right; });
            if (crossing > mostCrossing)
                return true;
        }
        return false;
    });
}

std::vector<double> PdfLexoraWordGridTableDetector::PruneSeparatorsWith(const std::vector<double>& separators,
                                                                        double left, double right, double lineHeight,
                                                                        const std::function<bool(double)>& tooManyCross)
{
    // Closest distance allowed between two separators and between a separator and the outer edges.
    const double minimumWidth = std::max(7.0, 0.72 * lineHeight);
    std::vector<double> result;
    double previous = left;
    for (double x : separators) {
        // Distance is measured from the last kept separator, so a rejected one does not block the
        // next. With a minimum of 7.2 and a left edge of 0, separators at 20, 25 and 30 leave 20
        // and 30. The cheap distance test comes first and spares the word count.
        if (x - previous < minimumWidth || tooManyCross(x))
            continue;
        result.push_back(x);
        previous = x;
    }
    // The loop above checks only distances to the left, so the last column gets its minimum width
    // here.
    while (!result.empty() && right - result.back() < minimumWidth)
        result.pop_back();
    return result;
}

bool PdfLexoraWordGridTableDetector::TooManyWordsCrossSeparator(const std::vector<PdfLexoraWord>& words, double x)
{
    // Strict on both sides: a word that merely touches the separator with an edge does not cross
    // it.
    const auto crossing = std::count_if(words.begin(), words.end(),
                                        [x](const PdfLexoraWord& word) { return word.Left < x && x < word.Right; });
    return crossing > std::max(1, CeilCount(0.035 * double(words.size())));
}

std::vector<double> PdfLexoraWordGridTableDetector::RemoveWeakestSeparator(
    const std::vector<double>& separators, const std::vector<SeparatorCandidate>& candidates)
{
    if (separators.empty())
        return {};
    std::size_t weakest = 0;
    int weakestSupport = 0;
    for (std::size_t i = 0; i < separators.size(); ++i) {
        std::set<int> lines;
        for (const SeparatorCandidate& candidate : candidates) {
            // Support is counted afresh from the candidates within 5 units, as the separators no
            // longer carry their clusters. Each line counts once.
            if (std::abs(candidate.X - separators[i]) <= 5.0)
                lines.insert(candidate.LineIndex);
        }
        // The strict comparison leaves the leftmost separator as the weakest when several share
        // the lowest support.
        if (i == 0 || int(lines.size()) < weakestSupport) {
            weakest = i;
            weakestSupport = int(lines.size());
        }
    }
    const double x = separators[weakest];
    std::vector<double> result;
    for (double separator : separators) {
        // Removal goes by position, so separators within 0.001 of the weakest leave with it. At
        // least one is removed, so a non-empty list always gets shorter.
        if (std::abs(separator - x) > 0.001)
            result.push_back(separator);
    }
    return result;
}

PdfLexoraTableColumnList PdfLexoraWordGridTableDetector::DetectColumnsFromRepeatedWordAnchors(
    const PdfLexoraTextLineList& lines)
{
    // A line with a single word says nothing about columns, so an anchor line needs two or more.
    const PdfLexoraTextLineList anchorLines = LinesWithMoreWordsThan(lines, 1);
    if (anchorLines.size() < 4)
        return {};
    const double h = MedianLineHeight(anchorLines);
    // An anchor must recur on a fifth of the anchor lines, and on at least two: 4 lines need 2, 30
    // lines need 6.
    const int minimumSupport = std::max(2, CeilCount(0.2 * double(anchorLines.size())));

    auto pointsFrom = [&](bool centres) {
        std::vector<AnchorPoint> points;
        for (std::size_t n = 0; n < anchorLines.size(); ++n) {
            for (const PdfLexoraWord& word : anchorLines[n]->Words())
                points.push_back({centres ? word.CenterX() : word.Left, int(n)});
        }
        return points;
    };
    // Left edges come first, which suits left-aligned cells. If they give fewer than four anchors,
    // word centres are tried with a wider tolerance and replace the first result completely.
    std::vector<double> anchors = ClusterAnchorsByLineSupport(pointsFrom(false), std::max(5.0, 0.7 * h),
                                                              minimumSupport);
    if (anchors.size() < 4)
        anchors = ClusterAnchorsByLineSupport(pointsFrom(true), std::max(6.0, 0.85 * h), minimumSupport);
    while (anchors.size() > 16)
        anchors = RemoveClosestAnchor(anchors);
    if (anchors.size() < 4)
        return {};

    double left = 0.0;
    double right = 0.0;
    WordExtent(anchorLines, left, right);
    // Anchors mark where words sit, not where columns end, so the inner boundaries lie halfway
    // between neighbours: anchors at 50, 100 and 180 give boundaries at 75 and 140. The outer ones
    // come from the word extent, widened by 1.
    std::vector<double> boundaries{left - 1.0};
    for (std::size_t i = 1; i < anchors.size(); ++i)
        boundaries.push_back((anchors[i - 1] + anchors[i]) / 2.0);
    boundaries.push_back(right + 1.0);
    return IntervalsOf(boundaries, std::max(5.0, 0.55 * h));
}

std::vector<double> PdfLexoraWordGridTableDetector::ClusterAnchorsByLineSupport(
    const std::vector<AnchorPoint>& points, double tolerance, int minimumSupport)
{
    std::vector<ClusterMember> members;
    for (const AnchorPoint& point : points)
        members.push_back({point.X, point.LineNumber, 0.0});
    std::vector<Cluster> clusters = ClusterByLineSupport(members, tolerance, minimumSupport);
    // The best supported anchors come first so that the limit of 16 drops the rarest; equal
    // support keeps the left-to-right order of creation.
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const Cluster& a, const Cluster& b) { return a.Support() > b.Support(); });
    return SortedPositions(clusters, 16);
}

std::vector<double> PdfLexoraWordGridTableDetector::RemoveClosestAnchor(const std::vector<double>& anchors)
{
    // Only inner anchors can be removed, so a list without one is returned unchanged.
    if (anchors.size() < 3)
        return anchors;
    std::size_t closest = 1;
    double closestDistance = 0.0;
    for (std::size_t k = 1; k + 1 < anchors.size(); ++k) {
        // An anchor's crowding is the distance to its nearer neighbour. For 10, 40, 45 and 90,
        // both inner anchors measure 5, and the strict comparison below removes the first, 40.
        const double distance = std::min(anchors[k] - anchors[k - 1], anchors[k + 1] - anchors[k]);
        if (k == 1 || distance < closestDistance) {
            closest = k;
            closestDistance = distance;
        }
    }
    std::vector<double> result = anchors;
    result.erase(result.begin() + std::ptrdiff_t(closest));
    return result;
}

// Uses word counts and the overall extent only, not the position of single words: the median count
// sets the number of columns and the extent is split evenly. This suits evenly spaced grids whose
// gaps or edges do not line up well enough for the other finders.
PdfLexoraTableColumnList PdfLexoraWordGridTableDetector::DetectDenseColumnsByWordOrder(
    const PdfLexoraTextLineList& lines)
{
    const PdfLexoraTextLineList dense = LinesWithMoreWordsThan(lines, 3);
    if (dense.size() < 4)
        return {};
    std::vector<double> counts;
    // Capped at 16, the largest usable column count, before the median is taken.
    for (const PdfLexoraTextLinePtr& line : dense)
        counts.push_back(double(std::min<std::size_t>(line->Words().size(), 16)));
    // A median between two counts goes to the even one, so 6.5 gives 6 columns and 7.5 gives 8.
    const int k = std::clamp(RoundHalfEven(PdfLexoraTableStatistics::Median(counts, 4.0)), 4, 16);

    double left = 0.0;
    double right = 0.0;
    WordExtent(dense, left, right);
    left -= 1.0;
    // At least 1, so the columns keep a positive width even for a degenerate extent.
    const double width = std::max(1.0, (right + 1.0) - left);
    PdfLexoraTableColumnList columns;
    // Each edge is computed from the left end instead of being accumulated, so one column's right
    // edge equals the next one's left edge exactly. From 9 to 109 with 5 columns, the edges are 9,
    // 29, 49, 69, 89 and 109.
    for (int i = 0; i < k; ++i)
        columns.push_back({left + i * width / k, left + (i + 1) * width / k});
    return columns;
}

PdfLexoraTableColumnList PdfLexoraWordGridTableDetector::DetectFlattenedColumns(const PdfLexoraTextLineList& lines)
{
    // Both finders run on the same lines and the better set is chosen before narrow columns are
    // merged, so the comparison is between the sets as found.
    const PdfLexoraTableColumnList set =
        ChooseColumnSet(lines, DetectColumns(lines), DetectColumnsFromRepeatedWordAnchors(lines));
    return set.empty() ? set : MergeDependentNarrowColumns(lines, set);
}

PdfLexoraTableColumnList PdfLexoraWordGridTableDetector::ChooseColumnSet(const PdfLexoraTextLineList& lines,
                                                                         const PdfLexoraTableColumnList& gapColumns,
                                                                         const PdfLexoraTableColumnList& anchorColumns)
{
    const bool gapUsable = IsUsableColumnSet(gapColumns);
    const bool anchorUsable = IsUsableColumnSet(anchorColumns);
    if (!gapUsable && !anchorUsable)
        return {};
    if (!anchorUsable)
        return gapColumns;
    if (!gapUsable)
        return anchorColumns;
    // Anchor columns must win by more than 0.08, so near ties stay with the gap columns, which
    // rest on actual white space.
    return ScoreColumnProjection(lines, anchorColumns) > ScoreColumnProjection(lines, gapColumns) + 0.08
               ? anchorColumns
               : gapColumns;
}

double PdfLexoraWordGridTableDetector::ScoreColumnProjection(const PdfLexoraTextLineList& lines,
                                                             const PdfLexoraTableColumnList& columns)
{
    // Scores a column set by what it produces: the lines are grouped into rows and cells with it,
    // and the rows are measured. The helpers are created here because a static function has no
    // access to the detector's own.
    const PdfLexoraTableTextRowList textRows = PdfLexoraTableRowGrouper().GroupRows(lines, columns);
    if (textRows.empty())
        return 0.0;
    const PdfLexoraTableCellAssigner assigner;
    RowList rows;
    double occupied = 0.0;
    for (const PdfLexoraTableTextRow& textRow : textRows) {
        rows.push_back(assigner.CreateRow(textRow, columns));
        occupied += CountOccupiedCells(rows.back());
    }
    const int c = int(columns.size());
    // Stable columns and filled cells enter as counts, not shares, so the score can exceed 1. A
    // repetition of 0.8, 5 stable columns, 4.5 filled cells per row and a prose share of 0.1 give
    // 0.4 + 1.0 + 0.54 - 0.075 = 1.865.
    return 0.5 * CalculateRepeatedOccupancyScore(rows, c) + 0.2 * CountStableColumns(rows, c)
           + 0.12 * (occupied / double(rows.size())) - 0.75 * CalculateProseRowRatio(rows);
}

PdfLexoraTableColumnList PdfLexoraWordGridTableDetector::MergeDependentNarrowColumns(
    const PdfLexoraTextLineList& lines, const PdfLexoraTableColumnList& columns)
{
    PdfLexoraTableColumnList merged = columns;
    do {
        // Recomputed on every round, since a merge changes the widths, their median and the
        // indexes after the merged column.
        std::vector<double> widths;
        for (const PdfLexoraTableColumn& column : merged)
            widths.push_back(column.Right - column.Left);
        // Narrow means at most 46 percent of the median width, but never less than 8. Widths 40,
        // 40, 10 and 50 have a median of 40 and a limit of 18.4, so only the third qualifies.
        const double narrow = std::max(8.0, 0.46 * PdfLexoraTableStatistics::Median(widths, 0.0));
        int found = -1;
        // Starts at 1 because a column merges into its left neighbour, which the first column
        // lacks.
        for (int k = 1; k < int(merged.size()); ++k) {
            const PdfLexoraTableColumn& column = merged[std::size_t(k)];
            if (column.Right - column.Left <= narrow && IsDependentContinuationColumn(lines, merged, k)) {
                found = k;
                break;
            }
        }
        if (found < 0)
            return merged;
        // The left neighbour takes over the right edge, so any hole between the two is covered as
        // well. The edge must be copied before the narrow column is erased.
        merged[std::size_t(found - 1)].Right = merged[std::size_t(found)].Right;
        merged.erase(merged.begin() + found);
    } while (merged.size() > 4);
    return merged;
}

bool PdfLexoraWordGridTableDetector::IsDependentContinuationColumn(const PdfLexoraTextLineList& lines,
                                                                   const PdfLexoraTableColumnList& columns, int index)
{
    if (lines.empty())
        return false;
    int previous = 0, current = 0, both = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        // Collected as a set, so several words of one line in the same column count once for that
        // line.
        std::set<int> occupied;
        for (const PdfLexoraWord& word : line->Words())
            occupied.insert(PdfLexoraTableCellAssigner::FindBestColumnIndex(word, columns));
        const bool p = occupied.count(index - 1) > 0;
        const bool q = occupied.count(index) > 0;
        previous += p ? 1 : 0;
        current += q ? 1 : 0;
        both += (p && q) ? 1 : 0;
    }
    const int count = int(lines.size());
    // The column must be filled often enough to matter, nearly always together with its left
    // neighbour, and that neighbour must be common itself. With 20 lines, 6 filled, 5 of them
    // shared and the neighbour on 15, the tests read 6 against 5, 0.83 against 0.66 and 0.75
    // against 0.28, so the column counts as a continuation.
    return current >= std::max(2, CeilCount(0.22 * count)) && double(both) / std::max(1, current) >= 0.66
           && double(previous) / count >= 0.28;
}

} // namespace qzo
