/*
 * Grades a table candidate by the text in its cells and returns a score, a verdict and the reasons
 * for it. Scoring first measures the rows: how full, stable, typed, value-heavy or prose-like they
 * are. It then walks through a chain of rejections, where the first match ends the run with a low
 * fixed score and a single reason. Candidates that pass collect points for good signs, lose some
 * for prose, and must reach a threshold that depends on the evidence and on whether the table is
 * ruled. Ruled tables skip many of the rejections.
 */
#include "pdf/tables/text/PdfLexoraTableCandidateScorer.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/text/PdfLexoraTableRowOccupancy.h"

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;

// Rounds up, so a minimum share is fully met: 0.24 of 8 columns is 1.92 and asks for 2 cells.
int CeilCount(double value)
{
    return int(std::ceil(value));
}

// Non-blank cell texts of the row, in cell order.
QStringList FilledTexts(const PdfLexoraTableRow& row)
{
    QStringList texts;
    for (const PdfLexoraTableCell& cell : row.Cells()) {
        // The text alone decides here; the cell's covered state is not looked at.
        if (!Analyzer::IsBlank(cell.Text()))
            texts.append(cell.Text());
    }
    return texts;
}

// Every cell text of the row joined with one space.
QString RowText(const PdfLexoraTableRow& row)
{
    // Blank cells are joined as well, so the result can hold runs of spaces. Callers trim,
    // tokenize or scan past them.
    QStringList texts;
    for (const PdfLexoraTableCell& cell : row.Cells())
        texts.append(cell.Text());
    return texts.join(u' ');
}

// Token totals with their shares. Without tokens both shares are 0, so callers can compare them
// without a check.
struct TokenCounts
{
    int Tokens = 0;
    int Values = 0;
    int Prose = 0;

    double ValueShare() const { return Tokens == 0 ? 0.0 : double(Values) / Tokens; }
    double ProseShare() const { return Tokens == 0 ? 0.0 : double(Prose) / Tokens; }
};

// The two tests are independent. A token may count as both value and prose or as neither, so the
// shares need not add up to 1.
TokenCounts CountTokens(const QStringList& tokens)
{
    TokenCounts counts;
    counts.Tokens = int(tokens.size());
    for (const QString& token : tokens) {
        if (Analyzer::IsValueLikeToken(token))
            ++counts.Values;
        if (Analyzer::IsProseLikeToken(token))
            ++counts.Prose;
    }
    return counts;
}

// True for text such as a lone dash. Blank text is not punctuation, so it gives false.
bool IsPunctuationOnly(const QString& text)
{
    const QString trimmed = Analyzer::TrimWhiteSpace(text);
    if (trimmed.isEmpty())
        return false;
    return std::none_of(trimmed.begin(), trimmed.end(),
                        [](QChar character) { return Analyzer::IsLetterOrDigit(character); });
}

double AverageFilledCells(const std::vector<PdfLexoraTableRow>& rows)
{
    if (rows.empty())
        return 0.0;
    int filled = 0;
    for (const PdfLexoraTableRow& row : rows)
        filled += int(FilledTexts(row).size());
    return double(filled) / double(rows.size());
}

// Three fixed decimals with a point, whatever the locale, which keeps the reason texts uniform.
QString Decimal(double value)
{
    return QString::number(value, 'f', 3);
}

QString Flag(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Builds an unaccepted result with one reason. The callers pass fixed scores of at most 0.16, far
// below the acceptance thresholds.
PdfLexoraTableScore Rejected(double score, const QString& reason)
{
    return PdfLexoraTableScore{score, false, QStringList{reason}};
}

} // namespace

// The order of the checks matters: the size checks come first because the measures need rows and
// columns, and the first rejection that matches decides the reason given.
PdfLexoraTableScore PdfLexoraTableCandidateScorer::Score(const PdfLexoraTable& table, bool isRuled) const
{
    const RowList& rows = table.Rows();
    const int rowCount = int(rows.size());
    int columnCount = 0;
    for (const PdfLexoraTableRow& row : rows)
        columnCount = std::max(columnCount, int(row.Cells().size()));

    if (rowCount < 2)
        return Rejected(0.0, QStringLiteral("Rejected: fewer than two rows."));
    if (columnCount < 2)
        return Rejected(0.0, QStringLiteral("Rejected: fewer than two columns."));
    // Without ruling lines, repetition is the main proof of a table, and fewer than five rows
    // cannot show enough of it.
    if (!isRuled && rowCount < 5)
        return Rejected(0.08, QStringLiteral("Rejected: text table has too few repeated rows."));

    const RowList bodyRows = GetBodyRows(rows);
    // These totals cover the header too, while the row and column measures further down use body
    // rows.
    int cellCount = 0;
    int filledCount = 0;
    int oneWordCount = 0;
    QStringList tokens;
    for (const PdfLexoraTableRow& row : rows) {
        // A short row adds its own cells, not the full column count, so positions it lacks do not
        // count as empty.
        cellCount += int(row.Cells().size());
        for (const QString& text : FilledTexts(row)) {
            ++filledCount;
            const QStringList cellTokens = Analyzer::Tokenize(text);
            // Text that yields no token at all is also counted as a one-word cell.
            if (cellTokens.size() <= 1)
                ++oneWordCount;
            tokens += cellTokens;
        }
    }
    if (filledCount == 0)
        return Rejected(0.0, QStringLiteral("Rejected: no non-empty cells."));

    // For example, 30 filled cells out of 40 give 0.25.
    const double emptyRatio = 1.0 - double(filledCount) / double(std::max(1, cellCount));
    const double oneWordCellRatio = double(oneWordCount) / double(filledCount);
    const TokenCounts tokenCounts = CountTokens(tokens);
    const double valueTokenRatio = tokenCounts.ValueShare();
    const double proseTokenRatio = tokenCounts.ProseShare();
    const double sentenceRowRatio = CalculateSentenceRowRatio(bodyRows);
    const double flowingTextRowRatio = CalculateFlowingTextRowRatio(bodyRows);
    const int stableColumns = CountStableColumns(bodyRows, columnCount);
    const int typedColumns = CountTypedColumns(bodyRows, columnCount);
    const double averageFilledCells = AverageFilledCells(bodyRows);
    const double structuralBodyRowRatio =
        CalculateStructuralBodyRowRatio(bodyRows, std::max(columnCount, stableColumns));
    const double repeatedBodyShapeRatio = CalculateRepeatedBodyShapeRatio(bodyRows, columnCount);

    // The route for tables whose layout is strong but whose columns are hard to type: two typed
    // columns are enough, but five stable ones and a shared occupancy pattern are required. The
    // occupancy test stands last, so its pairwise comparison runs after the cheaper conditions
    // have held.
    const bool geometricHighEvidence =
        !isRuled && rowCount >= 5 && columnCount >= 6 && stableColumns >= 5
        && averageFilledCells >= std::max(3.0, 0.36 * stableColumns) && typedColumns >= 2
        && valueTokenRatio >= 0.22 && structuralBodyRowRatio >= 0.58 && repeatedBodyShapeRatio >= 0.44
        && sentenceRowRatio < 0.16 && flowingTextRowRatio < 0.22
        && HasColumnOccupancyStructure(bodyRows, columnCount);
    // The route through content: four stable columns are enough, but three must be typed and 30
    // percent of the tokens must be values. It also limits the prose share, which the geometric
    // route does not.
    const bool highEvidence = !isRuled && rowCount >= 5 && columnCount >= 6 && stableColumns >= 4
                              && typedColumns >= 3 && averageFilledCells >= 4 && valueTokenRatio >= 0.3
                              && structuralBodyRowRatio >= 0.58 && repeatedBodyShapeRatio >= 0.4
                              && proseTokenRatio < 0.55 && sentenceRowRatio < 0.2 && flowingTextRowRatio < 0.22;
    // Either route skips the paragraph and header-or-types rejections below and lowers the final
    // threshold.
    const bool anyEvidence = highEvidence || geometricHighEvidence;
    const PdfLexoraTableRow& headerRow = rows.front();

    if (!isRuled && !anyEvidence
        && LooksLikeParagraphContinuationBlock(bodyRows, columnCount, typedColumns, stableColumns, valueTokenRatio,
                                               proseTokenRatio, repeatedBodyShapeRatio))
        return Rejected(0.08,
                        QStringLiteral("Rejected: candidate rows read as paragraph continuations, not table records."));
    // This limit holds for ruled tables as well. A grid with 10 filled cells out of 50 has a ratio
    // of 0.8 and is rejected.
    if (emptyRatio > 0.78)
        return Rejected(0.05, QStringLiteral("Rejected: too many empty cells."));
    if (LooksLikeCompactSummaryBlock(bodyRows, rowCount, columnCount, repeatedBodyShapeRatio, flowingTextRowRatio,
                                     oneWordCellRatio))
        return Rejected(0.09, QStringLiteral("Rejected: compact summary/list block, not a data table."));
    if (LooksLikeShallowWideSummaryGrid(bodyRows, rowCount, columnCount, repeatedBodyShapeRatio, oneWordCellRatio))
        return Rejected(0.09, QStringLiteral("Rejected: shallow wide summary grid, not a data table."));
    // Many columns with one prose word in most cells look like sentences cut at their word spaces.
    // Strong geometry overrides this.
    if (!geometricHighEvidence && columnCount >= 8 && oneWordCellRatio > 0.7 && valueTokenRatio < 0.22
        && proseTokenRatio > 0.55)
        return Rejected(0.08, QStringLiteral("Rejected: one-word prose grid pattern."));
    // Sentence-like rows are tolerated when values are common or when the rows repeat one shape,
    // as in a table with a description column.
    if (sentenceRowRatio >= 0.25 && valueTokenRatio < 0.42 && repeatedBodyShapeRatio < 0.58)
        return Rejected(0.1, QStringLiteral("Rejected: sentence-like rows without enough table values."));
    if (!isRuled && flowingTextRowRatio >= 0.22 && repeatedBodyShapeRatio < 0.58)
        return Rejected(0.1, QStringLiteral("Rejected: rows look like flowing paragraph text."));
    // Either sign can save the candidate: a shape shared by a third of the rows, or seven in ten
    // rows dense with values.
    if (!isRuled && repeatedBodyShapeRatio < 0.34 && structuralBodyRowRatio < 0.7)
        return Rejected(0.12, QStringLiteral("Rejected: rows do not repeat a table-like shape."));
    if (!isRuled && structuralBodyRowRatio < 0.45 && valueTokenRatio < 0.3)
        return Rejected(0.11, QStringLiteral("Rejected: body rows lack repeated structural table evidence."));
    if (columnCount > 16 && valueTokenRatio < 0.3)
        return Rejected(0.12, QStringLiteral("Rejected: excessive column count without enough value tokens."));
    // A header that reads like prose is forgiven when its cells are spread over the columns, since
    // long column titles can look like a sentence.
    if (!isRuled && HeaderLooksLikeProse(headerRow)
        && !HasHeaderColumnGeometry(rows, stableColumns, averageFilledCells))
        return Rejected(0.14, QStringLiteral("Rejected: text-table header is prose-like."));
    const bool plausibleHeader = HasPlausibleHeader(headerRow);
    // The last rejection, for candidates with middling rows. A plausible header or three typed
    // columns is enough to go on.
    if (!isRuled && !anyEvidence && structuralBodyRowRatio < 0.65 && !plausibleHeader && typedColumns < 3)
        return Rejected(0.16, QStringLiteral("Rejected: text table lacks plausible header and typed columns."));

    // A ruled table of 4 rows and 3 columns, with full cells, two typed columns, a value share of
    // 0.3, a plausible header and no prose gets 0.16 + 0.12 + 0.2 + 0.14 + 0.08 + 0.08 = 0.78.
    double score = 0.0;
    if (rowCount >= 3)
        score += 0.16;
    if (stableColumns >= 4)
        score += 0.22;
    if (typedColumns >= 3)
        score += 0.14;
    // The demand grows with the stable columns: 8 of them need an average of 3.6 filled cells, and
    // 6 or fewer need 3.
    if (averageFilledCells >= std::max(3.0, 0.45 * stableColumns))
        score += 0.12;
    if (valueTokenRatio >= 0.28)
        score += 0.2;
    if (plausibleHeader)
        score += 0.14;
    if (emptyRatio <= 0.45)
        score += 0.08;
    if (isRuled)
        score += 0.08;
    if (highEvidence)
        score += 0.1;
    if (geometricHighEvidence)
        score += 0.16;
    if (!isRuled && structuralBodyRowRatio >= 0.65)
        score += 0.12;
    // Up to 0.24 is lost, in proportion to the share of sentence rows.
    score -= std::min(0.24, 0.24 * sentenceRowRatio);
    // Prose costs nothing up to a share of 0.45. A share of 0.55 takes off 0.10, and the loss
    // stops at 0.18.
    score -= std::min(0.18, std::max(0.0, proseTokenRatio - 0.45));

    // Stronger evidence lowers the bar. A plain text table must reach 0.48, a ruled one 0.42, and
    // one with either kind of high evidence 0.4.
    const double threshold = anyEvidence ? 0.4 : (isRuled ? 0.42 : 0.48);
    PdfLexoraTableScore result;
    result.Score = score;
    result.IsAccepted = score >= threshold;
    // The measures are listed for rejected and accepted candidates alike once this point is
    // reached, so a near miss can be explained.
    result.Reasons = QStringList{
        QStringLiteral("Candidate score: %1.").arg(Decimal(score)),
        QStringLiteral("Rows: %1; columns: %2.").arg(rowCount).arg(columnCount),
        QStringLiteral("Stable columns: %1; typed columns: %2.").arg(stableColumns).arg(typedColumns),
        QStringLiteral("Empty ratio: %1; one-word cell ratio: %2.").arg(Decimal(emptyRatio), Decimal(oneWordCellRatio)),
        QStringLiteral("Value token ratio: %1; prose-token ratio: %2.")
            .arg(Decimal(valueTokenRatio), Decimal(proseTokenRatio)),
        QStringLiteral("Sentence row ratio: %1.").arg(Decimal(sentenceRowRatio)),
        QStringLiteral("Flowing text row ratio: %1.").arg(Decimal(flowingTextRowRatio)),
        QStringLiteral("Structural body-row ratio: %1.").arg(Decimal(structuralBodyRowRatio)),
        QStringLiteral("Repeated body-shape ratio: %1.").arg(Decimal(repeatedBodyShapeRatio)),
        QStringLiteral("High-evidence text table: %1.").arg(Flag(highEvidence)),
        QStringLiteral("Geometric high-evidence text table: %1.").arg(Flag(geometricHighEvidence)),
    };
    return result;
}

PdfLexoraTableCandidateScorer::RowList PdfLexoraTableCandidateScorer::GetBodyRows(const RowList& rows)
{
    return PdfLexoraTableRowOccupancy::GetBodyRows(rows);
}

// A column is stable when enough body rows have text in it. Six body rows give 0.35 * 6 = 2.1 and
// so need 3, and the floor of 2 stops a single row from making every column stable.
int PdfLexoraTableCandidateScorer::CountStableColumns(const RowList& bodyRows, int columnCount)
{
    const int threshold = std::max(2, CeilCount(0.35 * double(bodyRows.size())));
    int stable = 0;
    for (int column = 0; column < columnCount; ++column) {
        int filled = 0;
        for (const PdfLexoraTableRow& row : bodyRows) {
            if (column < int(row.Cells().size()) && !Analyzer::IsBlank(row.Cells()[column].Text()))
                ++filled;
        }
        if (filled >= threshold)
            ++stable;
    }
    return stable;
}

// A column is typed when its texts look alike in kind. Blank and missing cells are left out, so a
// sparse column is judged by the texts it has.
int PdfLexoraTableCandidateScorer::CountTypedColumns(const RowList& bodyRows, int columnCount)
{
    int typed = 0;
    for (int column = 0; column < columnCount; ++column) {
        QStringList values;
        for (const PdfLexoraTableRow& row : bodyRows) {
            if (column < int(row.Cells().size()) && !Analyzer::IsBlank(row.Cells()[column].Text()))
                values.append(row.Cells()[column].Text());
        }
        // One text cannot show a pattern, so the column stays untyped.
        if (values.size() < 2)
            continue;
        const double count = double(values.size());
        const auto share = [&](auto test) { return double(std::count_if(values.begin(), values.end(), test)) / count; };
        // One passing test is enough. With five texts, three that contain a digit give 0.6 and
        // pass the digit test at 0.55, even if their tokens are not value-like.
        const bool isTyped =
            share(ContainsCompactDigitRun) >= 0.45 || share(ContainsStructuralValueToken) >= 0.45
            || Analyzer::IsStructurallyConsistentTextSet(values, 0.6) || IsLowCardinalityColumn(values)
            || share([](const QString& text) {
                   return std::any_of(text.begin(), text.end(),
                                      [](QChar character) { return Analyzer::IsDecimalDigit(character); });
               }) >= 0.55;
        if (isTyped)
            ++typed;
    }
    return typed;
}

// The share of body rows that pass the density test, with 0 for an empty body.
double PdfLexoraTableCandidateScorer::CalculateStructuralBodyRowRatio(const RowList& bodyRows, int columnCount)
{
    if (bodyRows.empty())
        return 0.0;
    const auto dense = std::count_if(bodyRows.begin(), bodyRows.end(), [&](const PdfLexoraTableRow& row) {
        return IsStructurallyDenseTableRow(row, columnCount);
    });
    return double(dense) / double(bodyRows.size());
}

bool PdfLexoraTableCandidateScorer::IsStructurallyDenseTableRow(const PdfLexoraTableRow& row, int columnCount)
{
    const QStringList filled = FilledTexts(row);
    // A row must fill about a quarter of the columns and at least 3: up to 12 columns need 3
    // cells, and 16 columns need 4.
    if (filled.size() < std::max(3, CeilCount(0.24 * columnCount)))
        return false;
    QStringList tokens;
    for (const QString& text : filled)
        tokens += Analyzer::Tokenize(text);
    if (tokens.isEmpty())
        return false;
    const TokenCounts counts = CountTokens(tokens);
    // Two ways to pass: enough value tokens for the number of filled cells, or a large value
    // share. A row with 5 filled cells needs 2 value tokens, or 22 percent of its tokens.
    return counts.Values >= std::max(2, CeilCount(0.24 * double(filled.size()))) || counts.ValueShare() >= 0.22;
}

// Tests whether body rows fill the same columns, whatever the cells say. Small candidates fail at
// once, because chance overlap is likely in them.
bool PdfLexoraTableCandidateScorer::HasColumnOccupancyStructure(const RowList& bodyRows, int columnCount)
{
    if (bodyRows.size() < 4 || columnCount < 4)
        return false;
    // Nearly empty rows would blur the comparison, so with 12 columns a row needs 4 filled cells
    // to take part.
    const int minimumPositions = std::max(3, CeilCount(0.3 * columnCount));
    std::vector<std::vector<int>> profiles;
    for (const PdfLexoraTableRow& row : bodyRows) {
        std::vector<int> positions;
        for (int i = 0; i < int(row.Cells().size()); ++i) {
            if (!Analyzer::IsBlank(row.Cells()[i].Text()))
                positions.push_back(i);
        }
        if (int(positions.size()) >= minimumPositions)
            profiles.push_back(std::move(positions));
    }
    // Enough rows must take part to speak for the table: with 8 body rows, 0.55 * 8 = 4.4 asks for
    // 5 profiles.
    if (int(profiles.size()) < std::max(3, CeilCount(0.55 * double(bodyRows.size()))))
        return false;
    // No overlap value counts as no structure.
    const std::optional<double> overlap = PdfLexoraTableRowOccupancy::MeanPairwiseOverlap(profiles);
    return overlap && *overlap >= 0.42;
}

// Recognises a short, wide block of scattered labels and figures. It applies to tables of at most
// 5 rows, header included, and at least 8 columns.
bool PdfLexoraTableCandidateScorer::LooksLikeCompactSummaryBlock(const RowList& bodyRows, int rowCount,
                                                                 int columnCount, double repeatedBodyShapeRatio,
                                                                 double flowingTextRowRatio, double oneWordCellRatio)
{
    if (rowCount > 5 || columnCount < 8 || bodyRows.size() < 2)
        return false;
    // With 10 columns the limit is 5, so a row with 4 or fewer filled cells is sparse.
    const int sparseLimit = std::max(3, CeilCount(0.42 * columnCount));
    int filled = 0;
    int punctuation = 0;
    int sparseRows = 0;
    for (const PdfLexoraTableRow& row : bodyRows) {
        const QStringList texts = FilledTexts(row);
        filled += int(texts.size());
        punctuation += int(std::count_if(texts.begin(), texts.end(), IsPunctuationOnly));
        if (texts.size() < sparseLimit)
            ++sparseRows;
    }
    const double averageFilled = double(filled) / double(bodyRows.size());
    const double punctuationShare = filled == 0 ? 0.0 : double(punctuation) / filled;
    // Rows that repeat a shape speak for a real table and end the test before the sparse and
    // punctuation signs are weighed.
    if (repeatedBodyShapeRatio >= 0.42)
        return false;
    if (flowingTextRowRatio >= 0.18 || (oneWordCellRatio >= 0.62 && averageFilled < 0.72 * columnCount))
        return true;
    // Half of the body rows, rounded down but at least one, is enough: 2 sparse rows out of 4 or
    // 5. A punctuation share of 12 percent also decides it.
    return sparseRows >= std::max(1, int(bodyRows.size()) / 2) || punctuationShare >= 0.12;
}

// Allows two more rows than the compact block test but asks for all of its signs together, so one
// odd measure does not reject a table.
bool PdfLexoraTableCandidateScorer::LooksLikeShallowWideSummaryGrid(const RowList& bodyRows, int rowCount,
                                                                    int columnCount, double repeatedBodyShapeRatio,
                                                                    double oneWordCellRatio)
{
    if (rowCount > 7 || columnCount < 8 || bodyRows.empty())
        return false;
    int filled = 0;
    int punctuation = 0;
    int longCells = 0;
    for (const PdfLexoraTableRow& row : bodyRows) {
        for (const QString& text : FilledTexts(row)) {
            ++filled;
            if (IsPunctuationOnly(text))
                ++punctuation;
            // Cells of more than five tokens suggest real descriptions. Too many of them keep the
            // block from being taken as a summary grid.
            if (Analyzer::Tokenize(text).size() > 5)
                ++longCells;
        }
    }
    if (filled == 0)
        return false;
    const double averageFilled = double(filled) / double(bodyRows.size());
    // With 10 columns and 4 body rows, the average must stay below 8.2 filled cells and at most 2
    // cells may be long. At least one cell in twenty must be punctuation alone.
    return double(punctuation) / filled >= 0.05 && repeatedBodyShapeRatio < 0.72 && oneWordCellRatio >= 0.45
           && averageFilled < 0.82 * columnCount && longCells <= std::max(1, int(bodyRows.size()) / 2);
}

// Recognises wrapped prose that was cut into columns. The first group of limits must hold in full,
// and then one sign of running text is enough.
bool PdfLexoraTableCandidateScorer::LooksLikeParagraphContinuationBlock(const RowList& bodyRows, int columnCount,
                                                                        int typedColumns, int stableColumns,
                                                                        double valueTokenRatio, double proseTokenRatio,
                                                                        double repeatedBodyShapeRatio)
{
    if (bodyRows.size() < 3 || columnCount < 4)
        return false;
    int filled = 0;
    int shortCells = 0;
    int longProseRows = 0;
    int lowercaseRows = 0;
    int rowTokens = 0;
    int multiValueRows = 0;
    for (std::size_t i = 0; i < bodyRows.size(); ++i) {
        const PdfLexoraTableRow& row = bodyRows[i];
        int rowValues = 0;
        for (const QString& text : FilledTexts(row)) {
            ++filled;
            const QStringList tokens = Analyzer::Tokenize(text);
            if (tokens.size() < 3)
                ++shortCells;
            // Values are summed over the whole row, because a record usually has several while a
            // line of prose has few.
            rowValues += CountTokens(tokens).Values;
        }
        if (IsLongProseContinuationRow(row))
            ++longProseRows;
        // The first body row has no body row before it to continue, so it is not counted. The
        // share below divides by one row less for the same reason.
        if (i > 0 && StartsWithLowercaseLetter(row))
            ++lowercaseRows;
        rowTokens += int(Analyzer::Tokenize(RowText(row)).size());
        if (rowValues > 1)
            ++multiValueRows;
    }
    if (filled == 0)
        return false;
    const double rows = double(bodyRows.size());
    const double shortCellShare = double(shortCells) / filled;
    const double longProseShare = longProseRows / rows;
    const double lowercaseShare = double(lowercaseRows) / double(std::max(1, int(bodyRows.size()) - 1));
    const double meanRowTokens = rowTokens / rows;
    const double multiValueShare = multiValueRows / rows;
    // Anything that looks like data ends the test. With 8 stable columns, 0.35 * 8 is 2.8, so up
    // to 2 typed columns are allowed and a third rules out prose.
    if (typedColumns > std::max(1, int(std::floor(0.35 * stableColumns))) || proseTokenRatio < 0.6
        || valueTokenRatio > 0.22 || shortCellShare < 0.62 || meanRowTokens < 7 || multiValueShare > 0.3)
        return false;
    // Lines of mostly prose words, lines that begin in lower case, or shapes that do not repeat
    // each point to wrapped text.
    return longProseShare >= 0.5 || lowercaseShare >= 0.25 || repeatedBodyShapeRatio < 0.5;
}

// Seven tokens is the shortest row taken as running text. No sentence mark is required, since a
// wrapped line may end in the middle of a sentence.
bool PdfLexoraTableCandidateScorer::IsLongProseContinuationRow(const PdfLexoraTableRow& row)
{
    const QStringList tokens = Analyzer::Tokenize(Analyzer::TrimWhiteSpace(RowText(row)));
    if (tokens.size() < 7)
        return false;
    const TokenCounts counts = CountTokens(tokens);
    return counts.ProseShare() >= 0.62 && counts.ValueShare() <= 0.22;
}

// Skips spaces and punctuation to the first letter or digit, so "(and" counts as lower case. A
// digit first gives false, as do letters without case.
bool PdfLexoraTableCandidateScorer::StartsWithLowercaseLetter(const PdfLexoraTableRow& row)
{
    for (const QChar character : RowText(row)) {
        if (Analyzer::IsLetter(character))
            return character.category() == QChar::Letter_Lowercase;
        if (Analyzer::IsDecimalDigit(character))
            return false;
    }
    return false;
}

// Finds the row shape that the most rows resemble and returns their share. If the best signature
// has 6 similar ones among 8, counting itself, the result is 0.75.
double PdfLexoraTableCandidateScorer::CalculateRepeatedBodyShapeRatio(const RowList& bodyRows, int columnCount)
{
    if (bodyRows.size() < 2 || columnCount == 0)
        return 0.0;
    QStringList signatures;
    for (const PdfLexoraTableRow& row : bodyRows) {
        const QString signature = BuildRowShapeSignature(row, columnCount);
        if (!signature.isEmpty())
            signatures.append(signature);
    }
    if (signatures.size() < 2)
        return 0.0;
    qsizetype best = 1;
    // Each signature is tried as the model, so one odd row at the top cannot spoil the result. The
    // cost grows with the square of the row count.
    for (const QString& signature : signatures) {
        const auto similar = std::count_if(signatures.begin(), signatures.end(), [&](const QString& other) {
            return Analyzer::CalculateShapeSimilarity(signature, other) >= 0.62;
        });
        best = std::max<qsizetype>(best, similar);
    }
    return double(best) / double(signatures.size());
}

// A two-token label, a blank cell and a single value token give L2|E|V1. Missing cells also become
// E, so the signatures of a table have the same number of pieces.
QString PdfLexoraTableCandidateScorer::BuildRowShapeSignature(const PdfLexoraTableRow& row, int columnCount)
{
    QStringList pieces;
    for (int column = 0; column < columnCount; ++column) {
        const QString text = column < int(row.Cells().size()) ? row.Cells()[column].Text() : QString();
        if (Analyzer::IsBlank(text)) {
            pieces.append(QStringLiteral("E"));
            continue;
        }
        const QStringList tokens = Analyzer::Tokenize(text);
        const TokenCounts counts = CountTokens(tokens);
        // A tie between value and prose tokens goes to the value kind, but at least one value
        // token is needed.
        const QChar kind = counts.Values >= 1 && counts.Values >= counts.Prose ? u'V' : u'L';
        // Lengths above 4 are treated alike, so descriptions of 5 and 12 tokens do not make two
        // rows look different.
        pieces.append(kind + QString::number(std::min<qsizetype>(tokens.size(), 4)));
    }
    return pieces.join(u'|');
}

// Judges the row as one joined text, so a sentence is found however it was split over the cells.
double PdfLexoraTableCandidateScorer::CalculateSentenceRowRatio(const RowList& bodyRows)
{
    int sentences = 0;
    for (const PdfLexoraTableRow& row : bodyRows) {
        const QString text = Analyzer::TrimWhiteSpace(RowText(row));
        const QStringList tokens = Analyzer::Tokenize(text);
        if (tokens.size() < 7)
            continue;
        const TokenCounts counts = CountTokens(tokens);
        if (counts.ProseShare() >= 0.58 && counts.ValueShare() < 0.24 && Analyzer::HasSentencePunctuation(text))
            ++sentences;
    }
    // Short rows that were skipped still count in the divisor, and the floor of 1 gives 0 for an
    // empty body.
    return double(sentences) / double(std::max<std::size_t>(1, bodyRows.size()));
}

double PdfLexoraTableCandidateScorer::CalculateFlowingTextRowRatio(const RowList& bodyRows)
{
    if (bodyRows.empty())
        return 0.0;
    const auto flowing = std::count_if(bodyRows.begin(), bodyRows.end(), IsFlowingTextRow);
    return double(flowing) / double(bodyRows.size());
}

// Recognises a sentence spread in small pieces over at least four cells. Its prose limit is lower
// than in the sentence test because the cell sizes add their own proof.
bool PdfLexoraTableCandidateScorer::IsFlowingTextRow(const PdfLexoraTableRow& row)
{
    const QStringList filled = FilledTexts(row);
    if (filled.size() < 4)
        return false;
    const QString text = Analyzer::TrimWhiteSpace(filled.join(u' '));
    const QStringList tokens = Analyzer::Tokenize(text);
    if (tokens.size() < 7 || !Analyzer::HasSentencePunctuation(text))
        return false;
    int shortCells = 0;
    int cellTokens = 0;
    for (const QString& cell : filled) {
        const qsizetype count = Analyzer::Tokenize(cell).size();
        cellTokens += int(count);
        if (count < 3)
            ++shortCells;
    }
    const double cells = double(filled.size());
    // Cells of 1, 2, 2, 1 and 4 tokens have a short share of 0.8 and a mean of 2, so both size
    // limits hold.
    return CountTokens(tokens).ProseShare() >= 0.44 && shortCells / cells >= 0.62 && cellTokens / cells <= 2.8;
}

// Headers are expected to be short labels made of letters. Cells with digits, symbols, sentence
// marks or more than four tokens do not count for the header.
bool PdfLexoraTableCandidateScorer::HasPlausibleHeader(const PdfLexoraTableRow& headerRow)
{
    const QStringList filled = FilledTexts(headerRow);
    if (filled.size() < 2)
        return false;
    int headerLike = 0;
    for (const QString& text : filled) {
        const QStringList tokens = Analyzer::Tokenize(text);
        if (tokens.isEmpty() || tokens.size() > 4 || Analyzer::HasSentencePunctuation(text))
            continue;
        const bool plainWords = std::all_of(tokens.begin(), tokens.end(), [](const QString& token) {
            return std::all_of(token.begin(), token.end(), [](QChar character) { return Analyzer::IsLetter(character); });
        });
        if (plainWords)
            ++headerLike;
    }
    // At least half of the filled cells must be label-like, and at least two: 5 filled cells need
    // 3.
    return headerLike >= std::max(2, CeilCount(0.5 * double(filled.size())));
}

// Two signs are enough on their own: a long row of mostly prose words, or at least two full stops,
// commas or semicolons. Rows under six tokens are too short to judge.
bool PdfLexoraTableCandidateScorer::HeaderLooksLikeProse(const PdfLexoraTableRow& headerRow)
{
    const QString text = RowText(headerRow);
    const QStringList tokens = Analyzer::Tokenize(text);
    if (tokens.size() < 6)
        return false;
    const TokenCounts counts = CountTokens(tokens);
    if (counts.ProseShare() >= 0.65 && counts.ValueShare() < 0.25 && tokens.size() >= 12)
        return true;
    const auto marks = std::count_if(text.begin(), text.end(),
                                     [](QChar character) { return character == u'.' || character == u',' || character == u';'; });
    return marks >= 2;
}

// Tests whether the header is spread over the columns as the body is, which a single sentence is
// not expected to be.
bool PdfLexoraTableCandidateScorer::HasHeaderColumnGeometry(const RowList& rows, int stableColumns,
                                                            double averageFilledCells)
{
    if (rows.size() < 3 || stableColumns < 4)
        return false;
    // With 8 stable columns the header needs 4 filled cells, since 0.45 * 8 is 3.6.
    if (FilledTexts(rows.front()).size() < std::max(4, CeilCount(0.45 * stableColumns)))
        return false;
    return averageFilledCells >= std::max(3.0, 0.35 * stableColumns);
}

bool PdfLexoraTableCandidateScorer::ContainsStructuralValueToken(const QString& text)
{
    const QStringList tokens = Analyzer::Tokenize(text);
    return std::any_of(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken);
}

// Looks for a whole token of two to four digits, such as 2024. A single digit or a run of five
// does not pass.
bool PdfLexoraTableCandidateScorer::ContainsCompactDigitRun(const QString& text)
{
    const QStringList tokens = Analyzer::Tokenize(text);
    return std::any_of(tokens.begin(), tokens.end(), [](const QString& token) {
        return token.size() >= 2 && token.size() <= 4
               && std::all_of(token.begin(), token.end(), [](QChar character) { return Analyzer::IsDecimalDigit(character); });
    });
}

// Recognises columns that repeat a few forms, such as codes or states. It compares text shapes, so
// different words of the same shape count as one form.
bool PdfLexoraTableCandidateScorer::IsLowCardinalityColumn(const QStringList& values)
{
    QStringList signatures;
    for (const QString& value : values) {
        const QString signature = Analyzer::GetTextShapeSignature(value);
        if (!signature.isEmpty())
            signatures.append(signature);
    }
    if (signatures.size() < 2)
        return false;
    int tokens = 0;
    for (const QString& signature : signatures)
        tokens += int(Analyzer::Tokenize(signature).size());
    // More than two tokens on average is taken as free text, where few distinct shapes would mean
    // little.
    if (double(tokens) / double(signatures.size()) > 2.0)
        return false;
    QStringList distinct = signatures;
    distinct.removeDuplicates();
    // Ten shapes may have up to 4 distinct ones. The floor of 2 lets a short column with two forms
    // pass, and so does a column of just two texts.
    return distinct.size() <= std::max(2, CeilCount(0.35 * double(signatures.size())));
}

} // namespace qzo
