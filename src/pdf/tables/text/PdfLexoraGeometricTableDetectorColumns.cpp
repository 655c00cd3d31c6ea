// Column inference of the geometric table detector: anchors where body words start (or centre) on
// many rows, header positions the body supports, and boundaries at gutters the rows keep open.

#include "pdf/tables/text/PdfLexoraGeometricTableDetector.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/text/PdfLexoraPositionClusters.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

namespace qzo {

namespace {

constexpr std::size_t MaximumAnchors = 18;
constexpr double WeakAnchorReach = 8.0;
// The share of rows that may run across a gutter.
constexpr double CrossedShare = 0.08;

bool NearAny(const std::vector<double>& anchors, double x, double tolerance)
{
    return std::any_of(anchors.begin(), anchors.end(),
                       [&](double anchor) { return std::abs(anchor - x) <= tolerance; });
}

} // namespace

namespace {

int BodyAnchorSupport(std::size_t bodyRows)
{
    return std::max(2, wordgrid::CeilCount(0.16 * double(bodyRows)));
}

// Where records wrap over many lines, a column filled on each record's first line alone starts on
// few of the rows: its support is counted among the rows that hold several cells' runs.
int RecordAnchorSupport(std::span<const PdfLexoraGeometricVisualRow> bodyRows)
{
    const auto records = std::count_if(bodyRows.begin(), bodyRows.end(),
                                       [](const auto& row) { return row.RunLefts.size() >= 3; });
    return BodyAnchorSupport(std::size_t(records));
}

double LeftTolerance(double height)
{
    return std::max(5.0, 0.68 * height);
}

double CentreTolerance(double height)
{
    return std::max(6.0, 0.82 * height);
}

} // namespace

std::vector<double> PdfLexoraGeometricTableDetector::InferBodyAnchors(RowSpan bodyRows, double height)
{
    const int support = BodyAnchorSupport(bodyRows.size());
    std::vector<RowAnchor> runLefts;
    std::vector<RowAnchor> lefts;
    std::vector<RowAnchor> centres;
    for (int row = 0; row < int(bodyRows.size()); ++row) {
        for (const double left : bodyRows[std::size_t(row)].RunLefts)
            runLefts.push_back({left, row});
        for (const WordGeometry& word : bodyRows[std::size_t(row)].Words) {
            lefts.push_back({word.Word.Left, row});
            centres.push_back({word.Word.CenterX(), row});
        }
    }
    // Cells start where runs do; single words line up by chance in wrapped text (in a monospaced
    // font on every character), so they are asked only when the runs give too few anchors.
    std::vector<double> anchors = ClusterCoordinatesByRowSupport(runLefts, LeftTolerance(height), support);
    if (const int recordSupport = RecordAnchorSupport(bodyRows); anchors.size() < 4 && recordSupport < support)
        anchors = ClusterCoordinatesByRowSupport(runLefts, LeftTolerance(height), recordSupport);
    if (anchors.size() < 4)
        anchors = ClusterCoordinatesByRowSupport(lefts, LeftTolerance(height), support);
    if (anchors.size() < 4)
        anchors = ClusterCoordinatesByRowSupport(centres, CentreTolerance(height), support);
    return anchors;
}

PdfLexoraGeometricTableDetector::BodyAnchorCache::BodyAnchorCache(const RowList& rows, double height)
    : m_rows(rows)
    , m_height(height)
{
}

void PdfLexoraGeometricTableDetector::BodyAnchorCache::ForgetBefore(std::size_t first)
{
    m_bodies.erase(m_bodies.begin(), m_bodies.lower_bound(first));
}

const std::vector<double>& PdfLexoraGeometricTableDetector::BodyAnchorCache::Anchors(RowSpan bodyRows)
{
    const std::size_t first = std::size_t(bodyRows.data() - m_rows.data());
    const std::size_t end = first + bodyRows.size();
    Body& body = m_bodies[first];
    if (const auto known = body.AnchorsByEnd.find(end); known != body.AnchorsByEnd.end())
        return known->second;
    std::vector<double>& anchors = body.AnchorsByEnd[end];
    // The same clusters come from the rows' positions kept in order: a stable sort of them puts a
    // later row's equal positions after an earlier row's, as merging the rows in turn does.
    const int support = BodyAnchorSupport(bodyRows.size());
    if (!Extend(body.RunLefts, first, end, &VisualRow::RunLefts)) {
        anchors = InferBodyAnchors(bodyRows, m_height);
        return anchors;
    }
    anchors = PdfLexoraPositionClusters::SupportedMeansOfSorted(body.RunLefts.Sorted, LeftTolerance(m_height), support);
    if (const int recordSupport = RecordAnchorSupport(bodyRows); anchors.size() < 4 && recordSupport < support)
        anchors = PdfLexoraPositionClusters::SupportedMeansOfSorted(body.RunLefts.Sorted, LeftTolerance(m_height),
                                                                    recordSupport);
    if (anchors.size() < 4) {
        if (!Extend(body.Lefts, first, end, &VisualRow::Lefts)) {
            anchors = InferBodyAnchors(bodyRows, m_height);
            return anchors;
        }
        anchors = PdfLexoraPositionClusters::SupportedMeansOfSorted(body.Lefts.Sorted, LeftTolerance(m_height), support);
    }
    if (anchors.size() < 4) {
        if (!Extend(body.Centres, first, end, &VisualRow::Centres)) {
            anchors = InferBodyAnchors(bodyRows, m_height);
            return anchors;
        }
        anchors = PdfLexoraPositionClusters::SupportedMeansOfSorted(body.Centres.Sorted, CentreTolerance(m_height),
                                                                    support);
    }
    return anchors;
}

const PdfLexoraTableColumnList& PdfLexoraGeometricTableDetector::BodyAnchorCache::Columns(
    RowSpan bodyRows, const std::vector<double>& anchors)
{
    const std::size_t first = std::size_t(bodyRows.data() - m_rows.data());
    std::vector<ColumnChoice>& choices = m_bodies[first].ColumnsByEnd[first + bodyRows.size()];
    // Compared bit for bit: equal bits give equal columns.
    for (const ColumnChoice& choice : choices) {
        const bool same = std::equal(choice.Anchors.begin(), choice.Anchors.end(), anchors.begin(), anchors.end(),
                                     [](double a, double b) {
                                         return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
                                     });
        if (same)
            return choice.Columns;
    }
    choices.push_back({anchors, ColumnsFromAnchors(anchors, bodyRows, m_height)});
    return choices.back().Columns;
}

bool PdfLexoraGeometricTableDetector::BodyAnchorCache::Extend(Positions& positions, std::size_t first,
                                                              std::size_t end,
                                                              const std::vector<double> VisualRow::*xsOfRow) const
{
    if (positions.End == 0)
        positions.End = first;
    if (end < positions.End)
        return false;
    for (std::size_t row = positions.End; row < end; ++row) {
        if (!m_rows[row].FiniteEdges)
            return false;
    }
    for (std::size_t row = positions.End; row < end; ++row) {
        const std::vector<double>& xs = m_rows[row].*xsOfRow;
        const int source = int(row - first);
        // Merged from the back: an equal position already there stays before the new row's.
        std::vector<PdfLexoraPositionClusters::Position>& sorted = positions.Sorted;
        std::size_t kept = sorted.size();
        std::size_t added = xs.size();
        sorted.resize(kept + added);
        std::size_t out = sorted.size();
        while (added > 0) {
            if (kept > 0 && sorted[kept - 1].X > xs[added - 1])
                sorted[--out] = sorted[--kept];
            else
                sorted[--out] = {xs[--added], source};
        }
    }
    positions.End = end;
    return true;
}

std::vector<double> PdfLexoraGeometricTableDetector::AddHeaderAnchors(RowSpan bodyRows, RowSpan headerRows,
                                                                     std::vector<double> anchors, double height)
{
    const double bodyCount = double(bodyRows.size());
    const double knownReach = std::max(10.0, 1.05 * height);
    const double bodyReach = std::max(11.0, 1.15 * height);
    const int headerSupport = std::max(2, wordgrid::CeilCount(0.13 * bodyCount));
    for (const VisualRow& header : headerRows) {
        for (const WordGeometry& word : header.Words) {
            const double x = word.Word.Left;
            if (NearAny(anchors, x, knownReach))
                continue;
            const auto supported = std::count_if(bodyRows.begin(), bodyRows.end(), [&](const VisualRow& row) {
                return std::any_of(row.Words.begin(), row.Words.end(), [&](const WordGeometry& bodyWord) {
                    return std::abs(bodyWord.Word.Left - x) <= bodyReach
                        || std::abs(bodyWord.Word.CenterX() - x) <= bodyReach;
                });
            });
            if (supported >= headerSupport)
                anchors.push_back(x);
        }
    }

    std::vector<double> labels;
    for (const VisualRow& header : headerRows) {
        for (const WordGeometry& word : header.Words) {
            if (!PdfLexoraTextStructureAnalyzer::IsValueLikeToken(word.Word.Text))
                labels.push_back(word.Word.Left);
        }
    }
    std::stable_sort(labels.begin(), labels.end());
    // Labels join the anchors when some column has none in the body: as many labels as anchors
    // already name one column each.
    if (headerRows.size() >= 2 || (labels.size() >= 4 && labels.size() > anchors.size())) {
        const double labelReach = std::max(7.0, 0.7 * height);
        for (double label : labels) {
            if (!NearAny(anchors, label, labelReach))
                anchors.push_back(label);
        }
    }

    std::sort(anchors.begin(), anchors.end());
    return MergeCloseCoordinates(anchors, std::max(6.0, 0.62 * height));
}

PdfLexoraTableColumnList PdfLexoraGeometricTableDetector::ColumnsFromAnchors(std::vector<double> anchors,
                                                                             RowSpan bodyRows, double height)
{
    if (anchors.size() > MaximumAnchors)
        anchors = RemoveWeakestAnchors(anchors, bodyRows);
    if (anchors.size() <= 3)
        return {};
    const std::vector<double> boundaries =
        JoinWordlessColumns(InferBoundariesFromAnchors(anchors, bodyRows, height), bodyRows);
    if (boundaries.size() <= 4)
        return {};
    const double minimumWidth = std::max(5.0, 0.42 * height);
    PdfLexoraTableColumnList columns;
    for (std::size_t index = 1; index < boundaries.size(); ++index) {
        if (boundaries[index] - boundaries[index - 1] >= minimumWidth)
            columns.push_back({boundaries[index - 1], boundaries[index]});
    }
    return columns;
}

std::vector<double> PdfLexoraGeometricTableDetector::InferBoundariesFromAnchors(const std::vector<double>& anchors,
                                                                                RowSpan bodyRows,
                                                                                double height)
{
    std::vector<double> midpoints;
    std::vector<double> gutters;
    for (std::size_t index = 1; index < anchors.size(); ++index) {
        const double midpoint = (anchors[index - 1] + anchors[index]) / 2.0;
        midpoints.push_back(midpoint);
        if (HasPersistentGutter(bodyRows, midpoint, height)) {
            gutters.push_back(midpoint);
        } else if (const std::optional<double> leading = FindLeadingGutter(bodyRows, anchors[index - 1],
                                                                            anchors[index], height)) {
            gutters.push_back(*leading);
        } else if (const std::optional<double> trailing = FindTrailingGutter(bodyRows, anchors[index - 1],
                                                                              anchors[index], height)) {
            gutters.push_back(*trailing);
        }
    }
    // Too few gutters hold open: every midpoint may bound a column, save those a row runs across,
    // as a wrapped cell's line does where its words only happen to line up with another line's.
    if (gutters.size() < 3) {
        gutters.clear();
        const int mostCrossed = std::max(1, wordgrid::CeilCount(0.08 * double(bodyRows.size())));
        std::copy_if(midpoints.begin(), midpoints.end(), std::back_inserter(gutters),
                     [&](double x) { return CountRowsRunningAcross(bodyRows, x) <= mostCrossed; });
    }
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    for (const VisualRow& row : bodyRows) {
        left = std::min(left, row.MinLeft);
        right = std::max(right, row.MaxRight);
    }
    left -= 1.0;
    right += 1.0;
    std::vector<double> boundaries{left};
    for (double gutter : gutters) {
        if (gutter > left + 2.0 && gutter < right - 2.0)
            boundaries.push_back(gutter);
    }
    boundaries.push_back(right);
    std::sort(boundaries.begin(), boundaries.end());
    return MergeCloseCoordinates(boundaries, std::max(2.5, 0.2 * height));
}

// A header set apart from the figures under it (left-aligned over right-aligned figures, or
// centred over them) gives an anchor of its own, and the gap between it and the figures can hold
// like a gutter: the column between holds no body word. It belongs to the figures on its right,
// whose header starts it.
std::vector<double> PdfLexoraGeometricTableDetector::JoinWordlessColumns(std::vector<double> boundaries,
                                                                         RowSpan bodyRows)
{
    std::size_t index = 1;
    while (index + 2 < boundaries.size()) {
        const double low = boundaries[index];
        const double high = boundaries[index + 1];
        const bool holdsWord = std::any_of(bodyRows.begin(), bodyRows.end(), [&](const VisualRow& row) {
            return std::any_of(row.Words.begin(), row.Words.end(), [&](const WordGeometry& geometry) {
                const double centre = geometry.Word.CenterX();
                return centre >= low && centre <= high;
            });
        });
        if (holdsWord)
            ++index;
        else
            boundaries.erase(boundaries.begin() + std::ptrdiff_t(index + 1));
    }
    return boundaries;
}

// Left-aligned columns whose first words are long reach past the midpoint between two anchors, so
// the gap that separates them lies just before the right-hand column's words: that position is
// the boundary when it holds a gutter itself.
std::optional<double> PdfLexoraGeometricTableDetector::FindLeadingGutter(RowSpan bodyRows, double previousAnchor,
                                                                         double anchor, double height)
{
    const double reach = std::max(5.0, 0.68 * height);
    double start = std::numeric_limits<double>::infinity();
    const double after = previousAnchor + reach;
    const bool finite = std::isfinite(anchor) && std::isfinite(after) && std::isfinite(reach);
    for (const VisualRow& row : bodyRows) {
        if (finite && row.FiniteEdges) {
            // Both lower limits hold from some left edge on, so the first edge past them is the
            // row's smallest candidate.
            const auto first = std::partition_point(row.Lefts.begin(), row.Lefts.end(), [&](double x) {
                return !(x > after && x - anchor >= -reach);
            });
            if (first != row.Lefts.end() && std::abs(*first - anchor) <= reach)
                start = std::min(start, *first);
            continue;
        }
        for (const WordGeometry& word : row.Words) {
            if (std::abs(word.Word.Left - anchor) <= reach && word.Word.Left > after)
                start = std::min(start, word.Word.Left);
        }
    }
    if (!std::isfinite(start))
        return std::nullopt;
    const double x = start - 0.5;
    if (!HasPersistentGutter(bodyRows, x, height))
        return std::nullopt;
    return x;
}

// Figures set flush right start where their widths say, so their anchor lies well left of the
// column's right edge, and wide figures reach past the midpoint to the next anchor: the gap that
// parts them from the next column lies just after the figures' right edges.
std::optional<double> PdfLexoraGeometricTableDetector::FindTrailingGutter(RowSpan bodyRows, double previousAnchor,
                                                                          double anchor, double height)
{
    double end = -std::numeric_limits<double>::infinity();
    for (const VisualRow& row : bodyRows) {
        for (const WordGeometry& geometry : row.Words) {
            const PdfLexoraWord& word = geometry.Word;
            if (word.CenterX() > previousAnchor && word.Right < anchor)
                end = std::max(end, word.Right);
        }
    }
    if (!std::isfinite(end))
        return std::nullopt;
    // Figures set flush right end on one edge: no row runs past it.
    const double x = end + 0.5;
    if (CountRowsRunningAcross(bodyRows, x) > 0 || !HasPersistentGutter(bodyRows, x, height))
        return std::nullopt;
    return x;
}

int PdfLexoraGeometricTableDetector::CountRowsRunningAcross(RowSpan rows, double x)
{
    return int(std::count_if(rows.begin(), rows.end(), [x](const VisualRow& row) {
        return wordgrid::RunsAcross(row.Words, x,
                                    [](const WordGeometry& geometry) -> const PdfLexoraWord& { return geometry.Word; });
    }));
}

// Two words of one page line a word space apart stand in one cell.
bool PdfLexoraGeometricTableDetector::IsWordSpaceOfOneLine(const WordGeometry& left, const WordGeometry& right)
{
    return left.LineIndex == right.LineIndex && wordgrid::IsWordSpace(left.Word, right.Word);
}

// A gutter is open on most rows: a row with a word across x, or with x in the word space between
// two words of one of its lines, closes it there.
bool PdfLexoraGeometricTableDetector::HasPersistentGutter(RowSpan rows, double x, double height)
{
    const double wideGap = std::max(8.0, 0.52 * height);
    const double count = double(rows.size());
    const int mostCrossed = std::max(1, wordgrid::CeilCount(CrossedShare * count));
    int crossed = 0;
    int twoSided = 0;
    int wide = 0;
    // Only rows with words on both sides of x tell whether it stays open: the further lines of a
    // wrapped cell on its left say nothing of the columns to their right, nor those of a wrapped
    // cell on its right of a short key column on its left.
    int reaching = 0;
    const bool finite = std::isfinite(x);
    for (const VisualRow& row : rows) {
        // Crossings only add up: once too many rows cross x, no gutter can be there.
        if (crossed > mostCrossed)
            return false;
        reaching += row.MinLeft < x && row.MaxRight > x ? 1 : 0;
        if (finite && row.FiniteEdges) {
            // Words starting before x cross it when one of them ends past it; after them come the
            // words that end at x at the latest, then the first word on the right.
            const std::size_t before =
                std::size_t(std::lower_bound(row.Lefts.begin(), row.Lefts.end(), x) - row.Lefts.begin());
            if (row.RightsBefore[before] > x) {
                ++crossed;
                continue;
            }
            std::size_t next = before;
            while (next < row.Words.size() && row.Words[next].Word.Right <= x)
                ++next;
            if (next > 0 && next < row.Words.size()) {
                if (IsWordSpaceOfOneLine(row.Words[next - 1], row.Words[next])) {
                    ++crossed;
                    continue;
                }
                ++twoSided;
                if (row.Words[next].Word.Left - row.Words[next - 1].Word.Right >= wideGap)
                    ++wide;
            }
            continue;
        }
        const bool crossing = std::any_of(row.Words.begin(), row.Words.end(), [x](const WordGeometry& word) {
            return word.Word.Left < x && word.Word.Right > x;
        });
        if (crossing) {
            ++crossed;
            continue;
        }
        const WordGeometry* leftWord = nullptr;
        const WordGeometry* rightWord = nullptr;
        for (const WordGeometry& word : row.Words) {
            if (word.Word.Right <= x) {
                leftWord = &word;
            } else if (word.Word.Left >= x) {
                rightWord = &word;
                break;
            }
        }
        if (leftWord && rightWord) {
            if (IsWordSpaceOfOneLine(*leftWord, *rightWord)) {
                ++crossed;
                continue;
            }
            ++twoSided;
            if (rightWord->Word.Left - leftWord->Word.Right >= wideGap)
                ++wide;
        }
    }
    // The crossings count against the rows that reach x: the lines of tall wrapped cells, far
    // from x, would hide a short cell of a few rows (a state beside a count) that runs over it.
    const int mostCrossedReaching = std::max(1, wordgrid::CeilCount(CrossedShare * double(reaching)));
    return crossed <= mostCrossedReaching && twoSided >= std::max(2, wordgrid::CeilCount(0.2 * double(reaching)))
        && wide >= std::max(2, wordgrid::CeilCount(0.42 * twoSided));
}

std::vector<double> PdfLexoraGeometricTableDetector::ClusterCoordinatesByRowSupport(std::vector<RowAnchor> anchors,
                                                                                    double tolerance,
                                                                                    int minimumSupport)
{
    std::vector<PdfLexoraPositionClusters::Position> positions;
    positions.reserve(anchors.size());
    for (const RowAnchor& anchor : anchors)
        positions.push_back({anchor.X, anchor.Row});
    return PdfLexoraPositionClusters::SupportedMeans(PdfLexoraPositionClusters::Build(std::move(positions), tolerance),
                                                     minimumSupport);
}

std::vector<double> PdfLexoraGeometricTableDetector::MergeCloseCoordinates(const std::vector<double>& values,
                                                                           double tolerance)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> merged;
    for (double value : sorted) {
        if (!merged.empty() && std::abs(value - merged.back()) <= tolerance)
            merged.back() = (merged.back() + value) / 2.0;
        else
            merged.push_back(value);
    }
    return merged;
}

std::vector<double> PdfLexoraGeometricTableDetector::RemoveWeakestAnchors(const std::vector<double>& anchors,
                                                                          RowSpan rows)
{
    // An anchor's support (the rows with a word starting near it) does not change when another
    // anchor goes, so each is counted once; the weakest inner anchor (the first of equals) goes
    // until few enough are left.
    std::vector<double> result = anchors;
    std::vector<long> support(anchors.size(), 0);
    const bool ascending = std::all_of(anchors.begin(), anchors.end(), [](double x) { return std::isfinite(x); })
        && std::is_sorted(anchors.begin(), anchors.end());
    // Finite anchors in ascending order find their first left edges within reach in ascending
    // order too: each row's edges are walked once for all of them.
    for (const VisualRow& row : rows) {
        if (!ascending)
            break;
        std::size_t first = 0;
        for (std::size_t index = 1; index + 1 < anchors.size(); ++index) {
            const double anchor = anchors[index];
            if (!row.FiniteEdges) {
                support[index] += std::any_of(row.Words.begin(), row.Words.end(), [&](const WordGeometry& word) {
                    return std::abs(word.Word.Left - anchor) <= WeakAnchorReach;
                });
                continue;
            }
            while (first < row.Lefts.size() && row.Lefts[first] - anchor < -WeakAnchorReach)
                ++first;
            support[index] += first < row.Lefts.size() && std::abs(row.Lefts[first] - anchor) <= WeakAnchorReach;
        }
    }
    for (std::size_t index = 1; !ascending && index + 1 < anchors.size(); ++index) {
        const double anchor = anchors[index];
        support[index] = long(std::count_if(rows.begin(), rows.end(), [&](const VisualRow& row) {
            if (row.FiniteEdges && std::isfinite(anchor)) {
                const auto first = std::partition_point(row.Lefts.begin(), row.Lefts.end(), [&](double x) {
                    return x - anchor < -WeakAnchorReach;
                });
                return first != row.Lefts.end() && std::abs(*first - anchor) <= WeakAnchorReach;
            }
            return std::any_of(row.Words.begin(), row.Words.end(), [&](const WordGeometry& word) {
                return std::abs(word.Word.Left - anchors[index]) <= WeakAnchorReach;
            });
        }));
    }
    while (result.size() > MaximumAnchors) {
        std::size_t weakest = 1;
        long weakestSupport = std::numeric_limits<long>::max();
        for (std::size_t index = 1; index + 1 < result.size(); ++index) {
            if (support[index] < weakestSupport) {
                weakestSupport = support[index];
                weakest = index;
            }
        }
        result.erase(result.begin() + std::ptrdiff_t(weakest));
        support.erase(support.begin() + std::ptrdiff_t(weakest));
    }
    return result;
}

} // namespace qzo
