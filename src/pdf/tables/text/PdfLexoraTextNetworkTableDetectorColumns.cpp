// Columns and column merges of the text network detector's header-anchored tables.

#include "pdf/tables/text/PdfLexoraTextNetworkTableDetector.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraTableCellAssigner.h"
#include "pdf/tables/text/PdfLexoraPositionClusters.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;
using wordgrid::CeilCount;
using wordgrid::FloorCount;

// Each anchor gives at most one column, so this limit also keeps the result within the
// MaximumColumns that BuildHeaderAnchoredTable accepts.
constexpr std::size_t MaximumAnchors = 18;
// A fixed distance, not scaled with the text height, at which a word still speaks for an anchor
// when the weakest one is sought.
constexpr double WeakAnchorReach = 10.0;

bool NearAny(const std::vector<double>& anchors, double x, double tolerance)
{
    return std::any_of(anchors.begin(), anchors.end(),
                       [&](double anchor) { return std::abs(anchor - x) <= tolerance; });
}

// Either the left edge or the centre may match, so left-aligned and centred columns both find
// support.
bool LineHasWordNear(const PdfLexoraTextLine& line, double x, double tolerance)
{
    return std::any_of(line.Words().begin(), line.Words().end(), [&](const PdfLexoraWord& word) {
        return std::abs(word.Left - x) <= tolerance || std::abs(word.CenterX() - x) <= tolerance;
    });
}

bool HasDigit(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), Analyzer::IsDecimalDigit);
}

bool HasValueLikeToken(const QString& text)
{
    const QStringList tokens = Analyzer::Tokenize(text);
    return std::any_of(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken);
}

double Share(const QStringList& texts, bool (*test)(const QString&))
{
    if (texts.isEmpty())
        return 0.0;
    return double(std::count_if(texts.begin(), texts.end(), test)) / double(texts.size());
}

double MeanTokenCount(const QStringList& texts)
{
    if (texts.isEmpty())
        return 0.0;
    double tokens = 0.0;
    for (const QString& text : texts)
        tokens += double(Analyzer::Tokenize(text).size());
    return tokens / double(texts.size());
}

// Rows can differ in cell count, so fold masks and width thresholds are based on the widest.
std::size_t WidestRow(const std::vector<PdfLexoraTableRow>& rows)
{
    std::size_t width = 0;
    for (const PdfLexoraTableRow& row : rows)
        width = std::max(width, row.Cells().size());
    return width;
}

} // namespace

// Clusters the body words' left edges into anchors, adds header words that the body bears out,
// merges and thins the anchors, and places column borders halfway between neighbours. An empty
// result means that no usable set of columns was found.
PdfLexoraTableColumnList PdfLexoraTextNetworkTableDetector::DetectHeaderAnchoredColumns(
    const PdfLexoraTextLine& header, const PdfLexoraTextLineList& body)
{
    PdfLexoraTextLineList dense;
    std::vector<double> heights{header.Height()};
    for (const PdfLexoraTextLinePtr& line : body) {
        if (line->HasPosition() && line->Words().size() > 3) {
            dense.push_back(line);
            heights.push_back(line->Height());
        }
    }
    const double height = PdfLexoraTableStatistics::Median(heights, 10.0);
    // An anchor needs at least two lines: up to 11 dense lines ask for 2, and 12 ask for
    // ceil(2.16) = 3.
    const int support = std::max(2, CeilCount(0.18 * double(dense.size())));
    std::vector<Anchor> lefts;
    std::vector<Anchor> centres;
    for (int index = 0; index < int(dense.size()); ++index) {
        for (const PdfLexoraWord& word : dense[std::size_t(index)]->Words()) {
            lefts.push_back({word.Left, index});
            centres.push_back({word.CenterX(), index});
        }
    }
    std::vector<double> anchors = ClusterAnchorsByLineSupport(lefts, std::max(5.0, 0.72 * height), support);
    // Centred values have uneven left edges, so with fewer than four anchors the word centres
    // replace the left edges altogether. The wider tolerance allows for their greater scatter.
    if (anchors.size() < 4)
        anchors = ClusterAnchorsByLineSupport(centres, std::max(6.0, 0.85 * height), support);

    // At a height of 10 a header word within 9 of an anchor is already represented, while body
    // words within 13.5 of it can support a new one.
    const double knownReach = std::max(8.0, 0.9 * height);
    const double supportReach = std::max(12.0, 1.35 * height);
    for (const PdfLexoraWord& word : header.Words()) {
        const double x = word.Left;
        // The list includes anchors added earlier in this loop, so two header words close together
        // add only one.
        if (NearAny(anchors, x, knownReach))
            continue;
        // Additions go to the end of the list, so it is unsorted until the loop is over; the gap
        // test sorts a copy of its own.
        if (HasBodyAnchorSupport(x, dense, supportReach) || SplitsOversizedAnchorGap(x, anchors, dense, height))
            anchors.push_back(x);
    }
    std::sort(anchors.begin(), anchors.end());
    // Header anchors may still lie close to body anchors or to each other, and unmerged they would
    // make slivers of columns.
    anchors = MergeCloseAnchors(anchors, std::max(7.0, 0.8 * height));
    // Each pass removes one anchor. The helper does nothing at or below the same limit, so with a
    // lower limit here the loop would never end.
    while (anchors.size() > MaximumAnchors)
        anchors = RemoveWeakestDenseAnchor(anchors, dense);
    if (anchors.size() < 4)
        return {};

    // The outer borders come from the words of the header and the dense lines, because anchors
    // mark where words begin or centre and not how far they reach.
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    auto reach = [&](const PdfLexoraTextLine& line) {
        for (const PdfLexoraWord& word : line.Words()) {
            left = std::min(left, word.Left);
            right = std::max(right, word.Right);
        }
    };
    reach(header);
    for (const PdfLexoraTextLinePtr& line : dense)
        reach(*line);
    // Anchors 50, 120, 200 and 300 with words from 50 to 340 give the borders 49, 85, 160, 250 and
    // 341, so four columns. The margin of 1 keeps the outermost words strictly inside.
    std::vector<double> boundaries{left - 1.0};
    for (std::size_t index = 1; index < anchors.size(); ++index)
        boundaries.push_back((anchors[index - 1] + anchors[index]) / 2.0);
    boundaries.push_back(right + 1.0);
    // Strips narrower than this, 5.5 at a height of 10, are left out, so there can be fewer
    // columns than anchors.
    const double minimumWidth = std::max(5.0, 0.55 * height);
    PdfLexoraTableColumnList columns;
    for (std::size_t index = 1; index < boundaries.size(); ++index) {
        if (boundaries[index] - boundaries[index - 1] >= minimumWidth)
            columns.push_back({boundaries[index - 1], boundaries[index]});
    }
    return columns;
}

bool PdfLexoraTextNetworkTableDetector::HasBodyAnchorSupport(double x, const PdfLexoraTextLineList& lines,
                                                             double tolerance)
{
    if (lines.empty())
        return false;
    const auto supporting = std::count_if(lines.begin(), lines.end(), [&](const PdfLexoraTextLinePtr& line) {
        return LineHasWordNear(*line, x, tolerance);
    });
    // One line is enough for up to 10 lines, and 25 lines need 3. This asks for less than the
    // clustering does, since a header word already points to the position.
    return supporting >= std::max(1, CeilCount(0.1 * double(lines.size())));
}

// Decides whether a header word without close support may still divide a wide stretch between two
// anchors. The stretch must be wide, the word well away from its ends, and the body must have
// enough words there, some of them near or across x.
bool PdfLexoraTextNetworkTableDetector::SplitsOversizedAnchorGap(double x, const std::vector<double>& anchors,
                                                                 const PdfLexoraTextLineList& lines, double height)
{
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    for (const PdfLexoraTextLinePtr& line : lines) {
        for (const PdfLexoraWord& word : line->Words()) {
            left = std::min(left, word.Left);
            right = std::max(right, word.Right);
        }
    }
    // Without any words there is no extent to measure a gap in.
    if (!(left <= right))
        return false;
    std::vector<double> inside;
    // Anchors more than one text height outside the body's words are ignored, so they cannot widen
    // the gap beyond the text.
    std::copy_if(anchors.begin(), anchors.end(), std::back_inserter(inside),
                 [&](double anchor) { return anchor >= left - height && anchor <= right + height; });
    std::sort(inside.begin(), inside.end());
    // The gap starts as the whole text width and shrinks to the nearest anchor on each side. With
    // anchors at 50 and 200 and x at 120 it is 50 to 200; with no anchor on one side, the text
    // edge stands in.
    double gapLeft = left;
    double gapRight = right;
    for (double anchor : inside) {
        // The anchors are sorted, so the last one below x is the nearest.
        if (anchor < x)
            gapLeft = anchor;
    }
    const auto above = std::find_if(inside.begin(), inside.end(), [x](double anchor) { return anchor >= x; });
    if (above != inside.end())
        gapRight = *above;
    // At a height of 10 the gap must be at least 54 wide, since 5.2 x 10 is only 52.
    if (std::max(0.0, gapRight - gapLeft) < std::max(54.0, 5.2 * height))
        return false;
    // The same distance that DetectHeaderAnchoredColumns later uses to merge anchors; anything
    // closer to an anchor would be merged into it again.
    const double edge = std::max(7.0, 0.8 * height);
    if (std::abs(x - gapLeft) <= edge || std::abs(x - gapRight) <= edge)
        return false;
    int wordsInside = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        wordsInside += int(std::count_if(line->Words().begin(), line->Words().end(), [&](const PdfLexoraWord& word) {
            return word.Left >= gapLeft && word.Left <= gapRight;
        }));
    }
    // The whole-number half exceeds the floor of 6 from 14 lines on; 20 lines need 10 words that
    // start inside the gap.
    if (wordsInside < std::max(6, int(lines.size()) / 2))
        return false;
    // Looks further than the caller's first support test did, 18.5 against 13.5 at a height of 10,
    // because the gap has already proved wide and filled.
    if (HasBodyAnchorSupport(x, lines, std::max(18.0, 1.85 * height)))
        return true;
    // A long word can run across x with both its left edge and its centre far away. Such words
    // count as a last resort, and 30 lines need ceil(2.4) = 3 with one.
    const auto crossing = std::count_if(lines.begin(), lines.end(), [x](const PdfLexoraTextLinePtr& line) {
        return std::any_of(line->Words().begin(), line->Words().end(),
                           [x](const PdfLexoraWord& word) { return word.Left < x && word.Right > x; });
    });
    return crossing >= std::max(1, CeilCount(0.08 * double(lines.size())));
}

// Uses the tolerance and support formulas of the left-edge pass in DetectHeaderAnchoredColumns, so
// they should change together. The header's height is not in this median, so the two can still
// find different numbers of anchors.
bool PdfLexoraTextNetworkTableDetector::HasRepeatedHorizontalAnchors(const PdfLexoraTextLineList& lines)
{
    if (lines.size() < 3)
        return false;
    std::vector<Anchor> anchors;
    std::vector<double> heights;
    for (int index = 0; index < int(lines.size()); ++index) {
        heights.push_back(lines[std::size_t(index)]->Height());
        for (const PdfLexoraWord& word : lines[std::size_t(index)]->Words())
            anchors.push_back({word.Left, index});
    }
    const double tolerance = std::max(5.0, 0.72 * PdfLexoraTableStatistics::Median(heights, 10.0));
    const int support = std::max(2, CeilCount(0.18 * double(lines.size())));
    return ClusterAnchorsByLineSupport(anchors, tolerance, support).size() > 3;
}

// Carries the line index along with each position, so that support can be judged by lines and one
// line with many close words does not make an anchor.
std::vector<double> PdfLexoraTextNetworkTableDetector::ClusterAnchorsByLineSupport(const std::vector<Anchor>& anchors,
                                                                                   double tolerance,
                                                                                   int minimumSupport)
{
    std::vector<PdfLexoraPositionClusters::Position> positions;
    positions.reserve(anchors.size());
    for (const Anchor& anchor : anchors)
        positions.push_back({anchor.X, anchor.Line});
    return PdfLexoraPositionClusters::SupportedMeans(PdfLexoraPositionClusters::Build(std::move(positions), tolerance),
                                                     minimumSupport);
}

std::vector<double> PdfLexoraTextNetworkTableDetector::MergeCloseAnchors(const std::vector<double>& anchors,
                                                                         double tolerance)
{
    std::vector<double> sorted = anchors;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> merged;
    for (double anchor : sorted) {
        // Averages the running value with the new one, so later anchors weigh more: 100, 104 and
        // 108 with a tolerance of 8 become 102 and then 105, not 104. Distance is taken from that
        // running value.
        if (!merged.empty() && std::abs(anchor - merged.back()) <= tolerance)
            merged.back() = (merged.back() + anchor) / 2.0;
        else
            merged.push_back(anchor);
    }
    return merged;
}

std::vector<double> PdfLexoraTextNetworkTableDetector::RemoveWeakestDenseAnchor(const std::vector<double>& anchors,
                                                                                const PdfLexoraTextLineList& lines)
{
    std::vector<double> result = anchors;
    // At or below the limit the anchors come back unchanged.
    if (anchors.size() < MaximumAnchors + 1)
        return result;
    std::size_t weakest = 0;
    long weakestSupport = std::numeric_limits<long>::max();
    for (std::size_t index = 0; index < anchors.size(); ++index) {
        const long support = long(std::count_if(lines.begin(), lines.end(), [&](const PdfLexoraTextLinePtr& line) {
            return LineHasWordNear(*line, anchors[index], WeakAnchorReach);
        }));
        // The strict comparison keeps the first of equally weak anchors, which is the leftmost in
        // a sorted list.
        if (support < weakestSupport) {
            weakestSupport = support;
            weakest = index;
        }
    }
    result.erase(result.begin() + std::ptrdiff_t(weakest));
    return result;
}

PdfLexoraTableRow PdfLexoraTextNetworkTableDetector::CreateAssignedRow(const PdfLexoraTextLineList& lines,
                                                                       const PdfLexoraTableColumnList& columns,
                                                                       bool isHeader)
{
    const PdfLexoraTableRow row = PdfLexoraTableCellAssigner().CreateRow(PdfLexoraTableTextRow{lines}, columns);
    // The row is made anew from the assigned cells to give it the wanted header flag.
    return PdfLexoraTableRow(row.Cells(), isHeader);
}

QStringList PdfLexoraTextNetworkTableDetector::GetColumnBodyTexts(const RowList& rows, std::size_t column)
{
    QStringList texts;
    for (const PdfLexoraTableRow& row : rows) {
        // Rows may be shorter than the column's index. With blanks skipped too, the list's size is
        // the number of filled body cells, which callers weigh against the row count.
        if (row.IsHeader() || column >= row.Cells().size())
            continue;
        const QString& text = row.Cells()[column].Text();
        if (!Analyzer::IsBlank(text))
            texts.push_back(text);
    }
    return texts;
}

// Folds a column of short, alike texts nearly free of digits into the value column on its left, so
// that "12.5" and "kg" in neighbouring cells become "12.5 kg". The column may have a heading,
// unlike in MergeStructuralCompanionColumns.
PdfLexoraTextNetworkTableDetector::RowList PdfLexoraTextNetworkTableDetector::MergeHeaderAnchoredValueFragments(
    const RowList& rows)
{
    const auto headers = std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row.IsHeader(); });
    // Without a header, or with two rows or fewer, the rows go back unchanged.
    if (rows.size() <= 2 || headers == 0)
        return rows;
    const double bodyCount = double(rows.size()) - double(headers);
    // Both columns need this many filled body cells; for 10 body rows it is ceil(3.5) = 4.
    const int needed = std::max(2, CeilCount(0.35 * bodyCount));
    const std::size_t width = WidestRow(rows);
    std::vector<bool> folded(width, false);
    bool any = false;
    // Column 0 has no left neighbour to fold into. All columns are tested on the rows as they came
    // in, so a neighbour may itself be marked; the merge then appends both to the last cell kept.
    for (std::size_t column = 1; column < width; ++column) {
        const QStringList current = GetColumnBodyTexts(rows, column);
        const QStringList previous = GetColumnBodyTexts(rows, column - 1);
        if (int(current.size()) < needed || int(previous.size()) < needed)
            continue;
        // One text with a digit is tolerated among 13 (0.077) but not among 12 (0.083).
        const bool unitLike = Share(current, HasDigit) <= 0.08 && MeanTokenCount(current) <= 1.35
            && Analyzer::IsStructurallyConsistentTextSet(current, 0.72);
        // Either sign is enough: digits in 55 percent of the texts, or a value-like token in
        // enough of them, which is ceil(4.4) = 5 of 8.
        const auto valued = std::count_if(previous.begin(), previous.end(), HasValueLikeToken);
        const bool valueLike = Share(previous, HasDigit) >= 0.55
            || valued >= std::max(2, CeilCount(0.55 * double(previous.size())));
        if (unitLike && valueLike) {
            folded[column] = true;
            any = true;
        }
    }
    if (!any)
        return rows;
    RowList merged;
    // The header is folded with the same mask as the body, which keeps the columns aligned and
    // joins the folded column's heading to its neighbour's.
    for (const PdfLexoraTableRow& row : rows)
        merged.emplace_back(MergeCompanionCells(row.Cells(), folded), row.IsHeader());
    return merged;
}

// Folds a column without a heading into the value column on its left. The missing heading is
// evidence in itself, so fewer filled cells and longer texts are accepted than in
// MergeHeaderAnchoredValueFragments, but not a single digit.
PdfLexoraTextNetworkTableDetector::RowList PdfLexoraTextNetworkTableDetector::MergeStructuralCompanionColumns(
    const RowList& rows)
{
    if (rows.size() <= 1)
        return rows;
    const double bodyCount =
        double(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return !row.IsHeader(); }));
    const std::size_t width = WidestRow(rows);
    std::vector<bool> folded(width, false);
    bool any = false;
    for (std::size_t column = 1; column < width; ++column) {
        // Text in any header row marks the column as one of its own; a header row too short to
        // reach it counts as no heading.
        const bool headed = std::any_of(rows.begin(), rows.end(), [column](const PdfLexoraTableRow& row) {
            return row.IsHeader() && column < row.Cells().size() && !Analyzer::IsBlank(row.Cells()[column].Text());
        });
        if (headed)
            continue;
        const QStringList current = GetColumnBodyTexts(rows, column);
        const QStringList previous = GetColumnBodyTexts(rows, column - 1);
        if (previous.isEmpty())
            continue;
        const auto valued = std::count_if(previous.begin(), previous.end(), HasValueLikeToken);
        // Of 10 filled cells on the left, ceil(3.5) = 4 need a value-like token, and never fewer
        // than two.
        if (valued < std::max(2, CeilCount(0.35 * double(previous.size()))))
            continue;
        // Filled cells are weighed against all body rows, so 10 rows need 3. This also rules out
        // an empty column before its texts are examined.
        if (int(current.size()) < std::max(2, CeilCount(0.3 * bodyCount)) || MeanTokenCount(current) > 2.0
            || std::any_of(current.begin(), current.end(), HasDigit)
            || !Analyzer::IsStructurallyConsistentTextSet(current, 0.7))
            continue;
        folded[column] = true;
        any = true;
    }
    if (!any)
        return rows;
    RowList merged;
    for (const PdfLexoraTableRow& row : rows)
        merged.emplace_back(MergeCompanionCells(row.Cells(), folded), row.IsHeader());
    return merged;
}

// With only the third of A, B, C and D marked, the result is A, "B C" and D. Marked neighbours all
// go into the last unmarked cell before them.
std::vector<PdfLexoraTableCell> PdfLexoraTextNetworkTableDetector::MergeCompanionCells(
    const std::vector<PdfLexoraTableCell>& cells, const std::vector<bool>& folded)
{
    std::vector<PdfLexoraTableCell> merged;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const PdfLexoraTableCell& cell = cells[index];
        // Cells beyond the mask are kept as they are.
        if (index >= folded.size() || !folded[index]) {
            merged.push_back(cell);
            continue;
        }
        // A blank marked cell is still removed, since keeping it would shift this row against the
        // others. The list could be empty only if column 0 were marked, which both callers avoid.
        if (Analyzer::IsBlank(cell.Text()) || merged.empty())
            continue;
        const PdfLexoraTableCell last = merged.back();
        // The joined cell keeps the left cell's spans and covered state; those of the folded cell
        // are dropped.
        merged.back() = PdfLexoraTableCell(JoinCellText(last.Text(), cell.Text()), last.ColumnSpan(), last.RowSpan(),
                                           last.IsCovered());
    }
    return merged;
}

// Trims only where the texts meet, so "12 " and " kg" become "12 kg" while outer white space
// stays. When one text is blank, the other is returned untrimmed.
QString PdfLexoraTextNetworkTableDetector::JoinCellText(const QString& first, const QString& second)
{
    if (Analyzer::IsBlank(first))
        return second;
    if (Analyzer::IsBlank(second))
        return first;
    QString head = first;
    while (!head.isEmpty() && Analyzer::IsWhiteSpace(head.back()))
        head.chop(1);
    QString tail = second;
    while (!tail.isEmpty() && Analyzer::IsWhiteSpace(tail.front()))
        tail.remove(0, 1);
    return head + QLatin1Char(' ') + tail;
}

// The last test before a table is made, on rows whose columns are already folded. Enough body rows
// must be filled, enough must hold values, and few may read as prose.
bool PdfLexoraTextNetworkTableDetector::HasHeaderAnchoredBodyShape(const RowList& rows)
{
    RowList body;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(body), [](const auto& row) { return !row.IsHeader(); });
    if (body.size() < 3)
        return false;
    const double count = double(body.size());
    // Three filled cells are enough for up to 9 columns; 10 columns need ceil(3.2) = 4.
    const int filledNeeded = std::max(3, CeilCount(0.32 * double(WidestRow(rows))));
    // Of 10 body rows ceil(6.8) = 7 must pass, and of three rows all. The filled rows and the
    // valued rows are counted separately and need not be the same ones.
    const int rowsNeeded = std::max(3, CeilCount(0.68 * count));
    const auto filled = std::count_if(body.begin(), body.end(),
                                      [&](const auto& row) { return CountOccupiedCells(row) >= filledNeeded; });
    const auto valued = std::count_if(body.begin(), body.end(), [](const PdfLexoraTableRow& row) {
        int values = 0;
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            const QStringList tokens = Analyzer::Tokenize(cell.Text());
            // Values are added up over the whole row, so two in a single cell are enough, as can
            // happen after a merge.
            values += int(std::count_if(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken));
        }
        return values > 1;
    });
    const auto prose = std::count_if(body.begin(), body.end(), IsProseLikeRow);
    // One prose-like row is allowed up to 16 body rows, and two from 17 on.
    return filled >= rowsNeeded && valued >= rowsNeeded && prose <= std::max(1, FloorCount(0.12 * count));
}

} // namespace qzo
