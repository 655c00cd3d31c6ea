#pragma once

#include "pdf/model/PdfLexoraTable.h"

#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace qzo {

// Repairs a wide text table whose trailing columns are one prose column (a description, a
// remark) that word gaps cut into many short cells: from the first column where the body rows
// hold such fragmented text, every cell to the right edge becomes one cell per row, and columns
// left empty are dropped. Holds no state.
class PdfLexoraTableStructureNormalizer
{
public:
    PdfLexoraTableStructureNormalizer() = default;

    // The same table object when nothing changes; otherwise a new table over the same lines
    // whose rows keep their header flags.
    PdfLexoraTablePtr Normalize(const PdfLexoraTablePtr& table) const;

private:
    using RowList = std::vector<PdfLexoraTableRow>;
    using ColumnGroup = std::pair<qint32, qint32>; // first and last position, inclusive

    static std::optional<RowList> TryCollapseOverfragmentedWideTextSuffix(const RowList& rows);
    static bool LooksOverfragmented(const RowList& rows, const RowList& bodyRows, qint32 width);
    static std::optional<qint32> FindWideTextSuffixStart(const RowList& rows, const RowList& bodyRows, qint32 width);
    static bool HasMeaningfulPrefix(const RowList& bodyRows, qint32 start);
    static bool LooksLikeWideTextSuffix(const RowList& rows, const RowList& bodyRows, qint32 start, qint32 width);
    static bool IsTypedDataColumn(const RowList& bodyRows, qint32 position);
    static RowList NormalizeRowWidths(const RowList& rows, qint32 width);
    static RowList MergeColumnGroups(const RowList& rows, const std::vector<ColumnGroup>& groups);
    static PdfLexoraTableCell MergeCells(const std::vector<PdfLexoraTableCell>& cells);
    static RowList RemoveEmptyColumns(const RowList& rows);
    static bool HasStructuralContent(const PdfLexoraTableCell& cell);
    static RowList GetBodyRows(const RowList& rows);
    static RowList GetHeaderRows(const RowList& rows);
    static qint32 CountStableColumns(const RowList& bodyRows, qint32 width);
    static qint32 CountOccupiedCells(const PdfLexoraTableRow& row);
    static bool IsCounted(const PdfLexoraTableCell& cell);
    static bool IsNamedToken(const QString& token);
    static QStringList Tokenize(const QString& text);
};

} // namespace qzo
