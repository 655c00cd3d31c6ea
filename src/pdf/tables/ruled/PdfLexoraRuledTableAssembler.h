#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTableGrid.h"
#include "pdf/model/PdfLexoraTableRow.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/model/PdfLexoraWord.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qzo {

class PdfLexoraTableSpanInferer;

// Turns a ruled grid and the page's words into a table: the lines the grid owns, words placed in
// grid cells with the spans the rulings draw, data lines continuing below the last ruling,
// header rows, row merges and the table's logical columns. Apart from TryCreateTable (which
// needs the span inferer) all operations are pure static functions of their arguments.
//
// Grid column c lies between x boundaries c and c + 1, grid row r between y boundaries r (its
// top) and r + 1 (its bottom); y grows upwards. Column index lists are ascending and distinct.
class PdfLexoraRuledTableAssembler
{
public:
    using ColumnIndexList = std::vector<qint32>;
    using RowList = std::vector<PdfLexoraTableRow>;
    using CellMatrix = std::vector<std::vector<PdfLexoraTableCell>>;
    using CellWords = std::map<std::pair<qint32, qint32>, std::vector<PdfLexoraWord>>;

    // The statistics of one column of a cell matrix whose first rows are header rows.
    struct LogicalColumnEvidence
    {
        qint32 ColumnIndex = 0;
        double HeaderShare = 0.0;
        double BodyShare = 0.0;
        double LeftFilledShare = 0.0;
        double LeftEmptyShare = 0.0;
        double ShortTextShare = 0.0;
        double MeanTokenCount = 0.0;
    };

    // Wires a new span inferer.
    PdfLexoraRuledTableAssembler();
    // Throws std::invalid_argument("spanInfererInstance") without one.
    explicit PdfLexoraRuledTableAssembler(std::shared_ptr<const PdfLexoraTableSpanInferer> spanInfererInstance);

    // The table of one refined grid over the page's lines, or null when the grid owns no line,
    // has at most one column or row, or holds too little text.
    PdfLexoraTablePtr TryCreateTable(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines) const;

    // What a complete body row of the table looks like.
    struct LogicalRowPrototype
    {
        ColumnIndexList StableColumns;
        qint32 TypicalOccupiedCount = 0;
    };

    // Where the words of one visual line lie in one column, and the bounds of the cell they fill:
    // the nearest boundaries on either side that are drawn (not inferred from text).
    struct CellLineExtent
    {
        double Left = 0.0;
        double Right = 0.0;
        double FirstWordWidth = 0.0;
        double SpaceWidth = 0.0;
        double CellLeft = 0.0;
        double CellRight = 0.0;
        bool StartsWithValue = false;
    };

    // One visual line of words inside a band of the grid.
    struct LogicalRowProfile
    {
        ColumnIndexList Columns;
        std::map<qint32, QString> TextByColumn;
        std::map<qint32, CellLineExtent> ExtentByColumn;
        double MeanLineY = 0.0;
        double Top = 0.0;
        double Bottom = 0.0;
        qint32 WordCount = 0;
        qint32 ValueWordCount = 0;

        QString GetColumnText(qint32 column) const;
    };

    struct HorizontalBoundaryScore
    {
        double Score = 0.0;
        double Coverage = 0.0;
        double Similarity = 0.0;
        double ValueEvidence = 0.0;
        double ContinuationPenalty = 0.0;
        double Sparsity = 0.0;

        bool IsAccepted() const;
    };

    struct SemanticRowBoundaryScore
    {
        double Score = 0.0;
        qint32 MinColumnCount = 0;
        double ColumnCoverage = 0.0;
        double Similarity = 0.0;
        double ValueEvidence = 0.0;
        double ContinuationPenalty = 0.0;

        bool IsAccepted() const;
    };

    struct RowOccupancyProfile
    {
        ColumnIndexList Columns;
        qint32 ValueWordCount = 0;
    };

    // --- Grid geometry and words ---

    // Inside the grid's frame widened by 2.5 on every side.
    static bool IsInsideGrid(const PdfLexoraTableGrid& grid, double x, double y);
    // The column the word overlaps most (overlaps within 0.1 tie; the nearer middle wins a tie);
    // -1 only for a grid without columns.
    static qint32 FindBestColumnIndex(const PdfLexoraTableGrid& grid, const PdfLexoraWord& word);
    // The same over the rows, top to bottom; -1 only for a grid without rows.
    static qint32 FindBestRowIndex(const PdfLexoraTableGrid& grid, const PdfLexoraWord& word);
    // The words read top to bottom (by line position), then left to right, joined by one space.
    static QString BuildCellText(const std::vector<PdfLexoraWord>& words);
    // |A ∩ B| / |A ∪ B|; 0 when either is empty.
    static double CalculateColumnSetSimilarity(const ColumnIndexList& first, const ColumnIndexList& second);
    // The cells that are neither covered nor blank.
    static ColumnIndexList GetOccupiedCellIndexes(const PdfLexoraTableRow& row);
    static QString GetCellText(const PdfLexoraTableRow& row, qsizetype index);

    // --- Content and header rows ---

    // More than 3 non-blank cells over more than 1 row.
    static bool HasEnoughContent(const RowList& rows);
    // New rows over the same cells, the first CountHeaderRows of them flagged as header rows.
    static RowList MarkHeaderRows(const RowList& rows);
    // New rows over the same cells, the first `count` of them flagged as header rows.
    static RowList MarkHeaderRows(const RowList& rows, qint32 count);
    // The rows of a grid of rules across only that lie above its rule under the header: its
    // header rows, 0 without such a rule.
    static qint32 CountRowsAboveHeaderRule(const PdfLexoraTableGrid& grid);
    // The column span of a header cell of a grid of rules across only: the columns whose middles
    // a shorter rule under its row covers when the cell is the first of them, else 1.
    static qint32 CountGroupRuleSpan(const PdfLexoraTableGrid& grid, qint32 row, qint32 column);
    // At least 1: a caption row over a full row of labels gives 2; otherwise the first row and
    // up to three following rows of a few single-word labels.
    static qint32 CountHeaderRows(const RowList& rows);
    static qint32 CountNonEmptyCells(const PdfLexoraTableRow& row);
    static bool IsHeaderLabelText(const QString& text);
    static bool IsHeaderLabelRow(const PdfLexoraTableRow& row);
    static bool IsLikelyHeaderContinuationRow(const PdfLexoraTableRow& row);

    // --- Rows split into fragments around dense anchor rows ---

    // Each dense anchor row merged with the sparse rows around it; std::nullopt when nothing is
    // merged, and the caller then keeps the rows it has. Works on any row list.
    static std::optional<RowList> MergeRepeatedFragmentRows(const RowList& rows);
    static bool ShouldMergeRepeatedFragmentRows(const RowList& rows, qint32& headerCount,
                                                std::vector<qsizetype>& anchorIndexes);
    static bool IsSparseFragmentRow(const PdfLexoraTableRow& row, qint32 width);
    static bool IsDenseFragmentAnchorRow(const PdfLexoraTableRow& row, qint32 width);
    // One body row as wide as the widest row; each cell joins the rows' non-blank texts.
    static PdfLexoraTableRow MergeRows(const RowList& rows);

    // --- Logical continuation rows ---

    // The body split into consecutive groups of 1 to 4 rows that best form records, each group
    // merged into one row; std::nullopt when the rows are too few, too narrow or all header.
    static std::optional<RowList> MergeLogicalContinuationRows(const RowList& rows);
    // Each row padded with empty cells to at least the width; wider rows stay as they are.
    static RowList NormalizeRowsToWidth(const RowList& rows, qint32 width);
    static LogicalRowPrototype CreateLogicalRowPrototype(const RowList& body, qint32 width);
    static double CalculateLogicalRowGroupScore(const RowList& group, const LogicalRowPrototype& prototype,
                                                qint32 width);
    // Exactly width cells; each joins the rows' non-blank texts of its column.
    static PdfLexoraTableRow MergeLogicalRowGroup(const RowList& rows, qint32 width);
    // For each body row, whether it keeps its spans and covered flags through the merge: it is a
    // group of its own (`alone`), and so is every row its row spans tie it to, and some row of
    // that block holds a span or a covered cell.
    static std::vector<bool> FindSingleRowSpanBlocks(const RowList& body, const std::vector<bool>& alone);
    // The merged row with the spans and covered flags of the original row's cells.
    static PdfLexoraTableRow WithCellSpansOf(const PdfLexoraTableRow& merged, const PdfLexoraTableRow& original);
    static double CalculateStableColumnFit(const ColumnIndexList& occupied, const ColumnIndexList& stable);
    static double CalculateContinuationCoherence(const RowList& group, const LogicalRowPrototype& prototype,
                                                 qint32 width);
    static double CalculateOverMergePenalty(const RowList& group, const LogicalRowPrototype& prototype,
                                            qint32 width);
    static double CalculateLogicalRowProsePenalty(const PdfLexoraTableRow& merged, qint32 width);
    // The share of B's indexes that A holds; 0 when either is empty.
    static double CalculateDirectedColumnOverlap(const ColumnIndexList& first, const ColumnIndexList& second);
    // The share of B's indexes that A lacks; 0 when B is empty.
    static double CalculateColumnNovelty(const ColumnIndexList& first, const ColumnIndexList& second);

    // --- Row boundaries inside ruled bands ---
    // Each pass returns the grid unchanged or a new grid whose YBoundaries and
    // SyntheticYBoundaries changed.

    // Splits a ruled band between two visual lines that look like two records.
    static PdfLexoraTableGrid RefineLogicalRowBoundaries(const PdfLexoraTableGrid& grid,
                                                         const PdfLexoraTextLineList& lines);
    // The same with the semantic score, on the grid the logical pass returns.
    static PdfLexoraTableGrid RefineSemanticRowBoundaries(const PdfLexoraTableGrid& grid,
                                                          const PdfLexoraTextLineList& lines);
    // Removes inferred boundaries under which the lower row only continues the upper one.
    static PdfLexoraTableGrid CollapseWeakSemanticRowBoundaries(const PdfLexoraTableGrid& grid,
                                                                const PdfLexoraTextLineList& lines);
    static std::vector<LogicalRowProfile> GetLogicalRowProfiles(const PdfLexoraTableGrid& grid,
                                                                const PdfLexoraTextLineList& lines, double top,
                                                                double bottom, double lineHeight);
    static std::map<qint32, QString> BuildTextByColumnMap(const PdfLexoraTableGrid& grid,
                                                          const std::vector<PdfLexoraWord>& words);
    static HorizontalBoundaryScore CalculateHorizontalBoundaryScore(const LogicalRowProfile& upper,
                                                                    const LogicalRowProfile& lower, qint32 columnCount);
    static SemanticRowBoundaryScore CalculateSemanticRowBoundaryScore(const LogicalRowProfile& upper,
                                                                      const LogicalRowProfile& lower,
                                                                      qint32 columnCount, double lineHeight);
    static double CalculateHorizontalContinuationPenalty(const LogicalRowProfile& upper, const LogicalRowProfile& lower);
    // A lower text of at most 2 tokens that only completes the upper one: a year under a month,
    // a short unit under a number.
    static bool LooksLikeDependentTextPair(const QString& upper, const QString& lower);
    // The lower line goes on with the text of `column` that the upper line wrapped: both start at
    // one left edge of a drawn cell, and the lower line's first word (no figure) would not have
    // fitted after the upper line's last one inside the cell's padding.
    static bool WrapsInto(const LogicalRowProfile& upper, const LogicalRowProfile& lower, qint32 column);
    // `lower`, a line of the band that starts with `first`, goes on with the record above it: it
    // lies no further below `upper` than the band's closest lines, and it either wraps every cell
    // it fills out of `upper`, or leaves the record's first cell empty, holds no figure and fills
    // only cells filled above. The row boundary passes never split there.
    static bool ContinuesRecordOf(const LogicalRowProfile& first, const LogicalRowProfile& upper,
                                  const LogicalRowProfile& lower, double pitch, double smallestPitch);
    // A frame whose columns are ruled and whose body has no rule between its rows: no more than
    // one rule across the whole frame inside it (under the header); rules under a group header
    // over some of the columns do not count.
    static bool HasRuledColumnsWithoutRowRules(const PdfLexoraTableGrid& grid);
    // A table drawn with rules across only (no rule down at all) and no rule across its body
    // between its rows: its body rows, like those of such a frame, come from its lines.
    static bool HasRulesAcrossWithoutRowRules(const PdfLexoraTableGrid& grid);
    // A table drawn with rules across only, every bound of its grid a rule across the whole
    // table: each row is ruled off, its lines one record however many of its cells wrap.
    static bool HasRuleUnderEveryRow(const PdfLexoraTableGrid& grid);
    // A grid of rules across and no rule down: its rule under the last row closes it (no data
    // line below it continues the table) and its body cells span nothing.
    static bool HasRulesAcrossOnly(const PdfLexoraTableGrid& grid);
    // A grid whose rows are the bands of a table shaded in alternate rows, and the stretches
    // between them: every rule across it is a band's edge, and none runs down.
    static bool HasShadedRowsOnly(const PdfLexoraTableGrid& grid);
    // Some rule across (of any length) lies between the grid's top and bottom rules.
    static bool HasRuleAcrossInside(const PdfLexoraTableGrid& grid);
    // The first owned line's words inside the grid are set apart from the owned lines below: bold
    // all through while most of those lines are not, or half a point larger than their median.
    // With fewer than two owned lines to compare the answer is yes.
    static bool OpensWithSetApartLine(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                      const std::vector<qint32>& owned);
    // The y of the highest rule across the whole grid below its top (the rule under the header);
    // the grid's bottom when there is none.
    static double HeaderRuleOf(const PdfLexoraTableGrid& grid);
    // The pitch between the two kinds of line spacing of a band (lines of one cell, and the last
    // and first lines of two rows): the middle of the widest step, more than 12 %, between two
    // pitches in ascending order; 0 when the pitches are all alike.
    static double RowPitchSplit(std::vector<double> pitches);
    // The rows of such a frame from the lines of each drawn band (the header band stays whole when
    // the frame has a rule under it): every line starts a row unless it goes on with the cells of
    // the line above (see ContinuesCellsOf). A grid of rules across only tells them by
    // RowPitchSplit where its band's line spacing has two kinds.
    static PdfLexoraTableGrid SplitUnruledBandsAtLines(const PdfLexoraTableGrid& grid,
                                                       const PdfLexoraTextLineList& lines);
    // `lower` fills no column that `upper` leaves empty, is no further below it than the closest
    // lines of the band, and either wraps every cell it fills out of `upper` or lies clearly
    // closer to it than the band's rows lie to each other.
    static bool ContinuesCellsOf(const LogicalRowProfile& upper, const LogicalRowProfile& lower, double pitch,
                                 double smallestPitch, double largestPitch);
    static RowOccupancyProfile CreateRowOccupancyProfile(const PdfLexoraTableGrid& grid,
                                                         const PdfLexoraTextLineList& lines, qint32 rowIndex);
    static bool ShouldCollapseSemanticBoundary(const RowOccupancyProfile& upper, const RowOccupancyProfile& lower,
                                               qint32 columnCount);
    // A long horizontal ruling lies on y.
    static bool HasPhysicalHorizontalBoundary(const PdfLexoraTableGrid& grid, double y);
    // The grid's last `bodyRows` rows are parted by rules drawn across the whole table: each of
    // them is bounded by rules of its own and continues no other.
    static bool HasRuleBetweenBodyRows(const PdfLexoraTableGrid& grid, qint32 bodyRows);
    // A rule drawn (not inferred from text) across the whole table lies under the grid's first row.
    static bool HasRuleUnderFirstRow(const PdfLexoraTableGrid& grid);

    // --- Owned lines, grid columns and rows from the grid ---

    // Ascending indexes of the positioned lines with a word centre inside the grid.
    static std::vector<qint32> FindOwnedLineIndexes(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines);
    // Columns resting on text, or enough vertical rulings: the grid's columns are kept as drawn.
    static bool ShouldPreservePhysicalGridColumns(const PdfLexoraTableGrid& grid);
    // The grid without columns that hold no word centre; unchanged when all or fewer than two
    // columns hold one.
    static PdfLexoraTableGrid RemoveTextEmptyColumns(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines);
    static bool HasTextInColumn(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines, qint32 column);
    // One row per grid row (after the row boundary passes), every position a cell: spanning
    // cells where rulings are missing, covered cells under their spans.
    static RowList BuildRowsFromGrid(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines);
    static CellWords AssignWordsToCells(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines);
    static qint32 CountColumnSpan(const PdfLexoraTableGrid& grid, qint32 row, qint32 column);
    static qint32 CountRowSpan(const PdfLexoraTableGrid& grid, qint32 row, qint32 column);
    static bool HasVerticalBoundary(const PdfLexoraTableGrid& grid, qint32 boundary, qint32 row);
    static bool HasHorizontalBoundary(const PdfLexoraTableGrid& grid, qint32 boundary, qint32 column);
    // A cell's span up to the first column (row) inside it that holds words while the columns
    // (rows) before it hold words too (unless a line runs on into it, RunsAcrossBoundary), or
    // whose boundary is drawn nowhere in the grid. Words in
    // two parts of a span are two cells; but a span whose first parts are empty reaches across a
    // boundary drawn beside it and not across it to its words (a header over several columns set
    // in their middle, a header cell over two header rows set at their foot).
    static bool IsDrawnColumnBoundary(const PdfLexoraTableGrid& grid, qint32 boundary);
    static bool IsDrawnRowBoundary(const PdfLexoraTableGrid& grid, qint32 boundary);
    // Whether a line of words runs on from the cell left of `column` into it, parted by no more
    // than a word space: one text set over a boundary its cell spans ("Measured | values").
    static bool RunsAcrossBoundary(const CellWords& cells, qint32 row, qint32 column);
    static qint32 ReduceColumnSpanForOccupiedCells(const PdfLexoraTableGrid& grid, const CellWords& cells, qint32 row,
                                                   qint32 column, qint32 span);
    static qint32 ReduceRowSpanForOccupiedCells(const PdfLexoraTableGrid& grid, const CellWords& cells, qint32 row,
                                                qint32 column, qint32 span, qint32 columnSpan);
    // A span cut at the first row boundary drawn nowhere in the grid: where rows come from line
    // gaps alone, nothing on the page shows a cell reaching over them, and an empty cell stays one.
    static qint32 CutRowSpanAtUndrawnBoundaries(const PdfLexoraTableGrid& grid, qint32 row, qint32 span);
    static std::vector<PdfLexoraWord> GetSpannedWords(const CellWords& cells, qint32 row, qint32 column,
                                                      qint32 rowSpan, qint32 columnSpan);

    // --- Data lines below the grid ---

    // Rows for the unruled data lines right below the grid; their indexes are appended to
    // `continuationIndexes`.
    static RowList BuildContinuationRows(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                         qint32 lastOwnedIndex, const RowList& rows,
                                         std::vector<qint32>& continuationIndexes);
    static bool HasAlignedContinuationDataLineAhead(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                                    qint32 start, double lineHeight, const RowList& rows);
    static bool IsAlignedContinuationLabelLine(const PdfLexoraTableGrid& grid, const PdfLexoraTextLine& line);
    static double CalculateContinuationDataScore(const PdfLexoraTableGrid& grid, const PdfLexoraTextLine& line,
                                                 const RowList& rows);
    static ColumnIndexList GetOccupiedColumnIndexes(const PdfLexoraTableGrid& grid, const PdfLexoraTextLine& line);
    static double CalculateHorizontalInsideRatio(const PdfLexoraTableGrid& grid, const PdfLexoraTextLine& line);
    static bool IsProseContinuationLine(const PdfLexoraTextLine& line, qint32 valueWordCount);
    static double CalculateBestRowOccupancySimilarity(const PdfLexoraTableRow& row, const RowList& rows);
    static PdfLexoraTableRow CreateContinuationRow(const PdfLexoraTableGrid& grid, const PdfLexoraTextLine& line);

    // --- Logical columns and header flattening ---
    // Each returns the rows unchanged (an equal list) when it changes nothing.

    // Folds short companion columns into their left neighbour and header-only columns into the
    // nearest body column; several header rows become one.
    static RowList NormalizeBodyFirstLogicalColumns(const RowList& rows);
    // The same, several header rows kept as they are when `keepHeaderRows` (their spans head
    // the columns below).
    static RowList NormalizeLogicalColumns(const RowList& rows, bool keepHeaderRows);
    // Folds a column of short texts without header text into the column on its left; rows
    // without a header row come back as they are.
    static RowList MergeStructuralCompanionColumns(const RowList& rows);
    static RowList RemoveTextEmptyLogicalColumns(const RowList& rows);
    // Drops columns without text, span or covered cell; the rows lose their header flags.
    static RowList RemoveEmptyColumns(const RowList& rows);
    // The leading header rows joined into one, each column labelled by every header text above it.
    static RowList FlattenHeaderRows(const RowList& rows);
    static std::vector<LogicalColumnEvidence> CalculateLogicalColumnEvidence(const CellMatrix& matrix,
                                                                             qint32 headerCount);
    static bool IsDependentFragmentColumn(const LogicalColumnEvidence& evidence);
    static qint32 FindNearestBodySupportedColumn(const std::vector<LogicalColumnEvidence>& evidences, qint32 column);
    static void MergeColumnIntoPrevious(CellMatrix& matrix, qint32 column);
    static void MergeHeaderColumnTextIntoTarget(CellMatrix& matrix, qint32 headerCount, qint32 column, qint32 target);
    static void RemoveColumn(CellMatrix& matrix, qint32 column);
    // The cell's own text, or the text of a cell above whose row span reaches it.
    static QString GetMatrixCellText(const CellMatrix& matrix, qint32 row, qint32 column);
    static PdfLexoraTableCell CreateLogicalCell(const QString& text, const PdfLexoraTableCell& templateCell);
    static PdfLexoraTableCell CreateMergedLogicalCell(const PdfLexoraTableCell& left, const PdfLexoraTableCell& right);
    static QString JoinHeaderTextFragments(const QStringList& texts);
    static QString JoinCellText(const QString& first, const QString& second);

private:
    enum class RowBoundaryScoring { Logical, Semantic };
    static PdfLexoraTableGrid RefineRowBoundaries(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                                  RowBoundaryScoring scoring);
    static double BoundaryBetween(const LogicalRowProfile& upper, const LogicalRowProfile& lower);
    // Stable: by line position from the top down, then from the left.
    static void SortInReadingOrder(std::vector<PdfLexoraWord>& words);

    std::shared_ptr<const PdfLexoraTableSpanInferer> m_spanInferer;
};

} // namespace qzo
