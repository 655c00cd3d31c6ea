// Row boundary refinement of the ruled table assembler: the logical, semantic and collapse
// passes over the y boundaries of a ruled grid.

#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;
using Assembler = PdfLexoraRuledTableAssembler;

// Largest distance at which two positions count as the same boundary, the limit included. It is
// used for x and y alike.
constexpr double BoundaryMargin = 2.5;

bool IsNear(const std::vector<double>& values, double y)
{
    return std::any_of(values.begin(), values.end(), [y](double value) { return std::abs(value - y) <= BoundaryMargin; });
}

// Y grows up the page, so descending order lists the boundaries from the top and row r lies
// between entries r and r + 1. The code that indexes rows relies on this order.
void SortDescending(std::vector<double>& values)
{
    std::sort(values.begin(), values.end(), std::greater<double>());
}

// The floor of 1 keeps the tolerances and the division by line height usable when the lines give
// no sensible median.
double LineHeightOf(const PdfLexoraTextLineList& lines)
{
    return std::max(1.0, PdfLexoraTextLineMetrics::GetMedianLineHeight(lines));
}

// The set yields the columns sorted and without repeats, which the binary searches and
// std::includes on column lists need.
Assembler::ColumnIndexList DistinctColumns(const std::set<qint32>& columns)
{
    return Assembler::ColumnIndexList(columns.begin(), columns.end());
}

bool IsLettersOnly(const QString& token)
{
    // The check for an empty token is needed because std::all_of is true for an empty range.
    return !token.isEmpty() && std::all_of(token.cbegin(), token.cend(), Analyzer::IsLetter);
}

bool HasDigit(const QString& token)
{
    return std::any_of(token.cbegin(), token.cend(), Analyzer::IsDecimalDigit);
}

bool IsDrawn(const PdfLexoraTableGrid& grid, std::size_t boundary)
{
    return !IsNear(grid.SyntheticXBoundaries, grid.XBoundaries[boundary]);
}

// The x boundaries of the drawn cell that holds `column`: the nearest boundaries on either side
// that are not inferred from text (the grid's edges at the latest).
std::pair<double, double> DrawnCellBounds(const PdfLexoraTableGrid& grid, qint32 column)
{
    // With boundaries at 0, 50 and 100, where 50 was inferred from text, columns 0 and 1 both give
    // 0 to 100. WrapsInto needs this drawn width, since text wraps at the drawn edge and not at an
    // inferred one.
    std::size_t left = std::size_t(column);
    while (left > 0 && !IsDrawn(grid, left))
        --left;
    std::size_t right = std::size_t(column) + 1;
    while (right + 1 < grid.XBoundaries.size() && !IsDrawn(grid, right))
        ++right;
    return {grid.XBoundaries[left], grid.XBoundaries[right]};
}

// The y boundaries drawn as rulings or frame edges, top first.
std::vector<double> DrawnRowBoundaries(const PdfLexoraTableGrid& grid)
{
    std::vector<double> drawn;
    for (double y : grid.YBoundaries)
        if (!IsNear(grid.SyntheticYBoundaries, y))
            drawn.push_back(y);
    return drawn;
}

// Whether a rule runs across (nearly) the whole table at y; the frame's top and foot always do.
bool IsRuledAcross(const PdfLexoraTableGrid& grid, double y)
{
    // The longest single ruling is measured, clipped to the table, and pieces are not added up:
    // two rules of half the width each do not pass. The top and foot are compared exactly, so y
    // should be a boundary value taken from the grid.
    const double width = grid.Right() - grid.Left();
    double covered = 0.0;
    for (const PdfLexoraTableRuling& ruling : grid.HorizontalRulings)
        if (std::abs((ruling.Y1 + ruling.Y2) / 2.0 - y) <= 1.5)
            covered = std::max(covered, std::min(ruling.X2, grid.Right()) - std::max(ruling.X1, grid.Left()));
    return y == grid.Top() || y == grid.Bottom() || covered >= 0.9 * width;
}

// The drawn y boundaries ruled across the whole table: a rule under a group header that spans
// only some columns parts header rows, never body rows.
std::size_t CountFullWidthRowRules(const PdfLexoraTableGrid& grid)
{
    const std::vector<double> drawn = DrawnRowBoundaries(grid);
    return std::size_t(std::count_if(drawn.begin(), drawn.end(), [&](double y) { return IsRuledAcross(grid, y); }));
}

// The first band of the body among the drawn boundaries: the one under the first rule across the
// table below its top (the rule under the header; group rules above it part header rows only),
// else the second band, else the only one.
std::size_t FirstBodyBand(const PdfLexoraTableGrid& grid, const std::vector<double>& drawn)
{
    // The search leaves out the top and the foot, so the band returned always has a drawn boundary
    // below it. Band i lies between drawn[i] and drawn[i + 1].
    for (std::size_t i = 1; i + 1 < drawn.size(); ++i)
        if (IsRuledAcross(grid, drawn[i]))
            return i;
    return drawn.size() > 2 ? 1 : 0;
}

} // namespace

QString PdfLexoraRuledTableAssembler::LogicalRowProfile::GetColumnText(qint32 column) const
{
    const auto it = TextByColumn.find(column);
    return it == TextByColumn.end() ? QString() : it->second;
}

bool PdfLexoraRuledTableAssembler::HorizontalBoundaryScore::IsAccepted() const
{
    // Coverage compares the smaller filled column count with the table: of 10 columns, 2 filled
    // fail at 0.2 and 3 pass. A continuation share of one in two is tolerated, two in three is
    // not.
    return Score >= 0.44 && Coverage >= 0.22 && (Similarity >= 0.3 || ValueEvidence >= 0.45)
        && ContinuationPenalty < 0.58;
}

bool PdfLexoraRuledTableAssembler::SemanticRowBoundaryScore::IsAccepted() const
{
    // A line that fills a single column can never open a row here, however high its score. The
    // limit of 0.64 lets three continuing columns in five pass and turns down two in three.
    return Score >= 0.34 && MinColumnCount > 1 && ColumnCoverage >= 0.18
        && (Similarity >= 0.18 || ValueEvidence >= 0.28 || ColumnCoverage >= 0.34) && ContinuationPenalty < 0.64;
}

PdfLexoraTableGrid PdfLexoraRuledTableAssembler::RefineLogicalRowBoundaries(const PdfLexoraTableGrid& grid,
                                                                           const PdfLexoraTextLineList& lines)
{
    return RefineRowBoundaries(grid, lines, RowBoundaryScoring::Logical);
}

PdfLexoraTableGrid PdfLexoraRuledTableAssembler::RefineSemanticRowBoundaries(const PdfLexoraTableGrid& grid,
                                                                            const PdfLexoraTextLineList& lines)
{
    // Compared with the logical scoring, this one caps the column count it measures against, so
    // sparse lines of a wide table still have a chance, and it also rewards the distance between
    // the lines.
    return RefineRowBoundaries(grid, lines, RowBoundaryScoring::Semantic);
}

PdfLexoraTableGrid PdfLexoraRuledTableAssembler::RefineRowBoundaries(const PdfLexoraTableGrid& grid,
                                                                    const PdfLexoraTextLineList& lines,
                                                                    RowBoundaryScoring scoring)
{
    // Scoring compares which columns two lines fill, which tells nothing in a grid of one column.
    if (grid.RowCount() == 0 || grid.ColumnCount() <= 1)
        return grid;
    const double lineHeight = LineHeightOf(lines);
    std::vector<double> kept;
    for (qint32 r = 0; r < grid.RowCount(); ++r) {
        const double top = grid.YBoundaries[std::size_t(r)];
        const double bottom = grid.YBoundaries[std::size_t(r) + 1];
        const std::vector<LogicalRowProfile> profiles = GetLogicalRowProfiles(grid, lines, top, bottom, lineHeight);
        // Stays at the largest double for a row with fewer than two lines, but then the loop below
        // does not run either. The profiles come sorted from the top, so the differences are not
        // negative.
        double smallestPitch = std::numeric_limits<double>::max();
        for (std::size_t i = 1; i < profiles.size(); ++i)
            smallestPitch = std::min(smallestPitch, profiles[i - 1].MeanLineY - profiles[i].MeanLineY);
        for (std::size_t i = 1; i < profiles.size(); ++i) {
            const LogicalRowProfile& upper = profiles[i - 1];
            const LogicalRowProfile& lower = profiles[i];
            // Tested before any scoring, because a wrapped line can fill as many columns as a real
            // row and would score well. The record's first line is the top line of the existing
            // grid row.
            if (ContinuesRecordOf(profiles.front(), upper, lower, upper.MeanLineY - lower.MeanLineY, smallestPitch))
                continue;
            const bool accepted = scoring == RowBoundaryScoring::Logical
                ? CalculateHorizontalBoundaryScore(upper, lower, grid.ColumnCount()).IsAccepted()
                : CalculateSemanticRowBoundaryScore(upper, lower, grid.ColumnCount(), lineHeight).IsAccepted();
            if (!accepted)
                continue;
            const double y = BoundaryBetween(upper, lower);
            // A boundary that leaves the row by more than the margin, or falls within it of an
            // existing one, would create a sliver of a row: next to a boundary at 650, a new one
            // at 652 is dropped.
            if (y < bottom - BoundaryMargin || y > top + BoundaryMargin || IsNear(grid.YBoundaries, y))
                continue;
            if (scoring == RowBoundaryScoring::Semantic && IsNear(kept, y))
                continue;
            kept.push_back(y);
        }
    }
    if (kept.empty())
        return grid;
    PdfLexoraTableGrid refined = grid;
    refined.YBoundaries.insert(refined.YBoundaries.end(), kept.begin(), kept.end());
    // New boundaries go into both lists. The synthetic list marks them as inferred, which is what
    // later lets CollapseWeakSemanticRowBoundaries take them out again and keeps them from
    // counting as drawn.
    refined.SyntheticYBoundaries.insert(refined.SyntheticYBoundaries.end(), kept.begin(), kept.end());
    // The new values were appended at the end, so both lists must be put back in top-first order
    // before rows are indexed.
    SortDescending(refined.YBoundaries);
    SortDescending(refined.SyntheticYBoundaries);
    return refined;
}

double PdfLexoraRuledTableAssembler::BoundaryBetween(const LogicalRowProfile& upper, const LogicalRowProfile& lower)
{
    // With a clear gap the boundary lies in its middle: a bottom at 690 and a top at 684 give 687.
    // Lines whose boxes touch or overlap have no gap, so the middle between their line positions
    // is used.
    if (upper.Bottom > lower.Top)
        return (upper.Bottom + lower.Top) / 2.0;
    return (upper.MeanLineY + lower.MeanLineY) / 2.0;
}

std::vector<PdfLexoraRuledTableAssembler::LogicalRowProfile> PdfLexoraRuledTableAssembler::GetLogicalRowProfiles(
    const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines, double top, double bottom, double lineHeight)
{
    std::vector<PdfLexoraWord> words;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line)
            continue;
        for (const PdfLexoraWord& word : line->Words()) {
            const double centerY = word.CenterY();
            // A word belongs to the band by its centre, with the margin added at both ends. A word
            // close to a shared boundary can therefore show up in the profiles of both
            // neighbouring bands.
            if (IsInsideGrid(grid, word.CenterX(), centerY) && bottom - BoundaryMargin <= centerY
                && centerY <= top + BoundaryMargin)
                words.push_back(word);
        }
    }
    SortInReadingOrder(words);

    struct Cluster
    {
        std::vector<PdfLexoraWord> Words;
        double SumLineY = 0.0;
        // Needs at least one word. That holds because a new cluster receives its first word right
        // after it is created, before any later search asks for its mean.
        double Mean() const { return SumLineY / double(Words.size()); }
    };
    // A line height of 10 lets words differ by 2.2 from the mean of their line; below about 6.8
    // the floor of 1.5 takes over.
    const double tolerance = std::max(1.5, 0.22 * lineHeight);
    std::vector<Cluster> clusters;
    for (const PdfLexoraWord& word : words) {
        // The first cluster within tolerance takes the word, even if a later one is nearer, and
        // its mean then moves with each word added.
        auto match = std::find_if(clusters.begin(), clusters.end(), [&](const Cluster& cluster) {
            return std::abs(cluster.Mean() - word.LineY()) <= tolerance;
        });
        if (match == clusters.end()) {
            clusters.emplace_back();
            match = std::prev(clusters.end());
        }
        match->Words.push_back(word);
        match->SumLineY += word.LineY();
    }

    std::vector<LogicalRowProfile> profiles;
    profiles.reserve(clusters.size());
    for (const Cluster& cluster : clusters) {
        LogicalRowProfile profile;
        std::set<qint32> columns;
        profile.Top = cluster.Words.front().Top;
        profile.Bottom = cluster.Words.front().Bottom;
        for (const PdfLexoraWord& word : cluster.Words) {
            const qint32 column = FindBestColumnIndex(grid, word);
            // A word without a column adds nothing to Columns, but it still counts as a word and,
            // where it fits, as a value, and it still stretches the line's top and bottom.
            if (column >= 0)
                columns.insert(column);
            profile.Top = std::max(profile.Top, word.Top);
            profile.Bottom = std::min(profile.Bottom, word.Bottom);
            profile.ValueWordCount += Analyzer::IsValueLikeToken(word.Text) ? 1 : 0;
        }
        // Stored sorted, so that front() is the leftmost filled column for ContinuesRecordOf.
        profile.Columns = DistinctColumns(columns);
        profile.TextByColumn = BuildTextByColumnMap(grid, cluster.Words);
        // The words are in reading order: the first one seen in a column is its first word.
        for (const PdfLexoraWord& word : cluster.Words) {
            const qint32 column = FindBestColumnIndex(grid, word);
            if (column < 0)
                continue;
            const auto [it, added] = profile.ExtentByColumn.try_emplace(column);
            CellLineExtent& extent = it->second;
            // The left edge, first word width and cell bounds are taken once, from the column's
            // first word; later words only push the right edge out.
            if (added) {
                const auto [cellLeft, cellRight] = DrawnCellBounds(grid, column);
                extent.Left = word.Left;
                extent.FirstWordWidth = word.Width();
                // The width of a space is estimated as a quarter of the word's height, so a word
                // 12 high gives 3.
                extent.SpaceWidth = 0.25 * word.Height();
                extent.CellLeft = cellLeft;
                extent.CellRight = cellRight;
                extent.StartsWithValue = Analyzer::IsValueLikeToken(word.Text);
            }
            extent.Right = std::max(extent.Right, word.Right);
        }
        profile.MeanLineY = cluster.Mean();
        profile.WordCount = qint32(cluster.Words.size());
        profiles.push_back(std::move(profile));
    }
    // Clusters stand in the order their first words were met, so they are sorted by height here.
    // Callers subtract neighbouring positions and expect the upper line first.
    std::stable_sort(profiles.begin(), profiles.end(), [](const LogicalRowProfile& a, const LogicalRowProfile& b) {
        return a.MeanLineY > b.MeanLineY;
    });
    return profiles;
}

std::map<qint32, QString> PdfLexoraRuledTableAssembler::BuildTextByColumnMap(const PdfLexoraTableGrid& grid,
                                                                            const std::vector<PdfLexoraWord>& words)
{
    // Words are grouped in the order given, so the caller's reading order carries over to
    // BuildCellText. A word without a column is left out of the text.
    std::map<qint32, std::vector<PdfLexoraWord>> byColumn;
    for (const PdfLexoraWord& word : words) {
        const qint32 column = FindBestColumnIndex(grid, word);
        if (column >= 0)
            byColumn[column].push_back(word);
    }
    std::map<qint32, QString> texts;
    for (const auto& [column, columnWords] : byColumn)
        texts.emplace(column, BuildCellText(columnWords));
    return texts;
}

PdfLexoraRuledTableAssembler::HorizontalBoundaryScore PdfLexoraRuledTableAssembler::CalculateHorizontalBoundaryScore(
    const LogicalRowProfile& upper, const LogicalRowProfile& lower, qint32 columnCount)
{
    HorizontalBoundaryScore score;
    const double columns = double(std::max(1, columnCount));
    score.Coverage = double(std::min(upper.Columns.size(), lower.Columns.size())) / columns;
    score.Similarity = CalculateColumnSetSimilarity(upper.Columns, lower.Columns);
    // The weaker line decides, so values must stand on both. The amount asked for grows with the
    // table: 12 columns need 4 values on each line for full evidence, and 2 give 0.5.
    score.ValueEvidence = std::min(1.0, double(std::min(upper.ValueWordCount, lower.ValueWordCount))
                                            / double(std::max(2, columnCount / 3)));
    score.ContinuationPenalty = CalculateHorizontalContinuationPenalty(upper, lower);
    score.Sparsity = 1.0 - score.Coverage;
    // Sparsity is the reverse of coverage, so coverage in effect weighs 1.4. Coverage 0.8,
    // similarity 1 and evidence 1 without continuation give 0.64 + 0.65 + 0.35 - 0.12 = 1.52. A
    // lower line of three words or fewer loses 0.35, as it is often a leftover.
    score.Score = 0.8 * score.Coverage + 0.65 * score.Similarity + 0.35 * score.ValueEvidence
        - 0.85 * score.ContinuationPenalty - 0.6 * score.Sparsity - (lower.WordCount <= 3 ? 0.35 : 0.0);
    return score;
}

PdfLexoraRuledTableAssembler::SemanticRowBoundaryScore PdfLexoraRuledTableAssembler::
    CalculateSemanticRowBoundaryScore(const LogicalRowProfile& upper, const LogicalRowProfile& lower,
                                      qint32 columnCount, double lineHeight)
{
    SemanticRowBoundaryScore score;
    score.MinColumnCount = qint32(std::min(upper.Columns.size(), lower.Columns.size()));
    // The divisor stays between 3 and 10: a table of 20 columns is measured against 10, so a line
    // filling 4 of them has a coverage of 0.4 and not 0.2.
    score.ColumnCoverage = double(score.MinColumnCount) / double(std::clamp(columnCount, 3, 10));
    score.Similarity = CalculateColumnSetSimilarity(upper.Columns, lower.Columns);
    // Two values on each line already give full evidence whatever the width of the table, and one
    // on the weaker line gives half.
    score.ValueEvidence = std::min(1.0, 0.5 * double(std::min(upper.ValueWordCount, lower.ValueWordCount)));
    score.ContinuationPenalty = CalculateHorizontalContinuationPenalty(upper, lower);
    // Distance counts in line heights: up to 0.35 adds nothing, 1.2 gives 0.85, and from 1.35 on
    // it stays at 1.
    const double distance =
        std::min(1.0, std::max(0.0, std::abs(upper.MeanLineY - lower.MeanLineY) / lineHeight - 0.35));
    // A line of one word is weak proof of a row of its own, so the score drops if either line has
    // just one.
    const double fewWords = upper.WordCount > 1 && lower.WordCount > 1 ? 0.0 : 0.24;
    score.Score = 0.85 * score.ColumnCoverage + 0.35 * score.Similarity + 0.25 * score.ValueEvidence
        + 0.2 * distance - 0.85 * score.ContinuationPenalty - fewWords;
    return score;
}

double PdfLexoraRuledTableAssembler::CalculateHorizontalContinuationPenalty(const LogicalRowProfile& upper,
                                                                           const LogicalRowProfile& lower)
{
    int compared = 0;
    int dependent = 0;
    for (qint32 column : upper.Columns) {
        // Only columns filled in both lines can show a continuation. The search relies on the
        // sorted column list.
        if (!std::binary_search(lower.Columns.begin(), lower.Columns.end(), column))
            continue;
        const QString upperText = upper.GetColumnText(column);
        const QString lowerText = lower.GetColumnText(column);
        if (Analyzer::IsBlank(upperText) || Analyzer::IsBlank(lowerText))
            continue;
        ++compared;
        // One sign is enough for a column to count as continued, either the look of the two texts
        // or the lack of room for the next word.
        dependent += LooksLikeDependentTextPair(upperText, lowerText) || WrapsInto(upper, lower, column) ? 1 : 0;
    }
    // Lines without a common filled column give 0: nothing speaks for a continuation, and the
    // other parts of the score must decide.
    return compared == 0 ? 0.0 : double(dependent) / double(compared);
}

bool PdfLexoraRuledTableAssembler::LooksLikeDependentTextPair(const QString& upper, const QString& lower)
{
    const QStringList upperTokens = Analyzer::Tokenize(upper);
    const QStringList lowerTokens = Analyzer::Tokenize(lower);
    if (upperTokens.isEmpty() || lowerTokens.isEmpty())
        return false;
    // More than two tokens read as a text of their own and not as the rest of the cell above.
    if (lowerTokens.size() > 2)
        return false;
    const QString& last = upperTokens.back();
    const QString& first = lowerTokens.front();
    if (first.size() >= 5)
        return false;
    // The pair must change between letters and digits where the lines meet, as in "Type" above
    // "A4" or "12" above "kg". Two words or two numbers do not count, and a first token of five or
    // more characters has already been turned down.
    return (HasDigit(first) && IsLettersOnly(last)) || (HasDigit(last) && IsLettersOnly(first));
}

bool PdfLexoraRuledTableAssembler::WrapsInto(const LogicalRowProfile& upper, const LogicalRowProfile& lower,
                                            qint32 column)
{
    const auto above = upper.ExtentByColumn.find(column);
    const auto below = lower.ExtentByColumn.find(column);
    // A line that starts with a value is taken as a new entry and never as wrapped text, even
    // where the line above is full.
    if (above == upper.ExtentByColumn.end() || below == lower.ExtentByColumn.end() || below->second.StartsWithValue)
        return false;
    const CellLineExtent& u = above->second;
    const CellLineExtent& d = below->second;
    // Text set flush left in its cell: both lines start at one edge, the cell's padding from it.
    if (std::abs(u.Left - d.Left) > std::max(1.5, 2.0 * u.SpaceWidth))
        return false;
    // Text that starts more than a quarter of the cell's width from its left edge is likely
    // centred or set right, and then the room left over on the line says nothing about wrapping.
    const double padding = std::max(0.0, std::min(u.Left, d.Left) - u.CellLeft);
    if (padding > 0.25 * (u.CellRight - u.CellLeft))
        return false;
    // The line wrapped if the next word would not have fitted. In a cell from 100 to 200 with a
    // padding of 4, a line ending at 180 plus a space of 3 and a word of 20 reaches 203, past
    // 195.5, so it wraps. Ending at 150 it reaches only 173, and the break was a choice.
    return u.Right + u.SpaceWidth + d.FirstWordWidth >= u.CellRight - padding - 0.5;
}

bool PdfLexoraRuledTableAssembler::ContinuesRecordOf(const LogicalRowProfile& first, const LogicalRowProfile& upper,
                                                    const LogicalRowProfile& lower, double pitch, double smallestPitch)
{
    // The check for empty columns is needed because std::all_of would call an empty line wrapped.
    // With a smallest pitch of 12, a line more than 14.4 below the one above starts a new record.
    if (lower.Columns.empty() || first.Columns.empty() || pitch > 1.2 * smallestPitch)
        return false;
    const bool wrapped = std::all_of(lower.Columns.begin(), lower.Columns.end(),
                                     [&](qint32 column) { return WrapsInto(upper, lower, column); });
    if (wrapped)
        return true;
    // A line that leaves the record's first cell empty, holds no figure and fills only cells
    // filled above goes on with them.
    const auto filledAbove = [&](qint32 column) {
        return std::binary_search(first.Columns.begin(), first.Columns.end(), column)
            || std::binary_search(upper.Columns.begin(), upper.Columns.end(), column);
    };
    // The columns are sorted, so comparing the front entries tells whether the line leaves the
    // record's leftmost filled cell empty. A single value-like word is enough to make it a row of
    // its own.
    return lower.Columns.front() > first.Columns.front() && lower.ValueWordCount == 0
        && std::all_of(lower.Columns.begin(), lower.Columns.end(), filledAbove);
}

bool PdfLexoraRuledTableAssembler::HasRuledColumnsWithoutRowRules(const PdfLexoraTableGrid& grid)
{
    // Three full-width rules are what the top, the foot and one rule under the header add up to;
    // more would mean that rules part the body rows as well.
    if (grid.ColumnCount() < 2 || CountFullWidthRowRules(grid) > 3)
        return false;
    // Only boundaries between columns are tried, and one drawn boundary that is present in a
    // single row is enough.
    for (qint32 boundary = 1; boundary < grid.ColumnCount(); ++boundary) {
        if (!IsDrawn(grid, std::size_t(boundary)))
            continue;
        for (qint32 row = 0; row < grid.RowCount(); ++row)
            if (HasVerticalBoundary(grid, boundary, row))
                return true;
    }
    return false;
}

bool PdfLexoraRuledTableAssembler::HasRuleUnderEveryRow(const PdfLexoraTableGrid& grid)
{
    // The counts can only match if every y boundary is drawn and runs across the whole table, so
    // one inferred boundary or one partial rule makes this false.
    return grid.ColumnCount() >= 2 && grid.RowCount() >= 3 && HasRulesAcrossOnly(grid)
        && CountFullWidthRowRules(grid) == grid.YBoundaries.size();
}

bool PdfLexoraRuledTableAssembler::HasRulesAcrossWithoutRowRules(const PdfLexoraTableGrid& grid)
{
    return grid.ColumnCount() >= 2 && HasRulesAcrossOnly(grid) && CountFullWidthRowRules(grid) <= 3;
}

PdfLexoraTableGrid PdfLexoraRuledTableAssembler::SplitUnruledBandsAtLines(const PdfLexoraTableGrid& grid,
                                                                         const PdfLexoraTextLineList& lines)
{
    // The split starts again from the drawn boundaries, so inferred ones from earlier passes are
    // given up and replaced by what is found here.
    const std::vector<double> drawn = DrawnRowBoundaries(grid);
    if (drawn.size() < 2)
        return grid;
    const double lineHeight = LineHeightOf(lines);
    // Without rules down the cells' bounds are not drawn, so a wrapped line is told from a new
    // row by the spacing of the lines alone where it has two kinds.
    const bool acrossOnly = HasRulesAcrossOnly(grid);
    std::vector<double> kept;
    // Starting at the first body band leaves header lines together, since a header often runs over
    // several lines.
    for (std::size_t band = FirstBodyBand(grid, drawn); band + 1 < drawn.size(); ++band) {
        const std::vector<LogicalRowProfile> profiles =
            GetLogicalRowProfiles(grid, lines, drawn[band], drawn[band + 1], lineHeight);
        if (profiles.size() < 2)
            continue;
        std::vector<double> pitches;
        for (std::size_t i = 1; i < profiles.size(); ++i)
            pitches.push_back(profiles[i - 1].MeanLineY - profiles[i].MeanLineY);
        // At least two profiles remain at this point, so there is at least one pitch and both
        // iterators can be read.
        const auto [smallest, largest] = std::minmax_element(pitches.begin(), pitches.end());
        const double split = acrossOnly ? RowPitchSplit(pitches) : 0.0;
        for (std::size_t i = 1; i < profiles.size(); ++i) {
            // Where the spacing falls into two clear kinds it decides alone. A split of 0 means it
            // does not, or that rules run down the table, and then the filled cells are examined
            // too.
            if (split > 0.0 ? pitches[i - 1] < split
                            : ContinuesCellsOf(profiles[i - 1], profiles[i], pitches[i - 1], *smallest, *largest))
                continue;
            const double y = BoundaryBetween(profiles[i - 1], profiles[i]);
            // The new boundary must keep the margin from both ends of the band: between 700 and
            // 650 only values above 652.5 and below 697.5 are taken.
            if (y < drawn[band] + BoundaryMargin && y > drawn[band + 1] - BoundaryMargin)
                kept.push_back(y);
        }
    }
    PdfLexoraTableGrid split = grid;
    split.YBoundaries = drawn;
    split.YBoundaries.insert(split.YBoundaries.end(), kept.begin(), kept.end());
    // Replaces the old list, because the boundaries it named are no longer part of YBoundaries.
    split.SyntheticYBoundaries = kept;
    SortDescending(split.YBoundaries);
    SortDescending(split.SyntheticYBoundaries);
    return split;
}

// Finds the largest relative jump between sorted pitches and returns its middle. For 12, 12, 18
// and 18 the jump is 1.5 and the split 15. For 12 and 13 it is about 1.08, below the 1.12 needed,
// and the result of 0 says that there is only one kind of spacing. The list is taken by value
// because it is sorted here.
double PdfLexoraRuledTableAssembler::RowPitchSplit(std::vector<double> pitches)
{
    std::sort(pitches.begin(), pitches.end());
    double split = 0.0;
    double widest = 1.12;
    for (std::size_t i = 1; i < pitches.size(); ++i) {
        if (pitches[i - 1] > 0.0 && pitches[i] / pitches[i - 1] > widest) {
            widest = pitches[i] / pitches[i - 1];
            split = (pitches[i] + pitches[i - 1]) / 2.0;
        }
    }
    return split;
}

bool PdfLexoraRuledTableAssembler::ContinuesCellsOf(const LogicalRowProfile& upper, const LogicalRowProfile& lower,
                                                   double pitch, double smallestPitch, double largestPitch)
{
    // A continuation can only go on with cells filled in the line above, so text in any other
    // column opens a new row. std::includes needs both lists sorted.
    if (lower.Columns.empty()
        || !std::includes(upper.Columns.begin(), upper.Columns.end(), lower.Columns.begin(), lower.Columns.end()))
        return false;
    // A gap clearly wider than the band's closest lines lies between rows.
    if (pitch > 1.2 * smallestPitch)
        return false;
    // Clearly closer than the widest spacing means the same row: with pitches from 12 to 18, a
    // pitch of 12 is below 14.4 and stays.
    if (pitch < 0.8 * largestPitch)
        return true;
    // Rows set a little apart (the cells' padding): where the band's pitches part into a line pitch
    // and a wider row pitch, a pitch nearer the line pitch keeps the line in its row.
    const double spread = largestPitch - smallestPitch;
    // For pitches from 12 to 14 the spread of 2 passes the minimum of 1.2, so a pitch of 12.5,
    // less than 1 above the smallest, stays in its row. With a smaller spread the lines count as
    // evenly spaced and the wrapping test below decides.
    if (spread >= std::max(1.0, 0.1 * smallestPitch) && pitch - smallestPitch < 0.5 * spread)
        return true;
    return std::all_of(lower.Columns.begin(), lower.Columns.end(),
                       [&](qint32 column) { return WrapsInto(upper, lower, column); });
}

PdfLexoraTableGrid PdfLexoraRuledTableAssembler::CollapseWeakSemanticRowBoundaries(const PdfLexoraTableGrid& grid,
                                                                                  const PdfLexoraTextLineList& lines)
{
    if (grid.RowCount() <= 1 || grid.SyntheticYBoundaries.empty())
        return grid;
    std::vector<double> removed;
    // The first and last boundaries are left out, so the outline of the table cannot collapse.
    for (std::size_t i = 1; i + 1 < grid.YBoundaries.size(); ++i) {
        const double y = grid.YBoundaries[i];
        // Only an inferred boundary without a long ruling beside it may go; a drawn one is a fact
        // of the page.
        if (!IsNear(grid.SyntheticYBoundaries, y) || HasPhysicalHorizontalBoundary(grid, y))
            continue;
        // Boundary i has row i - 1 above it and row i below. Both are read from the unchanged
        // grid, so an earlier removal does not affect later decisions.
        const RowOccupancyProfile upper = CreateRowOccupancyProfile(grid, lines, qint32(i) - 1);
        const RowOccupancyProfile lower = CreateRowOccupancyProfile(grid, lines, qint32(i));
        if (ShouldCollapseSemanticBoundary(upper, lower, grid.ColumnCount()))
            removed.push_back(y);
    }
    if (removed.empty())
        return grid;
    PdfLexoraTableGrid collapsed = grid;
    const auto isRemoved = [&removed](double value) { return IsNear(removed, value); };
    // The same nearness test clears both lists, so that no removed boundary stays behind in the
    // synthetic list.
    std::erase_if(collapsed.YBoundaries, isRemoved);
    std::erase_if(collapsed.SyntheticYBoundaries, isRemoved);
    SortDescending(collapsed.YBoundaries);
    SortDescending(collapsed.SyntheticYBoundaries);
    return collapsed;
}

PdfLexoraRuledTableAssembler::RowOccupancyProfile PdfLexoraRuledTableAssembler::CreateRowOccupancyProfile(
    const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines, qint32 rowIndex)
{
    RowOccupancyProfile profile;
    // A row index outside the grid gives an empty profile, which ShouldCollapseSemanticBoundary
    // takes as a reason to keep the boundary.
    if (rowIndex < 0 || rowIndex >= grid.RowCount())
        return profile;
    const double top = grid.YBoundaries[std::size_t(rowIndex)];
    const double bottom = grid.YBoundaries[std::size_t(rowIndex) + 1];
    std::set<qint32> columns;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line)
            continue;
        for (const PdfLexoraWord& word : line->Words()) {
            const double centerY = word.CenterY();
            // The row is widened by the margin at both ends, so a word centred near a boundary may
            // count for the row above and the row below.
            if (centerY <= bottom - BoundaryMargin || centerY > top + BoundaryMargin)
                continue;
            const qint32 column = FindBestColumnIndex(grid, word);
            if (column < 0)
                continue;
            columns.insert(column);
            profile.ValueWordCount += Analyzer::IsValueLikeToken(word.Text) ? 1 : 0;
        }
    }
    profile.Columns = DistinctColumns(columns);
    return profile;
}

bool PdfLexoraRuledTableAssembler::ShouldCollapseSemanticBoundary(const RowOccupancyProfile& upper,
                                                                  const RowOccupancyProfile& lower, qint32 columnCount)
{
    // An empty row gives no sign of belonging to its neighbour, so the boundary stays.
    if (upper.Columns.empty() || lower.Columns.empty())
        return false;
    const double lowerCount = double(lower.Columns.size());
    const double upperCount = double(upper.Columns.size());
    const double columns = double(columnCount);
    // A lower row with many filled cells is a row in its own right. With 10 columns the limit is 4
    // filled ones, and narrow tables always allow 3.
    if (lowerCount > std::max(3.0, std::ceil(0.38 * columns)))
        return false;
    // At least one of the rows must hold a value; between two rows of plain text the boundary is
    // left alone.
    if (upper.ValueWordCount == 0 && lower.ValueWordCount == 0)
        return false;
    const double shared = double(std::count_if(lower.Columns.begin(), lower.Columns.end(), [&upper](qint32 column) {
        return std::binary_search(upper.Columns.begin(), upper.Columns.end(), column);
    }));
    const double overlap = shared / std::max(1.0, lowerCount);
    const double similarity = CalculateColumnSetSimilarity(upper.Columns, lower.Columns);
    const double fill = lowerCount / std::max(1.0, columns);
    // Any of three patterns joins the rows: very few cells with some overlap, cells that mostly
    // repeat the columns above, or a sparse row under a fuller one. With 10 columns, a lower row
    // of 2 cells, one of them under a filled cell, has an overlap of 0.5 and meets the first.
    return (lowerCount <= std::max(2.0, std::ceil(0.24 * columns)) && overlap >= 0.34)
        || (overlap >= 0.68 && similarity >= 0.2 && upperCount >= lowerCount)
        || (fill <= 0.38 && lowerCount < upperCount && overlap >= 0.48);
}

bool PdfLexoraRuledTableAssembler::HasRuleBetweenBodyRows(const PdfLexoraTableGrid& grid, qint32 bodyRows)
{
    // At least one row must remain above the body, and a single body row has no boundary between
    // rows to check.
    if (bodyRows < 2 || bodyRows >= grid.RowCount())
        return false;
    // Only boundaries inside the body are checked, not the one above it or the foot: with 5 rows
    // and 3 body rows these are boundaries 3 and 4. A single inferred or partial one is enough to
    // fail.
    for (qint32 i = grid.RowCount() - bodyRows + 1; i < grid.RowCount(); ++i) {
        const double y = grid.YBoundaries[std::size_t(i)];
        if (IsNear(grid.SyntheticYBoundaries, y) || !IsRuledAcross(grid, y))
            return false;
    }
    return true;
}

bool PdfLexoraRuledTableAssembler::HasRuleUnderFirstRow(const PdfLexoraTableGrid& grid)
{
    if (grid.RowCount() < 2)
        return false;
    // Boundaries run from the top, so entry 1 is the lower edge of the first row. The row count
    // checked above ensures that it is not the foot of the table.
    const double y = grid.YBoundaries[1];
    return !IsNear(grid.SyntheticYBoundaries, y) && IsRuledAcross(grid, y);
}

bool PdfLexoraRuledTableAssembler::HasPhysicalHorizontalBoundary(const PdfLexoraTableGrid& grid, double y)
{
    // A table 500 wide needs a ruling of 390, while one 50 wide still needs 48, so that short
    // strokes do not pass as row rules in narrow tables. Each ruling is measured alone, and broken
    // pieces are not added up.
    const double minimumLength = std::max(48.0, 0.78 * (grid.Right() - grid.Left()));
    return std::any_of(grid.HorizontalRulings.begin(), grid.HorizontalRulings.end(),
                       [&](const PdfLexoraTableRuling& ruling) {
                           return std::abs((ruling.Y1 + ruling.Y2) / 2.0 - y) <= BoundaryMargin
                               && ruling.X2 - ruling.X1 >= minimumLength;
                       });
}

} // namespace qzo
