/*
 * Finds tables in positioned text lines by looking for words whose left edges, or else centres,
 * line up over several lines. DetectTables tries windows of growing length from each plausible
 * start line, keeps the best one and then lets it take in lines above it. Each window goes through
 * TryCreateTable, which trims the lines, derives columns, groups the lines into rows, fills cells
 * and scores the rows; columns must come first, since grouping and cell filling both depend on
 * them. TryRebuildKnownRegion takes the same path for lines the caller has chosen, but falls back
 * to a table without a score. The detector's methods are const and share no state beyond the three
 * collaborators set at construction.
 */
#include "pdf/tables/text/PdfLexoraRectangularWordTableDetector.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/text/PdfLexoraPositionClusters.h"
#include "pdf/tables/text/PdfLexoraTableWindowChoice.h"
#include "pdf/tables/text/PdfLexoraTextTableSupport.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;

// Also the number of lines that TrimAtRectangleBoundary keeps unexamined, and the fewest
// positioned lines from which columns are derived.
constexpr int MinimumRegionLines = 5;
// One header row and the four body rows that ScoreRows asks for.
constexpr int MinimumRows = 5;
constexpr int MinimumColumns = 4;
constexpr int MaximumColumns = 14;
// Bounds the work for each start line: windows run from 5 to 48 lines, so at most 44 are tried.
// Lines beyond the chosen table are scanned again as possible starts of another.
constexpr int LongestWindow = 48;
constexpr double WindowTieMargin = 0.04;
constexpr double FallbackHeight = 10.0;

// Turns a share of a count into a whole number that still meets the share: 0.18 of 12 lines is
// 2.16 and becomes 3.
int RoundUp(double value)
{
    return static_cast<int>(std::ceil(value));
}

using texttable::Required;

bool IsOccupied(const PdfLexoraTableCell& cell)
{
    return !Analyzer::IsBlank(cell.Text());
}

int WordCount(const PdfLexoraTextLine& line)
{
    return static_cast<int>(line.Words().size());
}

int CountValueLike(const QStringList& tokens)
{
    return static_cast<int>(std::count_if(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken));
}

int CountProseLike(const QStringList& tokens)
{
    return static_cast<int>(std::count_if(tokens.begin(), tokens.end(), Analyzer::IsProseLikeToken));
}

// At least `minimumTokens` tokens of mostly prose, ending or broken by sentence punctuation.
bool IsSentenceText(const QString& text, int minimumTokens)
{
    if (!Analyzer::HasSentencePunctuation(text))
        return false;
    // Callers ask for 7 or 8 tokens at least, so a text without tokens leaves here and the
    // divisions below never have a zero divisor.
    const QStringList tokens = Analyzer::Tokenize(text);
    if (tokens.size() < minimumTokens)
        return false;
    const double count = static_cast<double>(tokens.size());
    // The two shares are tested separately: of 10 tokens, 6 prose-like and 2 value-like give 0.6
    // and 0.2 and pass, while 3 value-like give 0.3 and fail, so a row of words and figures with a
    // full stop in it is not taken for a sentence.
    return CountProseLike(tokens) / count >= 0.58 && CountValueLike(tokens) / count < 0.24;
}

// Copies the lines from first to last, both included, hence the + 1. Neither index is checked, so
// both must lie within the list.
PdfLexoraTextLineList Slice(const PdfLexoraTextLineList& lines, qsizetype first, qsizetype last)
{
    return PdfLexoraTextLineList(lines.begin() + first, lines.begin() + last + 1);
}

} // namespace

PdfLexoraRectangularWordTableDetector::PdfLexoraRectangularWordTableDetector()
    : PdfLexoraRectangularWordTableDetector(std::make_shared<const PdfLexoraTableRowGrouper>(),
                                            std::make_shared<const PdfLexoraTableCellAssigner>(),
                                            std::make_shared<const PdfLexoraTableSpanInferer>())
{
}

PdfLexoraRectangularWordTableDetector::PdfLexoraRectangularWordTableDetector(
    std::shared_ptr<const PdfLexoraTableRowGrouper> rowGrouperInstance,
    std::shared_ptr<const PdfLexoraTableCellAssigner> cellAssignerInstance,
    std::shared_ptr<const PdfLexoraTableSpanInferer> spanInfererInstance)
    : m_rowGrouper(Required(std::move(rowGrouperInstance), "rowGrouperInstance"))
    , m_cellAssigner(Required(std::move(cellAssignerInstance), "cellAssignerInstance"))
    , m_spanInferer(Required(std::move(spanInfererInstance), "spanInfererInstance"))
{
}

// Scans downwards. A start line that yields no accepted window moves the scan on by one line; one
// that yields a table moves it past that table's end, so lines already in a table do not start
// another.
PdfLexoraTableList PdfLexoraRectangularWordTableDetector::DetectTables(const PdfLexoraTextLineList& lines) const
{
    PdfLexoraTableList result;
    const int count = static_cast<int>(lines.size());
    int start = 0;
    while (start < count) {
        if (!lines[start] || !CanStartRegion(*lines[start])) {
            ++start;
            continue;
        }
        PdfLexoraTableWindowChoice choice(WindowTieMargin);
        // The last window ends at the 48th line from the start or at the end of the list. With
        // fewer than five lines left the loop below does not run and nothing is offered.
        const int lastEnd = std::min(start + LongestWindow - 1, count - 1);
        for (int end = start + MinimumRegionLines - 1; end <= lastEnd; ++end) {
            PdfLexoraTablePtr table;
            double score = 0.0;
            if (TryCreateTable(start, Slice(lines, start, end), table, score))
                choice.Offer(table, score);
        }
        PdfLexoraTablePtr table = choice.Best();
        if (!table) {
            ++start;
            continue;
        }
        // Growth looks at the whole list, not at the window, because header lines often fail
        // CanStartRegion and so lie above the start. A null result leaves the chosen table as it
        // is.
        if (PdfLexoraTablePtr expanded = TryExpandTableUpward(lines, *table))
            table = expanded;
        result.push_back(table);
        // Scoring an expanded region anew can trim it to an end above the old start. Taking the
        // larger value makes the scan move forward by at least one line, without which it could
        // loop forever.
        start = std::max(start, static_cast<int>(table->EndLineIndex())) + 1;
    }
    // Upward growth can carry a table's start above that of one found earlier, so the order of
    // discovery is not enough. Tables with the same start are listed longest first.
    std::stable_sort(result.begin(), result.end(), [](const PdfLexoraTablePtr& a, const PdfLexoraTablePtr& b) {
        if (a->StartLineIndex() != b->StartLineIndex())
            return a->StartLineIndex() < b->StartLineIndex();
        return a->EndLineIndex() - a->StartLineIndex() > b->EndLineIndex() - b->StartLineIndex();
    });
    return result;
}

// Tries the scored path first. If that fails, columns alone are enough: the fallback asks for
// neither a minimum of rows nor an accepted score and does not trim weak rows at the end. On false
// the table is null.
bool PdfLexoraRectangularWordTableDetector::TryRebuildKnownRegion(qint32 startLineIndex,
                                                                  const PdfLexoraTextLineList& regionLines,
                                                                  PdfLexoraTablePtr& table) const
{
    table.reset();
    double score = 0.0;
    if (TryCreateTable(startLineIndex, regionLines, table, score))
        return true;
    PdfLexoraTextLineList trimmed;
    PdfLexoraTableColumnList columns;
    if (!TryFindRegionColumns(regionLines, trimmed, columns))
        return false;
    table = CreateTableFromColumns(startLineIndex, trimmed, columns);
    return true;
}

// The lines must be consecutive, with the first at startLineIndex, since the end index is worked
// out by counting lines. Both outputs are cleared first, so a false result leaves a null table and
// a score of 0.
bool PdfLexoraRectangularWordTableDetector::TryCreateTable(qint32 startLineIndex,
                                                           const PdfLexoraTextLineList& regionLines,
                                                           PdfLexoraTablePtr& table, double& score) const
{
    table.reset();
    score = 0.0;
    PdfLexoraTextLineList trimmed;
    PdfLexoraTableColumnList columns;
    if (!TryFindRegionColumns(regionLines, trimmed, columns))
        return false;
    // A row can take in several lines, so five lines may still give fewer than five rows; that is
    // why the minimum is tested again here.
    const PdfLexoraTableTextRowList visualRows = m_rowGrouper->GroupRows(trimmed, columns);
    if (visualRows.size() < MinimumRows)
        return false;
    const int columnCount = static_cast<int>(columns.size());
    const std::vector<PdfLexoraTableRow> rows =
        TrimTrailingNonRectangularRows(BuildRows(visualRows, columns), columnCount);
    if (rows.size() < MinimumRows)
        return false;
    const RectangularScore rated = ScoreRows(rows, columnCount);
    if (!rated.IsAccepted)
        return false;
    // The trailing trim only drops rows at the end, so the table covers the lines of its kept
    // rows and nothing below them.
    const int covered = CountLinesCoveredByRows(visualRows, static_cast<int>(rows.size()));
    // Spans are inferred after scoring, so the score rests on the cells as they were assigned. The
    // end index is inclusive: a start of 20 with 7 covered lines ends at 26.
    score = rated.Score;
    table = PdfLexoraTable::Create(m_spanInferer->ApplySpans(rows, PdfLexoraTableSpanInferenceMode::Full),
                                   startLineIndex, startLineIndex + covered - 1);
    return true;
}

// Trims the region and derives its columns. The outputs are filled as the work goes on, so they
// mean something to the caller only when the result is true.
bool PdfLexoraRectangularWordTableDetector::TryFindRegionColumns(const PdfLexoraTextLineList& regionLines,
                                                                 PdfLexoraTextLineList& trimmed,
                                                                 PdfLexoraTableColumnList& columns)
{
    trimmed = TrimAtRectangleBoundary(regionLines);
    // The trim keeps the first five lines whatever they hold, so this fails only for a region that
    // was shorter to begin with.
    if (trimmed.size() < MinimumRegionLines)
        return false;
    columns = DetectColumnsFromRepeatedWordRectangles(trimmed);
    return columns.size() >= MinimumColumns && columns.size() <= MaximumColumns;
}

// Adds fitting lines above a found table, one at a time, and stops at the first that does not fit.
// Returns null when nothing was added or no columns could be found. The table's indices must refer
// to the same list of lines.
PdfLexoraTablePtr PdfLexoraRectangularWordTableDetector::TryExpandTableUpward(const PdfLexoraTextLineList& lines,
                                                                              const PdfLexoraTable& table) const
{
    const int start = table.StartLineIndex();
    const int end = table.EndLineIndex();
    if (start <= 0 || end < start || end >= static_cast<int>(lines.size()))
        return nullptr;
    PdfLexoraTextLineList region = Slice(lines, start, end);
    int newStart = start;
    // Each added line becomes part of the region, so the next one up is compared with a span that
    // may have grown wider.
    while (newStart > 0 && lines[newStart - 1] && CanAttachPreviousTableLine(*lines[newStart - 1], region)) {
        region.insert(region.begin(), lines[newStart - 1]);
        --newStart;
    }
    if (newStart == start)
        return nullptr;
    PdfLexoraTablePtr expanded;
    double score = 0.0;
    if (TryCreateTable(newStart, region, expanded, score))
        return expanded;
    // The wider region did not pass on its own, perhaps because header words blur the alignment.
    // The columns are therefore taken from the table's former lines alone, and the added lines are
    // fitted into them.
    const PdfLexoraTableColumnList columns = DetectColumnsFromRepeatedWordRectangles(Slice(lines, start, end));
    if (columns.size() < MinimumColumns)
        return nullptr;
    return CreateTableFromColumns(newStart, region, columns);
}

// Builds the table without trimming or scoring rows; the callers have already settled that the
// lines belong together. Every grouped row is kept, so the covered lines are the sum over all of
// them.
PdfLexoraTablePtr PdfLexoraRectangularWordTableDetector::CreateTableFromColumns(
    qint32 startLineIndex, const PdfLexoraTextLineList& lines, const PdfLexoraTableColumnList& columns) const
{
    const PdfLexoraTableTextRowList visualRows = m_rowGrouper->GroupRows(lines, columns);
    const int covered = CountLinesCoveredByRows(visualRows, static_cast<int>(visualRows.size()));
    return PdfLexoraTable::Create(
        m_spanInferer->ApplySpans(BuildRows(visualRows, columns), PdfLexoraTableSpanInferenceMode::Full),
        startLineIndex, startLineIndex + covered - 1);
}

// Gives one row for each visual row, in the same order. CountLinesCoveredByRows depends on this
// when it matches the rows left after trimming to the visual rows by position.
std::vector<PdfLexoraTableRow> PdfLexoraRectangularWordTableDetector::BuildRows(
    const PdfLexoraTableTextRowList& visualRows, const PdfLexoraTableColumnList& columns) const
{
    std::vector<PdfLexoraTableRow> rows;
    rows.reserve(visualRows.size());
    // The list is still empty when the first row's arguments are evaluated, so the second argument
    // is true for that row alone.
    for (const PdfLexoraTableTextRow& visualRow : visualRows)
        rows.emplace_back(m_cellAssigner->CreateRow(visualRow, columns).Cells(), rows.empty());
    return rows;
}

// Cuts the region at the first line that no longer fits; lines after it are dropped even if they
// would fit.
PdfLexoraTextLineList PdfLexoraRectangularWordTableDetector::TrimAtRectangleBoundary(
    const PdfLexoraTextLineList& lines)
{
    PdfLexoraTextLineList kept;
    for (size_t index = 0; index < lines.size(); ++index) {
        const PdfLexoraTextLinePtr& line = lines[index];
        // The first five lines are kept unseen, null ones included, because CanContinueRegion
        // needs a region whose medians it can compare against.
        if (kept.size() < MinimumRegionLines) {
            kept.push_back(line);
            continue;
        }
        if (line && CanContinueRegion(*line, kept)) {
            kept.push_back(line);
            continue;
        }
        // A group label such as a single word has too few words to continue a region. It is kept
        // only if the next line continues the region, so a short caption below the table does not
        // slip in.
        const bool labelBeforeMore = line && IsSparseRowGroupLabel(*line) && index + 1 < lines.size()
            && lines[index + 1] && CanContinueRegion(*lines[index + 1], kept);
        if (!labelBeforeMore)
            break;
        kept.push_back(line);
    }
    return kept;
}

// Derives column bounds from the words alone. Lines without a position or words have no say here,
// though they stay in the region that is later grouped into rows. An empty list means that too few
// lines or too few aligned positions were found.
PdfLexoraTableColumnList PdfLexoraRectangularWordTableDetector::DetectColumnsFromRepeatedWordRectangles(
    const PdfLexoraTextLineList& lines)
{
    PdfLexoraTextLineList positioned;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (line && line->HasPosition() && !line->Words().empty())
            positioned.push_back(line);
    }
    if (positioned.size() < MinimumRegionLines)
        return {};

    std::vector<double> heights;
    for (const PdfLexoraTextLinePtr& line : positioned)
        heights.push_back(line->Height());
    // Tolerances follow the median line height, so one tall heading hardly changes them.
    const double height = PdfLexoraTableStatistics::Median(heights, FallbackHeight);
    // The support an aligned position needs: 2 for 5 lines, 3 for 12 and 9 for 48. The floor of 2
    // keeps a single line from making a column.
    const int minimumSupport = std::max(2, RoundUp(0.18 * static_cast<double>(positioned.size())));

    std::vector<AnchorPoint> leftPoints;
    std::vector<AnchorPoint> centerPoints;
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    for (int number = 0; number < static_cast<int>(positioned.size()); ++number) {
        for (const PdfLexoraWord& word : positioned[number]->Words()) {
            leftPoints.push_back({word.Left, number});
            centerPoints.push_back({word.CenterX(), number});
            left = std::min(left, word.Left);
            right = std::max(right, word.Right);
        }
    }

    // With a height of 10 left edges may differ by 5.5; with a height of 6 the share would be 3.3,
    // so the floor of 4 applies.
    std::vector<double> anchors = ClusterAnchors(leftPoints, std::max(4.0, 0.55 * height), minimumSupport);
    // Centred cells of varied width share no left edge, so centres are tried when left edges give
    // too few columns. Their tolerance is wider: 7 instead of 5.5 for a height of 10.
    if (anchors.size() < MinimumColumns)
        anchors = ClusterAnchors(centerPoints, std::max(5.0, 0.7 * height), minimumSupport);
    // Each pass removes one anchor, so the loop ends at fourteen.
    while (anchors.size() > MaximumColumns)
        anchors = RemoveClosestAnchor(anchors);
    if (anchors.size() < MinimumColumns)
        return {};

    // A boundary keeps to gutters on all but a few lines. Between two anchors it lies at their
    // midpoint when that is open; flush-right figures run across the midpoint to the next
    // anchor, so the gap just after them (or just before the next words) is taken instead. A
    // word's start that lines up by chance with a column's inside a cell ("On hold" under "On
    // time") leaves no open place before the next anchor and bounds nothing.
    const int mostCrossing = std::max(1, RoundUp(0.08 * static_cast<double>(positioned.size())));
    // The outer bounds lie one unit beyond the outermost word edges, so those words fall inside
    // the first and last column. Four anchors with a gutter between each pair give five bounds and
    // so four columns.
    std::vector<double> boundaries{left - 1.0};
    for (size_t index = 1; index < anchors.size(); ++index) {
        const double midpoint = (anchors[index - 1] + anchors[index]) / 2.0;
        const std::optional<double> boundary =
            FindOpenPlace(positioned, anchors[index - 1], anchors[index], midpoint, mostCrossing);
        if (boundary)
            boundaries.push_back(*boundary);
    }
    boundaries.push_back(right + 1.0);

    // A strip narrower than this, 4.5 for a height of 10, is left out and not joined to its
    // neighbour, so two columns in the result need not touch.
    const double minimumWidth = std::max(4.0, 0.45 * height);
    PdfLexoraTableColumnList columns;
    for (size_t index = 1; index < boundaries.size(); ++index) {
        if (boundaries[index] - boundaries[index - 1] >= minimumWidth)
            columns.push_back({boundaries[index - 1], boundaries[index]});
    }
    return columns;
}

// Looks for a place between two anchors that at most mostCrossing lines run across, trying the
// midpoint first. No value means that there is no gutter, and the caller then leaves the two
// anchors in one column.
std::optional<double> PdfLexoraRectangularWordTableDetector::FindOpenPlace(const PdfLexoraTextLineList& lines,
                                                                           double from, double to, double midpoint,
                                                                           int mostCrossing)
{
    if (CountLinesRunningAcross(lines, midpoint) <= mostCrossing)
        return midpoint;
    // Words of one column share their edges: each place is counted once.
    std::vector<double> places;
    for (const PdfLexoraTextLinePtr& line : lines) {
        for (const PdfLexoraWord& word : line->Words()) {
            // What crosses a place can change only at a word's edge, so half a unit outside each
            // edge is enough to try.
            for (const double x : {word.Right + 0.5, word.Left - 0.5}) {
                // Staying strictly between the anchors keeps the caller's bounds in rising order.
                if (x > from && x < to)
                    places.push_back(x);
            }
        }
    }
    // unique removes only neighbouring equals, so the places must be sorted first.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    std::optional<double> best;
    // One above the limit, so that a place with exactly mostCrossing lines is still accepted by
    // the strict comparison below.
    int fewest = mostCrossing + 1;
    for (const double x : places) {
        const int crossing = CountLinesRunningAcross(lines, x);
        // Fewest crossings win, and among equals the place nearest the midpoint. Testing best
        // first stops a place with one crossing too many from matching the starting value. At
        // equal distance the left one stays, since places run left to right.
        if (crossing < fewest || (crossing == fewest && best && std::abs(x - midpoint) < std::abs(*best - midpoint))) {
            fewest = crossing;
            best = x;
        }
    }
    return best;
}

// Counts a line once, however many of its words are involved. The lines must not be null. The
// lambda names its reference return type because it would otherwise return a copy of each word.
int PdfLexoraRectangularWordTableDetector::CountLinesRunningAcross(const PdfLexoraTextLineList& lines, double x)
{
    return int(std::count_if(lines.begin(), lines.end(), [x](const PdfLexoraTextLinePtr& line) {
        return wordgrid::RunsAcross(line->Words(), x, [](const PdfLexoraWord& word) -> const PdfLexoraWord& { return word; });
    }));
}

// Passes each position on together with its line number, because minimumSupport was worked out
// from a number of lines, not of words.
std::vector<double> PdfLexoraRectangularWordTableDetector::ClusterAnchors(std::vector<AnchorPoint> points,
                                                                          double tolerance, int minimumSupport)
{
    std::vector<PdfLexoraPositionClusters::Position> positions;
    positions.reserve(points.size());
    for (const AnchorPoint& point : points)
        positions.push_back({point.X, point.LineNumber});
    return PdfLexoraPositionClusters::SupportedMeans(PdfLexoraPositionClusters::Build(std::move(positions), tolerance),
                                                     minimumSupport);
}

// Drops one anchor from a list in rising order: the inner one that lies nearest to a neighbour.
// The first and last are never dropped, so the outer columns survive.
std::vector<double> PdfLexoraRectangularWordTableDetector::RemoveClosestAnchor(const std::vector<double>& anchors)
{
    if (anchors.size() <= MaximumColumns)
        return anchors;
    size_t closest = 1;
    double closestDistance = std::numeric_limits<double>::infinity();
    for (size_t index = 1; index + 1 < anchors.size(); ++index) {
        const double distance = std::min(anchors[index] - anchors[index - 1], anchors[index + 1] - anchors[index]);
        // Anchors 50 and 54 are both 4 apart from each other; the strict comparison keeps the
        // first one found, so 50 is removed and 54 stays.
        if (distance < closestDistance) {
            closestDistance = distance;
            closest = index;
        }
    }
    std::vector<double> result = anchors;
    result.erase(result.begin() + static_cast<std::ptrdiff_t>(closest));
    return result;
}

// Removes rows from the end until one is dense and does not read as a sentence, which cuts off
// prose that a long window took in below the table. It stops at five rows even if the fifth is
// weak. Weak rows further up stay and lower the score.
std::vector<PdfLexoraTableRow> PdfLexoraRectangularWordTableDetector::TrimTrailingNonRectangularRows(
    const std::vector<PdfLexoraTableRow>& rows, int columnCount)
{
    std::vector<PdfLexoraTableRow> result = rows;
    while (result.size() > MinimumRows) {
        const PdfLexoraTableRow& last = result.back();
        if (!IsSentenceLikeRow(last) && IsStructurallyDenseRow(last, columnCount))
            break;
        result.pop_back();
    }
    return result;
}

// Adds up the lines of the first rowCount rows: rows of 1, 2 and 1 lines cover 4. This gives the
// table's end in lines, which a count of rows would place too high.
int PdfLexoraRectangularWordTableDetector::CountLinesCoveredByRows(const PdfLexoraTableTextRowList& visualRows,
                                                                   int rowCount)
{
    int covered = 0;
    for (int index = 0; index < rowCount && index < static_cast<int>(visualRows.size()); ++index)
        covered += static_cast<int>(visualRows[index].Lines.size());
    return covered;
}

PdfLexoraRectangularWordTableDetector::RectangularScore PdfLexoraRectangularWordTableDetector::ScoreRows(
    const std::vector<PdfLexoraTableRow>& rows, int columnCount)
{
    std::vector<PdfLexoraTableRow> body;
    for (const PdfLexoraTableRow& row : rows) {
        if (!row.IsHeader())
            body.push_back(row);
    }
    if (body.size() < 4)
        return {};
    const int stable = CountStableColumns(body, columnCount);
    double occupied = 0.0;
    for (const PdfLexoraTableRow& row : body)
        occupied += CountOccupiedCells(row);
    occupied /= static_cast<double>(body.size());
    const double repeated = CalculateRepeatedOccupancyScore(body, columnCount);
    const double structural = CalculateStructuralBodyRowRatio(body, columnCount);
    const double sentence = CalculateSentenceRowRatio(body);
    // Stable columns and occupied cells are counts, while the other three terms are ratios, so
    // wider tables score higher. Six stable columns, 5 occupied cells a row, 0.8 repeated, 0.9
    // structural and no sentences give 1.08 + 0.6 + 0.368 + 0.342 = 2.39.
    const double score =
        0.18 * stable + 0.12 * occupied + 0.46 * repeated + 0.38 * structural - 0.9 * sentence;
    // Each limit holds on its own, so a high score cannot make up for too few columns or too much
    // prose. With fewer than ten body rows a single sentence row rejects the table, as 1 of 9 is
    // already above 0.1.
    const bool accepted = stable >= 4 && occupied >= std::max(3.0, 0.26 * stable) && structural >= 0.58
        && sentence <= 0.1 && score >= 0.82;
    return {score, accepted};
}

// A window may open on a line with two wide gaps, or on one set so tightly that gaps do not show
// but with enough value-like tokens: 2 of 9 give 0.222 and pass.
bool PdfLexoraRectangularWordTableDetector::CanStartRegion(const PdfLexoraTextLine& line)
{
    const int words = WordCount(line);
    if (!line.HasPosition() || words < 4 || IsStrongSentenceLine(line))
        return false;
    return CountRepeatedCellGaps(line) >= 2
        || (words >= 6 && CalculateStructuralTokenRatio(line) >= 0.22
            && !Analyzer::HasSentencePunctuation(line.Text()));
}

// Compares a line with the region so far, so the demands follow the table's own content. Null
// lines in the region are skipped.
bool PdfLexoraRectangularWordTableDetector::CanContinueRegion(const PdfLexoraTextLine& line,
                                                              const PdfLexoraTextLineList& region)
{
    const int words = WordCount(line);
    if (!line.HasPosition() || words < 2 || IsStrongSentenceLine(line))
        return false;
    std::vector<double> ratios;
    std::vector<double> wordCounts;
    for (const PdfLexoraTextLinePtr& regionLine : region) {
        if (!regionLine)
            continue;
        ratios.push_back(CalculateStructuralTokenRatio(*regionLine));
        wordCounts.push_back(WordCount(*regionLine));
    }
    // A median share of 0.5 asks for 0.21 here; a median of 0.2 would ask for 0.084, so the floor
    // of 0.12 applies.
    if (CalculateStructuralTokenRatio(line) < std::max(0.12, 0.42 * PdfLexoraTableStatistics::Median(ratios, 0.0)))
        return false;
    // With a median of 10 words the limit is 3.5, so a line of 3 words fails and one of 4 passes.
    if (words < std::max(2.0, 0.35 * PdfLexoraTableStatistics::Median(wordCounts, 0.0)))
        return false;
    return CountRepeatedCellGaps(line) > 0 || CalculateRegionHorizontalOverlap(region, line) >= 0.42;
}

bool PdfLexoraRectangularWordTableDetector::IsSparseRowGroupLabel(const PdfLexoraTextLine& line)
{
    const int words = WordCount(line);
    // For so few words 0.05 amounts to no value-like token at all, since even one in ten would
    // give 0.1.
    return line.HasPosition() && words >= 1 && words <= 3 && CalculateStructuralTokenRatio(line) <= 0.05
        && !Analyzer::HasSentencePunctuation(line.Text());
}

// Judges a line above a table, often a header with few values. It must share enough width with the
// region and then show one sign of structure: some values, a wide gap, or at least six words with
// an overlap of 0.65.
bool PdfLexoraRectangularWordTableDetector::CanAttachPreviousTableLine(const PdfLexoraTextLine& line,
                                                                       const PdfLexoraTextLineList& region)
{
    const int words = WordCount(line);
    if (!line.HasPosition() || words < 3 || IsStrongSentenceLine(line))
        return false;
    const double overlap = CalculateRegionHorizontalOverlap(region, line);
    if (overlap < 0.48)
        return false;
    const double structural = CalculateStructuralTokenRatio(line);
    const int gaps = CountRepeatedCellGaps(line);
    // Sentence punctuation alone does not rule a line out; enough values or two wide gaps outweigh
    // it.
    if (Analyzer::HasSentencePunctuation(line.Text()) && structural < 0.22 && gaps < 2)
        return false;
    return structural >= 0.18 || gaps >= 1 || (words >= 6 && overlap >= 0.65);
}

bool PdfLexoraRectangularWordTableDetector::IsStrongSentenceLine(const PdfLexoraTextLine& line)
{
    return IsSentenceText(line.Text(), 8);
}

double PdfLexoraRectangularWordTableDetector::CalculateStructuralTokenRatio(const PdfLexoraTextLine& line)
{
    const QStringList tokens = Analyzer::Tokenize(line.Text());
    if (tokens.isEmpty())
        return 0.0;
    return CountValueLike(tokens) / static_cast<double>(tokens.size());
}

// Counts the gaps between neighbouring words that are wide enough to part cells. Fewer than three
// words count as none.
int PdfLexoraRectangularWordTableDetector::CountRepeatedCellGaps(const PdfLexoraTextLine& line)
{
    std::vector<PdfLexoraWord> words = line.Words();
    if (words.size() < 3)
        return 0;
    // The gaps are meaningful only from left to right, so a copy of the words is sorted first.
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    std::vector<double> heights;
    for (const PdfLexoraWord& word : words)
        heights.push_back(word.Height());
    const double threshold = std::max(3.0, 0.4 * PdfLexoraTableStatistics::Median(heights, FallbackHeight));
    int gaps = 0;
    for (size_t index = 1; index < words.size(); ++index) {
        // For a height of 10 the limit is 4: words at 10–30, 36–50 and 52–70 leave gaps of 6 and
        // 2, so one counts. Overlapping words give a negative gap and do not count.
        if (words[index].Left - words[index - 1].Right >= threshold)
            ++gaps;
    }
    return gaps;
}

// Measures the shared width against the narrower of the two spans, so a short line wholly inside a
// wide region gets 1. A region from 50 to 450 and a line from 400 to 600 share 50 of 200, which
// gives 0.25.
double PdfLexoraRectangularWordTableDetector::CalculateRegionHorizontalOverlap(const PdfLexoraTextLineList& region,
                                                                               const PdfLexoraTextLine& line)
{
    double regionLeft = std::numeric_limits<double>::infinity();
    double regionRight = -std::numeric_limits<double>::infinity();
    for (const PdfLexoraTextLinePtr& regionLine : region) {
        if (!regionLine)
            continue;
        for (const PdfLexoraWord& word : regionLine->Words()) {
            regionLeft = std::min(regionLeft, word.Left);
            regionRight = std::max(regionRight, word.Right);
        }
    }
    // The left edge stays infinite when no word was seen in the region, and the arithmetic below
    // would then be meaningless.
    if (line.Words().empty() || !std::isfinite(regionLeft))
        return 0.0;
    double lineLeft = std::numeric_limits<double>::infinity();
    double lineRight = -std::numeric_limits<double>::infinity();
    for (const PdfLexoraWord& word : line.Words()) {
        lineLeft = std::min(lineLeft, word.Left);
        lineRight = std::max(lineRight, word.Right);
    }
    const double overlap = std::max(0.0, std::min(regionRight, lineRight) - std::max(regionLeft, lineLeft));
    return overlap / std::max(1.0, std::min(regionRight - regionLeft, lineRight - lineLeft));
}

// A column is stable when it is filled in at least 30 percent of the body rows, and in two at
// least: 4 of 12 rows, 2 of 4. Cells that a short row lacks count as empty.
int PdfLexoraRectangularWordTableDetector::CountStableColumns(const std::vector<PdfLexoraTableRow>& body,
                                                              int columnCount)
{
    const int needed = std::max(2, RoundUp(0.3 * static_cast<double>(body.size())));
    int stable = 0;
    for (int column = 0; column < columnCount; ++column) {
        const auto rows = std::count_if(body.begin(), body.end(), [column](const PdfLexoraTableRow& row) {
            return column < static_cast<int>(row.Cells().size()) && IsOccupied(row.Cells()[column]);
        });
        if (rows >= needed)
            ++stable;
    }
    return stable;
}

int PdfLexoraRectangularWordTableDetector::CountOccupiedCells(const PdfLexoraTableRow& row)
{
    return static_cast<int>(std::count_if(row.Cells().begin(), row.Cells().end(), IsOccupied));
}

// Averages over all pairs of rows how far they fill the same columns. Rows with too few filled
// cells are left out, since they say little about the pattern.
double PdfLexoraRectangularWordTableDetector::CalculateRepeatedOccupancyScore(
    const std::vector<PdfLexoraTableRow>& body, int columnCount)
{
    const int minimumSize = std::max(3, RoundUp(0.24 * columnCount));
    std::vector<std::set<int>> sets;
    for (const PdfLexoraTableRow& row : body) {
        std::set<int> occupancy = GetOccupancySet(row);
        if (static_cast<int>(occupancy.size()) >= minimumSize)
            sets.push_back(std::move(occupancy));
    }
    // The average would mislead if it rested on a few rows, so at least three rows and half of the
    // body must qualify: 5 of 9.
    if (static_cast<int>(sets.size()) < std::max(3, RoundUp(0.5 * static_cast<double>(body.size()))))
        return 0.0;
    double sum = 0.0;
    int pairs = 0;
    for (size_t first = 0; first < sets.size(); ++first) {
        for (size_t second = first + 1; second < sets.size(); ++second) {
            std::set<int> both;
            std::set_union(sets[first].begin(), sets[first].end(), sets[second].begin(), sets[second].end(),
                           std::inserter(both, both.begin()));
            if (both.empty())
                continue;
            std::vector<int> shared;
            std::set_intersection(sets[first].begin(), sets[first].end(), sets[second].begin(), sets[second].end(),
                                  std::back_inserter(shared));
            // Shared columns over columns filled in either row: {0, 1, 2, 3} and {0, 1, 3, 5}
            // share 3 of 5, which gives 0.6.
            sum += static_cast<double>(shared.size()) / static_cast<double>(both.size());
            ++pairs;
        }
    }
    return pairs == 0 ? 0.0 : sum / pairs;
}

// An ordered set, because the union and intersection taken from it need sorted input.
std::set<int> PdfLexoraRectangularWordTableDetector::GetOccupancySet(const PdfLexoraTableRow& row)
{
    std::set<int> occupancy;
    for (int index = 0; index < static_cast<int>(row.Cells().size()); ++index) {
        if (IsOccupied(row.Cells()[index]))
            occupancy.insert(index);
    }
    return occupancy;
}

double PdfLexoraRectangularWordTableDetector::CalculateStructuralBodyRowRatio(
    const std::vector<PdfLexoraTableRow>& body, int columnCount)
{
    if (body.empty())
        return 0.0;
    const auto dense = std::count_if(body.begin(), body.end(), [columnCount](const PdfLexoraTableRow& row) {
        return IsStructurallyDenseRow(row, columnCount);
    });
    return static_cast<double>(dense) / static_cast<double>(body.size());
}

// A row is dense when it fills enough cells and holds enough values. Both the trailing trim and
// the score rely on this, so a change here moves the table's end as well as its acceptance.
bool PdfLexoraRectangularWordTableDetector::IsStructurallyDenseRow(const PdfLexoraTableRow& row, int columnCount)
{
    const int occupied = CountOccupiedCells(row);
    if (occupied < std::max(3, RoundUp(0.22 * columnCount)))
        return false;
    QStringList tokens;
    for (const PdfLexoraTableCell& cell : row.Cells()) {
        if (IsOccupied(cell))
            tokens += Analyzer::Tokenize(cell.Text());
    }
    if (tokens.isEmpty())
        return false;
    // Either test is enough. Up to nine filled cells need 2 values and twelve need 3, while a row
    // of 5 tokens passes with a single value, at 0.2.
    const int valueLike = CountValueLike(tokens);
    return valueLike >= std::max(2, RoundUp(0.22 * occupied))
        || valueLike / static_cast<double>(tokens.size()) >= 0.2;
}

double PdfLexoraRectangularWordTableDetector::CalculateSentenceRowRatio(const std::vector<PdfLexoraTableRow>& body)
{
    const auto sentences = std::count_if(body.begin(), body.end(), IsSentenceLikeRow);
    return static_cast<double>(sentences) / static_cast<double>(std::max<size_t>(1, body.size()));
}

// Joins the cells before testing, because columns laid over prose cut a sentence into pieces that
// would not be recognised one by one.
bool PdfLexoraRectangularWordTableDetector::IsSentenceLikeRow(const PdfLexoraTableRow& row)
{
    QStringList texts;
    for (const PdfLexoraTableCell& cell : row.Cells())
        texts.push_back(cell.Text());
    return IsSentenceText(Analyzer::TrimWhiteSpace(texts.join(QLatin1Char(' '))), 7);
}

} // namespace qzo
