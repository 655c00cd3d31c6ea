#pragma once

#include "pdf/kvd/KvdTableColumnLayout.h"
#include "pdf/kvd/KvdTableRow.h"

#include <QList>
#include <QString>

#include <memory>

namespace qzo {

class KvdHtmlInlineWriter;
class KvdInlineRunBuilder;
class KvdTableBlock;
struct KvdPage;

// Writes a table with its caption and description for screen readers, header cells with ids and
// data cells whose headers attribute points at the header cells above and before them.
class KvdHtmlTableWriter
{
public:
    KvdHtmlTableWriter();
    KvdHtmlTableWriter(std::shared_ptr<const KvdHtmlInlineWriter> inlineWriterInstance,
                       std::shared_ptr<const KvdInlineRunBuilder> inlineRunBuilderInstance);

    // A table without rows writes nothing; every other table takes the next table number.
    void AppendTable(QString& buffer, const KvdTableBlock& table, const KvdPage& page);

private:
    static QString BuildHeaderId(const QString& prefix, int row, int column);
    static QString BuildBodyHeaderId(const QString& prefix, int row, int column);
    static QString BuildHeadersValue(const QList<KvdTableRow>& rows, const KvdTableColumnLayout& layout,
                                     int headerRowCount, const QString& prefix, int row, int column, int columnSpan);
    static QString BuildCellStartTag(bool headerCell, const QString& id, const QString& scope,
                                     const QString& headers, const KvdTableCell& cell);
    void AppendCell(QString& buffer, const QString& startTag, bool headerCell, const KvdTableCell& cell) const;
    void AppendHeaderRow(QString& buffer, const KvdTableRow& row, const KvdTableColumnLayout& layout, int rowIndex,
                         const QString& prefix) const;
    void AppendBodyRow(QString& buffer, const QList<KvdTableRow>& rows, const KvdTableColumnLayout& layout,
                       int headerRowCount, int rowIndex, const QString& prefix) const;

    std::shared_ptr<const KvdHtmlInlineWriter> m_inlineWriter;
    std::shared_ptr<const KvdInlineRunBuilder> m_inlineRunBuilder;
    int m_tableCounter = 0;
};

} // namespace qzo
