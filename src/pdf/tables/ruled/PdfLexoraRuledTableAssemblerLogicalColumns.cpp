// The table's logical columns: companion columns folded into their neighbour, header-only and
// empty columns dropped, several header rows flattened into one.

#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"

#include <algorithm>
#include <cmath>

namespace qzo {

using Assembler = PdfLexoraRuledTableAssembler;
using Analyzer = PdfLexoraTextStructureAnalyzer;
using RowList = Assembler::RowList;
using CellMatrix = Assembler::CellMatrix;

namespace {

// Rows may hold different numbers of cells, so the longest row sets the width; a table without
// rows gives 0.
qint32 WidestRow(const RowList& rows)
{
    qint32 width = 0;
    for (const PdfLexoraTableRow& row : rows)
        width = std::max(width, qint32(row.Cells().size()));
    return width;
}

// Counts the unbroken run of header rows from the top. A header row that follows a body row is not
// counted, so callers can treat every index below the count as header and the rest as body.
qint32 LeadingHeaderCount(const RowList& rows)
{
    qint32 count = 0;
    while (count < qint32(rows.size()) && rows[std::size_t(count)].IsHeader())
        ++count;
    return count;
}

// GetMatrixCellText of every row of one column in one pass down the column: a cell with its own
// text keeps it, and any other cell takes the text of the nearest cell above whose row span
// reaches it (rows without the column are skipped, as there).
std::vector<QString> ColumnTexts(const CellMatrix& matrix, std::size_t column)
{
    // A cell whose text may still reach rows further down. Text points into the matrix, so the
    // matrix must stay unchanged while the lenders are in use.
    struct Lender
    {
        std::size_t Row;
        std::size_t End; // one past the last row the span reaches
        const QString* Text;
    };
    std::vector<QString> texts(matrix.size());
    std::vector<Lender> lenders;
    for (std::size_t r = 0; r < matrix.size(); ++r) {
        if (column >= matrix[r].size())
            continue;
        const PdfLexoraTableCell& cell = matrix[r][column];
        const bool own = !cell.IsCovered() && !Analyzer::IsBlank(cell.Text());
        if (own) {
            texts[r] = cell.Text();
        } else {
            // Rows are visited in rising order, so a span that has ended can never matter again. A
            // cell in row 2 with a row span of 3 has End 5: it lends to rows 3 and 4 and is
            // dropped at row 5.
            std::erase_if(lenders, [r](const Lender& lender) { return lender.End <= r; });
            // Where several spans reach this row, the one that starts lowest wins, which is the
            // same choice as searching upwards from the row.
            const auto nearest = std::max_element(lenders.begin(), lenders.end(),
                                                  [](const Lender& a, const Lender& b) { return a.Row < b.Row; });
            if (nearest != lenders.end())
                texts[r] = *nearest->Text;
        }
        if (own)
            lenders.push_back({r, r + std::size_t(std::max(1, cell.RowSpan())), &cell.Text()});
    }
    return texts;
}

// The cell spans columns and the covered cells of its span still follow it.
bool HasIntactColumnSpan(const std::vector<PdfLexoraTableCell>& cells, std::size_t index)
{
    // A span of 2 at index 1 needs at least three cells in the row, with the one at index 2
    // covered. If column removal or uneven rows have broken that pattern, the span no longer
    // describes the row and LogicalRow falls back to single cells.
    const std::size_t span = std::size_t(cells[index].ColumnSpan());
    if (span <= 1 || cells[index].IsCovered() || index + span > cells.size())
        return false;
    for (std::size_t k = index + 1; k < index + span; ++k) {
        if (!cells[k].IsCovered())
            return false;
    }
    return true;
}

// The row with every cell rebuilt as a logical cell of its own text. A cell whose covered cells
// still follow it keeps its column span: a header label drawn over two columns stays one cell
// over both, and its covered neighbour never stands alone.
PdfLexoraTableRow LogicalRow(const std::vector<PdfLexoraTableCell>& cells, bool isHeader)
{
    std::vector<PdfLexoraTableCell> rebuilt;
    rebuilt.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // CreateLogicalCell sets the column span to 1, so an intact span has to be put back from
        // the source cell. The covered flag can be false there because HasIntactColumnSpan has
        // already turned down covered cells.
        const PdfLexoraTableCell logical = Assembler::CreateLogicalCell(cells[i].Text(), cells[i]);
        rebuilt.push_back(HasIntactColumnSpan(cells, i)
                              ? PdfLexoraTableCell(logical.Text(), cells[i].ColumnSpan(), logical.RowSpan(), false)
                              : logical);
    }
    return PdfLexoraTableRow(std::move(rebuilt), isHeader);
}

bool IsBlank(const QString& text)
{
    return Analyzer::IsBlank(text);
}

// Every row without the cells whose index is dropped.
RowList WithoutColumns(const RowList& rows, const std::vector<bool>& dropped, bool keepHeaderFlags)
{
    RowList rebuilt;
    rebuilt.reserve(rows.size());
    for (const PdfLexoraTableRow& row : rows) {
        std::vector<PdfLexoraTableCell> cells;
        for (std::size_t k = 0; k < row.Cells().size(); ++k) {
            // Cells beyond the end of the dropped list are kept, so a list shorter than the row
            // removes nothing by accident.
            if (k >= dropped.size() || !dropped[k])
                cells.push_back(row.Cells()[k]);
        }
        // Without keepHeaderFlags every row comes back as a body row, whatever it was before.
        rebuilt.emplace_back(std::move(cells), keepHeaderFlags && row.IsHeader());
    }
    return rebuilt;
}

} // namespace

// --- Cell texts ---

QString Assembler::JoinCellText(const QString& first, const QString& second)
{
    // When one side is blank the other is returned untouched, outer white space included, so
    // joining with an empty cell changes nothing and adds no stray space.
    if (IsBlank(first))
        return second;
    if (IsBlank(second))
        return first;
    // Only the white space at the seam is trimmed: "Total " and "  net" give "Total net". Space
    // before the first text or after the second stays.
    QString left = first;
    while (!left.isEmpty() && Analyzer::IsWhiteSpace(left.back()))
        left.chop(1);
    qsizetype start = 0;
    while (start < second.size() && Analyzer::IsWhiteSpace(second[start]))
        ++start;
    return left + QLatin1Char(' ') + second.mid(start);
}

// The single-cell counterpart of ColumnTexts; both must follow the same lending rule. A position
// outside the matrix gives a null string, and so does a blank cell that no span from above
// reaches.
QString Assembler::GetMatrixCellText(const CellMatrix& matrix, qint32 row, qint32 column)
{
    if (row < 0 || row >= qint32(matrix.size()) || column < 0 || column >= qint32(matrix[std::size_t(row)].size()))
        return QString();
    const PdfLexoraTableCell& cell = matrix[std::size_t(row)][std::size_t(column)];
    if (!cell.IsCovered() && !IsBlank(cell.Text()))
        return cell.Text();
    for (qint32 n = row - 1; n >= 0; --n) {
        const auto& cells = matrix[std::size_t(n)];
        if (column >= qint32(cells.size()))
            continue;
        const PdfLexoraTableCell& above = cells[std::size_t(column)];
        // A cell at n with row span s reaches rows n to n + s - 1: text in row 1 with span 3
        // serves row 3 but not row 4. A filled cell that falls short does not end the search,
        // since a longer span may start higher up.
        if (!above.IsCovered() && !IsBlank(above.Text()) && row < n + above.RowSpan())
            return above.Text();
    }
    return QString();
}

// Makes a cell stand for one column while keeping its row span. Covered survives only without
// text, because a covered cell that has gained text must be shown in its own right.
PdfLexoraTableCell Assembler::CreateLogicalCell(const QString& text, const PdfLexoraTableCell& templateCell)
{
    return PdfLexoraTableCell(text, 1, templateCell.RowSpan(), templateCell.IsCovered() && IsBlank(text));
}

// The larger row span is kept so that the joined cell reaches as far down as either part did. The
// column span is always 1 here, and MergeColumnIntoPrevious works out the real one itself.
PdfLexoraTableCell Assembler::CreateMergedLogicalCell(const PdfLexoraTableCell& left, const PdfLexoraTableCell& right)
{
    return PdfLexoraTableCell(JoinCellText(left.Text(), right.Text()), 1, std::max(left.RowSpan(), right.RowSpan()),
                              left.IsCovered() && right.IsCovered());
}

// Repeats are found by comparing whole trimmed fragments without regard to case, and the first
// spelling and position win: "Price", " price " and "EUR" give "Price EUR".
QString Assembler::JoinHeaderTextFragments(const QStringList& texts)
{
    QStringList kept;
    for (const QString& text : texts) {
        const QString trimmed = Analyzer::TrimWhiteSpace(text);
        if (trimmed.isEmpty())
            continue;
        const bool seen = std::any_of(kept.begin(), kept.end(), [&](const QString& k) {
            return k.compare(trimmed, Qt::CaseInsensitive) == 0;
        });
        if (!seen)
            kept << trimmed;
    }
    return kept.join(QLatin1Char(' '));
}

// --- Body-first logical columns ---

RowList Assembler::NormalizeBodyFirstLogicalColumns(const RowList& rows)
{
    return NormalizeLogicalColumns(rows, false);
}

RowList Assembler::NormalizeLogicalColumns(const RowList& rows, bool keepHeaderRows)
{
    // The shares below compare header rows with body rows, so tables of one or two rows, of one
    // column, without a leading header or made of header rows alone are handed back unchanged.
    if (rows.size() <= 2)
        return rows;
    const qint32 width = WidestRow(rows);
    if (width <= 1)
        return rows;
    const qint32 headerCount = LeadingHeaderCount(rows);
    if (headerCount == 0 || headerCount == qint32(rows.size()))
        return rows;

    CellMatrix matrix;
    for (const PdfLexoraTableRow& row : NormalizeRowsToWidth(rows, width))
        matrix.push_back(row.Cells());

    // Each pass makes at most one change and then measures again, because folding or removing a
    // column shifts the indexes and alters its neighbours' shares. A pass that acts makes the
    // matrix one column narrower, so the loop ends.
    while (true) {
        const std::vector<LogicalColumnEvidence> evidences = CalculateLogicalColumnEvidence(matrix, headerCount);
        const auto supported = std::count_if(evidences.begin(), evidences.end(),
                                             [](const LogicalColumnEvidence& e) { return e.BodyShare >= 0.12; });
        // Fewer than three columns with text in at least 12 percent of the body rows give too
        // little structure to judge by, so no further column is folded or removed.
        if (supported < 3)
            break;
        bool acted = false;
        // The scan runs from right to left, so a fragment is folded into its left neighbour before
        // that neighbour is looked at in the next pass. Column 0 has nothing to its left and can
        // only be removed.
        for (qint32 c = qint32(evidences.size()) - 1; c >= 0 && !acted; --c) {
            const LogicalColumnEvidence& e = evidences[std::size_t(c)];
            if (c > 0 && IsDependentFragmentColumn(e)) {
                MergeColumnIntoPrevious(matrix, c);
                acted = true;
            } else if ((e.HeaderShare > 0.0 && e.BodyShare < 0.08) || (e.HeaderShare == 0.0 && e.BodyShare < 0.04)) {
                // Reached by a column that is nearly empty in the body, with a looser limit if it
                // has a header label. With 20 body rows and one filled, the share is 0.05: a
                // labelled column goes, an unlabelled one stays. Only the header text is handed to
                // the target; body text leaves with the column.
                const qint32 target = FindNearestBodySupportedColumn(evidences, c);
                if (target >= 0)
                    MergeHeaderColumnTextIntoTarget(matrix, headerCount, c, target);
                // Removal has to come after the header text is moved, because target is an index
                // into the matrix as it was before the cells shifted left.
                RemoveColumn(matrix, c);
                acted = true;
            }
        }
        if (!acted || matrix.empty() || matrix.front().size() <= 1)
            break;
    }

    // The matrix holds cells only, so header flags are restored by position. That works because
    // the passes above remove columns and never rows.
    RowList result;
    result.reserve(matrix.size());
    for (std::size_t i = 0; i < matrix.size(); ++i)
        result.emplace_back(matrix[i], qint32(i) < headerCount);
    // Flattening already turns the body rows into logical rows, so it replaces the plain
    // conversion below. With keepHeaderRows, or with a single header row, each row is converted on
    // its own and keeps its flag.
    if (headerCount > 1 && headerCount < qint32(result.size()) && !keepHeaderRows)
        return FlattenHeaderRows(result);
    RowList logical;
    logical.reserve(result.size());
    for (const PdfLexoraTableRow& row : result)
        logical.push_back(LogicalRow(row.Cells(), row.IsHeader()));
    return logical;
}

// The two left shares add up to 1, so an empty share of at most 0.3 asks for a filled left
// neighbour in at least 70 percent of the column's filled body rows. With 8 filled cells, 6 beside
// a filled one (0.75) and 5 of one or two tokens (0.625), an unlabelled column counts as a
// fragment.
bool Assembler::IsDependentFragmentColumn(const LogicalColumnEvidence& e)
{
    return e.BodyShare > 0.02 && e.HeaderShare < 0.2 && e.LeftFilledShare >= 0.55 && e.LeftEmptyShare <= 0.3
        && (e.ShortTextShare >= 0.6 || e.MeanTokenCount <= 2.2);
}

// The strict comparison on a rising scan lets the left column win a tie: for column 3 with support
// at 1 and 5 the result is 1. If no other column has enough body text the result is -1, and the
// caller passes no header text on.
qint32 Assembler::FindNearestBodySupportedColumn(const std::vector<LogicalColumnEvidence>& evidences, qint32 column)
{
    qint32 best = -1;
    for (qint32 j = 0; j < qint32(evidences.size()); ++j) {
        if (j == column || evidences[std::size_t(j)].BodyShare < 0.12)
            continue;
        if (best < 0 || std::abs(j - column) < std::abs(best - column))
            best = j;
    }
    return best;
}

void Assembler::MergeColumnIntoPrevious(CellMatrix& matrix, qint32 column)
{
    if (column <= 0)
        return;
    for (std::vector<PdfLexoraTableCell>& cells : matrix) {
        if (column >= qint32(cells.size()))
            continue;
        const PdfLexoraTableCell& left = cells[std::size_t(column) - 1];
        const PdfLexoraTableCell& right = cells[std::size_t(column)];
        const PdfLexoraTableCell merged = CreateMergedLogicalCell(left, right);
        // The merged cell goes on covering what both covered; removing the column then takes
        // one position off its span.
        const qint32 span = right.IsCovered() ? left.ColumnSpan() : left.ColumnSpan() + right.ColumnSpan();
        // left refers to the very cell that is overwritten here, so the merged text and span have
        // to be worked out first. Two plain cells give a span of 2, which RemoveColumn brings back
        // to 1.
        cells[std::size_t(column) - 1] = PdfLexoraTableCell(merged.Text(), span, merged.RowSpan(), merged.IsCovered());
    }
    RemoveColumn(matrix, column);
}

// Touches header rows only. The target's own text comes first even when the source column lies to
// its left.
void Assembler::MergeHeaderColumnTextIntoTarget(CellMatrix& matrix, qint32 headerCount, qint32 column, qint32 target)
{
    for (qint32 r = 0; r < std::min(headerCount, qint32(matrix.size())); ++r) {
        std::vector<PdfLexoraTableCell>& cells = matrix[std::size_t(r)];
        if (column >= qint32(cells.size()) || target >= qint32(cells.size()))
            continue;
        const PdfLexoraTableCell& targetCell = cells[std::size_t(target)];
        // The logical cell supplies the text and the covered flag: a covered target that receives
        // text stops being covered, so the label is not lost.
        const PdfLexoraTableCell logical =
            CreateLogicalCell(JoinCellText(targetCell.Text(), cells[std::size_t(column)].Text()), targetCell);
        // A target that spans columns keeps its span, so that its covered cells stay covered.
        cells[std::size_t(target)] =
            PdfLexoraTableCell(logical.Text(), targetCell.ColumnSpan(), logical.RowSpan(), logical.IsCovered());
    }
}

void Assembler::RemoveColumn(CellMatrix& matrix, qint32 column)
{
    for (std::vector<PdfLexoraTableCell>& cells : matrix) {
        // Spans are shortened before the cell is erased, while the indexes still match the column
        // being removed. A cell at index 1 with span 3 covers 1 to 3, so removing column 3 leaves
        // it a span of 2.
        for (qint32 i = 0; i < std::min(column, qint32(cells.size())); ++i) {
            const PdfLexoraTableCell& cell = cells[std::size_t(i)];
            if (cell.ColumnSpan() > 1 && column < i + cell.ColumnSpan())
                cells[std::size_t(i)] = PdfLexoraTableCell(cell.Text(), std::max(1, cell.ColumnSpan() - 1),
                                                           cell.RowSpan(), cell.IsCovered());
        }
        if (column < qint32(cells.size()))
            cells.erase(cells.begin() + column);
    }
}

std::vector<Assembler::LogicalColumnEvidence> Assembler::CalculateLogicalColumnEvidence(const CellMatrix& matrix,
                                                                                       qint32 headerCount)
{
    qint32 width = 0;
    for (const auto& cells : matrix)
        width = std::max(width, qint32(cells.size()));
    const qint32 rowCount = qint32(matrix.size());
    std::vector<LogicalColumnEvidence> evidences;
    // Holds the texts of the column to the left, handed on at the end of each round, so every
    // column is read only once.
    std::vector<QString> previousTexts;
    for (qint32 c = 0; c < width; ++c) {
        LogicalColumnEvidence e;
        e.ColumnIndex = c;
        qint32 headerFilled = 0;
        qint32 bodyFilled = 0;
        qint32 leftFilled = 0;
        qint32 shortTexts = 0;
        qint32 tokens = 0;
        // Text lent down a row span counts as filled in each row it reaches, so a label set once
        // beside five rows does not make its column look sparse.
        std::vector<QString> texts = ColumnTexts(matrix, std::size_t(c));
        for (qint32 r = 0; r < rowCount; ++r) {
            const QString& text = texts[std::size_t(r)];
            if (IsBlank(text))
                continue;
            if (r < headerCount) {
                ++headerFilled;
                continue;
            }
            ++bodyFilled;
            // Testing c first also protects the first column, for which previousTexts is still
            // empty and must not be indexed.
            leftFilled += c > 0 && !IsBlank(previousTexts[std::size_t(r)]) ? 1 : 0;
            const qint32 count = qint32(Analyzer::Tokenize(text).size());
            shortTexts += count < 3 ? 1 : 0;
            tokens += count;
        }
        previousTexts = std::move(texts);
        // The divisor is at least 1, so a matrix without header rows, or without body rows below,
        // gives a share of 0 and not a division by zero.
        e.HeaderShare = double(headerFilled) / double(std::max(1, headerCount));
        e.BodyShare = double(bodyFilled) / double(std::max(1, rowCount - headerCount));
        // The remaining figures are averages over the filled body cells, so a column without any
        // keeps their initial values.
        if (bodyFilled > 0) {
            e.LeftFilledShare = double(leftFilled) / double(bodyFilled);
            e.LeftEmptyShare = 1.0 - e.LeftFilledShare;
            e.ShortTextShare = double(shortTexts) / double(bodyFilled);
            e.MeanTokenCount = double(tokens) / double(bodyFilled);
        }
        evidences.push_back(e);
    }
    return evidences;
}

// --- Several header rows ---

RowList Assembler::FlattenHeaderRows(const RowList& rows)
{
    const qint32 headerCount = LeadingHeaderCount(rows);
    if (headerCount <= 1)
        return rows;
    const qint32 width = WidestRow(rows);
    // One list of fragments for each column, filled from the top header row down, so a group label
    // comes before the labels beneath it.
    std::vector<QStringList> fragments(std::size_t(std::max(0, width)));
    for (qint32 r = 0; r < headerCount; ++r) {
        const auto& cells = rows[std::size_t(r)].Cells();
        for (qint32 j = 0; j < qint32(cells.size()); ++j) {
            const PdfLexoraTableCell& cell = cells[std::size_t(j)];
            if (cell.IsCovered() || IsBlank(cell.Text()))
                continue;
            // A label that spans columns is repeated in each of them: "Sales" over "Q1" and "Q2"
            // becomes "Sales Q1" and "Sales Q2". The limit at width guards against a span that
            // runs past the table.
            for (qint32 k = j; k < std::min(j + cell.ColumnSpan(), width); ++k)
                fragments[std::size_t(k)] << cell.Text();
        }
    }
    std::vector<PdfLexoraTableCell> header;
    bool allBlank = true;
    for (const QStringList& texts : fragments) {
        header.emplace_back(JoinHeaderTextFragments(texts), 1, 1, false);
        allBlank = allBlank && IsBlank(header.back().Text());
    }
    // Header rows without any text would flatten into an empty header, so the rows are returned as
    // they came, all header rows included.
    if (allBlank)
        return rows;
    RowList flattened;
    flattened.emplace_back(std::move(header), true);
    // Rows after the leading header run become body rows, even one that was flagged as a header
    // further down.
    for (std::size_t i = std::size_t(headerCount); i < rows.size(); ++i)
        flattened.push_back(LogicalRow(rows[i].Cells(), false));
    return flattened;
}

// --- Companion and empty columns ---

RowList Assembler::MergeStructuralCompanionColumns(const RowList& rows)
{
    // A column is a companion for lacking header text only under a header that labels the others.
    const bool headed = std::any_of(rows.begin(), rows.end(), [](const PdfLexoraTableRow& row) { return row.IsHeader(); });
    if (rows.size() <= 1 || !headed)
        return rows;
    const qint32 width = WidestRow(rows);
    // The first column is never marked since the search starts at 1, which gives every folded cell
    // a kept cell to its left.
    std::vector<bool> marked(std::size_t(std::max(0, width)), false);
    bool anyMarked = false;
    for (qint32 c = 1; c < width; ++c) {
        const bool headerText = std::any_of(rows.begin(), rows.end(), [&](const PdfLexoraTableRow& row) {
            return row.IsHeader() && !IsBlank(GetCellText(row, c));
        });
        if (headerText)
            continue;
        // Over the body rows, n counts the filled cells of this column, m those of the left
        // neighbour and k the rows where both are filled.
        qint32 n = 0;
        qint32 m = 0;
        qint32 k = 0;
        qint32 tokens = 0;
        for (const PdfLexoraTableRow& row : rows) {
            if (row.IsHeader())
                continue;
            const QString text = GetCellText(row, c);
            const bool filled = !IsBlank(text);
            const bool leftFilled = !IsBlank(GetCellText(row, c - 1));
            n += filled ? 1 : 0;
            m += leftFilled ? 1 : 0;
            k += filled && leftFilled ? 1 : 0;
            if (filled)
                tokens += qint32(Analyzer::Tokenize(text).size());
        }
        const qint32 required = std::max(1, qint32(std::ceil(0.55 * double(n))));
        // For n = 10, required is 6, but at most 3 filled cells may lack a left partner, so k must
        // be 7 or more. For n = 3 one may stand alone and k must be 2. The check on n comes before
        // the division, so an empty column is never averaged.
        const bool companion = m >= required && n > 0 && double(tokens) / double(n) <= 2.2 && k >= required
            && std::max(1, qint32(std::floor(0.3 * double(n)))) >= n - k;
        if (companion) {
            marked[std::size_t(c)] = true;
            anyMarked = true;
        }
    }
    if (!anyMarked)
        return rows;
    RowList rebuilt;
    rebuilt.reserve(rows.size());
    for (const PdfLexoraTableRow& row : rows) {
        std::vector<PdfLexoraTableCell> cells;
        for (std::size_t i = 0; i < row.Cells().size(); ++i) {
            const PdfLexoraTableCell& cell = row.Cells()[i];
            // Neighbouring marked columns all fold into the same last kept cell, from left to
            // right. The lookup stays in range because marked is as long as the widest row.
            if (!marked[i]) {
                cells.push_back(cell);
            } else if (!cells.empty()) {
                const PdfLexoraTableCell last = cells.back();
                // The folded cell no longer has a position of its own in the row, so it adds no
                // column to the span of the cell it joins.
                cells.back() = PdfLexoraTableCell(JoinCellText(last.Text(), cell.Text()),
                                                  std::max(1, last.ColumnSpan() + cell.ColumnSpan() - 1),
                                                  std::max(1, last.RowSpan()), last.IsCovered() && cell.IsCovered());
            }
        }
        rebuilt.emplace_back(std::move(cells), row.IsHeader());
    }
    return rebuilt;
}

// Only text counts here, so a column made up of covered cells or blank spanning cells goes too,
// while RemoveEmptyColumns would keep it. Header flags survive.
RowList Assembler::RemoveTextEmptyLogicalColumns(const RowList& rows)
{
    const qint32 width = WidestRow(rows);
    if (width == 0)
        return rows;
    // Each column starts as droppable and is saved by its first text. A row too short to have the
    // column says nothing in its favour.
    std::vector<bool> dropped(std::size_t(width), true);
    for (const PdfLexoraTableRow& row : rows) {
        for (std::size_t k = 0; k < row.Cells().size(); ++k) {
            if (!IsBlank(row.Cells()[k].Text()))
                dropped[k] = false;
        }
    }
    if (std::none_of(dropped.begin(), dropped.end(), [](bool d) { return d; }))
        return rows;
    return WithoutColumns(rows, dropped, true);
}

RowList Assembler::RemoveEmptyColumns(const RowList& rows)
{
    const qint32 width = WidestRow(rows);
    if (rows.empty())
        return rows;
    std::vector<bool> dropped(std::size_t(width), true);
    for (const PdfLexoraTableRow& row : rows) {
        for (std::size_t k = 0; k < row.Cells().size(); ++k) {
            const PdfLexoraTableCell& cell = row.Cells()[k];
            // Covered cells and blank cells with a span belong to the layout of the table, so
            // dropping their column would break a span; only a column of plain blank cells may go.
            if (cell.IsCovered() || cell.ColumnSpan() > 1 || cell.RowSpan() >= 2 || !IsBlank(cell.Text()))
                dropped[k] = false;
        }
    }
    if (std::none_of(dropped.begin(), dropped.end(), [](bool d) { return d; }))
        return rows;
    // Rows rebuilt here lose their header flags. They keep them if no column was dropped, since
    // the input itself is then returned.
    return WithoutColumns(rows, dropped, false);
}

} // namespace qzo
