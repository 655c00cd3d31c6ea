#pragma once

#include "pdf/model/PdfLexoraTable.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qzo {

// Repairs of a final table's columns: a header band of several rows becomes one header row,
// almost empty columns and columns of short continuation fragments go, and a cell holding two
// to four values of one kind spreads over the empty cells to its right. Each returns the same
// table object when it does not apply, else a new table over the same lines. Pure functions.
class PdfLexoraTableColumnRepairs
{
public:
    using RowList = std::vector<PdfLexoraTableRow>;
    using CellList = std::vector<PdfLexoraTableCell>;

    struct LogicalColumnProfile
    {
        qint32 ColumnIndex = 0;
        double HeaderFill = 0.0;
        double BodyFill = 0.0;
        double ShortTextRatio = 0.0;
        double LeftNeighbourRatio = 0.0;
    };

    PdfLexoraTableColumnRepairs() = delete;

    static PdfLexoraTablePtr FlattenHeaderBand(const PdfLexoraTablePtr& table);
    static void AddHeaderTextToSpannedColumns(std::vector<QStringList>& lists, qint32 start, qint32 span,
                                              const QString& text);
    static void AddDistinctHeaderFragment(QStringList& list, const QString& text);
    static QString JoinHeaderFragments(const QStringList& list);

    // At least four columns always stay, and column 0 never goes.
    static PdfLexoraTablePtr RemoveWeakLogicalColumns(const PdfLexoraTablePtr& table);
    static LogicalColumnProfile CreateLogicalColumnProfile(const RowList& rows, const RowList& bodyRows, qint32 column);

    static PdfLexoraTablePtr SplitRepeatedCompactCellTokens(const PdfLexoraTablePtr& table);
    // Changes the cells in place; true when a cell was spread.
    static bool SplitRepeatedCompactCellTokens(CellList& cells);
    static qint32 CountConsecutiveEmptyCells(const CellList& cells, qint32 start);

    // A token whose cleaned form has 1 to 14 characters, a letter and no digit.
    static bool IsCompactHeaderToken(const QString& token);
};

} // namespace qzo
