/*
 * Writes a table block as an HTML table whose data cells name their header cells by id.
 * AppendTable picks a table number, builds the id prefix from it and lays out the columns once;
 * the row methods then use that prefix and layout both for the ids they give and for the ids they
 * refer to. Leading header rows go into thead and the rest into tbody. Cell text passes through
 * the run builder and the inline writer, so links work inside cells. The table counter is the only
 * state kept between tables.
 */
#include "pdf/kvd/html/KvdHtmlTableWriter.h"

#include "pdf/kvd/KvdInlineRunBuilder.h"
#include "pdf/kvd/KvdTableBlock.h"
#include "pdf/kvd/html/KvdHtmlElementNameResolver.h"
#include "pdf/kvd/html/KvdHtmlEncoder.h"
#include "pdf/kvd/html/KvdHtmlHeaderScopeResolver.h"
#include "pdf/kvd/html/KvdHtmlInlineWriter.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qzo {

namespace {

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

KvdHtmlTableWriter::KvdHtmlTableWriter()
    : KvdHtmlTableWriter(std::make_shared<KvdHtmlInlineWriter>(), std::make_shared<KvdInlineRunBuilder>())
{
}

KvdHtmlTableWriter::KvdHtmlTableWriter(std::shared_ptr<const KvdHtmlInlineWriter> inlineWriterInstance,
                                       std::shared_ptr<const KvdInlineRunBuilder> inlineRunBuilderInstance)
    : m_inlineWriter(std::move(inlineWriterInstance)), m_inlineRunBuilder(std::move(inlineRunBuilderInstance))
{
    if (!m_inlineWriter)
        throw std::invalid_argument("inlineWriterInstance");
    if (!m_inlineRunBuilder)
        throw std::invalid_argument("inlineRunBuilderInstance");
}

// Order matters in the output: description span, table start tag, caption, thead, tbody.
void KvdHtmlTableWriter::AppendTable(QString& buffer, const KvdTableBlock& table, const KvdPage& /*page*/)
{
    const QList<KvdTableRow>& rows = table.Rows;
    if (rows.isEmpty())
        return;

    // Counted after the empty check, so a table without rows leaves no gap. The third table
    // written gets the prefix "kvd-table-3", which keeps its ids apart from those of other tables
    // by this writer.
    ++m_tableCounter;
    const QString prefix = QStringLiteral("kvd-table-") + QString::number(m_tableCounter);
    const QString captionId = prefix + QStringLiteral("-caption");
    const QString descriptionId = prefix + QStringLiteral("-description");
    const bool hasCaption = !IsBlank(table.Caption);
    const bool hasDescription = !IsBlank(table.Description);

    // The span stands before the table because HTML allows no span directly inside one;
    // aria-describedby ties the two together.
    if (hasDescription) {
        buffer += QStringLiteral("        <span");
        buffer += KvdHtmlEncoder::Attribute(QStringLiteral("id"), descriptionId);
        buffer += KvdHtmlEncoder::Attribute(QStringLiteral("class"), QStringLiteral("sr-only"));
        buffer += u'>' + KvdHtmlEncoder::Encode(table.Description) + QStringLiteral("</span>\r\n");
    }
    buffer += QStringLiteral("        <table class=\"pdf-table\"");
    // Written only together with the caption below, so the reference never points at a missing id.
    if (hasCaption)
        buffer += KvdHtmlEncoder::Attribute(QStringLiteral("aria-labelledby"), captionId);
    if (hasDescription)
        buffer += KvdHtmlEncoder::Attribute(QStringLiteral("aria-describedby"), descriptionId);
    buffer += QStringLiteral(">\r\n");
    if (hasCaption) {
        buffer += QStringLiteral("          <caption");
        buffer += KvdHtmlEncoder::Attribute(QStringLiteral("id"), captionId);
        buffer += KvdHtmlEncoder::Attribute(QStringLiteral("class"), QStringLiteral("sr-only"));
        buffer += u'>' + KvdHtmlEncoder::Encode(table.Caption) + QStringLiteral("</caption>\r\n");
    }

    // A cell's index in its row is not its column once spans are involved, so ids and overlap
    // tests both use the layout's start columns.
    const KvdTableColumnLayout layout(rows);
    const int headerRowCount = layout.HeaderRowCount();
    if (headerRowCount > 0) {
        buffer += QStringLiteral("          <thead>\r\n");
        for (int r = 0; r < headerRowCount; ++r)
            AppendHeaderRow(buffer, rows.at(r), layout, r, prefix);
        buffer += QStringLiteral("          </thead>\r\n");
    }
    // A table made of header rows alone gets no tbody.
    if (headerRowCount < rows.size()) {
        buffer += QStringLiteral("          <tbody>\r\n");
        for (int r = headerRowCount; r < rows.size(); ++r)
            AppendBodyRow(buffer, rows, layout, headerRowCount, r, prefix);
        buffer += QStringLiteral("          </tbody>\r\n");
    }
    buffer += QStringLiteral("        </table>\r\n");
}

// For prefix "kvd-table-3", row 1 and column 2 this gives "kvd-table-3-h-1-2". AppendHeaderRow
// sets the id and BuildHeadersValue refers to it, so both must pass the cell's start column.
QString KvdHtmlTableWriter::BuildHeaderId(const QString& prefix, int row, int column)
{
    return prefix + QStringLiteral("-h-") + QString::number(row) + u'-' + QString::number(column);
}

// The row counts from the top of the table, not of the tbody: after two header rows the first body
// row is 2, as in "kvd-table-3-rh-2-0".
QString KvdHtmlTableWriter::BuildBodyHeaderId(const QString& prefix, int row, int column)
{
    return prefix + QStringLiteral("-rh-") + QString::number(row) + u'-' + QString::number(column);
}

void KvdHtmlTableWriter::AppendHeaderRow(QString& buffer, const KvdTableRow& row, const KvdTableColumnLayout& layout,
                                         int rowIndex, const QString& prefix) const
{
    buffer += QStringLiteral("            <tr>\r\n");
    for (qsizetype i = 0; i < row.Cells.size(); ++i) {
        const KvdTableCell& cell = row.Cells[i];
        // A cell over several columns heads a column group, whatever scope it carries itself.
        const KvdTableHeaderScope scope = cell.ColumnSpan > 1 ? KvdTableHeaderScope::ColumnGroup : cell.Scope;
        const QString startTag = BuildCellStartTag(true, BuildHeaderId(prefix, rowIndex, layout.StartColumn(rowIndex, i)),
                                                   KvdHtmlHeaderScopeResolver::Resolve(scope), QString(), cell);
        AppendCell(buffer, startTag, true, cell);
    }
    buffer += QStringLiteral("            </tr>\r\n");
}

// Needs the whole row list, not just its own row, because a data cell looks up header cells in
// other rows.
void KvdHtmlTableWriter::AppendBodyRow(QString& buffer, const QList<KvdTableRow>& rows,
                                       const KvdTableColumnLayout& layout, int headerRowCount, int rowIndex,
                                       const QString& prefix) const
{
    buffer += QStringLiteral("            <tr>\r\n");
    const KvdTableRow& row = rows.at(rowIndex);
    for (qsizetype i = 0; i < row.Cells.size(); ++i) {
        const KvdTableCell& cell = row.Cells[i];
        const int column = layout.StartColumn(rowIndex, i);
        // A header cell without a scope is written as a data cell, and BuildHeadersValue does not
        // refer to it either.
        if (cell.IsHeader && cell.Scope != KvdTableHeaderScope::None) {
            const QString startTag = BuildCellStartTag(true, BuildBodyHeaderId(prefix, rowIndex, column),
                                                       KvdHtmlHeaderScopeResolver::Resolve(cell.Scope), QString(), cell);
            AppendCell(buffer, startTag, true, cell);
        } else {
            const QString headers =
                BuildHeadersValue(rows, layout, headerRowCount, prefix, rowIndex, column, cell.ColumnSpan);
            AppendCell(buffer, BuildCellStartTag(false, QString(), QString(), headers, cell), false, cell);
        }
    }
    buffer += QStringLiteral("            </tr>\r\n");
}

// Collects the ids for a data cell's headers attribute: column headers from top to bottom, then
// row headers from left to right. Returns an empty text when nothing matches, and the attribute is
// then left out. The ids contain no spaces, so a space can separate them.
QString KvdHtmlTableWriter::BuildHeadersValue(const QList<KvdTableRow>& rows, const KvdTableColumnLayout& layout,
                                              int headerRowCount, const QString& prefix, int row, int column,
                                              int columnSpan)
{
    QStringList ids;
    // A list rather than a set, since the order of the ids has to be kept.
    const auto add = [&ids](const QString& id) {
        if (!ids.contains(id))
            ids.append(id);
    };

    for (int i = 0; i < headerRowCount; ++i) {
        const QList<KvdTableCell>& cells = rows.at(i).Cells;
        for (qsizetype k = 0; k < cells.size(); ++k) {
            const int start = layout.StartColumn(i, k);
            // The two column ranges must overlap. A header starting at column 2 with span 2 covers
            // 2 and 3: a cell at column 3 matches (2 < 4 and 3 < 4), a cell at column 4 does not
            // (4 < 4 fails). Blank headers are left out as they would announce nothing.
            if (!IsBlank(cells[k].Text) && start < column + columnSpan && column < start + cells[k].ColumnSpan)
                add(BuildHeaderId(prefix, i, start));
        }
    }

    // Row headers before the cell: those of its own row and those of earlier body rows whose row
    // span reaches it, in column order.
    std::vector<std::pair<int, QString>> rowHeaders;
    // Starts at the first row from which the longest span can still reach the cell. For row 5 and
    // a longest span of 3 that is row 3, covering 3 to 5; a span of 3 from row 2 ends at row 4.
    // Header rows are never searched here.
    for (int r = std::max(headerRowCount, row - layout.LongestRowSpan() + 1); r <= row; ++r) {
        const QList<KvdTableCell>& cells = rows.at(r).Cells;
        for (qsizetype k = 0; k < cells.size(); ++k) {
            const KvdTableCell& before = cells[k];
            const int start = layout.StartColumn(r, k);
            if (start < column && r + before.RowSpan > row && before.IsHeader
                && before.Scope == KvdTableHeaderScope::Row && !IsBlank(before.Text))
                rowHeaders.emplace_back(start, BuildBodyHeaderId(prefix, r, start));
        }
    }
    // Rows were searched top down, so a header from row 3 at column 1 is found before one from row
    // 4 at column 0; sorting by start column puts column 0 first.
    std::stable_sort(rowHeaders.begin(), rowHeaders.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [start, id] : rowHeaders)
        add(id);
    return ids.join(u' ');
}

// Blank texts and spans of 1 leave their attributes out, so callers pass an empty text for
// whatever a cell lacks. Only the opening tag is built; AppendCell writes the content and the end
// tag.
QString KvdHtmlTableWriter::BuildCellStartTag(bool headerCell, const QString& id, const QString& scope,
                                              const QString& headers, const KvdTableCell& cell)
{
    QString tag = QStringLiteral("              <");
    tag += KvdHtmlElementNameResolver::Resolve(headerCell ? KvdHtmlElementName::TableHeaderCell
                                                          : KvdHtmlElementName::TableCell);
    if (!IsBlank(id))
        tag += KvdHtmlEncoder::Attribute(QStringLiteral("id"), id);
    if (!IsBlank(scope))
        tag += KvdHtmlEncoder::Attribute(QStringLiteral("scope"), scope);
    if (!IsBlank(headers))
        tag += KvdHtmlEncoder::Attribute(QStringLiteral("headers"), headers);
    if (!IsBlank(cell.Label))
        tag += KvdHtmlEncoder::Attribute(QStringLiteral("aria-label"), cell.Label);
    if (cell.ColumnSpan > 1)
        tag += KvdHtmlEncoder::Attribute(QStringLiteral("colspan"), QString::number(cell.ColumnSpan));
    if (cell.RowSpan > 1)
        tag += KvdHtmlEncoder::Attribute(QStringLiteral("rowspan"), QString::number(cell.RowSpan));
    tag += u'>';
    return tag;
}

// The headerCell value must be the one given to BuildCellStartTag, or a th would be closed as a
// td.
void KvdHtmlTableWriter::AppendCell(QString& buffer, const QString& startTag, bool headerCell,
                                    const KvdTableCell& cell) const
{
    buffer += startTag;
    m_inlineWriter->AppendInlineRuns(buffer, m_inlineRunBuilder->Build(cell.Text));
    buffer += QStringLiteral("</");
    buffer += KvdHtmlElementNameResolver::Resolve(headerCell ? KvdHtmlElementName::TableHeaderCell
                                                             : KvdHtmlElementName::TableCell);
    buffer += QStringLiteral(">\r\n");
}

} // namespace qzo
