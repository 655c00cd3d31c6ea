#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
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

    // A run of tokens that stays together when a collapsed first cell is split: a number with
    // its unit, or one word.
    struct TokenGroup
    {
        QStringList Tokens;
        QString Text;
        bool HasDigit = false;
    };

    PdfLexoraTableColumnRepairs() = delete;

    // With the page's lines the table was read from, a column's header text that comes from
    // cells of that column alone is read from their words again (see PdfLexoraTableRowWords): the
    // label of a column found as one with its neighbours keeps each neighbour's lines together;
    // a band with a cell over several columns whose words are set as one label (no gap wider
    // than half their size) stays as it is.
    static PdfLexoraTablePtr FlattenHeaderBand(const PdfLexoraTablePtr& table, const PdfLexoraTextLineList& lines = {});
    static void AddHeaderTextToSpannedColumns(std::vector<QStringList>& lists, qint32 start, qint32 span,
                                              const QString& text);
    static void AddDistinctHeaderFragment(QStringList& list, const QString& text);
    static QString JoinHeaderFragments(const QStringList& list);

    // Rebuilds data columns whose values all landed in each row's first cell, guided by the labels
    // of the first header cell; kept only when the table clearly gains from it.
    static PdfLexoraTablePtr ReconstructCollapsedLeadingColumns(const PdfLexoraTablePtr& table);
    // 3 to 7 labels, distinct ignoring case; empty when the first header cell holds fewer.
    static QStringList InferLeadingColumnSchema(const PdfLexoraTable& table);
    static double CalculateLeadingSchemaSupportScore(const PdfLexoraTable& table, const QStringList& schema);
    static QStringList SplitSchemaHeaderTokens(const QString& text);
    static QString NormalizeHeaderToken(const QString& token);
    static std::optional<QStringList> TrySplitCollapsedLeadingCell(const QString& text, const QStringList& schema);
    static std::vector<TokenGroup> BuildStructuralTokenGroups(const QStringList& tokens);
    static bool HasUnstableTokenGroupOrder(const std::vector<TokenGroup>& groups);
    static QStringList DistributeStructuralGroups(const std::vector<TokenGroup>& groups, qint32 slotCount);
    static QString JoinTokenGroups(const std::vector<TokenGroup>& groups);

    // At least four columns always stay, and column 0 never goes.
    static PdfLexoraTablePtr RemoveWeakLogicalColumns(const PdfLexoraTablePtr& table);
    static LogicalColumnProfile CreateLogicalColumnProfile(const RowList& rows, const RowList& bodyRows, qint32 column);

    // With the page's lines the table was read from, a cell whose words stand on one of them in
    // one run (each a word space after the one before) is the text of one cell, a label of a few
    // words, and stays whole.
    static PdfLexoraTablePtr SplitRepeatedCompactCellTokens(const PdfLexoraTablePtr& table,
                                                            const PdfLexoraTextLineList& lines = {});
    // Changes the cells in place; true when a cell was spread. `keptWhole` tells the cells whose
    // tokens stay together.
    static bool SplitRepeatedCompactCellTokens(CellList& cells,
                                               const std::function<bool(const QStringList&)>& keptWhole = {});
    // Whether the tokens stand in this order on one of lines first..last, each a word space after
    // the one before.
    static bool StandInOneRun(const QStringList& tokens, const PdfLexoraTextLineList& lines, qint32 first,
                              qint32 last);
    static qint32 CountConsecutiveEmptyCells(const CellList& cells, qint32 start);

    // A token whose cleaned form has 1 to 14 characters, a letter and no digit.
    static bool IsCompactHeaderToken(const QString& token);
    // Display tokens after every hyphen became a space.
    static QStringList SplitHeaderTokens(const QString& text);
    // 1 to 4 characters with a letter, every letter upper case ("EUR", "KG", "M2").
    static bool IsUnitLikeToken(const QString& token);
    static bool IsDigitBearingToken(const QString& token);
};

} // namespace qzo
