#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/tables/PdfLexoraTableCellAssigner.h"
#include "pdf/tables/PdfLexoraTableColumn.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace qzo {

// Repairs tables that arrived with one row per page line where a logical row runs over several
// lines: a few dense anchor rows carry the values, the rows around them only fragments. Every
// fragment row joins an anchor, columns are inferred anew from the words, and one row is built
// per group of lines; the result is kept only when it is clearly better than the input.
class PdfLexoraFragmentedTableRebuilder
{
public:
    explicit PdfLexoraFragmentedTableRebuilder(std::shared_ptr<PdfLexoraTableCellAssigner> cellAssigner);

    // One table per given table, in order: the rebuilt one when TryRebuild succeeds, else the
    // given table unchanged.
    PdfLexoraTableList RebuildTables(const PdfLexoraTextLineList& lines, const PdfLexoraTableList& tables) const;

    // True with the rebuilt table (same line range) only for a meaningful improvement; false
    // with a null table otherwise, always for a framed table (its rows are its rulings') and for a
    // table whose rows are not its lines one to one. The given table is never changed.
    bool TryRebuild(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table,
                    PdfLexoraTablePtr& rebuilt) const;

    using RowList = std::vector<PdfLexoraTableRow>;
    using CellList = std::vector<PdfLexoraTableCell>;
    using FragmentGroup = std::vector<int>;

    struct FragmentGroups
    {
        int HeaderRowCount = 0;
        std::vector<FragmentGroup> Groups;
    };

    static std::optional<FragmentGroups> TryBuildFragmentGroups(const RowList& rows);
    static int EstimateHeaderRowCount(const RowList& rows, int maxWidth);
    static bool IsSparseFragmentRow(const PdfLexoraTableRow& row, int maxWidth);
    static bool IsDenseAnchorRow(const PdfLexoraTableRow& row, int maxWidth);
    static bool IsLikelyHeaderContinuationRow(const PdfLexoraTableRow& row);
    static PdfLexoraTableColumnList InferColumns(const PdfLexoraTextLineList& headerLines,
                                                 const std::vector<PdfLexoraTextLineList>& bodyGroups);
    static std::vector<double> InferBodyAnchors(const std::vector<PdfLexoraTextLineList>& bodyGroups);
    static std::vector<double> MergeAnchorEvidence(const std::vector<double>& headerAnchors,
                                                   const std::vector<double>& bodyAnchors, double height);
    static std::vector<double> RemoveClosestAnchor(const std::vector<double>& anchors);
    static RowList NormalizeRebuiltRows(const RowList& rows, int columnCount);
    static bool IsMeaningfulImprovement(const PdfLexoraTable& input, const PdfLexoraTable& rebuilt);

    static QStringList SplitCellTokens(const QString& text);
    static bool IsValueLikeText(const QString& text);
    static bool IsCompactUnitLikeFragment(const QString& token);
    static bool IsCompactMeasurementSuffixToken(const QString& token);
    static bool EndsWithCompactUnitLikeFragment(const QString& text);
    static bool IsHeaderContinuationToken(const QString& token);
    static QString JoinHeaderFragments(const QStringList& texts);
    static QString JoinCellText(const QString& first, const QString& second);

private:
    struct AnchorCluster
    {
        QStringList Texts;
        double Sum = 0.0;
        int Count = 0;
        std::vector<int> GroupIndexes;
        double Mean() const { return Count == 0 ? 0.0 : Sum / Count; }
        int Support() const;
    };
    using TextRows = std::vector<std::vector<PdfLexoraTableCell>>;

    static std::vector<AnchorCluster> RemoveDependentBodyFragmentAnchors(const std::vector<AnchorCluster>& clusters,
                                                                        double height);
    static bool IsDependentBodyFragmentCluster(const AnchorCluster& previous, const AnchorCluster& current,
                                               double reach);
    static int CollapseHeaderRows(TextRows& rows, int headerCount, int columnCount);
    static void RemoveFirstBodyHeaderFragments(TextRows& rows, int headerCount);
    static void RepairRowLocalDependentLeadingFragments(TextRows& rows, int start);
    static void NormalizeShortValueUnitOrder(TextRows& rows, int start);
    static void RemoveCompletelyEmptyColumns(TextRows& rows);
    static void NormalizeRowsToWidth(TextRows& rows, int width);

    std::shared_ptr<PdfLexoraTableCellAssigner> m_cellAssigner;
};

} // namespace qzo
