/*
 * Finds the point in a wide table where trailing columns turn into fragmented text, and rebuilds
 * the rows with that tail joined into one column. Rows are first brought to a common width,
 * because all later steps address cells by position. The shape of the whole table is then tested,
 * candidate start columns are tried from left to right, and only after one passes are cells merged
 * and blank columns dropped. A failed test yields an empty optional, which makes the caller return
 * its input table. All helpers are stateless, and the thresholds scale with the number of rows or
 * columns.
 */
#include "pdf/tables/PdfLexoraTableStructureNormalizer.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"

#include <algorithm>
#include <cmath>

namespace qzo {

using Normalizer = PdfLexoraTableStructureNormalizer;
using Analyzer = PdfLexoraTextStructureAnalyzer;

namespace {

// Rounds the share up, so a partial unit counts as a full one, and lets the floor win on small
// counts. With floor 2 and share 0.35, 10 rows need 4 (3.5 rounded up), while 4 rows need 2.
qint32 AtLeastShare(qint32 floor, double share, qsizetype count)
{
    return std::max(floor, qint32(std::ceil(share * double(count))));
}

qint32 WidthOf(const std::vector<PdfLexoraTableRow>& rows)
{
    qint32 width = 0;
    for (const PdfLexoraTableRow& row : rows)
        width = std::max(width, qint32(row.Cells().size()));
    return width;
}

// Gives null for a position past the end of a short row, so callers must test the result. The
// pointer refers into the row and must not outlive it. A negative position is not checked for.
const PdfLexoraTableCell* CellAt(const PdfLexoraTableRow& row, qint32 position)
{
    return position < qint32(row.Cells().size()) ? &row.Cells()[std::size_t(position)] : nullptr;
}

} // namespace

PdfLexoraTablePtr Normalizer::Normalize(const PdfLexoraTablePtr& table) const
{
    if (!table || table->Rows().size() < 2)
        return table;
    // One covered or spanning cell is enough to leave the table untouched: merging a group resets
    // the column span to 1, so a structure already worked out would be lost.
    for (const PdfLexoraTableRow& row : table->Rows()) {
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            if (cell.IsCovered() || cell.ColumnSpan() > 1 || cell.RowSpan() > 1)
                return table;
        }
    }
    std::optional<RowList> collapsed = TryCollapseOverfragmentedWideTextSuffix(table->Rows());
    if (!collapsed)
        return table;
    return PdfLexoraTable::Create(std::move(*collapsed), table->StartLineIndex(), table->EndLineIndex());
}

std::optional<Normalizer::RowList> Normalizer::TryCollapseOverfragmentedWideTextSuffix(const RowList& rows)
{
    const qint32 width = WidthOf(rows);
    if (width < 8)
        return std::nullopt;
    const RowList widened = NormalizeRowWidths(rows, width);
    const RowList body = GetBodyRows(widened);
    if (body.size() < 2 || !LooksOverfragmented(widened, body, width))
        return std::nullopt;
    const std::optional<qint32> start = FindWideTextSuffixStart(widened, body, width);
    if (!start)
        return std::nullopt;
    // Columns before the start stay in groups of their own, and the last group takes the rest.
    // Width 10 with start 4 gives 0-0, 1-1, 2-2, 3-3 and 4-9, so ten columns become five.
    std::vector<ColumnGroup> groups;
    for (qint32 i = 0; i < *start; ++i)
        groups.emplace_back(i, i);
    groups.emplace_back(*start, width - 1);
    RowList output = RemoveEmptyColumns(MergeColumnGroups(widened, groups));
    if (output.empty() || WidthOf(output) >= width)
        return std::nullopt;
    return output;
}

// Short cells are measured over header and body rows, but fill and stable columns over body rows
// only. At width 12 a body row must average 3.6 filled cells and 4 columns must be stable. The
// body must not be empty, since its size is a divisor; the caller ensures this.
bool Normalizer::LooksOverfragmented(const RowList& rows, const RowList& bodyRows, qint32 width)
{
    qint32 counted = 0;
    qint32 shortCells = 0;
    for (const PdfLexoraTableRow& row : rows) {
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            if (!IsCounted(cell))
                continue;
            ++counted;
            shortCells += Tokenize(cell.Text()).size() < 3 ? 1 : 0;
        }
    }
    if (counted == 0)
        return false;
    qint32 bodyCounted = 0;
    for (const PdfLexoraTableRow& row : bodyRows)
        bodyCounted += CountOccupiedCells(row);
    const double meanPerRow = double(bodyCounted) / double(bodyRows.size());
    return double(shortCells) / double(counted) >= 0.58 && meanPerRow >= std::max(3.0, 0.3 * double(width))
        && CountStableColumns(bodyRows, width) >= AtLeastShare(4, 0.3, width);
}

std::optional<qint32> Normalizer::FindWideTextSuffixStart(const RowList& rows, const RowList& bodyRows, qint32 width)
{
    // The bounds leave at least three columns before the start and four from it onward. The
    // leftmost match wins, which makes the merged tail as wide as possible.
    for (qint32 i = 3; i <= width - 4; ++i) {
        if (!IsTypedDataColumn(bodyRows, i) && HasMeaningfulPrefix(bodyRows, i)
            && LooksLikeWideTextSuffix(rows, bodyRows, i, width))
            return i;
    }
    return std::nullopt;
}

// Tells whether a column holds regular data and so cannot be where the text begins. Only the start
// column is tested this way; value columns further right can still be merged, limited by the share
// of value-like tokens in the suffix test.
bool Normalizer::IsTypedDataColumn(const RowList& bodyRows, qint32 position)
{
    QStringList texts;
    for (const PdfLexoraTableRow& row : bodyRows) {
        const PdfLexoraTableCell* cell = CellAt(row, position);
        if (cell && IsCounted(*cell))
            texts << cell->Text();
    }
    // Too few filled cells prove nothing, so a sparse column counts as untyped and may be a start.
    // The floor of 2 also keeps the divisions below from dividing by zero.
    if (texts.size() < AtLeastShare(2, 0.35, qsizetype(bodyRows.size())))
        return false;
    qint32 withValue = 0;
    qint32 tokens = 0;
    for (const QString& text : texts) {
        const QStringList parts = Tokenize(text);
        tokens += qint32(parts.size());
        withValue += std::any_of(parts.begin(), parts.end(), Analyzer::IsValueLikeToken) ? 1 : 0;
    }
    const bool typed = double(withValue) / double(texts.size()) >= 0.55;
    // Cells averaging at most two tokens may be codes or labels without any value, so a consistent
    // form is enough for them. Longer texts need the value share.
    if (double(tokens) / double(texts.size()) <= 2.0)
        return typed || Analyzer::IsStructurallyConsistentTextSet(texts, 0.62);
    return typed;
}

// Requires real columns to the left of the start. With start 3 all three must be stable, with
// start 8 four are enough; in addition body rows must average two filled cells there.
bool Normalizer::HasMeaningfulPrefix(const RowList& bodyRows, qint32 start)
{
    if (CountStableColumns(bodyRows, start) < AtLeastShare(3, 0.45, start))
        return false;
    qint32 counted = 0;
    for (const PdfLexoraTableRow& row : bodyRows) {
        for (qint32 k = 0; k < start; ++k) {
            const PdfLexoraTableCell* cell = CellAt(row, k);
            counted += cell && IsCounted(*cell) ? 1 : 0;
        }
    }
    return double(counted) / double(std::max<std::size_t>(1, bodyRows.size())) >= 2.0;
}

bool Normalizer::LooksLikeWideTextSuffix(const RowList& rows, const RowList& bodyRows, qint32 start, qint32 width)
{
    const qint32 suffixWidth = width - start;
    if (suffixWidth < 4)
        return false;
    qint32 headerCounted = 0;
    for (const PdfLexoraTableRow& row : GetHeaderRows(rows)) {
        for (qint32 k = start; k < width; ++k) {
            const PdfLexoraTableCell* cell = CellAt(row, k);
            headerCounted += cell && IsCounted(*cell) ? 1 : 0;
        }
    }
    // Many filled header cells over the suffix suggest separately titled columns, which must not
    // be joined. For 6 suffix columns the limit is 4, summed over all header rows, so two header
    // rows with 2 cells each already reject it.
    if (headerCounted >= AtLeastShare(4, 0.55, suffixWidth))
        return false;

    QStringList texts;
    QStringList tokens;
    qint32 allSuffixTokens = 0;
    for (const PdfLexoraTableRow& row : bodyRows) {
        for (qint32 k = start; k < width; ++k) {
            const PdfLexoraTableCell* cell = CellAt(row, k);
            if (!cell)
                continue;
            allSuffixTokens += qint32(Tokenize(cell->Text()).size());
            if (IsCounted(*cell)) {
                texts << cell->Text();
                tokens << Tokenize(cell->Text());
            }
        }
    }
    if (texts.isEmpty() || tokens.isEmpty())
        return false;
    const double rowCount = double(bodyRows.size());
    const qsizetype shortTexts =
        std::count_if(texts.begin(), texts.end(), [](const QString& t) { return Tokenize(t).size() < 3; });
    const double tokenCount = double(tokens.size());
    const auto share = [&](bool (*test)(const QString&)) {
        return double(std::count_if(tokens.begin(), tokens.end(), test)) / tokenCount;
    };
    // For 10 body rows with 30 filled cells and 50 tokens, that is 3 cells and 5 tokens per row.
    // At least 19 cells must then be under three tokens, 12 tokens prose-like or 19 named, and no
    // more than 31 value-like.
    return double(texts.size()) / rowCount >= 2.0 && double(allSuffixTokens) / rowCount >= 4.0
        && double(shortTexts) / double(texts.size()) >= 0.62
        && (share(Analyzer::IsProseLikeToken) >= 0.24 || share(IsNamedToken) >= 0.38)
        && share(Analyzer::IsValueLikeToken) <= 0.62;
}

Normalizer::RowList Normalizer::NormalizeRowWidths(const RowList& rows, qint32 width)
{
    return PdfLexoraRuledTableAssembler::NormalizeRowsToWidth(rows, width);
}

Normalizer::RowList Normalizer::MergeColumnGroups(const RowList& rows, const std::vector<ColumnGroup>& groups)
{
    RowList merged;
    merged.reserve(rows.size());
    for (const PdfLexoraTableRow& row : rows) {
        std::vector<PdfLexoraTableCell> cells;
        for (const auto& [first, last] : groups) {
            // Both ends are clamped to the row, and the inclusive last position becomes one past
            // the end. A group beyond a short row yields an empty range and still adds a blank
            // cell, so columns stay aligned.
            const auto begin = row.Cells().begin() + std::min<qsizetype>(first, qsizetype(row.Cells().size()));
            const auto end = row.Cells().begin() + std::min<qsizetype>(last + 1, qsizetype(row.Cells().size()));
            cells.push_back(MergeCells(std::vector<PdfLexoraTableCell>(begin, end)));
        }
        merged.emplace_back(std::move(cells), row.IsHeader());
    }
    return merged;
}

// A lone cell passes through with its spans and covered flag intact. Several cells join their
// non-blank, uncovered texts with spaces, take the largest row span and count as covered only if
// all are; an empty list gives a blank, uncovered cell.
PdfLexoraTableCell Normalizer::MergeCells(const std::vector<PdfLexoraTableCell>& cells)
{
    if (cells.size() == 1)
        return cells.front();
    QStringList texts;
    qint32 rowSpan = 1;
    bool allCovered = !cells.empty();
    for (const PdfLexoraTableCell& cell : cells) {
        if (!cell.IsCovered() && !Analyzer::IsBlank(cell.Text()))
            texts << cell.Text();
        rowSpan = std::max(rowSpan, cell.RowSpan());
        allCovered = allCovered && cell.IsCovered();
    }
    return PdfLexoraTableCell(Analyzer::TrimWhiteSpace(texts.join(QLatin1Char(' '))), 1, rowSpan, allCovered);
}

// A column goes only if it is empty in header and body rows alike, so a titled column without data
// stays. The same positions are dropped from each row, which keeps the rows aligned.
Normalizer::RowList Normalizer::RemoveEmptyColumns(const RowList& rows)
{
    if (rows.empty())
        return rows;
    const qint32 width = WidthOf(rows);
    std::vector<bool> empty(std::size_t(width), true);
    for (const PdfLexoraTableRow& row : rows) {
        for (std::size_t k = 0; k < row.Cells().size(); ++k) {
            if (HasStructuralContent(row.Cells()[k]))
                empty[k] = false;
        }
    }
    if (std::none_of(empty.begin(), empty.end(), [](bool e) { return e; }))
        return rows;
    RowList kept;
    kept.reserve(rows.size());
    for (const PdfLexoraTableRow& row : rows) {
        std::vector<PdfLexoraTableCell> cells;
        for (std::size_t k = 0; k < row.Cells().size(); ++k) {
            if (!empty[k])
                cells.push_back(row.Cells()[k]);
        }
        kept.emplace_back(std::move(cells), row.IsHeader());
    }
    return kept;
}

// Wider than the test for counted cells: a blank cell that is covered or spans others still holds
// its column, as dropping it would break the span.
bool Normalizer::HasStructuralContent(const PdfLexoraTableCell& cell)
{
    return cell.IsCovered() || cell.ColumnSpan() > 1 || cell.RowSpan() > 1 || !Analyzer::IsBlank(cell.Text());
}

Normalizer::RowList Normalizer::GetBodyRows(const RowList& rows)
{
    RowList body;
    for (const PdfLexoraTableRow& row : rows) {
        if (!row.IsHeader())
            body.push_back(row);
    }
    // When all rows are flagged as headers, the first one is taken as the header and the rest as
    // body.
    if (body.empty() && !rows.empty())
        body.assign(rows.begin() + 1, rows.end());
    return body;
}

Normalizer::RowList Normalizer::GetHeaderRows(const RowList& rows)
{
    RowList header;
    for (const PdfLexoraTableRow& row : rows) {
        if (row.IsHeader())
            header.push_back(row);
    }
    // Without flagged rows the first row stands in as header, though it also remains among the
    // body rows, which leave out flagged rows only.
    if (header.empty() && !rows.empty())
        header.push_back(rows.front());
    return header;
}

// A column is stable when enough body rows fill it: 3 of 6 rows, for example. The width may be
// less than that of the rows, which is how the prefix test counts just the columns before a start.
qint32 Normalizer::CountStableColumns(const RowList& bodyRows, qint32 width)
{
    if (bodyRows.empty() || width == 0)
        return 0;
    const qint32 threshold = AtLeastShare(2, 0.35, qsizetype(bodyRows.size()));
    qint32 stable = 0;
    for (qint32 c = 0; c < width; ++c) {
        const auto rows = std::count_if(bodyRows.begin(), bodyRows.end(), [&](const PdfLexoraTableRow& row) {
            const PdfLexoraTableCell* cell = CellAt(row, c);
            return cell && IsCounted(*cell);
        });
        stable += rows >= threshold ? 1 : 0;
    }
    return stable;
}

qint32 Normalizer::CountOccupiedCells(const PdfLexoraTableRow& row)
{
    return qint32(std::count_if(row.Cells().begin(), row.Cells().end(), IsCounted));
}

bool Normalizer::IsCounted(const PdfLexoraTableCell& cell)
{
    return !cell.IsCovered() && !Analyzer::IsBlank(cell.Text());
}

bool Normalizer::IsNamedToken(const QString& token)
{
    const QString cleaned = Analyzer::CleanToken(token);
    // The length check comes first, so the first character is read only when it exists. A token
    // that starts with a digit fails even if a capital follows.
    return cleaned.size() >= 2 && std::any_of(cleaned.begin(), cleaned.end(), Analyzer::IsLetter)
        && cleaned[0].category() == QChar::Letter_Uppercase;
}

QStringList Normalizer::Tokenize(const QString& text)
{
    return Analyzer::Tokenize(text);
}

} // namespace qzo
