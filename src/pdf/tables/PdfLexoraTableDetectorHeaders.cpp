// Header attachment of the table detector: the few lines right above an accepted table that read
// as its header are attached as header rows, through a rectangular rebuild of the whole region
// or through header columns inferred from the table's own lines.

#include "pdf/tables/PdfLexoraTableDetector.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraHeaderLineFit.h"
#include "pdf/tables/PdfLexoraTableAnchorColumns.h"
#include "pdf/tables/PdfLexoraTableCellAssigner.h"
#include "pdf/tables/PdfLexoraTableSpanInferer.h"
#include "pdf/tables/text/PdfLexoraProseLineBarriers.h"
#include "pdf/tables/text/PdfLexoraPositionClusters.h"
#include "pdf/tables/text/PdfLexoraRectangularWordTableDetector.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;
using wordgrid::CeilCount;
using wordgrid::FloorCount;

// The upward walk stops once this many lines are accepted, so a table never gains more than three
// header rows from the lines above when it is not rebuilt.
constexpr int MostHeaderLines = 3;
// The limit is a distance in page lines, so blank and rejected lines use it up as well.
constexpr int LinesSearchedAbove = 10;

bool HasSentence(const PdfLexoraTextLine& line)
{
    return PdfLexoraHeaderLineFit::ReadsAsSentence(line);
}

// Share of the line's words that hold a digit. The header tests reject a line above 0.35: two such
// words out of six give 0.33 and pass, three out of six give 0.5 and fail. A line without words
// yields 0.0 instead of a division by zero, so callers check the word count themselves.
double StructuralShare(const PdfLexoraTextLine& line)
{
    if (line.Words().empty())
        return 0.0;
    const auto structural = std::count_if(line.Words().begin(), line.Words().end(),
                                          PdfLexoraTableDetector::IsHeaderStructuralWord);
    return double(structural) / double(line.Words().size());
}

// Vertical positions grow upwards here, so the free space lies between the bottom of the upper
// line and the top of the lower one. Overlapping lines would give a negative value and count as
// zero.
double Gap(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower)
{
    return std::max(0.0, upper.Bottom() - lower.Top());
}

// The allowed gap is at least 96 and grows with the text only once the mean height exceeds 12:
// heights of 14 and 16 average 15 and allow 120. The floor of 1.0 on the height guards against
// degenerate lines.
bool IsCloseEnough(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower)
{
    const double height = std::max(1.0, (upper.Height() + lower.Height()) / 2.0);
    return Gap(upper, lower) <= std::max(96.0, 8.0 * height);
}

bool IsPositionedWithWords(const PdfLexoraTextLinePtr& line)
{
    return line && line->HasPosition() && !line->Words().empty();
}

// Averages the filled cells over the given rows. No rows give 0.0, which fails both callers, as
// each asks for at least 3.0.
double MeanNonBlankCells(const std::vector<PdfLexoraTableRow>& rows)
{
    if (rows.empty())
        return 0.0;
    double filled = 0.0;
    for (const PdfLexoraTableRow& row : rows) {
        filled += double(std::count_if(row.Cells().begin(), row.Cells().end(),
                                       [](const PdfLexoraTableCell& cell) { return !Analyzer::IsBlank(cell.Text()); }));
    }
    return filled / double(rows.size());
}

struct WordReach
{
    // The infinities make the first word set both edges. Without any word they stay in place and
    // the width would be minus infinity, so callers make sure beforehand that there are words.
    double Left = std::numeric_limits<double>::infinity();
    double Right = -std::numeric_limits<double>::infinity();
};

void Widen(WordReach& reach, const PdfLexoraTextLine& line)
{
    for (const PdfLexoraWord& word : line.Words()) {
        reach.Left = std::min(reach.Left, word.Left);
        reach.Right = std::max(reach.Right, word.Right);
    }
}

WordReach ReachOf(const PdfLexoraTextLine& line)
{
    WordReach reach;
    Widen(reach, line);
    return reach;
}

// Each line is dereferenced unchecked, so the list must not hold null pointers.
WordReach ReachOf(const PdfLexoraTextLineList& lines)
{
    WordReach reach;
    for (const PdfLexoraTextLinePtr& line : lines)
        Widen(reach, *line);
    return reach;
}

} // namespace

// The result has one entry per input table, in the same order. A table that is null, framed or
// gets no header still goes through the row normalisation.
PdfLexoraTableList PdfLexoraTableDetector::AttachAcceptedTableHeaders(const PdfLexoraTextLineList& lines,
                                                                      const PdfLexoraTableList& tables,
                                                                      const PdfLexoraTableList& framed)
{
    PdfLexoraTableList result;
    for (const PdfLexoraTablePtr& table : tables) {
        // A ruled table ends at its outer rulings: the lines above its frame are no cells of it.
        const bool isFramed = IsFramed(table, framed);
        PdfLexoraTablePtr attached = table && !isFramed ? TryAttachAcceptedTableHeader(lines, *table) : nullptr;
        result.push_back(NormalizeRepeatedFragmentRows(attached ? attached : table));
    }
    return result;
}

// Returns a new table with header rows on top, or null when the given table should stay as it is.
// The header lines are first collected and checked against the body, then the rectangular rebuild
// is tried, and only if that yields nothing are the header rows built from inferred columns.
PdfLexoraTablePtr PdfLexoraTableDetector::TryAttachAcceptedTableHeader(const PdfLexoraTextLineList& lines,
                                                                       const PdfLexoraTable& table)
{
    if (table.StartLineIndex() <= 0 || table.Rows().size() < 4)
        return nullptr;
    qint32 headerStart = table.StartLineIndex();
    bool continued = false;
    const PdfLexoraTextLineList header = FindAcceptedTableHeaderLines(lines, table, headerStart, continued);
    if (header.empty())
        return nullptr;
    const PdfLexoraTextLinePtr bodyAnchor = SelectHeaderBodyAnchorLine(lines, table);
    // Lines that continue the table's own header row skip the stricter anchor test, since its
    // minimum of four words would reject short upper lines of wrapped headers. The header list is
    // not empty here, so there is an anchor line to dereference.
    if (!bodyAnchor
        || (!continued && !CanAttachAcceptedTableHeader(*SelectHeaderAnchorLine(header), *bodyAnchor, table)))
        return nullptr;
    // The end index is inclusive and may lie beyond the page, so it is clamped. The check that
    // follows keeps the iterator range from running backwards.
    const qint32 last = std::min(table.EndLineIndex(), qint32(lines.size()) - 1);
    const PdfLexoraTextLineList region = last < table.StartLineIndex()
        ? PdfLexoraTextLineList{}
        : PdfLexoraTextLineList(lines.begin() + table.StartLineIndex(), lines.begin() + last + 1);
    if (!std::all_of(header.begin(), header.end(), [&](const PdfLexoraTextLinePtr& line) {
            return PdfLexoraHeaderLineFit::LinesUpWithColumns(*line, region);
        }))
        return nullptr;
    // The rebuild comes before the test for an own header row, so a successful one is returned
    // whether or not the table already had a header.
    PdfLexoraTablePtr rebuilt;
    if (!HasCollapsedPhysicalRows(table)
        && TryRebuildHeaderAttachedRegionWithRectangularDetector(lines, table, header, headerStart, rebuilt))
        return rebuilt;

    // Lines above a table that has a header row of its own are its header only when they
    // continue that row, or when they are set in bold over a row that is not (the table took its
    // first body row for its header). Otherwise they are left out and the table keeps its rows.
    const bool ownHeader = std::any_of(table.Rows().begin(), table.Rows().end(),
                                       [](const PdfLexoraTableRow& row) { return row.IsHeader(); });
    const PdfLexoraTextLinePtr& first = lines[std::size_t(table.StartLineIndex())];
    const bool boldOverBody = first && first->HasPosition() && !first->IsBold()
        && std::all_of(header.begin(), header.end(), [](const PdfLexoraTextLinePtr& line) { return line->IsBold(); });
    if (ownHeader && !continued && !boldOverBody)
        return nullptr;
    // The widest row sets how many columns the header may have, which keeps the new rows in step
    // with the existing ones.
    const PdfLexoraTableColumnList columns = InferHeaderColumns(lines, table, header, GetMaximumColumnCount(table));
    // Without columns the header's words would have nowhere to go: the table stays as it is.
    if (columns.empty())
        return nullptr;
    const PdfLexoraTableCellAssigner assigner;
    RowList rows;
    // Each collected line becomes one header row, top line first, with its words placed into the
    // inferred columns.
    for (const PdfLexoraTextLinePtr& line : header)
        rows.emplace_back(assigner.CreateRow(PdfLexoraTableTextRow{{line}}, columns).Cells(), true);
    // The lines above are the header. The table's own header rows stay header rows when the
    // lines above continue them; otherwise they lie below the header and are body rows, their
    // cells one per column again.
    for (const PdfLexoraTableRow& row : table.Rows()) {
        if (!row.IsHeader() || continued) {
            rows.push_back(row);
            continue;
        }
        // Covered cells are kept as empty cells instead of being dropped, so the cells after them
        // stay in their columns.
        CellList cells;
        for (const PdfLexoraTableCell& cell : row.Cells())
            cells.emplace_back(cell.IsCovered() ? QString() : cell.Text(), 1, 1, false);
        rows.emplace_back(std::move(cells), false);
    }
    // Spans are inferred for header rows only. The table now starts at the topmost header line,
    // while its end does not move.
    return PdfLexoraTable::Create(PdfLexoraTableSpanInferer().ApplySpans(rows, PdfLexoraTableSpanInferenceMode::HeaderOnly),
                                  headerStart, table.EndLineIndex());
}

// Walks upwards from the table and collects its header lines in reading order. Rejected lines are
// skipped until a first line is accepted; after that, the next rejected line ends the header.
// headerStart may have moved even when the result is empty, so it is meaningful only with a
// non-empty result.
PdfLexoraTextLineList PdfLexoraTableDetector::FindAcceptedTableHeaderLines(const PdfLexoraTextLineList& lines,
                                                                          const PdfLexoraTable& table,
                                                                          qint32& headerStart, bool& continued)
{
    const qint32 start = table.StartLineIndex();
    headerStart = start;
    continued = false;
    const PdfLexoraTextLinePtr bodyAnchor = SelectHeaderBodyAnchorLine(lines, table);
    if (!bodyAnchor || start > qint32(lines.size()))
        return {};
    PdfLexoraTextLineList header;
    const double contentWidth = PdfLexoraProseLineBarriers::ContentWidth(lines);
    for (qint32 index = start - 1; index >= std::max(0, start - LinesSearchedAbove); --index) {
        if (int(header.size()) >= MostHeaderLines)
            break;
        const PdfLexoraTextLinePtr& line = lines[std::size_t(index)];
        if (!line || Analyzer::IsBlank(line->Text()))
            continue;
        // A line of running prose or a caption is never a header, nor is anything above it: the walk would
        // otherwise pass over a paragraph and take a line of it or the heading above it.
        if (PdfLexoraProseLineBarriers::IsBarrier(*line, contentWidth))
            break;
        if (CanUseHeaderGroupLine(*line, *bodyAnchor, header)) {
            // The walk runs bottom to top, so inserting at the front keeps page order. It also
            // makes the front line the reference for the next candidate further up.
            header.insert(header.begin(), line);
            headerStart = index;
        } else if (!header.empty()) {
            break;
        }
    }
    // One line of four or more words is enough to accept the whole group. A group of only two- and
    // three-word lines is accepted only when it continues the table's header row.
    const bool wideEnough = std::any_of(header.begin(), header.end(),
                                        [](const PdfLexoraTextLinePtr& line) { return line->Words().size() >= 4; });
    // Lines set as tightly above the table's header row as the lines of one cell are its upper
    // lines (the first lines of wrapped column headers, a group name over some of them), however
    // few their words.
    const PdfLexoraTextLinePtr first = start < qint32(lines.size()) ? lines[std::size_t(start)] : nullptr;
    // The last collected line is the one nearest to the table, so its spacing to the table's first
    // line decides whether both belong to the same header.
    continued = !header.empty() && !table.Rows().empty() && table.Rows().front().IsHeader() && first
        && first->HasPosition() && !header.back()->Words().empty()
        && PdfLexoraTextLineMetrics::SetsOneCell(*header.back(), *first);
    return wideEnough || continued ? header : PdfLexoraTextLineList{};
}

// Picks the table line that header candidates are measured against: the widest one with at least
// four words that does not read as a sentence, the earlier one on a tie. If none qualifies, the
// table's first line is used whatever its content; it can be null, which the callers check.
PdfLexoraTextLinePtr PdfLexoraTableDetector::SelectHeaderBodyAnchorLine(const PdfLexoraTextLineList& lines,
                                                                        const PdfLexoraTable& table)
{
    PdfLexoraTextLineList region;
    TryGetRegionLines(lines, table, region);
    PdfLexoraTextLinePtr widest;
    for (const PdfLexoraTextLinePtr& line : region) {
        if (!line->HasPosition() || line->Words().size() <= 3 || HasSentence(*line))
            continue;
        if (!widest || CalculateHeaderLineWidth(*line) > CalculateHeaderLineWidth(*widest))
            widest = line;
    }
    if (widest)
        return widest;
    const qint32 start = table.StartLineIndex();
    if (start < 0 || start >= qint32(lines.size()))
        return nullptr;
    return lines[std::size_t(start)];
}

// The line with the most words wins, and width decides between equal counts. An empty list gives
// null.
PdfLexoraTextLinePtr PdfLexoraTableDetector::SelectHeaderAnchorLine(const PdfLexoraTextLineList& headerLines)
{
    PdfLexoraTextLinePtr best;
    for (const PdfLexoraTextLinePtr& line : headerLines) {
        if (!best || line->Words().size() > best->Words().size()
            || (line->Words().size() == best->Words().size()
                && CalculateHeaderLineWidth(*line) > CalculateHeaderLineWidth(*best)))
            best = line;
    }
    return best;
}

// Measured between the outermost word edges, not from the line's own bounds.
double PdfLexoraTableDetector::CalculateHeaderLineWidth(const PdfLexoraTextLine& line)
{
    if (line.Words().empty())
        return 0.0;
    const WordReach reach = ReachOf(line);
    return reach.Right - reach.Left;
}

// Loose test for a single line during the walk. It is compared with the topmost line accepted so
// far, or with the body anchor for the first one, so a stacked header is followed from line to
// line.
bool PdfLexoraTableDetector::CanUseHeaderGroupLine(const PdfLexoraTextLine& line, const PdfLexoraTextLine& bodyAnchor,
                                                   const PdfLexoraTextLineList& headerLines)
{
    if (!line.HasPosition() || line.Words().size() < 2 || HasSentence(line))
        return false;
    if (StructuralShare(line) > 0.35)
        return false;
    const PdfLexoraTextLine& reference = headerLines.empty() ? bodyAnchor : *headerLines.front();
    if (!IsCloseEnough(line, reference))
        return false;
    // A short group name must sit over part of the reference line, while a line of four or more
    // words passes without any overlap.
    return CalculateLineOverlapRatio(line, reference) >= 0.18 || line.Words().size() >= 4;
}

// Stricter test for the header as a whole, made on its anchor line: at least four words, few
// digits, near the body and overlapping it by 0.35, over a table of four or more columns.
bool PdfLexoraTableDetector::CanAttachAcceptedTableHeader(const PdfLexoraTextLine& headerAnchor,
                                                          const PdfLexoraTextLine& bodyAnchor,
                                                          const PdfLexoraTable& table)
{
    if (!headerAnchor.HasPosition() || !bodyAnchor.HasPosition() || headerAnchor.Words().size() < 4
        || HasSentence(headerAnchor))
        return false;
    if (StructuralShare(headerAnchor) > 0.35 || !IsCloseEnough(headerAnchor, bodyAnchor))
        return false;
    const int columns = GetMaximumColumnCount(table);
    if (CalculateLineOverlapRatio(headerAnchor, bodyAnchor) < 0.35 || columns < 4)
        return false;
    // Rows must be filled well enough on average for the table to be worth a header. Up to eight
    // columns the minimum is 3.0 cells; twelve columns require 4.2.
    return MeanNonBlankCells(table.Rows()) >= std::max(3.0, 0.35 * columns);
}

double PdfLexoraTableDetector::CalculateLineOverlapRatio(const PdfLexoraTextLine& first,
                                                         const PdfLexoraTextLine& second)
{
    if (first.Words().empty() || second.Words().empty())
        return 0.0;
    const WordReach a = ReachOf(first);
    const WordReach b = ReachOf(second);
    const double overlap = std::max(0.0, std::min(a.Right, b.Right) - std::max(a.Left, b.Left));
    return overlap / std::max(1.0, std::min(a.Right - a.Left, b.Right - b.Left));
}

// A single digit anywhere in the cleaned word is enough to make it structural.
bool PdfLexoraTableDetector::IsHeaderStructuralWord(const PdfLexoraWord& word)
{
    const QString cleaned = Analyzer::CleanToken(word.Text);
    return std::any_of(cleaned.cbegin(), cleaned.cend(), Analyzer::IsDecimalDigit);
}

// True when the table has clearly fewer rows than the page lines it covers, so several lines were
// folded into one row. Over 20 lines the limit is 14 rows: 14 count as collapsed, 15 do not. Spans
// of up to five lines are too short to judge. The caller then skips the rebuild.
bool PdfLexoraTableDetector::HasCollapsedPhysicalRows(const PdfLexoraTable& table)
{
    const qint64 span = qint64(table.EndLineIndex()) - qint64(table.StartLineIndex()) + 1;
    if (span <= 5 || table.Rows().empty())
        return false;
    return qint64(table.Rows().size()) <= std::max<qint64>(4, FloorCount(0.72 * double(span)));
}

// Runs the rectangular detector over the header lines and the table lines together. On failure it
// returns false and leaves the output null, and the caller goes on with inferred columns.
bool PdfLexoraTableDetector::TryRebuildHeaderAttachedRegionWithRectangularDetector(
    const PdfLexoraTextLineList& lines, const PdfLexoraTable& table, const PdfLexoraTextLineList& headerLines,
    qint32 headerStart, PdfLexoraTablePtr& rebuilt)
{
    rebuilt.reset();
    // Each region line with its page index, so that the rebuilt table ends on the page line its
    // last row comes from even when blank or unplaced lines were left out of the region.
    PdfLexoraTextLineList region = headerLines;
    std::vector<qint32> pageIndexes;
    for (qint32 index = headerStart; index < table.StartLineIndex() && index < qint32(lines.size()); ++index) {
        // Lines are matched by pointer, so blank lines between header lines get no entry and the
        // indexes stay parallel to the region.
        if (std::find(headerLines.begin(), headerLines.end(), lines[std::size_t(index)]) != headerLines.end())
            pageIndexes.push_back(index);
    }
    PdfLexoraTextLineList tableLines;
    TryGetRegionLines(lines, table, tableLines);
    for (qint32 offset = 0; offset < qint32(tableLines.size()); ++offset) {
        if (IsPositionedWithWords(tableLines[std::size_t(offset)])) {
            region.push_back(tableLines[std::size_t(offset)]);
            // The offset counts all region lines, including those left out here, so adding it to
            // the table's start still gives the page line.
            pageIndexes.push_back(table.StartLineIndex() + offset);
        }
    }
    // At least five lines are needed, and both lists must match entry for entry, because the end
    // line is looked up by position below.
    if (region.size() <= 4 || pageIndexes.size() != region.size())
        return false;
    PdfLexoraTablePtr candidate;
    if (!PdfLexoraRectangularWordTableDetector().TryRebuildKnownRegion(headerStart, region, candidate) || !candidate
        || !IsUsableHeaderAttachedRebuild(*candidate, table))
        return false;
    const qint64 covered = qint64(candidate->EndLineIndex()) - qint64(headerStart);
    if (covered < 0 || covered >= qint64(pageIndexes.size()))
        return false;
    rebuilt = PdfLexoraTable::Create(candidate->Rows(), headerStart, pageIndexes[std::size_t(covered)]);
    return true;
}

// Accepts a rebuild only if it loses no rows, has a header and body rows, and stays plausible in
// its columns.
bool PdfLexoraTableDetector::IsUsableHeaderAttachedRebuild(const PdfLexoraTable& rebuilt,
                                                           const PdfLexoraTable& original)
{
    const bool hasHeader = std::any_of(rebuilt.Rows().begin(), rebuilt.Rows().end(),
                                       [](const PdfLexoraTableRow& row) { return row.IsHeader(); });
    if (rebuilt.Rows().size() < original.Rows().size() || !hasHeader)
        return false;
    const int rebuiltColumns = GetMaximumColumnCount(rebuilt);
    const int originalColumns = GetMaximumColumnCount(original);
    RowList body;
    std::copy_if(rebuilt.Rows().begin(), rebuilt.Rows().end(), std::back_inserter(body),
                 [](const PdfLexoraTableRow& row) { return !row.IsHeader(); });
    if (body.empty())
        return false;
    // Up to 18 columns are always allowed, and beyond that four more than the original had: 16
    // original columns allow 20. Only body rows count towards the fill, so a full header cannot
    // hide a sparse body.
    return rebuiltColumns > 3 && rebuiltColumns <= std::max(originalColumns + 4, 18)
        && MeanNonBlankCells(body) >= std::max(3.0, 0.26 * rebuiltColumns) && !HasTrailingProseRows(rebuilt.Rows());
}

// Derives columns from where the words of the table's lines begin, adjusts them to the header
// words and reduces them to columnCount. The result is empty when there are no usable lines or no
// columns.
PdfLexoraTableColumnList PdfLexoraTableDetector::InferHeaderColumns(const PdfLexoraTextLineList& lines,
                                                                    const PdfLexoraTable& table,
                                                                    const PdfLexoraTextLineList& headerLines,
                                                                    int columnCount)
{
    PdfLexoraTextLineList region;
    TryGetRegionLines(lines, table, region);
    PdfLexoraTextLineList body;
    std::copy_if(region.begin(), region.end(), std::back_inserter(body), IsPositionedWithWords);
    if (body.empty() || columnCount <= 0)
        return {};
    std::vector<double> heights;
    std::vector<HeaderAnchorPoint> points;
    for (int number = 0; number < int(body.size()); ++number) {
        heights.push_back(body[std::size_t(number)]->Height());
        // The line number goes with each left edge so that a cluster can be judged by the lines
        // supporting it, not by its number of words.
        for (const PdfLexoraWord& word : body[std::size_t(number)]->Words())
            points.push_back({word.Left, number});
    }
    const double height = PdfLexoraTableStatistics::Median(heights, 10.0);
    // With a median height of 10, left edges are clustered with a tolerance of 7.2, and with 20
    // body lines a cluster needs support from four of them. At least two lines are required
    // however short the body is.
    std::vector<double> anchors = ClusterHeaderColumnAnchors(points, std::max(5.0, 0.72 * height),
                                                             std::max(2, CeilCount(0.18 * double(body.size()))));
    anchors = MergeHeaderAnchors(anchors, headerLines, body, height);
    // columnCount is at least 1 here, so there are two or more anchors whenever the loop runs and
    // each pass removes one; it cannot run forever.
    while (int(anchors.size()) > columnCount)
        anchors = RemoveClosestHeaderAnchor(anchors);

    const WordReach reach = ReachOf(body);
    const double left = reach.Left - 1.0;
    PdfLexoraTableColumnList columns;
    // Too few anchors to trust means columns of equal width. For six columns at least four anchors
    // are needed; with three, and words from 51 to 349, the range 50 to 350 is split into columns
    // 50 wide. Tables of fewer than four columns end up here every time, as their anchors were cut
    // to columnCount.
    if (int(anchors.size()) < std::max(4, columnCount / 2)) {
        const double width = std::max(1.0, reach.Right + 1.0 - left);
        for (int column = 0; column < columnCount; ++column)
            columns.push_back({left + column * width / columnCount, left + width * (column + 1) / columnCount});
        return columns;
    }
    return PdfLexoraTableAnchorColumns::Create(anchors, left, reach.Right + 1.0);
}

std::vector<double> PdfLexoraTableDetector::ClusterHeaderColumnAnchors(const std::vector<HeaderAnchorPoint>& points,
                                                                       double tolerance, int minimumLines)
{
    std::vector<PdfLexoraPositionClusters::Position> positions;
    positions.reserve(points.size());
    for (const HeaderAnchorPoint& point : points)
        positions.push_back({point.X, point.LineNumber});
    return PdfLexoraPositionClusters::SupportedMeans(PdfLexoraPositionClusters::Build(std::move(positions), tolerance),
                                                     minimumLines);
}

// Fits the body anchors to the header words. A word near an anchor pulls it halfway over: with a
// height of 10 the tolerance is 8.2, so a word at 106 moves an anchor at 100 to 103. A word near
// none adds an anchor only if the body supports it.
std::vector<double> PdfLexoraTableDetector::MergeHeaderAnchors(const std::vector<double>& anchors,
                                                               const PdfLexoraTextLineList& headerLines,
                                                               const PdfLexoraTextLineList& bodyLines,
                                                               double medianHeight)
{
    std::vector<double> merged = anchors;
    const double mergeTolerance = std::max(7.0, 0.82 * medianHeight);
    const double supportTolerance = std::max(10.0, 1.15 * medianHeight);
    for (const PdfLexoraTextLinePtr& line : headerLines) {
        for (const PdfLexoraWord& word : line->Words()) {
            const double x = word.Left;
            // This takes the first anchor within tolerance, not the nearest. Anchors added for
            // earlier header words are matched too, so words stacked over several header lines
            // share one.
            const auto near = std::find_if(merged.begin(), merged.end(),
                                           [&](double anchor) { return std::abs(x - anchor) <= mergeTolerance; });
            if (near != merged.end())
                *near = (*near + x) / 2.0;
            else if (HasHeaderAnchorBodySupport(x, bodyLines, supportTolerance))
                merged.push_back(x);
        }
    }
    // New anchors were appended at the end, and removing the closest pair relies on neighbours
    // being in ascending order.
    std::sort(merged.begin(), merged.end());
    return merged;
}

// Counts body lines, not words, that have a word starting or centred near x, so one crowded line
// cannot support an anchor alone. Checking the centre also finds columns whose text is not
// left-aligned with the header. Of 20 lines, three must agree.
bool PdfLexoraTableDetector::HasHeaderAnchorBodySupport(double x, const PdfLexoraTextLineList& bodyLines,
                                                        double tolerance)
{
    const auto supporting = std::count_if(bodyLines.begin(), bodyLines.end(), [&](const PdfLexoraTextLinePtr& line) {
        return std::any_of(line->Words().begin(), line->Words().end(), [&](const PdfLexoraWord& word) {
            return std::abs(word.Left - x) <= tolerance || std::abs((word.Left + word.Right) * 0.5 - x) <= tolerance;
        });
    });
    return supporting >= std::max(2, CeilCount(0.14 * double(bodyLines.size())));
}

// Expects ascending anchors and drops the right one of the closest pair, the leftmost pair on a
// tie: 50, 120, 126, 200 becomes 50, 120, 200. Fewer than two anchors come back unchanged.
std::vector<double> PdfLexoraTableDetector::RemoveClosestHeaderAnchor(const std::vector<double>& anchors)
{
    std::vector<double> result = anchors;
    if (anchors.size() < 2)
        return result;
    std::size_t closest = 1;
    for (std::size_t index = 2; index < anchors.size(); ++index) {
        if (anchors[index] - anchors[index - 1] < anchors[closest] - anchors[closest - 1])
            closest = index;
    }
    result.erase(result.begin() + std::ptrdiff_t(closest));
    return result;
}

} // namespace qzo
