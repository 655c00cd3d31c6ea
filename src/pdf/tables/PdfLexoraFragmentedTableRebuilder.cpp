/*
 * Rebuilds tables by mapping row numbers back to page lines and reading the words of those lines
 * again. The rows of a table are grouped around its dense rows, the row numbers become offsets
 * from the table's start line, and the left edges of the words in those lines are clustered into
 * columns. The cell assigner fills one row per group, a fixed sequence of text repairs tidies the
 * cells, and a last comparison decides between candidate and input. The steps are static and pass
 * their state on as arguments; the assigner is the only member.
 */
#include "pdf/tables/PdfLexoraFragmentedTableRebuilder.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraTableAnchorColumns.h"
#include "pdf/tables/PdfLexoraTableDetector.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;
using Rebuilder = PdfLexoraFragmentedTableRebuilder;
using wordgrid::CeilCount;

// The lower bound is also written as a plain 4 in the grouping, the anchor steps and the final
// comparison, so a change here has to be carried through to them.
constexpr int FewestColumns = 4;
constexpr int MostColumns = 18;

// The pointer is tested first because lines may be null. Later loops read Words() of the lines
// that pass without checking again.
bool IsUsableLine(const PdfLexoraTextLinePtr& line)
{
    return line && line->HasPosition() && !line->Words().empty();
}

// A covered cell counts as empty even when it carries text, so a spanned position is not counted
// as filled.
bool IsNonEmpty(const PdfLexoraTableCell& cell)
{
    return !cell.IsCovered() && !Analyzer::IsBlank(cell.Text());
}

int CountNonEmptyCells(const std::vector<PdfLexoraTableCell>& cells)
{
    return int(std::count_if(cells.begin(), cells.end(), IsNonEmpty));
}

bool HasDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), Analyzer::IsDecimalDigit);
}

// Counts cell objects, not column spans: a cell spanning three columns adds one unless the row
// also lists the covered cells.
int LargestCellCount(const Rebuilder::RowList& rows)
{
    std::size_t width = 0;
    for (const PdfLexoraTableRow& row : rows)
        width = std::max(width, row.Cells().size());
    return int(width);
}

// Only the unbroken run of header rows at the top is taken off. A row flagged as header further
// down counts as body here, while CalculateAverageBodyOccupancy leaves it out.
int CountBodyRows(const Rebuilder::RowList& rows)
{
    int headers = 0;
    while (headers < int(rows.size()) && rows[std::size_t(headers)].IsHeader())
        ++headers;
    return int(rows.size()) - headers;
}

// Mean number of filled cells per body row, 0 when there is no body. It is an absolute count, so
// 4.5 means four and a half filled cells, not a share of the width.
double CalculateAverageBodyOccupancy(const Rebuilder::RowList& rows)
{
    std::vector<const PdfLexoraTableRow*> body;
    for (const PdfLexoraTableRow& row : rows)
        if (!row.IsHeader())
            body.push_back(&row);
    // When all rows are flagged as headers, the first is still treated as the header and the rest
    // are measured as body.
    if (body.empty())
        for (std::size_t index = 1; index < rows.size(); ++index)
            body.push_back(&rows[index]);
    if (body.empty())
        return 0.0;
    double total = 0.0;
    for (const PdfLexoraTableRow* row : body)
        total += CountNonEmptyCells(row->Cells());
    return total / double(body.size());
}

// Builds a new cell around the text and keeps the spans and the covered flag. Spans are raised to
// at least 1.
PdfLexoraTableCell WithText(const PdfLexoraTableCell& cell, const QString& text)
{
    return PdfLexoraTableCell(text, std::max(1, cell.ColumnSpan()), std::max(1, cell.RowSpan()), cell.IsCovered());
}

} // namespace

// Counts distinct groups, not words: group indexes 0, 0, 2 give a support of 2 although Count is
// 3. Several words of one group therefore cannot make a column look common.
int PdfLexoraFragmentedTableRebuilder::AnchorCluster::Support() const
{
    return int(QSet<int>(GroupIndexes.begin(), GroupIndexes.end()).size());
}

PdfLexoraFragmentedTableRebuilder::PdfLexoraFragmentedTableRebuilder(
    std::shared_ptr<PdfLexoraTableCellAssigner> cellAssigner)
    : m_cellAssigner(std::move(cellAssigner))
{
    // The member is tested, not the parameter, which has been moved from. TryRebuild dereferences
    // it without a check and relies on this throw.
    if (!m_cellAssigner)
        throw std::invalid_argument("cellAssigner");
}

PdfLexoraTableList PdfLexoraFragmentedTableRebuilder::RebuildTables(const PdfLexoraTextLineList& lines,
                                                                    const PdfLexoraTableList& tables) const
{
    PdfLexoraTableList result;
    result.reserve(tables.size());
    for (const PdfLexoraTablePtr& table : tables) {
        PdfLexoraTablePtr rebuilt;
        // A null entry in the list makes TryRebuild return false and is passed on as null, so
        // positions in the result match those in the input.
        result.push_back(TryRebuild(lines, table, rebuilt) && rebuilt ? rebuilt : table);
    }
    return result;
}

bool PdfLexoraFragmentedTableRebuilder::TryRebuild(const PdfLexoraTextLineList& lines,
                                                   const PdfLexoraTablePtr& table, PdfLexoraTablePtr& rebuilt) const
{
    // Cleared before the first test so that every early return leaves the caller with a null
    // table.
    rebuilt.reset();
    // A table needs at least nine rows and a start line that exists. The end line may lie past the
    // last line; the line count below clips it.
    if (!table || lines.empty() || table->Rows().size() <= 8 || table->StartLineIndex() < 0
        || table->StartLineIndex() > table->EndLineIndex() || qint64(lines.size()) <= table->StartLineIndex())
        return false;
    if (table->IsFramed() || PdfLexoraTableDetector::HasExplicitCellTopology(*table))
        return false;
    const std::optional<FragmentGroups> groups = TryBuildFragmentGroups(table->Rows());
    if (!groups)
        return false;
    const int start = table->StartLineIndex();
    // With 100 lines, start 90 and end 105 this is min(10, 16) = 10. The 64-bit arithmetic keeps
    // the subtraction and the + 1 from overflowing int.
    const int lineCount = int(std::min<qint64>(qint64(lines.size()) - start, qint64(table->EndLineIndex()) - start + 1));
    // Rows are read back from the lines one to one: a table whose rows already join several lines
    // each (wrapped cells read as one) has nothing to repair, and its rows are no line offsets.
    if (lineCount != int(table->Rows().size()))
        return false;
    // The group entries are row numbers that are used below as offsets from start, so each has to
    // stay inside the table's own line range.
    for (const FragmentGroup& group : groups->Groups)
        for (int row : group)
            if (row >= lineCount)
                return false;

    // Unusable header lines are dropped, so fewer header lines than HeaderRowCount can remain.
    // With none left there is no header to build from.
    PdfLexoraTextLineList headerLines;
    for (int row = 0; row < groups->HeaderRowCount; ++row)
        if (IsUsableLine(lines[std::size_t(start + row)]))
            headerLines.push_back(lines[std::size_t(start + row)]);
    if (headerLines.empty())
        return false;
    std::vector<PdfLexoraTextLineList> bodyGroups;
    for (const FragmentGroup& group : groups->Groups) {
        PdfLexoraTextLineList groupLines;
        for (int row : group)
            if (IsUsableLine(lines[std::size_t(start + row)]))
                groupLines.push_back(lines[std::size_t(start + row)]);
        // A group whose lines are all unusable disappears here, which is why the minimum of two
        // groups is tested again although TryBuildFragmentGroups has already ensured it.
        if (!groupLines.empty())
            bodyGroups.push_back(std::move(groupLines));
    }
    if (bodyGroups.size() < 2)
        return false;
    const PdfLexoraTableColumnList columns = InferColumns(headerLines, bodyGroups);
    if (int(columns.size()) < FewestColumns || int(columns.size()) > MostColumns)
        return false;

    // Each header line gets a row of its own, while a body group passes all its lines into one
    // row. The header flag set here is what NormalizeRebuiltRows uses to find the rows it merges.
    RowList rows;
    for (const PdfLexoraTextLinePtr& line : headerLines)
        rows.emplace_back(m_cellAssigner->CreateRow({{line}}, columns).Cells(), true);
    for (const PdfLexoraTextLineList& group : bodyGroups)
        rows.emplace_back(m_cellAssigner->CreateRow({group}, columns).Cells(), false);
    // The candidate keeps the full line range of the given table, including lines that were
    // skipped as unusable.
    const PdfLexoraTablePtr candidate =
        PdfLexoraTable::Create(NormalizeRebuiltRows(rows, int(columns.size())), start, table->EndLineIndex());
    if (!IsMeaningfulImprovement(*table, *candidate))
        return false;
    rebuilt = candidate;
    return true;
}

// Returns the header count and, for each anchor row, the row numbers that belong to it. Header
// rows are in no group; each later row ends up in exactly one.
std::optional<PdfLexoraFragmentedTableRebuilder::FragmentGroups>
PdfLexoraFragmentedTableRebuilder::TryBuildFragmentGroups(const RowList& rows)
{
    const int maxWidth = LargestCellCount(rows);
    const int headers = EstimateHeaderRowCount(rows, maxWidth);
    const int rowCount = int(rows.size());
    // At least five rows must follow the header: with 10 rows, 5 header rows pass and 6 do not.
    if (maxWidth < 4 || headers >= rowCount - 4)
        return std::nullopt;
    int sparse = 0;
    for (int row = headers; row < rowCount; ++row)
        sparse += IsSparseFragmentRow(rows[std::size_t(row)], maxWidth) ? 1 : 0;
    // At least a quarter of the body rows must be sparse; with fewer, the table does not look
    // split into fragments.
    if (double(sparse) / double(std::max(1, rowCount - headers)) < 0.25)
        return std::nullopt;
    std::vector<int> anchors;
    for (int row = headers; row < rowCount; ++row)
        if (IsDenseAnchorRow(rows[std::size_t(row)], maxWidth))
            anchors.push_back(row);
    if (anchors.size() < 2)
        return std::nullopt;
    // Some pair of neighbouring anchors must have two or more rows between them: anchors 3 and 6
    // give 6 - 3 - 1 = 2 and pass, anchors 3 and 5 do not.
    bool gap = false;
    for (std::size_t k = 1; k < anchors.size(); ++k)
        gap = gap || anchors[k] - anchors[k - 1] - 1 >= 2;
    if (!gap)
        return std::nullopt;

    // Rows between the header and the first anchor go to that anchor, and rows after the last
    // anchor go to the last one. Only the rows between two anchors have to be shared out.
    std::vector<FragmentGroup> groups(anchors.size());
    for (std::size_t k = 0; k < anchors.size(); ++k) {
        const int previous = k == 0 ? headers - 1 : anchors[k - 1];
        std::vector<int> before;
        for (int row = previous + 1; row < anchors[k]; ++row)
            before.push_back(row);
        // The upper half, rounded down, goes back to the anchor above. Between anchors 3 and 7 lie
        // rows 4, 5 and 6: up is 1, so row 4 joins anchor 3 while 5 and 6 join anchor 7. A single
        // row between anchors goes to the lower one.
        if (k > 0 && before.size() > 1) {
            const std::size_t up = before.size() / 2;
            groups[k - 1].insert(groups[k - 1].end(), before.begin(), before.begin() + std::ptrdiff_t(up));
            before.erase(before.begin(), before.begin() + std::ptrdiff_t(up));
        }
        groups[k].insert(groups[k].end(), before.begin(), before.end());
        groups[k].push_back(anchors[k]);
        if (k + 1 == anchors.size())
            for (int row = anchors[k] + 1; row < rowCount; ++row)
                groups[k].push_back(row);
    }
    FragmentGroups result{headers, {}};
    for (FragmentGroup& group : groups) {
        // Group entries are kept ascending and distinct, so the lines of a group are handed to the
        // cell assigner from top to bottom and none twice.
        std::sort(group.begin(), group.end());
        group.erase(std::unique(group.begin(), group.end()), group.end());
        if (!group.empty())
            result.Groups.push_back(std::move(group));
    }
    if (result.Groups.size() <= 1)
        return std::nullopt;
    return result;
}

// Extends the flagged header by up to three text rows. Without a flag the first row is taken as
// header whatever it holds, and at most two more may follow.
int PdfLexoraFragmentedTableRebuilder::EstimateHeaderRowCount(const RowList& rows, int maxWidth)
{
    const int rowCount = int(rows.size());
    int flagged = 0;
    while (flagged < rowCount && rows[std::size_t(flagged)].IsHeader())
        ++flagged;
    if (flagged == 0) {
        int headers = 1;
        while (headers < std::min(rowCount, 3) && IsLikelyHeaderContinuationRow(rows[std::size_t(headers)]))
            ++headers;
        return headers;
    }
    int headers = std::min(flagged, rowCount);
    // The anchor test keeps a row with enough filled cells and value tokens in the body, even if
    // its texts would pass as header words.
    while (headers < std::min(flagged + 3, rowCount) && IsLikelyHeaderContinuationRow(rows[std::size_t(headers)])
           && !IsDenseAnchorRow(rows[std::size_t(headers)], maxWidth))
        ++headers;
    return headers;
}

// The limit is a quarter of the width but at least 3 cells: width 16 allows 4, width 8 still
// allows 3. A row without any filled cell is sparse too.
bool PdfLexoraFragmentedTableRebuilder::IsSparseFragmentRow(const PdfLexoraTableRow& row, int maxWidth)
{
    return CountNonEmptyCells(row.Cells()) <= std::max(3, CeilCount(0.25 * maxWidth));
}

// Needs both enough filled cells and two value tokens. At width 10 a row needs 4 filled cells,
// just above the sparse limit of 3. Both values may stand in the same cell.
bool PdfLexoraFragmentedTableRebuilder::IsDenseAnchorRow(const PdfLexoraTableRow& row, int maxWidth)
{
    if (CountNonEmptyCells(row.Cells()) < std::max(4, CeilCount(0.35 * maxWidth)))
        return false;
    int values = 0;
    for (const PdfLexoraTableCell& cell : row.Cells())
        for (const QString& token : Analyzer::Tokenize(cell.Text()))
            values += Analyzer::IsValueLikeToken(token) ? 1 : 0;
    return values >= 2;
}

// Accepts rows with one to four text cells. A single cell with a digit or an internal separator
// rejects the whole row, since it then reads as data.
bool PdfLexoraFragmentedTableRebuilder::IsLikelyHeaderContinuationRow(const PdfLexoraTableRow& row)
{
    int texts = 0;
    for (const PdfLexoraTableCell& cell : row.Cells()) {
        if (Analyzer::IsBlank(cell.Text()))
            continue;
        ++texts;
        const QString trimmed = cell.Text().trimmed();
        if (trimmed.isEmpty() || HasDigit(trimmed) || Analyzer::HasInternalSeparator(trimmed))
            return false;
    }
    return texts >= 1 && texts <= 4;
}

// Header and body each propose left edges, the two lists are merged, and the surviving anchors are
// turned into columns. An empty result means that no usable grid was found, and TryRebuild then
// gives up.
PdfLexoraTableColumnList PdfLexoraFragmentedTableRebuilder::InferColumns(
    const PdfLexoraTextLineList& headerLines, const std::vector<PdfLexoraTextLineList>& bodyGroups)
{
    PdfLexoraTextLineList all;
    std::copy_if(headerLines.begin(), headerLines.end(), std::back_inserter(all), IsUsableLine);
    for (const PdfLexoraTextLineList& group : bodyGroups)
        std::copy_if(group.begin(), group.end(), std::back_inserter(all), IsUsableLine);
    if (all.empty())
        return {};
    PdfLexoraTextLinePtr widest;
    // Only one header line supplies anchors: the one with the most words, or on a tie the wider
    // one. Stacked header lines would otherwise add edges for the same column several times.
    for (const PdfLexoraTextLinePtr& line : headerLines) {
        if (!IsUsableLine(line))
            continue;
        if (!widest || line->Words().size() > widest->Words().size()
            || (line->Words().size() == widest->Words().size() && PdfLexoraTableDetector::CalculateHeaderLineWidth(*line) > PdfLexoraTableDetector::CalculateHeaderLineWidth(*widest)))
            widest = line;
    }
    std::vector<double> headerAnchors;
    if (widest)
        for (const PdfLexoraWord& word : widest->Words())
            headerAnchors.push_back(word.Left);
    std::sort(headerAnchors.begin(), headerAnchors.end());
    const std::vector<double> bodyAnchors = InferBodyAnchors(bodyGroups);
    std::vector<double> anchors = MergeAnchorEvidence(headerAnchors, bodyAnchors, wordgrid::MedianLineHeight(all));
    // When merging leaves fewer than four anchors, the longer of the two unmerged lists is tried
    // instead; on equal length the body wins.
    if (anchors.size() < 4)
        anchors = headerAnchors.size() > bodyAnchors.size() ? headerAnchors : bodyAnchors;
    // MergeAnchorEvidence returns a list as it is when the other is empty, so it can still exceed
    // the limit here. The loop ends only because each pass drops an anchor.
    while (anchors.size() > std::size_t(MostColumns))
        anchors = RemoveClosestAnchor(anchors);
    if (anchors.size() < 4)
        return {};
    // Each line in all has at least one word, so both infinities are replaced before the bounds
    // are used. The outer edges are then widened by 1 so that the outermost words lie inside.
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    for (const PdfLexoraTextLinePtr& line : all)
        for (const PdfLexoraWord& word : line->Words()) {
            left = std::min(left, word.Left);
            right = std::max(right, word.Right);
        }
    PdfLexoraTableColumnList columns = PdfLexoraTableAnchorColumns::Create(anchors, left - 1.0, right + 1.0);
    // Columns without positive width are dropped, so there can be fewer columns than anchors.
    // TryRebuild checks the count again for that reason.
    std::erase_if(columns, [](const PdfLexoraTableColumn& column) { return !(column.Right > column.Left); });
    return columns;
}

// Gathers word left edges into clusters and returns the means of those found in enough groups,
// from left to right. Empty input gives no anchors.
std::vector<double> PdfLexoraFragmentedTableRebuilder::InferBodyAnchors(
    const std::vector<PdfLexoraTextLineList>& bodyGroups)
{
    struct Point
    {
        QString Text;
        double Left = 0.0;
        int Group = 0;
    };
    std::vector<Point> points;
    PdfLexoraTextLineList bodyLines;
    for (int group = 0; group < int(bodyGroups.size()); ++group)
        for (const PdfLexoraTextLinePtr& line : bodyGroups[std::size_t(group)]) {
            bodyLines.push_back(line);
            for (const PdfLexoraWord& word : line->Words())
                points.push_back({word.Text, word.Left, group});
        }
    if (points.empty())
        return {};
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.Left < b.Left; });
    const double height = wordgrid::MedianLineHeight(bodyLines);
    // Three quarters of the line height, at least 5: a height of 10 gives 7.5, a height of 6 would
    // give 4.5 and is raised to 5.
    const double tolerance = std::max(5.0, 0.75 * height);
    // An edge must recur in about 30 percent of the groups and in no fewer than two. With 5 groups
    // the share is 1.5 and two are needed; with 20 groups six are needed.
    const int minimumSupport = std::max(2, CeilCount(0.3 * double(bodyGroups.size())));
    std::vector<AnchorCluster> clusters;
    // Points come sorted by left edge, and each joins the first cluster whose running mean is near
    // enough. With a tolerance of 5, edges 100, 104 and 106 form one cluster with mean 103.33; 109
    // is 5.67 away and starts the next.
    for (const Point& point : points) {
        auto cluster = std::find_if(clusters.begin(), clusters.end(), [&](const AnchorCluster& candidate) {
            return std::abs(candidate.Mean() - point.Left) <= tolerance;
        });
        if (cluster == clusters.end())
            cluster = clusters.insert(clusters.end(), AnchorCluster{});
        cluster->Texts << point.Text;
        cluster->Sum += point.Left;
        ++cluster->Count;
        cluster->GroupIndexes.push_back(point.Group);
    }
    // Weakly supported clusters go first, so that a chance edge neither changes the gap median nor
    // serves as the left neighbour in the dependency test.
    std::erase_if(clusters, [&](const AnchorCluster& cluster) { return cluster.Support() < minimumSupport; });
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const AnchorCluster& a, const AnchorCluster& b) { return a.Mean() < b.Mean(); });
    std::vector<double> anchors;
    for (const AnchorCluster& cluster : RemoveDependentBodyFragmentAnchors(clusters, height))
        anchors.push_back(cluster.Mean());
    return anchors;
}

// Expects clusters ordered by mean. Drops those that look like short fragments trailing the column
// to their left, but never goes below four clusters.
std::vector<PdfLexoraFragmentedTableRebuilder::AnchorCluster>
PdfLexoraFragmentedTableRebuilder::RemoveDependentBodyFragmentAnchors(const std::vector<AnchorCluster>& clusters,
                                                                      double height)
{
    if (clusters.size() <= 4)
        return clusters;
    std::vector<double> gaps;
    for (std::size_t index = 1; index < clusters.size(); ++index)
        gaps.push_back(clusters[index].Mean() - clusters[index - 1].Mean());
    const double gapMedian = PdfLexoraTableStatistics::Median(gaps, 24.0);
    // Half the median gap, capped by the line height and never under 6. A median gap of 40 and a
    // height of 10 give min(20, 28) = 20; a median gap of 8 gives 4, raised to 6.
    const double reach = std::max(6.0, std::min(0.5 * gapMedian, std::max(12.0, 2.8 * height)));
    std::vector<AnchorCluster> kept;
    for (std::size_t index = 0; index < clusters.size(); ++index) {
        const std::size_t remaining = clusters.size() - index - 1;
        // The sum is what would remain if this cluster were dropped and all later ones kept. The
        // comparison is with the last kept cluster, not the last seen, so several fragments in a
        // row are measured from the same column.
        if (!kept.empty() && kept.size() + remaining >= 4
            && IsDependentBodyFragmentCluster(kept.back(), clusters[index], reach))
            continue;
        kept.push_back(clusters[index]);
    }
    return kept;
}

// True when the current cluster is close to the right of the previous one, holds short texts
// almost without digits, and the previous one holds mostly or often values. Such an edge comes
// from a suffix after a value rather than from a column. At least two current texts are needed to
// judge.
bool PdfLexoraFragmentedTableRebuilder::IsDependentBodyFragmentCluster(const AnchorCluster& previous,
                                                                       const AnchorCluster& current, double reach)
{
    if (current.Mean() - previous.Mean() > reach)
        return false;
    QStringList currentTexts;
    QStringList previousTexts;
    for (const QString& text : current.Texts)
        if (!Analyzer::IsBlank(text))
            currentTexts << text;
    for (const QString& text : previous.Texts)
        if (!Analyzer::IsBlank(text))
            previousTexts << text;
    if (currentTexts.size() < 2 || previousTexts.isEmpty())
        return false;
    double tokens = 0.0;
    double length = 0.0;
    int digits = 0;
    QSet<QString> signatures;
    for (const QString& text : currentTexts) {
        tokens += double(Analyzer::Tokenize(text).size());
        length += double(text.trimmed().size());
        digits += HasDigit(text) ? 1 : 0;
        signatures.insert(Analyzer::GetTextShapeSignature(text));
    }
    const double count = double(currentTexts.size());
    // These are averages over the cluster, so a few longer texts are tolerated. The digit share is
    // strict: one text with a digit in 10 is 0.1 and fails, one in 13 is 0.077 and passes.
    if (tokens / count > 1.25 || length / count > 4.5 || double(digits) / count > 0.08)
        return false;
    // Rejects only when both tests fail: the texts are not consistent in structure and they also
    // show too many different shapes. With 5 texts two shapes are still accepted.
    if (!Analyzer::IsStructurallyConsistentTextSet(currentTexts, 0.65)
        && int(signatures.size()) > std::max(2, CeilCount(0.3 * count)))
        return false;
    const auto valued = std::count_if(previousTexts.begin(), previousTexts.end(), [](const QString& text) {
        const QStringList parts = Analyzer::Tokenize(text);
        return std::any_of(parts.begin(), parts.end(), Analyzer::IsValueLikeToken);
    });
    // The left cluster must itself carry values, in about 45 percent of its texts and in at least
    // one; otherwise there is nothing for the fragments to depend on.
    return valued >= std::max(1, CeilCount(0.45 * double(previousTexts.size())));
}

// Pools both lists, averages edges that lie close together, then thins the result to the size of
// the longer list. If one list is empty the other is returned untouched, without averaging or
// limit.
std::vector<double> PdfLexoraFragmentedTableRebuilder::MergeAnchorEvidence(const std::vector<double>& headerAnchors,
                                                                           const std::vector<double>& bodyAnchors,
                                                                           double height)
{
    if (bodyAnchors.empty())
        return headerAnchors;
    if (headerAnchors.empty())
        return bodyAnchors;
    std::vector<double> values = headerAnchors;
    values.insert(values.end(), bodyAnchors.begin(), bodyAnchors.end());
    std::stable_sort(values.begin(), values.end());
    const double tolerance = std::max(4.0, 0.65 * height);
    // Each pair holds a sum and a count, so the mean follows the members as they join. At height
    // 10 the tolerance is 6.5, and a header edge at 100 and a body edge at 103 become one anchor
    // at 101.5.
    std::vector<std::pair<double, int>> groups;
    for (double value : values) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const std::pair<double, int>& candidate) {
            return std::abs(candidate.first / candidate.second - value) <= tolerance;
        });
        if (group == groups.end())
            groups.emplace_back(value, 1);
        else {
            group->first += value;
            ++group->second;
        }
    }
    std::vector<double> means;
    for (const auto& [sum, count] : groups)
        means.push_back(sum / count);
    std::sort(means.begin(), means.end());
    // With 6 header and 8 body anchors the target is 8, so 11 means lose three. Lists of 3 and 2
    // are clamped up to a target of 4, which leaves a slightly larger merged set intact.
    const int target = std::clamp(int(std::max(headerAnchors.size(), bodyAnchors.size())), FewestColumns, MostColumns);
    while (int(means.size()) > target)
        means = RemoveClosestAnchor(means);
    return means;
}

// Forwards to the table detector, so anchors are thinned here by the same rule as there.
std::vector<double> PdfLexoraFragmentedTableRebuilder::RemoveClosestAnchor(const std::vector<double>& anchors)
{
    return PdfLexoraTableDetector::RemoveClosestHeaderAnchor(anchors);
}

// Works on plain cell lists and sets the header flags anew at the end. The order of the repairs
// matters, because each one reads texts that the one before may have changed.
PdfLexoraFragmentedTableRebuilder::RowList PdfLexoraFragmentedTableRebuilder::NormalizeRebuiltRows(const RowList& rows,
                                                                                                   int columnCount)
{
    if (rows.empty())
        return rows;
    TextRows cells;
    for (const PdfLexoraTableRow& row : rows)
        cells.push_back(row.Cells());
    int flagged = 0;
    while (flagged < int(rows.size()) && rows[std::size_t(flagged)].IsHeader())
        ++flagged;
    // Runs from the bottom so that erasing a row does not shift those still to be visited. It
    // stops at the header rows, which stay even when empty so that flagged remains a valid count.
    for (int row = int(cells.size()) - 1; row >= flagged; --row)
        if (CountNonEmptyCells(cells[std::size_t(row)]) == 0)
            cells.erase(cells.begin() + row);
    // From here on the header is a single row or none, and headers is both its size and the index
    // of the first body row.
    const int headers = CollapseHeaderRows(cells, flagged, columnCount);
    RemoveFirstBodyHeaderFragments(cells, headers);
    // Leading units must move to the left neighbour before the order inside a cell is swapped. For
    // cells "5" and "MG 10" this gives "5 MG" and "10"; swapping first would give "10 MG" and tie
    // the unit to the wrong value.
    RepairRowLocalDependentLeadingFragments(cells, headers);
    NormalizeShortValueUnitOrder(cells, headers);
    RemoveCompletelyEmptyColumns(cells);
    // The width is measured again because the column removal may have narrowed the rows.
    std::size_t width = 0;
    for (const CellList& row : cells)
        width = std::max(width, row.size());
    NormalizeRowsToWidth(cells, cells.empty() ? columnCount : int(width));
    RowList result;
    for (int row = 0; row < int(cells.size()); ++row)
        result.emplace_back(cells[std::size_t(row)], row < headers);
    return result;
}

// Merges all header rows into one, column by column, and returns the new header count of 1, or 0
// when there was none. A column without header text still gets an empty cell, so the positions
// match the body. Spans are reset to 1.
int PdfLexoraFragmentedTableRebuilder::CollapseHeaderRows(TextRows& rows, int headerCount, int columnCount)
{
    if (headerCount <= 0 || rows.empty())
        return 0;
    headerCount = std::min(headerCount, int(rows.size()));
    std::size_t width = std::size_t(std::max(0, columnCount));
    for (int row = 0; row < headerCount; ++row)
        width = std::max(width, rows[std::size_t(row)].size());
    CellList merged;
    for (std::size_t column = 0; column < width; ++column) {
        QStringList parts;
        for (int row = 0; row < headerCount; ++row) {
            const CellList& cells = rows[std::size_t(row)];
            if (column >= cells.size() || !IsNonEmpty(cells[column]))
                continue;
            const QString text = cells[column].Text().trimmed();
            // Repeats are compared as whole texts without regard to case: "Total" above "total" is
            // kept once, while "Price" and "Price net" are both kept.
            if (!parts.contains(text, Qt::CaseInsensitive))
                parts << text;
        }
        merged.emplace_back(JoinHeaderFragments(parts), 1, 1, false);
    }
    rows.erase(rows.begin(), rows.begin() + headerCount);
    rows.insert(rows.begin(), merged);
    return 1;
}

// Moves a header word that slipped into the first body row back up. With header "Unit" and body
// cell "price 12" the cells become "Unit price" and "12". Only the first body row is looked at,
// and rows[0] is the merged header.
void PdfLexoraFragmentedTableRebuilder::RemoveFirstBodyHeaderFragments(TextRows& rows, int headerCount)
{
    if (headerCount < 1 || headerCount >= int(rows.size()))
        return;
    CellList& header = rows[0];
    CellList& body = rows[std::size_t(headerCount)];
    for (std::size_t column = 0; column < std::min(header.size(), body.size()); ++column) {
        const QStringList tokens = SplitCellTokens(body[column].Text());
        if (tokens.size() < 2 || !IsHeaderContinuationToken(tokens.first()))
            continue;
        // A value must remain after the first token; otherwise the cell is ordinary text and its
        // first word stays where it is.
        if (!std::any_of(tokens.begin() + 1, tokens.end(), Analyzer::IsValueLikeToken))
            continue;
        header[column] = WithText(header[column], JoinHeaderFragments({header[column].Text(), tokens.first()}));
        body[column] = WithText(body[column], tokens.mid(1).join(' '));
    }
}

// Moves units at the start of a cell to the end of the cell on their left. Columns are handled
// left to right, so "5", "MG 10", "MG 20" become "5 MG", "10 MG", "20".
void PdfLexoraFragmentedTableRebuilder::RepairRowLocalDependentLeadingFragments(TextRows& rows, int start)
{
    for (std::size_t row = std::size_t(std::max(0, start)); row < rows.size(); ++row) {
        CellList& cells = rows[row];
        // Starts at 1 because the first column has no left neighbour to take the unit.
        for (std::size_t column = 1; column < cells.size(); ++column) {
            const QStringList tokens = SplitCellTokens(cells[column].Text());
            if (tokens.size() < 2 || !IsCompactUnitLikeFragment(tokens.first()))
                continue;
            int lead = 0;
            while (lead < tokens.size() && IsCompactUnitLikeFragment(tokens[lead]))
                ++lead;
            const QStringList rest = tokens.mid(lead);
            const QString& previous = cells[column - 1].Text();
            // The left cell must hold a value and not already end in a unit, and a value must
            // remain on the right. Without these tests a cell could be emptied or a value given
            // two units.
            if (rest.isEmpty() || !IsValueLikeText(previous) || EndsWithCompactUnitLikeFragment(previous)
                || !std::any_of(rest.begin(), rest.end(), Analyzer::IsValueLikeToken))
                continue;
            cells[column - 1] = WithText(cells[column - 1], JoinCellText(previous, tokens.mid(0, lead).join(' ')));
            cells[column] = WithText(cells[column], rest.join(' '));
        }
    }
}

// Turns "KG 12" into "12 KG". Only cells of exactly two tokens are touched, since with more it is
// unclear which value the unit belongs to.
void PdfLexoraFragmentedTableRebuilder::NormalizeShortValueUnitOrder(TextRows& rows, int start)
{
    for (std::size_t row = std::size_t(std::max(0, start)); row < rows.size(); ++row)
        for (PdfLexoraTableCell& cell : rows[row]) {
            const QStringList tokens = SplitCellTokens(cell.Text());
            if (tokens.size() == 2 && IsCompactUnitLikeFragment(tokens[0]) && Analyzer::IsValueLikeToken(tokens[1]))
                cell = WithText(cell, tokens[1] + ' ' + tokens[0]);
        }
}

// A column counts as used if any row has text in it, the header included, so a column with only a
// heading stays.
void PdfLexoraFragmentedTableRebuilder::RemoveCompletelyEmptyColumns(TextRows& rows)
{
    std::size_t width = 0;
    for (const CellList& row : rows)
        width = std::max(width, row.size());
    // Goes from right to left so that erasing a column leaves the indexes of those still to be
    // checked unchanged. Shorter rows are skipped where they have no such cell.
    for (std::size_t column = width; column-- > 0;) {
        const bool used = std::any_of(rows.begin(), rows.end(), [column](const CellList& row) {
            return column < row.size() && IsNonEmpty(row[column]);
        });
        if (used)
            continue;
        for (CellList& row : rows)
            if (column < row.size())
                row.erase(row.begin() + std::ptrdiff_t(column));
    }
}

// Pads short rows with empty cells and folds surplus cells into the last one kept: "a", "b", "c"
// at width 2 become "a" and "b c". NormalizeRebuiltRows passes the widest row's size, so there it
// only pads.
void PdfLexoraFragmentedTableRebuilder::NormalizeRowsToWidth(TextRows& rows, int width)
{
    if (width <= 0)
        return;
    for (CellList& row : rows) {
        while (int(row.size()) < width)
            row.emplace_back(QString(), 1, 1, false);
        while (int(row.size()) > width) {
            const QString removed = row.back().Text();
            row.pop_back();
            // The receiving cell is created anew with spans of 1 and no covered flag, because it
            // now holds text of its own.
            if (!Analyzer::IsBlank(removed) && !row.empty())
                row.back() = PdfLexoraTableCell(JoinCellText(row.back().Text(), removed), 1, 1, false);
        }
    }
}

// Accepts the candidate only if it has clearly fewer body rows, is not much wider, and has well
// filled rows. All three are needed, since fewer rows alone could also come from wrongly joined
// lines.
bool PdfLexoraFragmentedTableRebuilder::IsMeaningfulImprovement(const PdfLexoraTable& input,
                                                                const PdfLexoraTable& rebuilt)
{
    const int rebuiltWidth = LargestCellCount(rebuilt.Rows());
    const int rebuiltBody = CountBodyRows(rebuilt.Rows());
    if (rebuiltWidth < 4 || rebuiltBody < 2)
        return false;
    const int inputBody = CountBodyRows(input.Rows());
    const int inputWidth = LargestCellCount(input.Rows());
    // The body must shrink by a fifth, and by at least 2 rows: from 20 rows to 16 or fewer, from 9
    // rows to 7 or fewer.
    if (rebuiltBody > inputBody - std::max(2, inputBody / 5))
        return false;
    // Up to four extra columns are allowed within the general maximum: width 6 may grow to 10,
    // width 16 only to 18. An input already wider than the maximum may keep its width.
    if (rebuiltWidth > std::max(inputWidth, std::min(inputWidth + 4, MostColumns)))
        return false;
    const double occupancy = CalculateAverageBodyOccupancy(rebuilt.Rows());
    // Either one more filled cell per row on average or 55 percent of the width is enough; at
    // width 10 that is 5.5 cells.
    return occupancy >= CalculateAverageBodyOccupancy(input.Rows()) + 1.0 || occupancy >= 0.55 * rebuiltWidth;
}

QStringList PdfLexoraFragmentedTableRebuilder::SplitCellTokens(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[ \\t\\r\\n]+"));
    QStringList tokens;
    // The pattern splits only at spaces, tabs and line ends. Trimming also takes other Unicode
    // spaces off the ends of a part, and a part made only of those is dropped.
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            tokens << part.trimmed();
    return tokens;
}

bool PdfLexoraFragmentedTableRebuilder::IsValueLikeText(const QString& text)
{
    const QStringList tokens = SplitCellTokens(text);
    return std::any_of(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken);
}

// Accepts one to four letters, of which two must be upper case, or the one letter there is. "V",
// "KG" and "MHz" pass, "Hz" and "mm" do not. This is the test for units at the start of a cell.
bool PdfLexoraFragmentedTableRebuilder::IsCompactUnitLikeFragment(const QString& token)
{
    const QString cleaned = Analyzer::CleanToken(token);
    if (cleaned.isEmpty() || cleaned.size() > 4)
        return false;
    if (!std::all_of(cleaned.begin(), cleaned.end(), [](QChar c) { return c.isLetter(); }))
        return false;
    const auto upper = std::count_if(cleaned.begin(), cleaned.end(), [](QChar c) { return c.isUpper(); });
    return upper >= std::min<qsizetype>(cleaned.size(), 2);
}

// Judges a token at the end of a cell and accepts all upper case or one capital followed by lower
// case. It differs from IsCompactUnitLikeFragment in both directions: "Hz" passes only here, "MHz"
// only there.
bool PdfLexoraFragmentedTableRebuilder::IsCompactMeasurementSuffixToken(const QString& token)
{
    const QString cleaned = Analyzer::CleanToken(token);
    if (cleaned.isEmpty() || cleaned.size() > 4)
        return false;
    if (!std::all_of(cleaned.begin(), cleaned.end(), [](QChar c) { return c.isLetter(); }))
        return false;
    const bool allUpper = std::all_of(cleaned.begin(), cleaned.end(), [](QChar c) { return c.isUpper(); });
    const bool capitalised = cleaned.front().isUpper()
                             && std::all_of(cleaned.begin() + 1, cleaned.end(), [](QChar c) { return c.isLower(); });
    return allUpper || capitalised;
}

bool PdfLexoraFragmentedTableRebuilder::EndsWithCompactUnitLikeFragment(const QString& text)
{
    const QStringList tokens = SplitCellTokens(text);
    return !tokens.isEmpty() && IsCompactMeasurementSuffixToken(tokens.last());
}

// Accepts 3 to 24 characters with at least one letter and no capital, such as "price" but not
// "Price": a capital suggests that a new text begins rather than a heading going on.
bool PdfLexoraFragmentedTableRebuilder::IsHeaderContinuationToken(const QString& token)
{
    const QString cleaned = Analyzer::CleanToken(token);
    if (cleaned.size() < 3 || cleaned.size() > 24 || Analyzer::IsValueLikeToken(cleaned)
        || IsCompactUnitLikeFragment(cleaned))
        return false;
    return std::any_of(cleaned.begin(), cleaned.end(), [](QChar c) { return c.isLetter(); })
           && std::none_of(cleaned.begin(), cleaned.end(), [](QChar c) { return c.isUpper(); });
}

// A blank result is replaced by the next text, so an empty header cell leaves no leading space.
// After a hyphen the next text follows without a space and the hyphen stays: "Quan-" and "tity"
// give "Quan-tity".
QString PdfLexoraFragmentedTableRebuilder::JoinHeaderFragments(const QStringList& texts)
{
    QString result;
    for (const QString& text : texts) {
        if (Analyzer::IsBlank(result))
            result = text;
        else if (result.endsWith('-'))
            result += text;
        else
            result += ' ' + text;
    }
    return result;
}

// If one side is blank the other is returned exactly as given. Otherwise only the ends that meet
// are trimmed, so one space separates them and the outer ends keep their spaces.
QString PdfLexoraFragmentedTableRebuilder::JoinCellText(const QString& first, const QString& second)
{
    if (Analyzer::IsBlank(first))
        return second;
    if (Analyzer::IsBlank(second))
        return first;
    QString left = first;
    while (!left.isEmpty() && left.back().isSpace())
        left.chop(1);
    QString right = second;
    while (!right.isEmpty() && right.front().isSpace())
        right.remove(0, 1);
    return left + ' ' + right;
}

} // namespace qzo
