#pragma once

#include "pdf/kvd/KvdTableBlock.h"
#include "pdf/kvd/KvdTableColumnLayout.h"
#include "pdf/kvd/PdfAccessibleStrings.h"
#include "pdf/model/PdfLexoraTable.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

namespace qzo {

// Turns one detected table into a table block a screen reader can navigate: header rows become
// column headers, a first column of short names becomes row headers, every cell gets a label that
// names its row, column and headers, and the table gets a caption and a size description.
class PdfLexoraTableKvdMapper
{
public:
    virtual ~PdfLexoraTableKvdMapper() = default;

    // The block has no layout; the page mapper sets it.
    virtual std::shared_ptr<KvdTableBlock> Map(const PdfLexoraTable& table, const PdfAccessibleStrings& strings) const;

    static bool ShouldUseFirstBodyColumnAsRowHeader(const std::vector<PdfLexoraTableRow>& rows);
    static bool LooksLikeRowHeaderText(const QString& text);
    static bool HasMeaningfulDetail(const PdfLexoraTableCell& cell);
    static QList<KvdTableRow> ApplyAccessibleCellLabels(const QList<KvdTableRow>& rows,
                                                        const KvdTableColumnLayout& layout,
                                                        const PdfAccessibleStrings& strings);
    // One list of distinct header texts per column of the table.
    static QList<QStringList> BuildHeaderTextByColumn(const QList<KvdTableRow>& rows,
                                                      const KvdTableColumnLayout& layout);
    static QStringList GetHeaderTextForCell(const QList<QStringList>& headerTexts, int column, int span);
    static QString BuildTableCaption(const QList<KvdTableRow>& rows, const PdfAccessibleStrings& strings);
    static QString BuildTableDescription(const QList<KvdTableRow>& rows, const KvdTableColumnLayout& layout,
                                         const PdfAccessibleStrings& strings);
};

} // namespace qzo
