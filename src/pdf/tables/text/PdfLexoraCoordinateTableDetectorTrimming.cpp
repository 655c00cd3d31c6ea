// Trims of the coordinate table detector's candidates, its grid acceptance test and the row and
// line measures that both the acceptance test and the matrix window score are made of.

#include "pdf/tables/text/PdfLexoraCoordinateTableDetector.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/text/PdfLexoraTextTableSupport.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <iterator>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;
using RowList = PdfLexoraCoordinateTableDetector::RowList;

// Floor for the trims in this file: they stop at five entries even if the last one is still weak,
// and a list of five or fewer comes back whole.
constexpr std::size_t MinimumKept = 5;

using texttable::MeasureTokens;
using texttable::TokenShares;

// Blank cells still add their separator, so the text may hold runs of spaces. The first cell is
// told by its address, which needs Cells() to give the same container on each call.
QString JoinedText(const PdfLexoraTableRow& row)
{
    qsizetype length = 0;
    for (const PdfLexoraTableCell& cell : row.Cells())
        length += cell.Text().size() + 1;
    QString text;
    text.reserve(length);
    for (const PdfLexoraTableCell& cell : row.Cells()) {
        if (&cell != &row.Cells().front())
            text.append(QLatin1Char(' '));
        text.append(cell.Text());
    }
    return text;
}

bool IsOccupied(const PdfLexoraTableCell& cell)
{
    return !Analyzer::IsBlank(cell.Text());
}

RowList BodyOf(const RowList& rows)
{
    RowList body;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(body),
                 [](const PdfLexoraTableRow& row) { return !row.IsHeader(); });
    return body;
}

} // namespace

// Only the end of the list is trimmed, and the first line that holds up stops it, so weak or null
// lines higher up stay. Of eight lines whose last four are weak, three go and the fourth stays,
// because five are left by then.
PdfLexoraTextLineList PdfLexoraCoordinateTableDetector::TrimRegionLines(const PdfLexoraTextLineList& lines)
{
    PdfLexoraTextLineList kept = lines;
    // The null test has to come before the dereference; a null line at the end counts as weak.
    while (kept.size() > MinimumKept && (!kept.back() || IsWeakTrailingLine(*kept.back())))
        kept.pop_back();
    return kept;
}

bool PdfLexoraCoordinateTableDetector::IsWeakTrailingLine(const PdfLexoraTextLine& line)
{
    return IsStrongParagraphLine(line) || line.Words().size() < 2;
}

// Punctuation is tested first because it spares the tokenizing. All three limits must hold: with
// 12 tokens, two values give a share of 0.167 and pass, while three give 0.25 and the line is kept
// as possible table content.
bool PdfLexoraCoordinateTableDetector::IsStrongParagraphLine(const PdfLexoraTextLine& line)
{
    if (!Analyzer::HasSentencePunctuation(line.Text()))
        return false;
    const TokenShares shares = MeasureTokens(Analyzer::Tokenize(line.Text()));
    return shares.Count >= 10 && shares.Value < 0.18 && shares.Prose >= 0.62;
}

RowList PdfLexoraCoordinateTableDetector::TrimWeakTrailingRows(const RowList& rows)
{
    RowList kept = rows;
    while (kept.size() > MinimumKept && IsWeakTrailingRow(kept.back()))
        kept.pop_back();
    return kept;
}

// A row with fewer than two occupied cells is weak whatever it says. A fuller row is weak only as
// a sentence: eight tokens or more, at most one of them value-like, and sentence punctuation.
// Short rows and rows with two values are therefore kept.
bool PdfLexoraCoordinateTableDetector::IsWeakTrailingRow(const PdfLexoraTableRow& row)
{
    if (CountOccupiedCells(row) < 2)
        return true;
    const QString text = JoinedText(row);
    const TokenShares shares = MeasureTokens(Analyzer::Tokenize(text));
    if (shares.Count < 8)
        return false;
    if (shares.ValueLike < 2)
        return Analyzer::HasSentencePunctuation(text);
    return false;
}

// The test for a mark in some cell comes first and spares most rows the joining and tokenizing.
// The limits are a little looser than in CalculateProseRowRatio: a value share of 0.28 can still
// be prose here but not there.
bool PdfLexoraCoordinateTableDetector::IsProseLikeRow(const PdfLexoraTableRow& row)
{
    if (std::none_of(row.Cells().begin(), row.Cells().end(), [](const PdfLexoraTableCell& cell) {
            return Analyzer::HasSentencePunctuationMark(cell.Text());
        }))
        return false;
    const QString text = Analyzer::TrimWhiteSpace(JoinedText(row));
    if (!Analyzer::HasSentencePunctuation(text))
        return false;
    const TokenShares shares = MeasureTokens(Analyzer::Tokenize(text));
    return shares.Count >= 8 && shares.Value < 0.3 && shares.Prose >= 0.58;
}

// Each pass measures the last row against the rows that are left, so the result can change as rows
// go. Trimming ends at the first last row that is not prose and matches some earlier body row well
// enough.
RowList PdfLexoraCoordinateTableDetector::TrimRowsOutsideDominantShape(const RowList& rows, int columnCount)
{
    RowList kept = rows;
    if (kept.size() < MinimumKept + 1)
        return kept;
    while (kept.size() > MinimumKept) {
        // A prose row goes however well its cells match the shape of the others, so the similarity
        // is not worked out for it.
        if (!IsProseLikeRow(kept.back()) && CalculateShapeSimilarityToPreviousRows(kept, columnCount) >= 0.32)
            break;
        kept.pop_back();
    }
    return kept;
}

// Compares the last row of the list with each earlier body row and keeps the best match, so one
// similar row is enough. A last row {0, 1, 3} against {0, 1, 2, 3} gives 3/4. Too few rows, a
// sparse last row or no comparable earlier row give 0, which makes the caller drop the row.
double PdfLexoraCoordinateTableDetector::CalculateShapeSimilarityToPreviousRows(const RowList& rows, int columnCount)
{
    if (rows.size() < 3)
        return 0.0;
    const std::size_t minimumSize = std::size_t(std::max(2, wordgrid::CeilCount(0.22 * columnCount)));
    const std::vector<int> last = GetOccupancySet(rows.back());
    if (last.size() < minimumSize)
        return 0.0;
    double best = 0.0;
    bool anyPrevious = false;
    // The bound leaves out the last row itself, which would match at 1.0.
    for (std::size_t index = 0; index + 1 < rows.size(); ++index) {
        if (rows[index].IsHeader())
            continue;
        const std::vector<int> previous = GetOccupancySet(rows[index]);
        if (previous.size() < minimumSize)
            continue;
        anyPrevious = true;
        best = std::max(best, CalculateJaccardSimilarity(previous, last));
    }
    return anyPrevious ? best : 0.0;
}

// All the tests must pass, and any failure ends the check before the later measures are worked
// out. The first row limit counts header rows; everything after it looks at the body alone.
bool PdfLexoraCoordinateTableDetector::HasReliableCoordinateGrid(const RowList& rows, int columnCount)
{
    if (rows.size() < 5 || columnCount < 4)
        return false;
    const RowList body = BodyOf(rows);
    if (body.size() < 4)
        return false;
    const int stable = CountStableColumns(body, columnCount);
    if (stable < 4)
        return false;
    double occupied = 0.0;
    for (const PdfLexoraTableRow& row : body)
        occupied += CountOccupiedCells(row);
    // The average row must fill three cells, or 42% of the stable columns if that is more: with 10
    // stable columns it needs 4.2, with 7 the floor of three decides.
    if (occupied / double(body.size()) < std::max(3.0, 0.42 * stable))
        return false;
    // Neither sign is enough alone: a table of single words with values passes, and so does one of
    // longer texts without values.
    if (CalculateValueTokenRatio(body) < 0.18 && CalculateOneWordCellRatio(body) > 0.65)
        return false;
    // Of ten body rows one may read as prose (0.1), but two (0.2) reject the grid.
    if (CalculateProseRowRatio(body) > 0.18)
        return false;
    return HasRepeatedOccupancyShape(body, columnCount);
}

bool PdfLexoraCoordinateTableDetector::HasRepeatedOccupancyShape(const RowList& rows, int columnCount)
{
    return CalculateRepeatedOccupancyScore(rows, columnCount) >= 0.34;
}

// The score is the share of row pairs whose occupied columns have a Jaccard similarity of 0.4 or
// more. Four usable rows make six pairs, so three similar pairs give 0.5. Sparse rows are left out
// first, and too few remaining rows give 0.
double PdfLexoraCoordinateTableDetector::CalculateRepeatedOccupancyScore(const RowList& rows, int columnCount)
{
    // The floor of three also keeps empty sets out, which the reading of each set's last index and
    // the division by the union below depend on.
    const std::size_t minimumSize = std::size_t(std::max(3, wordgrid::CeilCount(0.28 * columnCount)));
    std::vector<std::vector<int>> sets;
    for (const PdfLexoraTableRow& row : rows) {
        std::vector<int> occupancy = GetOccupancySet(row);
        if (occupancy.size() >= minimumSize)
            sets.push_back(std::move(occupancy));
    }
    if (int(sets.size()) < std::max(3, wordgrid::CeilCount(0.55 * double(rows.size()))))
        return 0.0;
    // Every window of a page asks for this over all pairs of rows: rows of up to 64 cells compare
    // as bit masks.
    const bool narrow = std::all_of(sets.begin(), sets.end(), [](const std::vector<int>& set) { return *set.rbegin() < 64; });
    std::vector<std::uint64_t> masks;
    if (narrow) {
        for (const std::vector<int>& set : sets) {
            std::uint64_t mask = 0;
            // The shift needs the 64-bit operand, and stays in range because the sets ascend and
            // their last index was found to be below 64.
            for (int index : set)
                mask |= std::uint64_t(1) << index;
            masks.push_back(mask);
        }
    }
    int pairs = 0;
    int similar = 0;
    for (std::size_t first = 0; first < sets.size(); ++first) {
        for (std::size_t second = first + 1; second < sets.size(); ++second) {
            ++pairs;
            // Both branches give the same ratio. Sets {0, 1, 2} and {1, 2, 3} have the masks 0111
            // and 1110: two bits shared, four in the union, so 0.5 and similar.
            const double similarity = narrow
                ? double(std::popcount(masks[first] & masks[second])) / double(std::popcount(masks[first] | masks[second]))
                : CalculateJaccardSimilarity(sets[first], sets[second]);
            if (similarity >= 0.4)
                ++similar;
        }
    }
    return pairs == 0 ? 0.0 : double(similar) / double(pairs);
}

int PdfLexoraCoordinateTableDetector::CountStableColumns(const RowList& rows, int columnCount)
{
    // The floor of two keeps a single filled cell from making a column stable in a short body.
    const int needed = std::max(2, wordgrid::CeilCount(0.35 * double(rows.size())));
    int stable = 0;
    for (int column = 0; column < columnCount; ++column) {
        const auto occupied = std::count_if(rows.begin(), rows.end(), [column](const PdfLexoraTableRow& row) {
            // Rows may have fewer cells than there are columns; a missing cell counts as empty.
            return column < int(row.Cells().size()) && IsOccupied(row.Cells()[std::size_t(column)]);
        });
        if (occupied >= needed)
            ++stable;
    }
    return stable;
}

int PdfLexoraCoordinateTableDetector::CountOccupiedCells(const PdfLexoraTableRow& row)
{
    return int(std::count_if(row.Cells().begin(), row.Cells().end(), IsOccupied));
}

// The tokens of all cells are pooled before measuring, so a long text weighs more than a short
// number and the result is no average over rows.
double PdfLexoraCoordinateTableDetector::CalculateValueTokenRatio(const RowList& rows)
{
    QStringList tokens;
    for (const PdfLexoraTableRow& row : rows) {
        for (const PdfLexoraTableCell& cell : row.Cells())
            tokens += Analyzer::Tokenize(cell.Text());
    }
    return MeasureTokens(tokens).Value;
}

double PdfLexoraCoordinateTableDetector::CalculateProseRowRatio(const RowList& rows)
{
    const auto prose = std::count_if(rows.begin(), rows.end(), [](const PdfLexoraTableRow& row) {
        const QString text = JoinedText(row);
        // Punctuation first: most table rows have none, and tokens cost more to count.
        if (!Analyzer::HasSentencePunctuation(text))
            return false;
        const TokenShares shares = MeasureTokens(Analyzer::Tokenize(text));
        return shares.Count >= 8 && shares.Prose >= 0.6 && shares.Value < 0.26;
    });
    // The divisor of at least one makes an empty list give 0.
    return double(prose) / double(std::max<std::size_t>(1, rows.size()));
}

// Without an occupied cell the result is 1.0, the end of the scale that speaks against a grid. An
// occupied cell that yields no token counts as one word too.
double PdfLexoraCoordinateTableDetector::CalculateOneWordCellRatio(const RowList& rows)
{
    int occupied = 0;
    int oneWord = 0;
    for (const PdfLexoraTableRow& row : rows) {
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            if (!IsOccupied(cell))
                continue;
            ++occupied;
            if (Analyzer::Tokenize(cell.Text()).size() <= 1)
                ++oneWord;
        }
    }
    return occupied == 0 ? 1.0 : double(oneWord) / double(occupied);
}

// The score is the share of row gaps that lie near the median gap. Centres 100, 88, 76 and 40 give
// gaps 12, 12 and 36, a median of 12 and a tolerance of 5.4, so two of three gaps are regular.
double PdfLexoraCoordinateTableDetector::CalculateVisualRowSpacingScore(const PdfLexoraTableTextRowList& visualRows)
{
    std::vector<double> centres;
    for (const PdfLexoraTableTextRow& row : visualRows) {
        double sum = 0.0;
        int count = 0;
        for (const PdfLexoraTextLinePtr& line : row.Lines) {
            if (!line)
                continue;
            sum += line->CenterY();
            ++count;
        }
        // A row without a usable line gives no centre, so the gap then runs between its
        // neighbours.
        if (count > 0)
            centres.push_back(sum / count);
    }
    // Two gaps are the least that can be compared; a single one would only be measured against
    // itself.
    if (centres.size() < 3)
        return 0.0;
    // Sorting makes each gap one between vertical neighbours, whatever order the rows came in.
    std::sort(centres.begin(), centres.end(), std::greater<>());
    std::vector<double> gaps;
    for (std::size_t index = 1; index < centres.size(); ++index)
        gaps.push_back(std::abs(centres[index - 1] - centres[index]));
    const double median = PdfLexoraTableStatistics::Median(gaps, 0.0);
    if (median <= 0.0)
        return 0.0;
    const double tolerance = std::max(3.0, 0.45 * median);
    const auto regular = std::count_if(gaps.begin(), gaps.end(),
                                       [&](double gap) { return std::abs(gap - median) <= tolerance; });
    return double(regular) / double(gaps.size());
}

// The indexes come out ascending and distinct because the cells are walked in order. The narrow
// test in CalculateRepeatedOccupancyScore reads the last one as the largest.
std::vector<int> PdfLexoraCoordinateTableDetector::GetOccupancySet(const PdfLexoraTableRow& row)
{
    std::vector<int> occupancy;
    for (std::size_t index = 0; index < row.Cells().size(); ++index) {
        if (IsOccupied(row.Cells()[index]))
            occupancy.push_back(int(index));
    }
    return occupancy;
}

// The union is both sizes less the shared part, so both lists must be free of duplicates. {0, 1,
// 2} and {0, 1, 3, 4} share two of five, which is 0.4. Two empty lists give 0 rather than a
// division by zero.
double PdfLexoraCoordinateTableDetector::CalculateJaccardSimilarity(const std::vector<int>& first,
                                                                    const std::vector<int>& second)
{
    const std::size_t shared = texttable::CountSharedIndexes(first, second);
    const std::size_t all = first.size() + second.size() - shared;
    return all == 0 ? 0.0 : double(shared) / double(all);
}

} // namespace qzo
