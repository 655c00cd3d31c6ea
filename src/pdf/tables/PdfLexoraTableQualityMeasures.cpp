/*
 * Decides whether a repaired candidate table may replace an existing one, by measuring both and
 * comparing the numbers. Both acceptance tests first check that the candidate is admissible, then
 * apply hard limits on columns, prose rows and stable columns, and compare a weighted score last.
 * The scores are built from ratios over the body rows: occupancy, column stability, cell shapes,
 * empty columns, leaked paragraphs and crowded first cells. Row classifiers further down feed
 * these ratios and the estimate of how many top rows form the header. No state is kept between
 * calls, so a result depends only on the tables and the margin passed in.
 */
#include "pdf/tables/PdfLexoraTableQualityMeasures.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraTableDetector.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace qzo {

using Measures = PdfLexoraTableQualityMeasures;
using Detector = PdfLexoraTableDetector;
using Analyzer = PdfLexoraTextStructureAnalyzer;
using RowList = Measures::RowList;

namespace {

// Turns a relative limit into a whole count with a lower bound, rounding up. With floor 4 and
// share 0.45, 8 columns give 3.6, so 4, while 12 columns give 5.4, so 6. Callers use it both as a
// minimum and as a maximum.
qint32 AtLeastShare(qint32 floor, double share, qsizetype count)
{
    return std::max(floor, qint32(std::ceil(share * double(count))));
}

// A covered cell does not count even when it carries text, so a spanned area is not taken for
// filled columns.
bool IsOccupied(const PdfLexoraTableCell& cell)
{
    return !cell.IsCovered() && !Analyzer::IsBlank(cell.Text());
}

// The pointers refer to the row's own cells, so the row must outlive the result and stay unchanged
// while it is used.
std::vector<const PdfLexoraTableCell*> OccupiedCells(const PdfLexoraTableRow& row)
{
    std::vector<const PdfLexoraTableCell*> cells;
    for (const PdfLexoraTableCell& cell : row.Cells()) {
        if (IsOccupied(cell))
            cells.push_back(&cell);
    }
    return cells;
}

QStringList TokensOf(const std::vector<const PdfLexoraTableCell*>& cells)
{
    QStringList tokens;
    for (const PdfLexoraTableCell* cell : cells)
        tokens << Analyzer::Tokenize(cell->Text());
    return tokens;
}

qsizetype CountValueLike(const QStringList& tokens)
{
    return std::count_if(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken);
}

// Rows may be shorter than the table is wide; a column past the row's end counts as unoccupied.
// The column must not be negative, because it is cast to an unsigned index.
bool HasOccupiedCell(const PdfLexoraTableRow& row, qint32 column)
{
    return column < qint32(row.Cells().size()) && IsOccupied(row.Cells()[std::size_t(column)]);
}

// Yields a mean number of cells per row, not a ratio; callers divide it by the column count to
// make tables of different width comparable.
double MeanOccupied(const RowList& rows)
{
    if (rows.empty())
        return 0.0;
    double sum = 0.0;
    for (const PdfLexoraTableRow& row : rows)
        sum += Detector::CountOccupiedCells(row);
    return sum / double(rows.size());
}

// A row that meets both prose tests is counted once, which keeps the result between 0 and 1.
double ProseRowRatio(const RowList& body, qint32 columnCount)
{
    if (body.empty())
        return 0.0;
    const auto prose = std::count_if(body.begin(), body.end(), [&](const PdfLexoraTableRow& row) {
        return Detector::IsProseLikeRow(row) || Measures::IsCollapsedParagraphLeakRow(row, columnCount);
    });
    return double(prose) / double(body.size());
}

// Tokens of the row's first cell over the tokens of all its cells; 0 without tokens.
double FirstCellTokenShare(const PdfLexoraTableRow& row)
{
    qsizetype all = 0;
    for (const PdfLexoraTableCell& cell : row.Cells())
        all += Analyzer::Tokenize(cell.Text()).size();
    if (all == 0)
        return 0.0;
    const qsizetype first = row.Cells().empty() ? 0 : Analyzer::Tokenize(row.Cells().front().Text()).size();
    return double(first) / double(all);
}

// Of the first-cell texts: those of more than 4 tokens, and those with more than one value.
std::pair<qint32, qint32> CountLongAndMultiValueTexts(const std::vector<QString>& texts)
{
    qint32 longCells = 0;
    qint32 multiValue = 0;
    for (const QString& text : texts) {
        const QStringList tokens = Analyzer::Tokenize(text);
        longCells += tokens.size() > 4 ? 1 : 0;
        multiValue += CountValueLike(tokens) > 1 ? 1 : 0;
    }
    return {longCells, multiValue};
}

// A candidate may replace the table only when it is another table over the same first line,
// ends no later and keeps at least two rows.
// Whether every word of the table's header rows is still a word of some cell of the candidate: a
// repair may move a header word, never drop it.
bool KeepsHeaderWords(const PdfLexoraTable& table, const PdfLexoraTable& candidate)
{
    // Words are counted rather than just collected, so a header word that occurs twice must occur
    // twice in the candidate as well. Each match below uses up one occurrence. The comparison is
    // exact, including case, and only the space character separates words.
    QHash<QString, int> words;
    for (const PdfLexoraTableRow& row : candidate.Rows())
        for (const PdfLexoraTableCell& cell : row.Cells())
            for (const QString& word : cell.Text().split(u' ', Qt::SkipEmptyParts))
                ++words[word];
    for (const PdfLexoraTableRow& row : table.Rows()) {
        if (!row.IsHeader())
            continue;
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            if (cell.IsCovered())
                continue;
            for (const QString& word : cell.Text().split(u' ', Qt::SkipEmptyParts)) {
                auto it = words.find(word);
                if (it == words.end() || it.value() == 0)
                    return false;
                --it.value();
            }
        }
    }
    return true;
}

bool IsAdmissibleCandidate(const PdfLexoraTablePtr& table, const PdfLexoraTablePtr& candidate)
{
    // The null tests must stay first, since the later operands dereference both pointers. The word
    // comparison comes last because it walks all cells of both tables.
    return table && candidate && candidate != table && candidate->StartLineIndex() == table->StartLineIndex()
        && candidate->EndLineIndex() <= table->EndLineIndex() && candidate->Rows().size() >= 2
        && KeepsHeaderWords(*table, *candidate);
}

} // namespace

// --- Safety tests ---

bool Measures::IsSafeLogicalOptimization(const PdfLexoraTablePtr& table, const PdfLexoraTablePtr& candidate,
                                         double margin)
{
    if (!IsAdmissibleCandidate(table, candidate))
        return false;
    const TableQualitySnapshot before = CreateQualitySnapshot(*table);
    const TableQualitySnapshot after = CreateQualitySnapshot(*candidate);
    // Both conditions are needed: the table has to look collapsed, and the candidate has to lower
    // the penalty for it. Only then may the candidate have more columns than the table, as
    // splitting a crowded first column adds some.
    const bool collapsed = Detector::LooksLikeCollapsedLeadingDataColumn(*table)
        && CalculateCollapsedLeadingColumnPenalty(*table) > CalculateCollapsedLeadingColumnPenalty(*candidate);
    // These limits hold whatever the score says. Up to two stable columns may be lost, but at
    // least two must remain: 6 before requires 4 after, and 3 before requires 2. A candidate
    // without body rows has a column count of 0 and fails here.
    if (after.ColumnCount < 4 || (after.ColumnCount > before.ColumnCount && !collapsed)
        || after.ProseRowRatio > before.ProseRowRatio + 0.03
        || after.StableColumnCount < std::max(2, before.StableColumnCount - 2))
        return false;
    const double qualityBefore = CalculateLogicalTableQualityScore(*table);
    const double qualityAfter = CalculateLogicalTableQualityScore(*candidate);
    // Names the structural gains that waive the margin: a shorter header band, fewer columns, a
    // relieved first column, fewer empty columns or fewer cells with repeated values. With a score
    // of 0.50 and a margin of 0.05, such a candidate passes at 0.50, any other needs 0.55.
    const bool removesStructure = InferPhysicalHeaderBandRowCount(*table) > InferPhysicalHeaderBandRowCount(*candidate)
        || after.ColumnCount < before.ColumnCount || collapsed || before.EmptyColumnRatio > after.EmptyColumnRatio
        || CalculateDuplicateCompactTokenPenalty(Detector::GetBodyRows(*table))
            > CalculateDuplicateCompactTokenPenalty(Detector::GetBodyRows(*candidate));
    return qualityAfter >= qualityBefore + (removesStructure ? 0.0 : margin);
}

// Stricter than the logical test: the column count must be unchanged and the prose ratio may not
// rise at all. It compares the snapshot's structure score instead of the logical quality score.
bool Measures::IsSafeFinalImprovement(const PdfLexoraTablePtr& table, const PdfLexoraTablePtr& candidate,
                                      double margin)
{
    if (!IsAdmissibleCandidate(table, candidate))
        return false;
    const TableQualitySnapshot before = CreateQualitySnapshot(*table);
    const TableQualitySnapshot after = CreateQualitySnapshot(*candidate);
    if (after.ColumnCount != before.ColumnCount || after.ProseRowRatio > before.ProseRowRatio
        || after.EmptyColumnRatio > before.EmptyColumnRatio + 0.04
        || after.StableColumnCount < std::max(1, before.StableColumnCount - 1))
        return false;
    // Fewer rows alone do not waive the margin; the prose ratio must drop too. Going from 2 prose
    // rows in 10 to 1 in 9 lowers it from 0.2 to about 0.11 and qualifies.
    const bool removedProse = candidate->Rows().size() < table->Rows().size()
        && before.ProseRowRatio > after.ProseRowRatio;
    return after.StructureScore >= before.StructureScore + (removedProse ? 0.0 : margin);
}

// --- Quality measures ---

Measures::TableQualitySnapshot Measures::CreateQualitySnapshot(const PdfLexoraTable& table)
{
    const RowList body = Detector::GetBodyRows(table);
    const qint32 columns = Detector::GetMaximumColumnCount(table);
    if (body.empty() || columns == 0)
        return {0, 0, 1.0, 1.0, 0.0};
    TableQualitySnapshot snapshot;
    snapshot.ColumnCount = columns;
    snapshot.StableColumnCount = Detector::CountStableTableColumns(body, columns);
    snapshot.EmptyColumnRatio = CalculateEmptyColumnRatio(body, columns);
    snapshot.ProseRowRatio = ProseRowRatio(body, columns);
    const double width = double(std::max(1, columns));
    // Occupancy and stability are divided by the width so that wide tables gain nothing from size
    // alone. With 5 columns, 4 of them stable, a pattern ratio of 0.5, 4 occupied cells per row
    // and no prose or empty columns, the score is 0.272 + 0.11 + 0.224 = 0.606.
    snapshot.StructureScore = 0.34 * snapshot.StableColumnCount / width
        + 0.22 * Detector::CalculateRepeatedOccupancyPatternRatio(body, columns) + 0.28 * MeanOccupied(body) / width
        - 0.42 * snapshot.ProseRowRatio - 0.16 * snapshot.EmptyColumnRatio;
    return snapshot;
}

// Returns -1.0 when there is too little to measure. Ordinary scores can be negative too, so a
// caller can't read every negative value as that case.
double Measures::CalculateLogicalTableQualityScore(const PdfLexoraTable& table)
{
    if (table.Rows().size() < 2)
        return -1.0;
    const qint32 columns = Detector::GetMaximumColumnCount(table);
    const RowList body = Detector::GetBodyRows(table);
    if (columns == 0 || body.empty())
        return -1.0;
    const double width = double(std::max(1, columns));
    const auto headerRows = std::count_if(table.Rows().begin(), table.Rows().end(),
                                          [](const PdfLexoraTableRow& row) { return row.IsHeader(); });
    // One header row costs nothing and each further one 0.13, so three cost 0.26. Prose rows and a
    // collapsed first column carry the heaviest weights among the ratio penalties. Changing a
    // weight shifts which candidates pass the comparison in the logical test.
    return 0.18 * MeanOccupied(body) / width + 0.3 * Detector::CountStableTableColumns(body, columns) / width
        + 0.22 * CalculateHeaderCoverageScore(table, columns) + 0.18 * CalculateTypeConsistencyScore(body, columns)
        - 0.34 * CalculateEmptyColumnRatio(body, columns) - 0.13 * std::max<double>(0.0, double(headerRows) - 1.0)
        - 0.16 * CalculateDuplicateCompactTokenPenalty(body) - 0.42 * CalculateCollapsedLeadingColumnPenalty(table)
        - 0.46 * ProseRowRatio(body, columns);
}

// Header rows are taken together: a column counts once if at least one of them labels it. Two
// header rows filling columns 0 and 1, and 1 and 2, of a four-column table give 3 / 4 = 0.75.
double Measures::CalculateHeaderCoverageScore(const PdfLexoraTable& table, qint32 columnCount)
{
    const bool hasHeader = std::any_of(table.Rows().begin(), table.Rows().end(),
                                       [](const PdfLexoraTableRow& row) { return row.IsHeader(); });
    if (!hasHeader || columnCount <= 0)
        return 0.0;
    qint32 covered = 0;
    for (qint32 j = 0; j < columnCount; ++j) {
        const bool labelled = std::any_of(table.Rows().begin(), table.Rows().end(), [&](const PdfLexoraTableRow& row) {
            return row.IsHeader() && HasOccupiedCell(row, j);
        });
        covered += labelled ? 1 : 0;
    }
    return double(covered) / double(columnCount);
}

// For each column, takes the share of its most frequent cell shape, then averages over the columns
// that have enough samples. Shapes occurring 3 times and once give 0.75; together with a uniform
// column the result is 0.875.
double Measures::CalculateTypeConsistencyScore(const RowList& rows, qint32 columnCount)
{
    if (rows.empty() || columnCount <= 0)
        return 0.0;
    const qint32 need = AtLeastShare(2, 0.25, qsizetype(rows.size()));
    double sum = 0.0;
    qint32 counted = 0;
    for (qint32 j = 0; j < columnCount; ++j) {
        std::map<QString, qint32> groups;
        qint32 signatures = 0;
        for (const PdfLexoraTableRow& row : rows) {
            if (j >= qint32(row.Cells().size()) || Analyzer::IsBlank(row.Cells()[std::size_t(j)].Text()))
                continue;
            const QString signature = GetCellShapeSignature(row.Cells()[std::size_t(j)].Text());
            if (signature.isEmpty())
                continue;
            ++groups[signature];
            ++signatures;
        }
        // Sparse columns are left out of the mean altogether instead of counting as zero. With 12
        // rows a column needs 3 signatures; one or two cells would look consistent by chance.
        if (signatures < need)
            continue;
        qint32 largest = 0;
        for (const auto& [signature, count] : groups)
            largest = std::max(largest, count);
        sum += double(largest) / double(signatures);
        ++counted;
    }
    return counted == 0 ? 0.0 : sum / double(counted);
}

// Only the first three tokens shape the signature, so long texts that start alike fall into one
// group. Tokens cleaned to 12 and kg give "number-word"; a text without tokens gives an empty
// string, which the consistency score skips.
QString Measures::GetCellShapeSignature(const QString& text)
{
    const QStringList tokens = Analyzer::Tokenize(text);
    QStringList shapes;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, tokens.size()); ++i)
        shapes << GetCompactTokenShape(tokens[i]);
    return shapes.join(QLatin1Char('-'));
}

QString Measures::GetCompactTokenShape(const QString& token)
{
    const QString cleaned = Analyzer::CleanToken(token);
    // Must precede the digit test, because std::all_of is true for an empty range and would report
    // a number.
    if (cleaned.isEmpty())
        return QStringLiteral("empty");
    const bool allDigits = std::all_of(cleaned.begin(), cleaned.end(), Analyzer::IsDecimalDigit);
    if (allDigits)
        return QStringLiteral("number");
    const bool anyDigit = std::any_of(cleaned.begin(), cleaned.end(), Analyzer::IsDecimalDigit);
    const bool anyLetter = std::any_of(cleaned.begin(), cleaned.end(), Analyzer::IsLetter);
    if (anyDigit && anyLetter)
        return QStringLiteral("mixed");
    if (std::all_of(cleaned.begin(), cleaned.end(), Analyzer::IsLetter))
        return QStringLiteral("word");
    // Reached by whatever is neither purely digits, purely letters nor a mix of both. Digits with
    // punctuation but no letter, such as 12.5 if cleaning keeps the point, land here and not under
    // "number".
    return QStringLiteral("symbol");
}

double Measures::CalculateDuplicateCompactTokenPenalty(const RowList& rows)
{
    qint32 occupied = 0;
    qint32 repeated = 0;
    for (const PdfLexoraTableRow& row : rows) {
        for (const PdfLexoraTableCell* cell : OccupiedCells(row)) {
            ++occupied;
            const QStringList pieces = SplitDisplayTokens(cell->Text());
            // Two to four short pieces of one shape suggest several column values pressed into one
            // cell. The shapes must agree, not the values, so "10 20" counts like "10 10". With 3
            // such cells among 20 occupied ones the penalty is 0.15.
            repeated += pieces.size() >= 2 && pieces.size() <= 4 && IsCompactRepeatedValueSet(pieces) ? 1 : 0;
        }
    }
    return occupied == 0 ? 0.0 : double(repeated) / double(occupied);
}

// Estimates how far several columns' data has been squeezed into the first one. Tables under four
// columns score 0, as do those whose first column is too rarely filled to judge.
double Measures::CalculateCollapsedLeadingColumnPenalty(const PdfLexoraTable& table)
{
    const RowList body = Detector::GetBodyRows(table);
    const qint32 columns = Detector::GetMaximumColumnCount(table);
    if (body.empty() || columns < 4)
        return 0.0;
    std::vector<QString> firsts;
    for (const PdfLexoraTableRow& row : body) {
        if (!row.Cells().empty() && IsOccupied(row.Cells().front()))
            firsts.push_back(row.Cells().front().Text());
    }
    // With 12 body rows at least 5 first cells must be occupied. The floor of 3 also keeps the
    // division by the number of first cells below from dividing by zero.
    if (qint32(firsts.size()) < AtLeastShare(3, 0.4, qsizetype(body.size())))
        return 0.0;
    const auto [longCells, multiValue] = CountLongAndMultiValueTexts(firsts);
    double share = 0.0;
    // The token share is averaged over all body rows, whereas the two counts above relate only to
    // occupied first cells.
    for (const PdfLexoraTableRow& row : body)
        share += FirstCellTokenShare(row);
    share /= double(body.size());
    const double f = double(firsts.size());
    // The last term adds to the penalty only when mean occupancy is below 55 percent. With 10
    // first cells, 6 long and 5 multi-valued, a share of 0.6 and 2 of 5 columns filled, this gives
    // 0.21 + 0.15 + 0.15 + 0.0375 = 0.5475.
    return 0.35 * longCells / f + 0.3 * multiValue / f + 0.25 * share
        + 0.25 * std::max(0.0, 0.55 - MeanOccupied(body) / double(std::max(1, columns)));
}

double Measures::CalculateEmptyColumnRatio(const RowList& rows, qint32 columnCount)
{
    // Nothing to measure counts as entirely empty, the worst value, since callers subtract this
    // ratio.
    if (rows.empty() || columnCount <= 0)
        return 1.0;
    qint32 empty = 0;
    for (qint32 j = 0; j < columnCount; ++j) {
        const bool used = std::any_of(rows.begin(), rows.end(), [&](const PdfLexoraTableRow& r) { return HasOccupiedCell(r, j); });
        empty += used ? 0 : 1;
    }
    return double(empty) / double(columnCount);
}

// Judges the header by content as well as by flags. With fewer than three rows it returns the
// number of leading flagged rows, possibly 0; otherwise the result lies between 1 and 5 and leaves
// out the last row.
qint32 Measures::InferPhysicalHeaderBandRowCount(const PdfLexoraTable& table)
{
    const RowList& rows = table.Rows();
    qint32 lead = 0;
    while (lead < qint32(rows.size()) && rows[std::size_t(lead)].IsHeader())
        ++lead;
    if (rows.size() < 3)
        return lead;
    const qint32 columns = Detector::GetMaximumColumnCount(table);
    qint32 band = std::max(1, lead);
    // The walk starts again at row 0 and overwrites the band, so the result can be smaller than
    // the flagged lead: with 3 flagged rows and row 1 reading as data, it is 1. Row 0 is exempt
    // from the data test, and flagged rows are exempt from the header-likeness test.
    for (qint32 i = 0; i < std::min(qint32(rows.size()) - 1, 5); ++i) {
        const PdfLexoraTableRow& row = rows[std::size_t(i)];
        if ((i > 0 && IsLikelyLogicalBodyDataRow(row, columns))
            || (i >= lead && !IsLikelyPhysicalHeaderBandRow(row, columns)))
            break;
        band = i + 1;
    }
    return band;
}

bool Measures::IsLikelyPhysicalHeaderBandRow(const PdfLexoraTableRow& row, qint32 columnCount)
{
    const auto cells = OccupiedCells(row);
    if (cells.empty())
        return false;
    const QStringList tokens = TokensOf(cells);
    if (tokens.isEmpty())
        return false;
    const double total = double(tokens.size());
    const qsizetype values = CountValueLike(tokens);
    // The basic test wants few occupied cells and hardly any values. One value among 5 tokens
    // passes at 0.2, one among 4 fails at 0.25.
    const bool base = qint32(cells.size()) <= AtLeastShare(4, 0.45, columnCount)
        && double(tokens.size() - values) / total >= 0.72 && double(values) / total <= 0.2;
    // Rows without values get a second chance with a wider cell limit, provided all their tokens
    // are short. In 12 columns the basic limit is 6 cells and this one 9, so 8 short labels still
    // pass as a header.
    if (qint32(cells.size()) > AtLeastShare(6, 0.7, columnCount) || values > 0)
        return base;
    return base || std::all_of(tokens.begin(), tokens.end(), [](const QString& t) {
               return Analyzer::CleanToken(t).size() < 19;
           });
}

bool Measures::IsLikelyLogicalBodyDataRow(const PdfLexoraTableRow& row, qint32 columnCount)
{
    const auto cells = OccupiedCells(row);
    if (cells.empty())
        return false;
    const QStringList tokens = TokensOf(cells);
    const qsizetype values = CountValueLike(tokens);
    // Two values settle it. A single value needs either enough filled cells or a row that fails
    // the header test. In 10 columns with 2 filled cells (0.2), one value among 3 tokens makes a
    // data row, but one among 5 does not, as the header test accepts that row.
    return values > 1 || (values > 0 && double(cells.size()) / double(std::max(1, columnCount)) >= 0.28)
        || (tokens.size() > 2 && values > 0 && !IsLikelyPhysicalHeaderBandRow(row, columnCount));
}

// Finds rows where a paragraph has landed in the first cell with few cells beside it. All
// conditions must hold, since long text or sentence punctuation alone also occurs in real table
// rows.
bool Measures::IsCollapsedParagraphLeakRow(const PdfLexoraTableRow& row, qint32 columnCount)
{
    std::vector<const PdfLexoraTableCell*> cells;
    // Covered cells with text are kept here, unlike in OccupiedCells, so stray paragraph text
    // under a span is still counted.
    for (const PdfLexoraTableCell& cell : row.Cells()) {
        if (!Analyzer::IsBlank(cell.Text()))
            cells.push_back(&cell);
    }
    if (cells.empty())
        return false;
    const QStringList tokens = TokensOf(cells);
    if (tokens.size() <= 9)
        return false;
    const PdfLexoraTableCell* longest = cells.front();
    qsizetype longestCount = -1;
    for (const PdfLexoraTableCell* cell : cells) {
        const qsizetype count = Analyzer::Tokenize(cell->Text()).size();
        // The strict comparison keeps the leftmost cell on a tie, which favours the first cell in
        // the check at the end.
        if (count > longestCount) {
            longest = cell;
            longestCount = count;
        }
    }
    if (longestCount <= 7 || !Analyzer::HasSentencePunctuation(longest->Text()))
        return false;
    const double total = double(tokens.size());
    const double share = double(longestCount) / std::max(1.0, total);
    const double prose = double(std::count_if(tokens.begin(), tokens.end(), Analyzer::IsProseLikeToken)) / total;
    const double value = double(CountValueLike(tokens)) / total;
    // With 6 columns, a first cell of 9 tokens and two others with 3 in total, the share is 9 / 12
    // = 0.75 and 3 cells are within the limit of 4. Such a row still needs at least 6 prose-like
    // tokens and at most 5 values.
    return !row.Cells().empty() && row.Cells().front().Text() == longest->Text() && share >= 0.48
        && qint32(cells.size()) <= AtLeastShare(4, 0.42, columnCount) && prose >= 0.48 && value <= 0.42;
}

QStringList Measures::SplitDisplayTokens(const QString& text)
{
    QStringList pieces;
    QString current;
    for (QChar c : text) {
        // Runs of separators yield no empty pieces, because a piece is stored only when it has
        // characters. Only these four characters separate; a no-break space stays inside its
        // piece.
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            if (!current.isEmpty())
                pieces << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        pieces << current;
    return pieces;
}

// Length is checked on the raw token, shape on the cleaned one. "12 345" passes as two numbers,
// "12 A4" fails because number and mixed differ.
bool Measures::IsCompactRepeatedValueSet(const QStringList& tokens)
{
    if (tokens.size() < 2)
        return false;
    const QString shape = GetCompactTokenShape(tokens.front());
    return std::all_of(tokens.begin(), tokens.end(), [&](const QString& token) {
        return token.size() <= 8 && GetCompactTokenShape(token) == shape;
    });
}

} // namespace qzo
