/*
 * Turns a page's text lines into tables by the positions of their words, without drawn rules.
 * DetectTables hands a sink to BuildCandidateRegions, which pushes line ranges from three sources:
 * scored windows, expanded regions of the region detector, and runs of lines that share word
 * positions. TryCreateTable takes each range as it arrives and derives columns, rows and spans
 * afresh, so a source only proposes where to look. The sources work independently and may propose
 * the same lines, so the sorted result can hold overlapping tables. What is measured for a page
 * lives in locals of one call, and the methods defined here leave the detector itself unchanged.
 */
#include "pdf/tables/text/PdfLexoraCoordinateTableDetector.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/text/PdfLexoraPositionClusters.h"
#include "pdf/tables/text/PdfLexoraTextTableSupport.h"
#include "pdf/tables/text/PdfLexoraWindowScoreChoice.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;

// The row minimums belong together: the first row counts as the header, so five rows leave the
// four body rows that the window score asks for.
constexpr std::size_t MinimumLines = 5;
constexpr std::size_t MinimumRows = 5;
constexpr std::size_t MinimumBodyRows = 4;
constexpr std::size_t MinimumColumns = 4;
constexpr std::size_t MaximumColumns = 16;
constexpr int ShortestWindowExtra = 4;  // windows of 5 ...
constexpr int LongestWindowExtra = 35;  // ... to 36 lines
constexpr double WindowPassScore = 0.95;
constexpr double WindowTieMargin = 0.03;

using texttable::Required;

bool HasText(const PdfLexoraTextLine& line)
{
    return !Analyzer::IsBlank(line.Text());
}

// Both bounds are inclusive and must be valid indexes: 3 and 7 copy five line pointers. The region
// keeps the page indexes, which later place the table on the page.
PdfLexoraTableRegion MakeRegion(const PdfLexoraTextLineList& lines, int first, int last)
{
    return {PdfLexoraTextLineList(lines.begin() + first, lines.begin() + last + 1), first, last};
}

// Horizontal reach of the words added so far. It starts inverted, from plus to minus infinity, so
// the first word sets both edges, and an extent that met no words still reports itself empty.
struct Extent
{
    double Left = std::numeric_limits<double>::infinity();
    double Right = -std::numeric_limits<double>::infinity();
    bool IsEmpty() const { return !(Left <= Right); }
    void Add(const PdfLexoraTextLine& line)
    {
        for (const PdfLexoraWord& word : line.Words()) {
            Left = std::min(Left, word.Left);
            Right = std::max(Right, word.Right);
        }
    }
};

// Shared width as a part of the narrower extent, so a short line lying wholly within a wide one
// gives 1. For 100 to 300 against 250 to 500 the overlap is 50 and the narrower width 200, which
// gives 0.25. The divisor is held at 1 at least, so an extent of no width cannot divide by zero.
double OverlapRatio(const Extent& first, const Extent& second)
{
    if (first.IsEmpty() || second.IsEmpty())
        return 0.0;
    const double overlap = std::max(0.0, std::min(first.Right, second.Right) - std::max(first.Left, second.Left));
    return overlap / std::max(1.0, std::min(first.Right - first.Left, second.Right - second.Left));
}

// Counts the text lines behind the first `rowCount` visual rows. One row can hold several lines
// when a cell wraps, so a count of rows cannot stand in for a count of lines.
int LinesOfRows(const PdfLexoraTableTextRowList& visualRows, std::size_t rowCount)
{
    int lines = 0;
    for (std::size_t index = 0; index < rowCount && index < visualRows.size(); ++index)
        lines += int(visualRows[index].Lines.size());
    return lines;
}

} // namespace

// Delegates to the other constructor, so the default collaborators pass through the same Required
// calls as injected ones.
PdfLexoraCoordinateTableDetector::PdfLexoraCoordinateTableDetector()
    : PdfLexoraCoordinateTableDetector(
          std::make_shared<const PdfLexoraTableRegionDetector>(), std::make_shared<const PdfLexoraTableColumnDetector>(),
          std::make_shared<const PdfLexoraTableRowGrouper>(), std::make_shared<const PdfLexoraTableCellAssigner>(),
          std::make_shared<const PdfLexoraTableSpanInferer>())
{
}

PdfLexoraCoordinateTableDetector::PdfLexoraCoordinateTableDetector(
    std::shared_ptr<const PdfLexoraTableRegionDetector> regionDetectorInstance,
    std::shared_ptr<const PdfLexoraTableColumnDetector> columnDetectorInstance,
    std::shared_ptr<const PdfLexoraTableRowGrouper> rowGrouperInstance,
    std::shared_ptr<const PdfLexoraTableCellAssigner> cellAssignerInstance,
    std::shared_ptr<const PdfLexoraTableSpanInferer> spanInfererInstance)
    : m_regionDetector(Required(std::move(regionDetectorInstance), "regionDetectorInstance"))
    , m_columnDetector(Required(std::move(columnDetectorInstance), "columnDetectorInstance"))
    , m_rowGrouper(Required(std::move(rowGrouperInstance), "rowGrouperInstance"))
    , m_cellAssigner(Required(std::move(cellAssignerInstance), "cellAssignerInstance"))
    , m_spanInferer(Required(std::move(spanInfererInstance), "spanInfererInstance"))
{
}

// The sink builds a table while the regions are still being produced, so rejected regions are not
// stored.
PdfLexoraTableList PdfLexoraCoordinateTableDetector::DetectTables(const PdfLexoraTextLineList& lines) const
{
    PdfLexoraTableList tables;
    BuildCandidateRegions(lines, [&](const PdfLexoraTableRegion& region) {
        if (PdfLexoraTablePtr table = TryCreateTable(region))
            tables.push_back(std::move(table));
    });
    // Orders by first line and puts the longer table first where two start together. The sort is
    // stable, so tables over the same range keep the order in which their regions were proposed.
    std::stable_sort(tables.begin(), tables.end(), [](const PdfLexoraTablePtr& a, const PdfLexoraTablePtr& b) {
        if (a->StartLineIndex() != b->StartLineIndex())
            return a->StartLineIndex() < b->StartLineIndex();
        return a->EndLineIndex() - a->StartLineIndex() > b->EndLineIndex() - b->StartLineIndex();
    });
    return tables;
}

// Returns null as soon as a stage falls short. The line count is tested after trimming, so a
// region long enough when proposed can still fail here.
PdfLexoraTablePtr PdfLexoraCoordinateTableDetector::TryCreateTable(const PdfLexoraTableRegion& region) const
{
    const PdfLexoraTextLineList lines = TrimRegionLines(region.Lines);
    if (lines.size() < MinimumLines)
        return nullptr;
    const PdfLexoraTableColumnList columns = DetectColumnsFromProjectedCellCenters(lines);
    if (columns.size() < MinimumColumns || columns.size() > MaximumColumns)
        return nullptr;
    const PdfLexoraTableTextRowList visualRows = m_rowGrouper->GroupRows(lines, columns);
    if (visualRows.size() < MinimumRows)
        return nullptr;
    const int columnCount = int(columns.size());
    // Weak trailing rows go first, so the dominant shape is judged on the rows that remain. The
    // column count stays that of the detected columns, whatever rows are dropped.
    const RowList rows =
        TrimRowsOutsideDominantShape(TrimWeakTrailingRows(BuildRows(visualRows, columns)), columnCount);
    if (!HasReliableCoordinateGrid(rows, columnCount))
        return nullptr;
    // Both row trims drop rows from the end only, so the kept rows are the first visual rows and
    // the table ends with their last line: lines of dropped rows stay in the reading flow.
    const int covered = LinesOfRows(visualRows, rows.size());
    return PdfLexoraTable::Create(m_spanInferer->ApplySpans(rows, PdfLexoraTableSpanInferenceMode::Full),
                                  region.StartLineIndex, region.StartLineIndex + covered - 1);
}

// Makes one row per visual row, in the same order, which LinesOfRows relies on when it matches
// kept rows to their lines. The flag is read before the row is added, so it is true for the first
// row alone.
PdfLexoraCoordinateTableDetector::RowList PdfLexoraCoordinateTableDetector::BuildRows(
    const PdfLexoraTableTextRowList& visualRows, const PdfLexoraTableColumnList& columns) const
{
    RowList rows;
    rows.reserve(visualRows.size());
    for (const PdfLexoraTableTextRow& visualRow : visualRows)
        rows.emplace_back(m_cellAssigner->CreateRow(visualRow, columns).Cells(), rows.empty());
    return rows;
}

void PdfLexoraCoordinateTableDetector::BuildCandidateRegions(const PdfLexoraTextLineList& lines,
                                                             const RegionSink& sink) const
{
    BuildProjectedMatrixRegions(lines, sink);
    for (const PdfLexoraTableRegion& region : m_regionDetector->DetectRegions(lines))
        sink(ExpandRegion(lines, region));
    BuildAnchorDenseRegions(lines, sink);
}

// For each line that can start a region, grows a window downwards and proposes the best passing
// end, so a start gives one region at most. Regions of neighbouring starts may overlap. The work
// per page line is done up front, because a line can belong to windows of up to 36 different
// starts.
void PdfLexoraCoordinateTableDetector::BuildProjectedMatrixRegions(const PdfLexoraTextLineList& lines,
                                                                   const RegionSink& sink) const
{
    const int count = int(lines.size());
    // Strong paragraph lines before each index: every window asks for its own count.
    std::vector<int> paragraphsBefore(std::size_t(count) + 1, 0);
    for (int index = 0; index < count; ++index)
        paragraphsBefore[std::size_t(index) + 1] =
            paragraphsBefore[std::size_t(index)] + (lines[index] && IsStrongParagraphLine(*lines[index]) ? 1 : 0);
    // The column search's view of each line, taken once for all the windows that hold it.
    std::vector<std::optional<ProjectedLine>> measured(lines.size());
    for (int index = 0; index < count; ++index) {
        const PdfLexoraTextLinePtr& line = lines[index];
        if (line && line->HasPosition() && !line->Words().empty())
            measured[std::size_t(index)] = MeasureProjectedLine(*line);
    }
    // The gaps of a start's growing windows, ranked once across the page.
    PdfLexoraRankedGaps gaps(measured.size(), [&measured](std::size_t index) {
        return measured[index] ? std::span<const double>(measured[index]->Gaps) : std::span<const double>();
    });
    // These callbacks hold `gaps` by reference and read what it contains when called, so one pair
    // serves all windows. They must be used only while `gaps` matches the lines in `positioned`.
    const std::function<double(double)> gapThreshold = [&gaps](double height) {
        return CalculateCellGapThresholdFromSortedGaps(gaps, height);
    };
    const std::function<std::size_t(double)> gapsAtLeast = [&gaps](double width) { return gaps.CountAtLeast(width); };
    const std::function<std::size_t(double)> noGapCount;
    for (int start = 0; start < count; ++start) {
        if (!lines[start] || !CanStartAnchorDenseRegion(*lines[start]))
            continue;
        PdfLexoraWindowScoreChoice choice(WindowTieMargin);
        const int lastEnd = std::min(start + LongestWindowExtra, count - 1);
        // The windows from `start` grow one line at a time; so do their measured lines and gaps.
        ProjectedLines positioned;
        gaps.Clear();
        // Once a line with an edge that is not finite joins, the flag stays false for the longer
        // windows of this start, and the column search gets the empty function instead of the gap
        // count.
        bool finiteEdges = true;
        for (int end = start; end <= lastEnd; ++end) {
            if (const std::optional<ProjectedLine>& line = measured[std::size_t(end)]) {
                positioned.push_back(&*line);
                gaps.AddLine(std::size_t(end));
                finiteEdges = finiteEdges && line->FiniteEdges;
            }
            // Tested only after the line has been added: the first four lines are too few for a
            // window but belong to the longer ones.
            if (end < start + ShortestWindowExtra)
                continue;
            const int size = end - start + 1;
            const int paragraphs = paragraphsBefore[std::size_t(end) + 1] - paragraphsBefore[std::size_t(start)];
            // One strong paragraph line is tolerated in windows of up to nine lines, then one for
            // each full five: two at 10 lines, seven at 36.
            if (size < int(MinimumLines) || paragraphs > std::max(1, size / 5))
                continue;
            const PdfLexoraTableColumnList columns =
                DetectColumnsFromProjectedLines(positioned, gapThreshold, finiteEdges ? gapsAtLeast : noGapCount);
            // Too few or too many columns fail the score; the window's lines are not copied for them.
            if (columns.size() < MinimumColumns || columns.size() > MaximumColumns)
                continue;
            double score = 0.0;
            if (TryScoreProjectedMatrixWindow(MakeRegion(lines, start, end).Lines, columns, score))
                choice.Offer(score, end);
        }
        if (choice.HasBest())
            sink(MakeRegion(lines, start, choice.BestEnd()));
    }
}

// Judges a window on its rows below the first, which is taken as the header. `score` is 0 when an
// early test fails, but keeps its computed value when only the pass mark is missed, so callers
// must go by the return value.
bool PdfLexoraCoordinateTableDetector::TryScoreProjectedMatrixWindow(const PdfLexoraTextLineList& window,
                                                                     const PdfLexoraTableColumnList& columns,
                                                                     double& score) const
{
    score = 0.0;
    if (columns.size() < MinimumColumns || columns.size() > MaximumColumns)
        return false;
    const PdfLexoraTableTextRowList visualRows = m_rowGrouper->GroupRows(window, columns);
    if (visualRows.size() < MinimumRows)
        return false;
    const RowList rows = BuildRows(visualRows, columns);
    // Skipping the first row is valid because BuildRows gives one row per visual row and at least
    // five are present.
    const RowList body(rows.begin() + 1, rows.end());
    if (body.size() < MinimumBodyRows)
        return false;
    // Each measure is taken only when the ones before it pass.
    const int columnCount = int(columns.size());
    const int stable = CountStableColumns(body, columnCount);
    if (stable < 4)
        return false;
    double occupied = 0.0;
    for (const PdfLexoraTableRow& row : body)
        occupied += CountOccupiedCells(row);
    occupied /= double(body.size());
    // The floor of three filled cells a row decides up to seven stable columns. From eight on the
    // share takes over: 0.38 × 10 asks for 3.8 cells on average.
    if (occupied < std::max(3.0, 0.38 * stable))
        return false;
    const double repeated = CalculateRepeatedOccupancyScore(body, columnCount);
    if (repeated < 0.36)
        return false;
    const double prose = CalculateProseRowRatio(body);
    if (prose > 0.16)
        return false;
    const double spacing = CalculateVisualRowSpacingScore(visualRows);
    // Stable columns and filled cells weigh most. With 5 stable columns, 4 cells a row, repeated
    // 0.6, spacing 1, no prose and 8 body rows the sum is 0.9 + 0.52 + 0.33 + 0.18 + 0.2 = 2.13,
    // well above the pass mark of 0.95.
    score = 0.18 * stable + 0.13 * occupied + 0.55 * repeated + 0.18 * spacing - 0.75 * prose
        + 0.025 * double(body.size());
    return score >= WindowPassScore;
}

// Grows a region upwards over header lines, then downwards over body lines, and cuts it anew from
// the page's lines. The region comes back as it was if it is empty or its indexes do not fit the
// page, since the code below reads its first line and indexes the page with its bounds.
PdfLexoraTableRegion PdfLexoraCoordinateTableDetector::ExpandRegion(const PdfLexoraTextLineList& lines,
                                                                    const PdfLexoraTableRegion& region)
{
    const int count = int(lines.size());
    if (region.Lines.empty() || region.StartLineIndex < 0 || region.EndLineIndex >= count
        || region.EndLineIndex < region.StartLineIndex)
        return region;
    const double height = wordgrid::MedianLineHeight(region.Lines);
    // Stays the region's original first line while `start` moves up. Header candidates are thus
    // measured against it and not against the line just attached, which keeps the climb within one
    // fixed distance.
    const PdfLexoraTextLine& firstLine = *region.Lines.front();
    int start = region.StartLineIndex;
    while (start > 0 && lines[start - 1] && CanAttachHeaderLine(*lines[start - 1], firstLine, height))
        --start;
    int end = region.EndLineIndex;
    while (end + 1 < count && lines[end + 1]) {
        // Measured from the last line with three words or more, so a short group label just
        // attached does not become the yardstick for width and distance.
        const PdfLexoraTextLine& reference = FindLastDenseReferenceLine(lines, start, end);
        const PdfLexoraTextLine& next = *lines[end + 1];
        // A short label that could not attach by itself is let in when the line after it continues
        // the table. Only the label is added in this pass; the line after it is tested on its own
        // in the next one.
        const bool attaches = CanAttachBodyLine(reference, next, height)
            || (end + 2 < count && lines[end + 2] && IsSparseGroupLabelLine(next)
                && CanAttachBodyLine(reference, *lines[end + 2], height));
        if (!attaches)
            break;
        ++end;
    }
    return MakeRegion(lines, start, end);
}

// Walks down the page once, letting a region take lines until one does not join. These regions do
// not overlap, and a run that stays under five lines is passed over whole. The height is the
// median of all the page's lines, whereas ExpandRegion uses that of its region.
void PdfLexoraCoordinateTableDetector::BuildAnchorDenseRegions(const PdfLexoraTextLineList& lines,
                                                               const RegionSink& sink)
{
    const double height = PdfLexoraTextLineMetrics::GetMedianLineHeight(lines);
    const int count = int(lines.size());
    int start = 0;
    while (start < count) {
        if (!lines[start] || !CanStartAnchorDenseRegion(*lines[start])) {
            ++start;
            continue;
        }
        PdfLexoraTextLineList region{lines[start]};
        int next = start + 1;
        while (next < count && lines[next]) {
            // Looks back from the newest line for one with three words or more. The first line has
            // at least four, so the search ends there at the latest.
            const auto dense = std::find_if(region.rbegin(), region.rend(), [](const PdfLexoraTextLinePtr& line) {
                return line->Words().size() >= 3;
            });
            const PdfLexoraTextLine& reference = dense != region.rend() ? **dense : *region.back();
            const PdfLexoraTextLine& line = *lines[next];
            const bool joins = CanAttachWindowLine(region, reference, line, height)
                || (next + 1 < count && lines[next + 1] && IsSparseGroupLabelLine(line)
                    && CanAttachWindowLine(region, reference, *lines[next + 1], height));
            if (!joins)
                break;
            region.push_back(lines[next]);
            ++next;
        }
        if (region.size() >= MinimumLines)
            sink(MakeRegion(lines, start, next - 1));
        // Resumes at the line that did not join, which may start a region of its own. `next` is
        // past `start` by at least one, so the loop always advances.
        start = next;
    }
}

// Also the test for window starts and header lines, so a change here moves all three.
bool PdfLexoraCoordinateTableDetector::CanStartAnchorDenseRegion(const PdfLexoraTextLine& line)
{
    return line.HasPosition() && line.Words().size() >= 4 && !IsStrongParagraphLine(line);
}

bool PdfLexoraCoordinateTableDetector::CanAttachHeaderLine(const PdfLexoraTextLine& candidate,
                                                           const PdfLexoraTextLine& firstLine, double medianLineHeight)
{
    // The allowed gap grows with the type size but has a floor: a median height of 12 allows 36,
    // while 8 still allows 28. The overlap keeps out lines set beside the table's width.
    return CanStartAnchorDenseRegion(candidate)
        && PdfLexoraTextLineMetrics::VerticalGap(candidate, firstLine) <= std::max(28.0, 3.0 * medianLineHeight)
        && HorizontalOverlapRatio(candidate, firstLine) >= 0.35;
}

bool PdfLexoraCoordinateTableDetector::CanAttachBodyLine(const PdfLexoraTextLine& reference,
                                                         const PdfLexoraTextLine& line, double medianLineHeight)
{
    return line.HasPosition() && HasText(line) && !IsStrongParagraphLine(line)
        && PdfLexoraTextLineMetrics::VerticalGap(reference, line) <= std::max(42.0, 4.2 * medianLineHeight)
        && line.Words().size() >= 3 && HorizontalOverlapRatio(reference, line) >= 0.2;
}

// Much looser on distance than CanAttachBodyLine, with 220 as the least limit, and stricter on
// what the line must show. It has to overlap the whole region's width by 0.42 and then give one
// sign of a table: repeated cell spacing, two value-like words, or shared left edges.
bool PdfLexoraCoordinateTableDetector::CanAttachWindowLine(const PdfLexoraTextLineList& region,
                                                           const PdfLexoraTextLine& reference,
                                                           const PdfLexoraTextLine& line, double medianLineHeight)
{
    if (!line.HasPosition() || !HasText(line) || IsStrongParagraphLine(line))
        return false;
    if (PdfLexoraTextLineMetrics::VerticalGap(reference, line) > std::max(220.0, 18.0 * medianLineHeight))
        return false;
    if (line.Words().size() < 3 || CalculateRegionHorizontalOverlap(region, line) < 0.42)
        return false;
    return PdfLexoraTableRegionDetector::HasRepeatedCellSpacing(line, medianLineHeight)
        || CountValueLikeWords(line) >= 2 || SharesEnoughXAnchors(region, line, medianLineHeight);
}

// A line of one to three words without values or sentence punctuation, such as a heading between
// groups of rows. Callers accept it only when the line after it attaches.
bool PdfLexoraCoordinateTableDetector::IsSparseGroupLabelLine(const PdfLexoraTextLine& line)
{
    const std::size_t words = line.Words().size();
    if (!line.HasPosition() || words < 1 || words > 3)
        return false;
    const QStringList tokens = Analyzer::Tokenize(line.Text());
    return std::none_of(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken)
        && !Analyzer::HasSentencePunctuation(line.Text());
}

// Clusters the left edges of the region's words into anchors and counts the line's words that
// start near one. Several words may match the same anchor, as words are counted and not anchors.
bool PdfLexoraCoordinateTableDetector::SharesEnoughXAnchors(const PdfLexoraTextLineList& region,
                                                            const PdfLexoraTextLine& line, double medianLineHeight)
{
    std::vector<double> lefts;
    for (const PdfLexoraTextLinePtr& regionLine : region) {
        for (const PdfLexoraWord& word : regionLine->Words())
            lefts.push_back(word.Left);
    }
    // An anchor needs two edges at least, and more as the region grows: four in a region of 20
    // lines. Chance positions of single words therefore drop out.
    const std::vector<double> anchors =
        ClusterCoordinates(lefts, std::max(5.0, 0.7 * medianLineHeight),
                           std::max(2, wordgrid::CeilCount(0.2 * double(region.size()))));
    if (anchors.size() < 4)
        return false;
    // Wider than the clustering tolerance, 10.2 against 8.4 at a height of 12, because a word is
    // compared with a cluster's mean and may lie off it.
    const double tolerance = std::max(7.0, 0.85 * medianLineHeight);
    const auto matched = std::count_if(line.Words().begin(), line.Words().end(), [&](const PdfLexoraWord& word) {
        return std::any_of(anchors.begin(), anchors.end(),
                           [&](double anchor) { return std::abs(word.Left - anchor) <= tolerance; });
    });
    const double smaller = double(std::min(line.Words().size(), anchors.size()));
    // Set by the smaller of the two counts, so a line with few words is not held to all the
    // anchors. With 12 words and 10 anchors the share is 2.8, so three words must match; two are
    // the least.
    return matched >= std::max(2, wordgrid::CeilCount(0.28 * smaller));
}

int PdfLexoraCoordinateTableDetector::CountValueLikeWords(const PdfLexoraTextLine& line)
{
    return int(std::count_if(line.Words().begin(), line.Words().end(),
                             [](const PdfLexoraWord& word) { return Analyzer::IsValueLikeToken(word.Text); }));
}

// Falls back to the line at `last` when none in the range has three words, so that line must not
// be null. The result refers to a line owned by `lines` and is valid only as long as that line
// lives.
const PdfLexoraTextLine& PdfLexoraCoordinateTableDetector::FindLastDenseReferenceLine(
    const PdfLexoraTextLineList& lines, int first, int last)
{
    for (int index = last; index >= first; --index) {
        if (lines[index] && lines[index]->Words().size() >= 3)
            return *lines[index];
    }
    return *lines[last];
}

// Gives 0 when either line has no words, which fails the thresholds of the callers here.
double PdfLexoraCoordinateTableDetector::HorizontalOverlapRatio(const PdfLexoraTextLine& first,
                                                                const PdfLexoraTextLine& second)
{
    Extent a;
    a.Add(first);
    Extent b;
    b.Add(second);
    return OverlapRatio(a, b);
}

// Uses the union of the region's lines, so a line under one column still counts as overlapping
// when the last line happened to be short.
double PdfLexoraCoordinateTableDetector::CalculateRegionHorizontalOverlap(const PdfLexoraTextLineList& region,
                                                                          const PdfLexoraTextLine& line)
{
    Extent regionExtent;
    for (const PdfLexoraTextLinePtr& regionLine : region) {
        if (regionLine)
            regionExtent.Add(*regionLine);
    }
    Extent lineExtent;
    lineExtent.Add(line);
    return OverlapRatio(regionExtent, lineExtent);
}

// Words of one line can support the same anchor together, because support counts values and not
// lines.
std::vector<double> PdfLexoraCoordinateTableDetector::ClusterCoordinates(std::vector<double> values, double tolerance,
                                                                         int minimumCount)
{
    // Every value counts as a source of its own, so a cluster's support is its count.
    std::vector<PdfLexoraPositionClusters::Position> positions;
    for (std::size_t index = 0; index < values.size(); ++index)
        positions.push_back({values[index], int(index)});
    return PdfLexoraPositionClusters::SupportedMeans(PdfLexoraPositionClusters::Build(std::move(positions), tolerance),
                                                     minimumCount);
}

} // namespace qzo
