// Column search of the coordinate table detector: lines are cut into cell fragments at gaps that
// are wide for the region, and the columns sit where fragment centres or left edges recur.

#include "pdf/tables/text/PdfLexoraCoordinateTableDetector.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/tables/text/PdfLexoraPositionClusters.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace qzo {

namespace {

// Turns the horizontal gaps between words into column boundaries. A line is first measured into
// left-ordered extents and its positive gaps; the gaps of all lines in a set, taken together, give
// one threshold, and a gap that reaches it cuts a line into fragments. Fragment centres and left
// edges are clustered separately, one of the two anchor lists is chosen, and the midpoints between
// its anchors become boundaries unless too many fragments run across them. The functions keep no
// state between calls, but the order matters: the threshold needs the median line height, and the
// cutting needs the threshold.
constexpr int MinimumPositionedLines = 4;
constexpr int MinimumFragments = 16;
constexpr std::size_t MinimumAnchors = 4;
constexpr std::size_t MaximumAnchors = 16;
constexpr double FallbackHeight = 10.0;

struct WordExtent
{
    double Left = 0.0;
    double Right = 0.0;
    std::size_t Index = 0; // the word's place in its line
};

// The extents of a line's words by left edge (stable); sorting extents rather than words keeps
// the many windows of a page from copying every word's texts.
std::vector<WordExtent> SortedExtents(const PdfLexoraTextLine& line)
{
    std::vector<WordExtent> extents;
    extents.reserve(line.Words().size());
    for (std::size_t index = 0; index < line.Words().size(); ++index)
        extents.push_back({line.Words()[index].Left, line.Words()[index].Right, index});
    // Words with the same left edge keep their order in the line, which settles which of them
    // counts as the word before in the gap test.
    std::stable_sort(extents.begin(), extents.end(),
                     [](const WordExtent& a, const WordExtent& b) { return a.Left < b.Left; });
    return extents;
}

// The first extent of every fragment: a word opens one when its gap to the word before reaches
// the threshold.
template <typename Extents>
std::vector<std::size_t> FragmentStarts(const Extents& extents, double threshold)
{
    std::vector<std::size_t> starts;
    for (std::size_t index = 0; index < extents.size(); ++index) {
        // The first extent opens a fragment whatever the threshold, so a line with words has at
        // least one start and an empty line has none. The gap runs from the right edge of the
        // extent directly before, the same distance that MeasureProjectedLine records.
        if (index == 0 || extents[index].Left - extents[index - 1].Right >= threshold)
            starts.push_back(index);
    }
    return starts;
}

bool IsUsableAnchorList(const std::vector<double>& anchors)
{
    // Both limits are inclusive. ClusterProjectedCenters already cuts its result to the upper one,
    // so that limit matters only for lists a caller builds in another way.
    return anchors.size() >= MinimumAnchors && anchors.size() <= MaximumAnchors;
}

// `ascending` reads the gaps by rank, smallest first; `median` is their median.
template <typename AscendingGaps>
double CellGapThreshold(const AscendingGaps& ascending, double median, double medianLineHeight)
{
    // Without positive gaps there is nothing to rank, and count - 1 below would wrap around. The
    // height alone decides: a median height of 10 gives 8, and heights up to 5 give 4.
    if (ascending.empty())
        return std::max(4.0, 0.8 * medianLineHeight);
    const std::size_t count = ascending.size();
    // For 8 gaps the two ranks are 6 and 7, so these are the second widest and the widest gap.
    const double q75 = ascending[std::min(count - 1, std::size_t(wordgrid::FloorCount(0.75 * double(count))))];
    const double q88 = ascending[std::min(count - 1, std::size_t(wordgrid::FloorCount(0.88 * double(count))))];
    // Usually the larger of q75 and 2.6 medians wins, but q88 caps it. If every gap is 12 wide,
    // 2.6 medians would be 31.2 and nothing would be cut; the cap brings the threshold back to 12,
    // so each of those gaps cuts. The outer floor, 5.5 for a height of 10, keeps narrow word
    // spaces from cutting, and its 4.0 keeps the threshold above zero.
    return std::max(std::max(4.0, 0.55 * medianLineHeight), std::min(q88, std::max(q75, 2.6 * median)));
}

} // namespace

PdfLexoraCoordinateTableDetector::ProjectedLine PdfLexoraCoordinateTableDetector::MeasureProjectedLine(
    const PdfLexoraTextLine& line)
{
    ProjectedLine measured;
    measured.Height = line.Height();
    // The extremes start inverted so that the first word replaces both. A line without words would
    // keep them, which is why the caller here leaves such lines out.
    measured.Left = std::numeric_limits<double>::infinity();
    measured.Right = -std::numeric_limits<double>::infinity();
    for (const PdfLexoraWord& word : line.Words()) {
        measured.Left = std::min(measured.Left, word.Left);
        measured.Right = std::max(measured.Right, word.Right);
    }
    for (const WordExtent& extent : SortedExtents(line)) {
        measured.Extents.push_back({extent.Left, extent.Right});
        measured.FiniteEdges = measured.FiniteEdges && std::isfinite(extent.Left) && std::isfinite(extent.Right);
    }
    wordgrid::ForEachLeftOrderedNeighbours(line, [&measured](const PdfLexoraWord& previous, const PdfLexoraWord& next) {
        const double gap = next.Left - previous.Right;
        // Touching or overlapping words are left out. Their gaps could never reach a threshold of
        // at least 4, but counting them would pull down the median and the quantiles.
        if (gap > 0.0)
            measured.Gaps.push_back(gap);
    });
    std::sort(measured.Gaps.begin(), measured.Gaps.end());
    return measured;
}

PdfLexoraTableColumnList PdfLexoraCoordinateTableDetector::DetectColumnsFromProjectedCellCenters(
    const PdfLexoraTextLineList& lines)
{
    std::vector<ProjectedLine> measured;
    measured.reserve(lines.size());
    std::vector<double> gaps;
    for (const PdfLexoraTextLinePtr& line : lines) {
        // Skipped lines also do not count towards the minimum number of lines or the support an
        // anchor needs, since both are taken from the measured lines.
        if (line && line->HasPosition() && !line->Words().empty()) {
            measured.push_back(MeasureProjectedLine(*line));
            gaps.insert(gaps.end(), measured.back().Gaps.begin(), measured.back().Gaps.end());
        }
    }
    // Each line's gaps are ascending, but their concatenation is not, and the threshold reads
    // quantiles by rank.
    std::sort(gaps.begin(), gaps.end());
    ProjectedLines positioned;
    // The pointers are taken once the vector is complete, so no later growth can invalidate them.
    // It must outlive the call below.
    for (const ProjectedLine& line : measured)
        positioned.push_back(&line);
    // The threshold is passed as a function because the median height is worked out only inside
    // the call. No gap counter is given, so the fragment minimum is tested after cutting.
    return DetectColumnsFromProjectedLines(
        positioned, [&gaps](double height) { return CalculateCellGapThresholdFromSortedGaps(gaps, height); });
}

PdfLexoraTableColumnList PdfLexoraCoordinateTableDetector::DetectColumnsFromProjectedLines(
    const ProjectedLines& positioned, const std::function<double(double medianLineHeight)>& gapThreshold,
    const std::function<std::size_t(double width)>& gapsAtLeast)
{
    if (positioned.size() < MinimumPositionedLines)
        return {};
    std::vector<double> heights;
    heights.reserve(positioned.size());
    for (const ProjectedLine* line : positioned)
        heights.push_back(line->Height);
    const double height = PdfLexoraTableStatistics::Median(heights, FallbackHeight);
    const double threshold = gapThreshold(height);
    // Four lines give 1.04, so the floor of 2 applies and the fragment minimum stays at 16; 50
    // lines give a support of 13 and a minimum of 4 * 13 = 52. When a gap counter is given, ten
    // lines with five wide gaps make 15 fragments and stop before any cutting.
    const int minimumSupport = std::max(2, wordgrid::CeilCount(0.26 * double(positioned.size())));
    // An anchor is a cluster of fragments from at least `minimumSupport` lines and the clusters
    // share no fragment: too few fragments cannot give enough anchors from centres or left edges.
    const std::size_t fewestFragments =
        std::max<std::size_t>(MinimumFragments, MinimumAnchors * std::size_t(minimumSupport));
    // With finite edges, a line's fragments are one more than its gaps of at least the threshold
    // (above 0), and its gaps are those between its extents: they are counted without cutting.
    if (gapsAtLeast && positioned.size() + gapsAtLeast(threshold) < fewestFragments)
        return {};

    std::vector<ProjectedAnchorPoint> centres;
    std::vector<ProjectedAnchorPoint> lefts;
    std::size_t extentCount = 0;
    for (const ProjectedLine* line : positioned)
        extentCount += line->Extents.size();
    // Every fragment holds at least one extent, so the number of extents bounds all three lists.
    centres.reserve(extentCount);
    lefts.reserve(extentCount);
    std::vector<std::pair<double, double>> fragments;
    fragments.reserve(extentCount);
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    for (int number = 0; number < int(positioned.size()); ++number) {
        const std::vector<ProjectedLine::Extent>& extents = positioned[std::size_t(number)]->Extents;
        // A fragment ends where the next word's gap reaches the threshold (see FragmentStarts).
        double fragmentLeft = std::numeric_limits<double>::infinity();
        double fragmentRight = -std::numeric_limits<double>::infinity();
        for (std::size_t index = 0; index < extents.size(); ++index) {
            // This must stay the same test as in FragmentStarts, or the columns would rest on
            // other fragments than those SplitLineIntoProjectedCellFragments returns for the same
            // threshold.
            if (index > 0 && extents[index].Left - extents[index - 1].Right >= threshold) {
                centres.push_back({(fragmentLeft + fragmentRight) / 2.0, number});
                lefts.push_back({fragmentLeft, number});
                fragments.emplace_back(fragmentLeft, fragmentRight);
                fragmentLeft = std::numeric_limits<double>::infinity();
                fragmentRight = -std::numeric_limits<double>::infinity();
            }
            fragmentLeft = std::min(fragmentLeft, extents[index].Left);
            // Extents are ordered by left edge only, so an earlier word may reach further right
            // than a later one: 10 to 60 followed by 20 to 30 gives a fragment from 10 to 60 with
            // its centre at 35.
            fragmentRight = std::max(fragmentRight, extents[index].Right);
        }
        // No gap follows the last fragment to close it, so it is stored here.
        if (!extents.empty()) {
            centres.push_back({(fragmentLeft + fragmentRight) / 2.0, number});
            lefts.push_back({fragmentLeft, number});
            fragments.emplace_back(fragmentLeft, fragmentRight);
        }
        left = std::min(left, positioned[std::size_t(number)]->Left);
        right = std::max(right, positioned[std::size_t(number)]->Right);
    }
    if (centres.size() < fewestFragments)
        return {};

    // Tolerances grow with the text: a height of 10 allows 8.5 for centres and 7.2 for left edges,
    // while the fixed floors take over for heights below about 7.
    const std::vector<double> anchors = ChooseProjectedAnchorList(
        ClusterProjectedCenters(centres, std::max(6.0, 0.85 * height), minimumSupport),
        ClusterProjectedCenters(lefts, std::max(5.0, 0.72 * height), minimumSupport));
    // The choice can fall back to a list that is too short, so the count is tested again.
    if (anchors.size() < MinimumAnchors)
        return {};

    // A cell runs across no column boundary: where centres of short and long cells of one
    // left-aligned column cluster apart, the long cells cross the midpoint between them on many
    // lines, and that midpoint bounds nothing.
    const int mostCrossing = std::max(1, wordgrid::CeilCount(0.08 * double(positioned.size())));
    // Both comparisons are strict: a fragment that merely ends or starts at x does not cross it.
    const auto crossings = [&fragments](double x) {
        return std::count_if(fragments.begin(), fragments.end(),
                             [x](const std::pair<double, double>& fragment) {
                                 return fragment.first < x && fragment.second > x;
                             });
    };
    // The outer boundaries lie one unit beyond the outermost word edges, so no word touches them.
    std::vector<double> boundaries{left - 1.0};
    for (std::size_t index = 1; index < anchors.size(); ++index) {
        const double midpoint = (anchors[index - 1] + anchors[index]) / 2.0;
        // Dropping a midpoint merges the columns on its two sides. Anchors 50, 150, 160 and 250
        // have midpoints 100, 155 and 205; if too many fragments cross 155, one column spans 100
        // to 205 and four anchors yield three columns.
        if (crossings(midpoint) <= mostCrossing)
            boundaries.push_back(midpoint);
    }
    boundaries.push_back(right + 1.0);
    const double minimumWidth = std::max(5.0, 0.58 * height);
    PdfLexoraTableColumnList columns;
    for (std::size_t index = 1; index < boundaries.size(); ++index) {
        // A strip that is too narrow is dropped, not joined to a neighbour. At height 10 the
        // minimum is 5.8, so boundaries 100, 104 and 200 leave only the column from 104 to 200.
        // Columns may therefore have holes between them.
        if (boundaries[index] - boundaries[index - 1] >= minimumWidth)
            columns.push_back({boundaries[index - 1], boundaries[index]});
    }
    return columns;
}

double PdfLexoraCoordinateTableDetector::CalculateCellGapThreshold(const PdfLexoraTextLineList& positionedLines,
                                                                   double medianLineHeight)
{
    std::vector<double> gaps;
    for (const PdfLexoraTextLinePtr& line : positionedLines) {
        if (!line)
            continue;
        wordgrid::ForEachLeftOrderedNeighbours(*line, [&gaps](const PdfLexoraWord& previous, const PdfLexoraWord& next) {
            const double gap = next.Left - previous.Right;
            if (gap > 0.0)
                gaps.push_back(gap);
        });
    }
    std::sort(gaps.begin(), gaps.end());
    return CalculateCellGapThresholdFromSortedGaps(gaps, medianLineHeight);
}

double PdfLexoraCoordinateTableDetector::CalculateCellGapThresholdFromSortedGaps(const std::vector<double>& gaps,
                                                                                 double medianLineHeight)
{
    // With no gaps the median goes unused, because CellGapThreshold returns its height-based value
    // first.
    return CellGapThreshold(gaps, PdfLexoraTableStatistics::MedianOfAscending(gaps, 3.0), medianLineHeight);
}

double PdfLexoraCoordinateTableDetector::CalculateCellGapThresholdFromSortedGaps(const PdfLexoraRankedGaps& gaps,
                                                                                 double medianLineHeight)
{
    // Both overloads share one formula, so a change to it applies to either source of gaps. The
    // ranked gaps must read in ascending order, as the sorted vector does.
    return CellGapThreshold(gaps, gaps.Median(3.0), medianLineHeight);
}

std::vector<PdfLexoraCoordinateTableDetector::WordList>
PdfLexoraCoordinateTableDetector::SplitLineIntoProjectedCellFragments(const PdfLexoraTextLine& line,
                                                                      double cellGapThreshold)
{
    const std::vector<WordExtent> extents = SortedExtents(line);
    const std::vector<std::size_t> starts = FragmentStarts(extents, cellGapThreshold);
    std::vector<WordList> fragments;
    for (std::size_t index = 0; index < extents.size(); ++index) {
        // Starts are collected in ascending order, as the binary search requires. Index 0 is among
        // them, so a fragment exists before the first word is appended.
        if (std::binary_search(starts.begin(), starts.end(), index))
            fragments.emplace_back();
        // Extents are in left order while the words keep the line's own order, so Index leads back
        // to the right word.
        fragments.back().push_back(line.Words()[extents[index].Index]);
    }
    return fragments;
}

std::vector<double> PdfLexoraCoordinateTableDetector::ClusterProjectedCenters(const std::vector<ProjectedAnchorPoint>& points,
                                                                              double tolerance, int minimumSupport)
{
    using Clusters = PdfLexoraPositionClusters;
    std::vector<Clusters::Position> positions;
    positions.reserve(points.size());
    for (const ProjectedAnchorPoint& point : points)
        positions.push_back({point.X, point.LineNumber});
    std::vector<Clusters::Summary> supported;
    for (const Clusters::Summary& cluster : Clusters::Summarize(std::move(positions), tolerance)) {
        if (cluster.Support >= minimumSupport)
            supported.push_back(cluster);
    }
    // Ordering by support makes the cut below drop the weakest clusters; equal support keeps the
    // order in which Summarize returned them.
    std::stable_sort(supported.begin(), supported.end(), [](const Clusters::Summary& a, const Clusters::Summary& b) {
        return a.Support > b.Support;
    });
    if (supported.size() > MaximumAnchors)
        supported.resize(MaximumAnchors);
    std::vector<double> means;
    means.reserve(supported.size());
    for (const Clusters::Summary& cluster : supported)
        means.push_back(cluster.Mean());
    // The support order is of no use to callers: the spacing score and the column midpoints both
    // take differences or means of neighbours and need ascending positions.
    std::sort(means.begin(), means.end());
    return means;
}

std::vector<double> PdfLexoraCoordinateTableDetector::ChooseProjectedAnchorList(
    const std::vector<double>& centerAnchors, const std::vector<double>& leftEdgeAnchors)
{
    const bool centresUsable = IsUsableAnchorList(centerAnchors);
    const bool leftsUsable = IsUsableAnchorList(leftEdgeAnchors);
    // With both lists usable, the more evenly spaced one wins and a tie goes to the left edges.
    if (centresUsable && leftsUsable)
        return CalculateAnchorSpacingScore(leftEdgeAnchors) >= CalculateAnchorSpacingScore(centerAnchors)
            ? leftEdgeAnchors
            : centerAnchors;
    if (leftsUsable)
        return leftEdgeAnchors;
    if (centresUsable)
        return centerAnchors;
    // Neither list is usable here, so the longer one is returned, the centres on equal length. The
    // result may still be empty or outside the usable range.
    return leftEdgeAnchors.size() > centerAnchors.size() ? leftEdgeAnchors : centerAnchors;
}

double PdfLexoraCoordinateTableDetector::CalculateAnchorSpacingScore(const std::vector<double>& anchors)
{
    // Two anchors have a single difference, which equals its own median and would score a perfect
    // 1 without showing any regularity.
    if (anchors.size() < 3)
        return 0.0;
    std::vector<double> differences;
    for (std::size_t index = 1; index < anchors.size(); ++index)
        differences.push_back(anchors[index] - anchors[index - 1]);
    const double median = PdfLexoraTableStatistics::Median(differences, 0.0);
    if (median <= 0.0)
        return 0.0;
    // Anchors 10, 60, 110 and 300 differ by 50, 50 and 190. The median 50 accepts 17.5 to 137.5,
    // so two of three differences count and the score is about 0.67.
    const auto spaced = std::count_if(differences.begin(), differences.end(), [median](double difference) {
        return difference >= 0.35 * median && difference <= 2.75 * median;
    });
    return double(spaced) / double(differences.size());
}

} // namespace qzo
