/*
 * Converts a table in two passes. The first copies the visible cells and decides which of them are
 * headers; the second rebuilds the rows with a label on each cell. Labels have to wait because
 * they need the finished column layout and the header texts of the whole table, both of which come
 * from the first pass. Caption and description are then made from the labelled rows. The work is
 * done on local values and parameters, so a call leaves nothing behind in the mapper.
 */
#include "pdf/convert/PdfLexoraTableKvdMapper.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/kvd/KvdTableColumnLayout.h"

#include <algorithm>
#include <cmath>

namespace qzo {
namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;

// Adds the text unless the list holds it already, ignoring case.
void AddDistinct(QStringList& texts, const QString& text)
{
    // The first spelling wins: "Total" followed by "TOTAL" keeps only "Total".
    if (!texts.contains(text, Qt::CaseInsensitive))
        texts << text;
}

// Rounds the share up and never goes below the minimum. A minimum of 2 and a share of 0.62 require
// 2 of 3 rows (1.86) and 4 of 5 rows (3.1).
int RequiredCount(int minimum, double share, qsizetype total)
{
    return std::max(minimum, int(std::ceil(share * double(total))));
}

} // namespace

std::shared_ptr<KvdTableBlock> PdfLexoraTableKvdMapper::Map(const PdfLexoraTable& table,
                                                            const PdfAccessibleStrings& strings) const
{
    // Decided once for the whole table, so that all body rows are judged alike.
    const bool rowHeaders = ShouldUseFirstBodyColumnAsRowHeader(table.Rows());
    QList<KvdTableRow> rows;
    for (const PdfLexoraTableRow& row : table.Rows()) {
        QList<KvdTableCell> cells;
        const std::vector<PdfLexoraTableCell>& gridCells = row.Cells();
        for (std::size_t position = 0; position < gridCells.size(); ++position) {
            const PdfLexoraTableCell& cell = gridCells[position];
            // A covered position belongs to another cell's span, and that cell already carries the
            // span. Skipping it means a cell's index in the new row may differ from its column,
            // which is why the column layout is needed later.
            if (cell.IsCovered())
                continue;
            bool isHeader = false;
            KvdTableHeaderScope scope = KvdTableHeaderScope::None;
            // The header row is tested first, so its first cell gets column scope and not row
            // scope. In body rows, position counts covered cells too, so 0 is the first grid
            // position. A blank cell there stays a data cell, as it would name nothing.
            if (row.IsHeader()) {
                isHeader = true;
                scope = KvdTableHeaderScope::Column;
            } else if (rowHeaders && position == 0 && !Analyzer::IsBlank(cell.Text())) {
                isHeader = true;
                scope = KvdTableHeaderScope::Row;
            }
            cells << KvdTableCell(cell.Text(), cell.ColumnSpan(), cell.RowSpan(), isHeader, scope);
        }
        rows << KvdTableRow(cells, row.IsHeader());
    }
    // Labels leave the spans, and so the columns, as they are.
    const KvdTableColumnLayout layout(rows);
    rows = ApplyAccessibleCellLabels(rows, layout, strings);
    return std::make_shared<KvdTableBlock>(BuildTableCaption(rows, strings),
                                           BuildTableDescription(rows, layout, strings), rows);
}

// Rows with a single cell are left out, and at least two others must remain. Most first cells must
// look like names, and enough rows must have real content beside them. With 5 such rows, 4 must
// have a header-like first cell (0.62 * 5 = 3.1) and 2 must have detail (0.35 * 5 = 1.75).
bool PdfLexoraTableKvdMapper::ShouldUseFirstBodyColumnAsRowHeader(const std::vector<PdfLexoraTableRow>& rows)
{
    std::vector<const PdfLexoraTableRow*> body;
    for (const PdfLexoraTableRow& row : rows) {
        if (!row.IsHeader() && row.Cells().size() > 1)
            body.push_back(&row);
    }
    if (body.size() <= 1)
        return false;
    int headerLike = 0;
    int detail = 0;
    for (const PdfLexoraTableRow* row : body) {
        const std::vector<PdfLexoraTableCell>& cells = row->Cells();
        if (LooksLikeRowHeaderText(cells.front().Text()))
            ++headerLike;
        // Starting at the second cell is valid because body holds only rows with more than one
        // cell.
        if (std::any_of(cells.begin() + 1, cells.end(), HasMeaningfulDetail))
            ++detail;
    }
    const auto n = qsizetype(body.size());
    return headerLike >= RequiredCount(2, 0.62, n) && detail >= RequiredCount(1, 0.35, n);
}

// Accepts one to six tokens with no value-like token among them, or with exactly one if another
// token stands beside it. A lone value-like token is refused, as are two or more of them.
bool PdfLexoraTableKvdMapper::LooksLikeRowHeaderText(const QString& text)
{
    const QStringList tokens = Analyzer::Tokenize(text);
    if (tokens.isEmpty() || tokens.size() > 6)
        return false;
    const auto valueLike = std::count_if(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken);
    return valueLike == 0 || (valueLike == 1 && tokens.size() >= 2);
}

// Several tokens count as detail whatever they are; a single token counts only if it is
// value-like. Covered and blank cells never do.
bool PdfLexoraTableKvdMapper::HasMeaningfulDetail(const PdfLexoraTableCell& cell)
{
    if (cell.IsCovered() || Analyzer::IsBlank(cell.Text()))
        return false;
    const QStringList tokens = Analyzer::Tokenize(cell.Text());
    return tokens.size() > 1 || std::any_of(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken);
}

QList<KvdTableRow> PdfLexoraTableKvdMapper::ApplyAccessibleCellLabels(const QList<KvdTableRow>& rows,
                                                                      const KvdTableColumnLayout& layout,
                                                                      const PdfAccessibleStrings& strings)
{
    const QList<QStringList> headerTexts = BuildHeaderTextByColumn(rows, layout);
    QList<KvdTableRow> result;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const KvdTableRow& row = rows[i];
        QList<KvdTableCell> cells;
        for (qsizetype k = 0; k < row.Cells.size(); ++k) {
            const KvdTableCell& cell = row.Cells[k];
            // The layout gives the real column, which k does not: after a first cell spanning two
            // columns, the cell at k = 1 starts in column 2, counted from 0.
            const int column = layout.StartColumn(i, k);
            const QString label = row.IsHeader
                ? strings.TableHeaderCellLabel(cell.Text, column)
                : strings.TableBodyCellLabel(cell.Text, int(i), column,
                                             GetHeaderTextForCell(headerTexts, column, cell.ColumnSpan));
            cells << KvdTableCell(cell.Text, cell.ColumnSpan, cell.RowSpan, cell.IsHeader, cell.Scope, label);
        }
        result << KvdTableRow(cells, row.IsHeader);
    }
    return result;
}

QList<QStringList> PdfLexoraTableKvdMapper::BuildHeaderTextByColumn(const QList<KvdTableRow>& rows,
                                                                    const KvdTableColumnLayout& layout)
{
    const int columnCount = layout.ColumnCount();
    // Starts with an empty list per column, so a column without a header keeps its place and can
    // still be looked up by index.
    QList<QStringList> headerTexts(columnCount);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const KvdTableRow& row = rows[r];
        if (!row.IsHeader)
            continue;
        for (qsizetype k = 0; k < row.Cells.size(); ++k) {
            const KvdTableCell& cell = row.Cells[k];
            if (!Analyzer::IsBlank(cell.Text)) {
                const QString text = Analyzer::TrimWhiteSpace(cell.Text);
                const int start = layout.StartColumn(r, k);
                // A header counts for each column it spans: starting at column 1 with a span of 2,
                // it is added to columns 1 and 2. The second limit stops a span that reaches past
                // the last column. With several header rows, the upper texts come first.
                for (int column = start; column < start + cell.ColumnSpan && column < columnCount; ++column)
                    AddDistinct(headerTexts[column], text);
            }
        }
    }
    return headerTexts;
}

// Joins the headers of the columns a cell spans, from left to right. A header lying over two of
// them is named once. Both ends are limited to existing columns, so a start of -1 with a span of 2
// reads column 0 only.
QStringList PdfLexoraTableKvdMapper::GetHeaderTextForCell(const QList<QStringList>& headerTexts, int column, int span)
{
    QStringList texts;
    for (int c = std::max(0, column); c < column + span && c < headerTexts.size(); ++c) {
        for (const QString& text : headerTexts[c]) {
            if (!Analyzer::IsBlank(text))
                AddDistinct(texts, text);
        }
    }
    return texts;
}

QString PdfLexoraTableKvdMapper::BuildTableCaption(const QList<KvdTableRow>& rows, const PdfAccessibleStrings& strings)
{
    QStringList texts;
    for (const KvdTableRow& row : rows) {
        if (!row.IsHeader)
            continue;
        for (const KvdTableCell& cell : row.Cells) {
            const QString text = Analyzer::TrimWhiteSpace(cell.Text);
            if (!text.isEmpty())
                AddDistinct(texts, text);
        }
    }
    // Takes the first six distinct header texts in reading order, which bounds the caption of a
    // wide table. Without header rows the list is empty.
    return strings.TableCaption(texts.mid(0, 6));
}

QString PdfLexoraTableKvdMapper::BuildTableDescription(const QList<KvdTableRow>& rows,
                                                       const KvdTableColumnLayout& layout,
                                                       const PdfAccessibleStrings& strings)
{
    // The row count includes the header rows, and the column count comes from the layout because
    // spans make the cell count of a row unreliable.
    return strings.TableDescription(int(rows.size()), layout.ColumnCount());
}

} // namespace qzo
