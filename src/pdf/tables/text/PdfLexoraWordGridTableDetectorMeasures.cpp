// Line and row measures, the scores of the four table kinds and small helpers of the word grid
// detector.

#include "pdf/tables/text/PdfLexoraWordGridTableDetector.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>

namespace qzo {

using wordgrid::CeilCount;
using Analyzer = PdfLexoraTextStructureAnalyzer;

namespace {

struct TokenCounts
{
    int Tokens = 0;
    // A token is tested for both kinds separately, so it may count as both or as neither, and the
    // two counts need not add up to Tokens.
    int ValueLike = 0;
    int ProseLike = 0;
};

TokenCounts CountTokens(const QStringList& tokens)
{
    TokenCounts counts;
    counts.Tokens = int(tokens.size());
    for (const QString& token : tokens) {
        if (Analyzer::IsValueLikeToken(token))
            ++counts.ValueLike;
        if (Analyzer::IsProseLikeToken(token))
            ++counts.ProseLike;
    }
    return counts;
}

// Few values, mostly words, and a sentence ending: running text rather than table cells.
bool LooksLikeProse(const QString& text, int minimumTokens, double maximumValueShare)
{
    // Text that fails the punctuation test is rejected before the cost of tokenizing it.
    if (!Analyzer::HasSentencePunctuation(text))
        return false;
    const TokenCounts counts = CountTokens(Analyzer::Tokenize(text));
    // Both callers pass a positive minimum (10 and 8), so this return also keeps the divisions
    // below from dividing by zero.
    if (counts.Tokens < minimumTokens)
        return false;
    // With 10 tokens and a maximum value share of 0.2, one value and six prose words give 0.1 and
    // 0.6, which passes. Two values give 0.2, which is not below the limit, and five prose words
    // give 0.5, which is too few.
    return double(counts.ValueLike) / counts.Tokens < maximumValueShare
           && double(counts.ProseLike) / counts.Tokens >= 0.58;
}

bool IsStructurallyDenseToken(const QString& token)
{
    if (Analyzer::IsBlank(token))
        return false;
    // One digit, or one character that is neither letter nor digit, is enough to make the whole
    // token dense.
    for (QChar character : token) {
        if (Analyzer::IsDecimalDigit(character) || !Analyzer::IsLetterOrDigit(character))
            return true;
    }
    return false;
}

// Widens left..right to the words of the line; `any` tells whether a word was seen before.
void ExtendByWords(const PdfLexoraTextLine& line, double& left, double& right, bool& any)
{
    for (const PdfLexoraWord& word : line.Words()) {
        // The first word replaces the bounds outright, so their initial zeros don't stretch the
        // extent. Because `any` survives between calls, several lines can be gathered into one
        // extent.
        left = any ? std::min(left, word.Left) : word.Left;
        right = any ? std::max(right, word.Right) : word.Right;
        any = true;
    }
}

// The overlap is a share of the narrower extent, so a short line lying wholly under a wide one
// scores 1. For 0..100 and 50..90 the overlap is 40, divided by min(100, 40). The floor of 1.0 in
// the divisor covers extents of no width.
double ExtentOverlap(double leftA, double rightA, double leftB, double rightB)
{
    const double overlap = std::max(0.0, std::min(rightA, rightB) - std::max(leftA, leftB));
    return overlap / std::max(1.0, std::min(rightA - leftA, rightB - leftB));
}

PdfLexoraWordGridTableDetector::RowList BodyRows(const PdfLexoraWordGridTableDetector::RowList& rows)
{
    PdfLexoraWordGridTableDetector::RowList body;
    for (const PdfLexoraTableRow& row : rows) {
        if (!row.IsHeader())
            body.push_back(row);
    }
    return body;
}

// The measures every score is made of, over the body rows.
struct ScoreTerms
{
    int BodyRows = 0;
    int Stable = 0;
    // Mean number of non-blank cells per body row: a count, not a share, so it is compared with
    // Stable rather than with 1.
    double Occupied = 0.0;
    double Shape = 0.0;
    double Prose = 0.0;
    // Share of the filled cells that hold fewer than two tokens.
    double OneWord = 0.0;
    // Read by ScoreHeaderSeededDenseGrid; the other three scores leave it out.
    double Structural = 0.0;
};

std::optional<ScoreTerms> MeasureBody(const PdfLexoraWordGridTableDetector::RowList& rows, int columnCount)
{
    using Detector = PdfLexoraWordGridTableDetector;
    const Detector::RowList body = BodyRows(rows);
    // Header rows are already gone here, so a grid of four rows with one header is too small to
    // score. The score functions answer the empty result with a default GridScore.
    if (body.size() < 4)
        return std::nullopt;
    ScoreTerms terms;
    terms.BodyRows = int(body.size());
    terms.Stable = Detector::CountStableColumns(body, columnCount);
    double occupied = 0.0;
    for (const PdfLexoraTableRow& row : body)
        occupied += Detector::CountOccupiedCells(row);
    terms.Occupied = occupied / double(body.size());
    terms.Shape = Detector::CalculateRepeatedOccupancyScore(body, columnCount);
    terms.Prose = Detector::CalculateProseRowRatio(body);
    terms.OneWord = Detector::CalculateOneWordCellRatio(body);
    terms.Structural = Detector::CalculateStructuralTableRowRatio(body, columnCount);
    return terms;
}

// OneWord, Structural and BodyRows are not copied to the result; they show up there just through
// the score and the accepted flag.
PdfLexoraWordGridTableDetector::GridScore MakeScore(const ScoreTerms& terms, double score, bool accepted)
{
    PdfLexoraWordGridTableDetector::GridScore result;
    result.Score = score;
    result.Accepted = accepted;
    result.StableColumns = terms.Stable;
    result.AvgOccupied = terms.Occupied;
    result.ProseRatio = terms.Prose;
    result.Shape = terms.Shape;
    return result;
}

} // namespace

bool PdfLexoraWordGridTableDetector::IsStrongParagraphLine(const PdfLexoraTextLine& line)
{
    // Stricter than IsProseLikeRow, which settles for 8 tokens and allows a value share of up to
    // 0.3.
    return LooksLikeProse(line.Text(), 10, 0.2);
}

double PdfLexoraWordGridTableDetector::CalculateStructuralTokenRatio(const PdfLexoraTextLine& line)
{
    const QStringList tokens = Analyzer::Tokenize(line.Text());
    if (tokens.isEmpty())
        return 0.0;
    const auto dense = std::count_if(tokens.begin(), tokens.end(), IsStructurallyDenseToken);
    return double(dense) / double(tokens.size());
}

// Looks at the last character that is not white space, and commas, colons and semicolons count
// too. LooksLikeProse calls the analyzer's function of the same name, not this one.
bool PdfLexoraWordGridTableDetector::HasSentencePunctuation(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && Analyzer::IsWhiteSpace(text.at(end - 1)))
        --end;
    if (end == 0)
        return false;
    static const QString marks = QStringLiteral(".,;:!?");
    return marks.contains(text.at(end - 1));
}

int PdfLexoraWordGridTableDetector::CountRepeatedCellGaps(const PdfLexoraTextLine& line)
{
    // With fewer than three words the result is 0 however wide the gap, since two words have a
    // single gap and nothing repeats.
    if (!line.HasPosition() || line.Words().size() < 3)
        return 0;
    // Sorted on a copy because the gaps below are taken between neighbours from left to right,
    // whatever order the line stores its words in.
    std::vector<PdfLexoraWord> words = line.Words();
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    std::vector<double> heights;
    for (const PdfLexoraWord& word : words)
        heights.push_back(word.Height());
    // The threshold grows with the type size. A median height of 10 gives 4.2, so a gap of 5
    // counts and one of 4 does not; for heights below about 7 the floor of 3.0 takes over.
    const double threshold = std::max(3.0, 0.42 * PdfLexoraTableStatistics::Median(heights, 10.0));
    int count = 0;
    for (std::size_t i = 1; i < words.size(); ++i) {
        // Overlapping words give a negative distance and so are not counted.
        if (words[i].Left - words[i - 1].Right >= threshold)
            ++count;
    }
    return count;
}

double PdfLexoraWordGridTableDetector::CalculateHorizontalOverlap(const PdfLexoraTextLine& first,
                                                                  const PdfLexoraTextLine& second)
{
    double leftA = 0, rightA = 0, leftB = 0, rightB = 0;
    bool anyA = false, anyB = false;
    ExtendByWords(first, leftA, rightA, anyA);
    ExtendByWords(second, leftB, rightB, anyB);
    if (!anyA || !anyB)
        return 0.0;
    return ExtentOverlap(leftA, rightA, leftB, rightB);
}

// The region is reduced to its outermost word edges. With members at 0..40 and 60..100, a line at
// 45..55 scores 1.0 although neither member covers it.
double PdfLexoraWordGridTableDetector::CalculateRegionHorizontalOverlap(const PdfLexoraTextLineList& region,
                                                                        const PdfLexoraTextLine& line)
{
    double leftA = 0, rightA = 0, leftB = 0, rightB = 0;
    bool anyA = false, anyB = false;
    for (const PdfLexoraTextLinePtr& member : region)
        ExtendByWords(*member, leftA, rightA, anyA);
    ExtendByWords(line, leftB, rightB, anyB);
    if (!anyA || !anyB)
        return 0.0;
    return ExtentOverlap(leftA, rightA, leftB, rightB);
}

int PdfLexoraWordGridTableDetector::CountOccupiedCells(const PdfLexoraTableRow& row)
{
    return int(std::count_if(row.Cells().begin(), row.Cells().end(),
                             [](const PdfLexoraTableCell& cell) { return !Analyzer::IsBlank(cell.Text()); }));
}

PdfLexoraWordGridTableDetector::OccupancySet PdfLexoraWordGridTableDetector::GetOccupancySet(
    const PdfLexoraTableRow& row)
{
    OccupancySet set;
    // The set holds cell positions, so two rows with equally many filled cells still differ when
    // the cells stand in different columns.
    for (std::size_t k = 0; k < row.Cells().size(); ++k) {
        if (!Analyzer::IsBlank(row.Cells()[k].Text()))
            set.insert(int(k));
    }
    return set;
}

double PdfLexoraWordGridTableDetector::CalculateJaccardSimilarity(const OccupancySet& first,
                                                                  const OccupancySet& second)
{
    int common = 0;
    for (int index : first)
        common += second.count(index) ? 1 : 0;
    // The sets {0, 1, 3} and {0, 2, 3} have 2 members in common and 3 + 3 - 2 = 4 in all, which
    // gives 0.5. Two empty sets give 0 rather than 1, so blank rows do not pass as similar.
    const int united = int(first.size() + second.size()) - common;
    return united == 0 ? 0.0 : double(common) / united;
}

bool PdfLexoraWordGridTableDetector::IsProseLikeRow(const PdfLexoraTableRow& row)
{
    QStringList texts;
    // The cells are joined before the test, so a sentence cut up by the column borders is still
    // judged as one text.
    for (const PdfLexoraTableCell& cell : row.Cells())
        texts.append(cell.Text());
    return LooksLikeProse(texts.join(u' ').trimmed(), 8, 0.3);
}

int PdfLexoraWordGridTableDetector::CountStableColumns(const RowList& rows, int columnCount)
{
    // The floor of 2 keeps a value that occurs in a single row from making its column stable,
    // however few rows there are.
    const int minimum = std::max(2, CeilCount(0.3 * double(rows.size())));
    int stable = 0;
    for (int k = 0; k < columnCount; ++k) {
        int filled = 0;
        for (const PdfLexoraTableRow& row : rows) {
            // A row may have fewer cells than columnCount; the bounds check makes its absent cells
            // count as blank.
            if (k < int(row.Cells().size()) && !Analyzer::IsBlank(row.Cells()[k].Text()))
                ++filled;
        }
        if (filled >= minimum)
            ++stable;
    }
    return stable;
}

// Averages the similarity of filled positions over all pairs of sufficiently filled rows: near 1
// when the rows fill the same columns, near 0 when the filling is haphazard.
double PdfLexoraWordGridTableDetector::CalculateRepeatedOccupancyScore(const RowList& rows, int columnCount)
{
    const int minimumMembers = std::max(3, CeilCount(0.26 * columnCount));
    std::vector<OccupancySet> sets;
    for (const PdfLexoraTableRow& row : rows) {
        OccupancySet set = GetOccupancySet(row);
        if (int(set.size()) >= minimumMembers)
            sets.push_back(std::move(set));
    }
    // Sparse rows are left out of the pairs but still count in rows.size(). If too few rows
    // qualify, the score is 0, so a handful of well-filled rows cannot speak for a mostly sparse
    // grid.
    if (int(sets.size()) < std::max(3, CeilCount(0.5 * double(rows.size()))))
        return 0.0;
    double total = 0.0;
    int pairs = 0;
    // Takes each unordered pair once; 4 sets give 6 pairs, and the work grows with the square of
    // the row count.
    for (std::size_t a = 0; a < sets.size(); ++a) {
        for (std::size_t b = a + 1; b < sets.size(); ++b) {
            total += CalculateJaccardSimilarity(sets[a], sets[b]);
            ++pairs;
        }
    }
    return pairs == 0 ? 0.0 : total / pairs;
}

double PdfLexoraWordGridTableDetector::CalculateProseRowRatio(const RowList& rows)
{
    const auto prose = std::count_if(rows.begin(), rows.end(), IsProseLikeRow);
    // The divisor of at least 1 makes an empty list yield 0.
    return double(prose) / double(std::max<std::size_t>(1, rows.size()));
}

double PdfLexoraWordGridTableDetector::CalculateOneWordCellRatio(const RowList& rows)
{
    int filled = 0;
    int oneWord = 0;
    for (const PdfLexoraTableRow& row : rows) {
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            if (Analyzer::IsBlank(cell.Text()))
                continue;
            ++filled;
            if (Analyzer::Tokenize(cell.Text()).size() < 2)
                ++oneWord;
        }
    }
    // Without any filled cell the ratio is 1.0, the end that ScoreGrid and ScoreFlattenedGrid
    // penalise.
    return filled == 0 ? 1.0 : double(oneWord) / filled;
}

// A row is structural when enough of its cells are filled and enough of its tokens look like
// values. Rows that fail either test stay in the divisor and lower the ratio.
double PdfLexoraWordGridTableDetector::CalculateStructuralTableRowRatio(const RowList& rows, int columnCount)
{
    if (rows.empty())
        return 0.0;
    const int minimumOccupied = std::max(3, CeilCount(0.24 * columnCount));
    int structural = 0;
    for (const PdfLexoraTableRow& row : rows) {
        int occupied = 0;
        TokenCounts counts;
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            if (Analyzer::IsBlank(cell.Text()))
                continue;
            ++occupied;
            const TokenCounts cellCounts = CountTokens(Analyzer::Tokenize(cell.Text()));
            counts.Tokens += cellCounts.Tokens;
            counts.ValueLike += cellCounts.ValueLike;
        }
        // The check for zero tokens also protects the division below.
        if (occupied < minimumOccupied || counts.Tokens == 0)
            continue;
        // Either test is enough. In a row with 3 filled cells, 2 values among 10 tokens pass by
        // number although their share is 0.2, and 1 value among 4 tokens passes by its share of
        // 0.25.
        if (counts.ValueLike >= std::max(2, CeilCount(0.24 * occupied))
            || double(counts.ValueLike) / counts.Tokens >= 0.22)
            ++structural;
    }
    return double(structural) / double(rows.size());
}

PdfLexoraWordGridTableDetector::RowList PdfLexoraWordGridTableDetector::TrimTrailingRowsOutsideGrid(
    const RowList& rows, int columnCount)
{
    RowList trimmed = rows;
    // Rows go from the end one at a time, and each new last row is compared with what remains. The
    // loop stops at the first row that fits, so prose further up stays, and it leaves at least
    // five rows, headers included in that count.
    while (trimmed.size() > 5
           && (IsProseLikeRow(trimmed.back()) || CalculateSimilarityToPreviousRows(trimmed, columnCount) < 0.28))
        trimmed.pop_back();
    return trimmed;
}

double PdfLexoraWordGridTableDetector::CalculateSimilarityToPreviousRows(const RowList& rows, int columnCount)
{
    if (rows.empty())
        return 0.0;
    const OccupancySet last = GetOccupancySet(rows.back());
    const int minimum = std::max(2, CeilCount(0.2 * columnCount));
    // A last row with too few filled cells scores 0, which is below the 0.28 of
    // TrimTrailingRowsOutsideGrid and so gets it trimmed.
    if (int(last.size()) < minimum)
        return 0.0;
    double best = 0.0;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i].IsHeader())
            continue;
        const OccupancySet set = GetOccupancySet(rows[i]);
        // The best match counts, not the average, so a row that repeats the pattern of just one
        // earlier body row is still recognised.
        if (int(set.size()) >= minimum)
            best = std::max(best, CalculateJaccardSimilarity(set, last));
    }
    return best;
}

// Five stable columns, 4 filled cells per row, a shape of 0.8, no prose, a one-word ratio of up to
// 0.7 and 10 body rows give 0.9 + 0.52 + 0.384 + 0.25 = 2.054. The row bonus has no cap here,
// unlike in the other three scores.
PdfLexoraWordGridTableDetector::GridScore PdfLexoraWordGridTableDetector::ScoreGrid(const RowList& rows,
                                                                                    int columnCount)
{
    const std::optional<ScoreTerms> t = MeasureBody(rows, columnCount);
    if (!t)
        return {};
    const double score = 0.18 * t->Stable + 0.13 * t->Occupied + 0.48 * t->Shape - 0.85 * t->Prose
                         - 0.35 * std::max(0.0, t->OneWord - 0.7) + 0.025 * t->BodyRows;
    // The limits apply on top of the score, so a long grid cannot make up for a poor measure by
    // its row bonus. One prose row among 7 is 0.143 and rejects the grid; among 8 it is 0.125 and
    // passes. Mostly one-word cells are tolerated if the shape reaches 0.58.
    const bool accepted = t->Stable >= 4 && t->Occupied >= std::max(3.0, 0.38 * t->Stable) && t->Shape >= 0.34
                          && t->Prose <= 0.14 && !(t->OneWord > 0.78 && t->Shape < 0.58) && score >= 0.92;
    return MakeScore(*t, score, accepted);
}

PdfLexoraWordGridTableDetector::GridScore PdfLexoraWordGridTableDetector::ScoreFlattenedGrid(const RowList& rows,
                                                                                             int columnCount)
{
    const std::optional<ScoreTerms> t = MeasureBody(rows, columnCount);
    if (!t)
        return {};
    // The row bonus reaches its cap of 0.35 at 14 body rows.
    const double score = 0.22 * t->Stable + 0.11 * t->Occupied + 0.52 * t->Shape - 0.95 * t->Prose
                         - 0.18 * std::max(0.0, t->OneWord - 0.82) + std::min(0.35, 0.025 * t->BodyRows);
    // Compared with ScoreGrid, the shape may be much weaker (0.22 against 0.34) and one-word cells
    // cannot veto, but prose is held to 0.1: one such row needs at least 10 body rows.
    const bool accepted = t->Stable >= 4 && t->Occupied >= std::max(3.0, 0.3 * t->Stable) && t->Shape >= 0.22
                          && t->Prose <= 0.1 && score >= 0.78;
    return MakeScore(*t, score, accepted);
}

PdfLexoraWordGridTableDetector::GridScore PdfLexoraWordGridTableDetector::ScoreDenseStructuralGrid(
    const RowList& rows, int columnCount)
{
    const std::optional<ScoreTerms> t = MeasureBody(rows, columnCount);
    if (!t)
        return {};
    const double score = 0.2 * t->Stable + 0.15 * t->Occupied + 0.42 * t->Shape - t->Prose
                         + std::min(0.35, 0.025 * t->BodyRows);
    // Shape has no minimum of its own here and acts through the score alone. Prose is held tighter
    // in return: a single prose row is tolerated from 13 body rows on (0.077), not at 12 (0.083).
    const bool accepted = t->Stable >= 4 && t->Occupied >= std::max(3.0, 0.28 * t->Stable) && t->Prose <= 0.08
                          && score >= 0.7;
    return MakeScore(*t, score, accepted);
}

PdfLexoraWordGridTableDetector::GridScore PdfLexoraWordGridTableDetector::ScoreHeaderSeededDenseGrid(
    const RowList& rows, int columnCount)
{
    const std::optional<ScoreTerms> t = MeasureBody(rows, columnCount);
    if (!t)
        return {};
    const double score = 0.21 * t->Stable + 0.14 * t->Occupied + 0.48 * t->Shape - t->Prose
                         + std::min(0.4, 0.03 * t->BodyRows);
    // The low shape limit of 0.12 is balanced by the demand for structural rows: of 5 body rows, 3
    // must qualify (0.6), as 2 give 0.4.
    const bool accepted = t->Stable >= 4 && t->Occupied >= std::max(3.0, 0.28 * t->Stable) && t->Shape >= 0.12
                          && t->Structural >= 0.58 && t->Prose <= 0.08 && score >= 0.72;
    return MakeScore(*t, score, accepted);
}

// Keeps the order and makes one row per line, so row k holds line k.
PdfLexoraTableTextRowList PdfLexoraWordGridTableDetector::CreateOneLineRows(const PdfLexoraTextLineList& lines)
{
    PdfLexoraTableTextRowList rows;
    rows.reserve(lines.size());
    for (const PdfLexoraTextLinePtr& line : lines)
        rows.push_back(PdfLexoraTableTextRow{{line}});
    return rows;
}

int PdfLexoraWordGridTableDetector::CountLinesCoveredByRows(const PdfLexoraTableTextRowList& textRows, int rowCount)
{
    int covered = 0;
    // A rowCount beyond the list is cut to its size, and zero or less yields 0. For rows of 1, 2
    // and 1 lines, a rowCount of 2 covers 3 lines.
    for (int k = 0; k < rowCount && k < int(textRows.size()); ++k)
        covered += int(textRows[std::size_t(k)].Lines.size());
    return covered;
}

bool PdfLexoraWordGridTableDetector::IsLineOwnedByCandidate(int index, const PdfLexoraTableList& tables)
{
    return std::any_of(tables.begin(), tables.end(), [index](const PdfLexoraTablePtr& table) {
        return table->StartLineIndex() <= index && index <= table->EndLineIndex();
    });
}

} // namespace qzo
