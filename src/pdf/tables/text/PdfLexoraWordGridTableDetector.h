#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/model/PdfLexoraWord.h"
#include "pdf/tables/PdfLexoraTableCellAssigner.h"
#include "pdf/tables/PdfLexoraTableColumn.h"
#include "pdf/tables/PdfLexoraTableRowGrouper.h"
#include "pdf/tables/PdfLexoraTableSpanInferer.h"
#include "pdf/tables/PdfLexoraTableTextRow.h"
#include "pdf/tables/text/PdfLexoraRankedGaps.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace qzo {

// Finds tables whose cells are separated only by white space: lines whose words fall into 4 to
// 16 columns that repeat from line to line. Five passes each propose candidates of their own
// kind (flattened one-line-per-row windows, continuation-aware dense tables, dense structural
// runs, header-seeded dense tables and grid windows with upward expansion); the candidates are
// scored and filtered later by the page's table detector, never here.
//
// Every operation except those that build rows is a static function of its arguments. Lines
// are read, never changed; every table returned is new.
class PdfLexoraWordGridTableDetector
{
public:
    using RowList = std::vector<PdfLexoraTableRow>;
    using OccupancySet = std::set<int>;

    // How a candidate of one table kind scores. The empty score (fewer than 4 body rows) has
    // Score 0, not accepted, ProseRatio 1 and the rest 0.
    struct GridScore
    {
        double Score = 0.0;
        bool Accepted = false;
        qint32 StableColumns = 0;
        double AvgOccupied = 0.0;
        double ProseRatio = 1.0;
        double Shape = 0.0;
    };

    // A candidate table with the score that ranks it against other windows from the same line.
    struct ScoredTable
    {
        PdfLexoraTablePtr Table;
        double Score = 0.0;
    };

    // The middle of a white-space gap between two neighbouring words of one region line.
    struct SeparatorCandidate
    {
        double X = 0.0;
        int LineIndex = 0;
        double Gap = 0.0;
    };

    // A word's left edge or centre on one of the anchor lines.
    struct AnchorPoint
    {
        double X = 0.0;
        int LineNumber = 0;
    };

    PdfLexoraWordGridTableDetector();
    // Throws std::invalid_argument naming the first missing collaborator.
    PdfLexoraWordGridTableDetector(std::shared_ptr<PdfLexoraTableRowGrouper> rowGrouperInstance,
                                   std::shared_ptr<PdfLexoraTableCellAssigner> cellAssignerInstance,
                                   std::shared_ptr<PdfLexoraTableSpanInferer> spanInfererInstance);

    // The candidates of every pass, sorted by first line, longer first on the same line.
    PdfLexoraTableList DetectTables(const PdfLexoraTextLineList& lines) const;

    // Passes, each in its order of discovery.
    PdfLexoraTableList DetectGridWindowTables(const PdfLexoraTextLineList& lines) const;
    PdfLexoraTableList DetectFlattenedWordGridTables(const PdfLexoraTextLineList& lines) const;
    PdfLexoraTableList DetectContinuationAwareDenseTables(const PdfLexoraTextLineList& lines) const;
    PdfLexoraTableList DetectDenseStructuralRows(const PdfLexoraTextLineList& lines) const;
    PdfLexoraTableList DetectHeaderSeededDenseTables(const PdfLexoraTextLineList& lines) const;

    std::optional<ScoredTable> TryCreateTable(int start, const PdfLexoraTextLineList& window) const;
    std::optional<ScoredTable> TryCreateFlattenedTable(int start, const PdfLexoraTextLineList& window) const;
    std::optional<ScoredTable> TryExpandTableUpward(const PdfLexoraTextLineList& lines,
                                                    const PdfLexoraTable& table) const;
    PdfLexoraTablePtr TryCreateDenseStructuralTable(int start, const PdfLexoraTextLineList& lines) const;
    PdfLexoraTablePtr TryCreateHeaderSeededDenseTable(int start, const PdfLexoraTextLineList& lines) const;

    // Window and trimming tests.
    static bool CanStartGridWindow(const PdfLexoraTextLine& line);
    static bool CanStartFlattenedGridWindow(const PdfLexoraTextLine& line);
    static bool CanAttachLeadingGridLine(const PdfLexoraTextLine& line, const PdfLexoraTextLine& first);
    static bool ContainsProseBlock(const PdfLexoraTextLineList& lines);
    static PdfLexoraTextLineList TrimNonGridTail(const PdfLexoraTextLineList& lines);
    static PdfLexoraTextLineList TrimAtProseBoundary(const PdfLexoraTextLineList& lines);

    // Column finders.
    static bool IsUsableColumnSet(const PdfLexoraTableColumnList& columns);
    static PdfLexoraTableColumnList DetectColumns(const PdfLexoraTextLineList& lines);
    // The same columns when the lines' positive word gaps (`CellGaps`) are known, ascending.
    static PdfLexoraTableColumnList DetectColumns(const PdfLexoraTextLineList& lines,
                                                  const std::vector<double>& sortedGaps);
    static PdfLexoraTableColumnList DetectColumns(const PdfLexoraTextLineList& lines, const PdfLexoraRankedGaps& gaps);
    // The same columns, `gapThreshold` giving the cell gap threshold of the lines' gaps for their
    // median line height and `gapsAtLeast`, when given, how many of their gaps reach a width.
    static PdfLexoraTableColumnList DetectColumnsAtGapThreshold(
        const PdfLexoraTextLineList& lines, const std::function<double(double lineHeight)>& gapThreshold,
        const std::function<std::size_t(double width)>& gapsAtLeast = {});
    // The positive gaps between a line's neighbouring words in left order.
    static std::vector<double> CellGaps(const PdfLexoraTextLine& line);
    // The word gaps of all the lines, ascending.
    static std::vector<double> SortedCellGaps(const PdfLexoraTextLineList& lines);
    static PdfLexoraTableColumnList DetectFlattenedColumns(const PdfLexoraTextLineList& lines);
    static PdfLexoraTableColumnList DetectColumnsFromRepeatedWordAnchors(const PdfLexoraTextLineList& lines);
    static PdfLexoraTableColumnList DetectDenseColumnsByWordOrder(const PdfLexoraTextLineList& lines);
    static double CalculateCellGapThreshold(const PdfLexoraTextLineList& lines, double lineHeight);
    static double CalculateCellGapThresholdFromSortedGaps(const std::vector<double>& sortedGaps, double lineHeight);
    static double CalculateCellGapThresholdFromSortedGaps(const PdfLexoraRankedGaps& gaps, double lineHeight);
    static std::vector<SeparatorCandidate> FindSeparatorCandidates(const PdfLexoraTextLineList& lines,
                                                                   double threshold);
    static std::vector<double> ClusterSeparators(const std::vector<SeparatorCandidate>& candidates, int lineCount,
                                                 double lineHeight);
    static std::vector<double> PruneSeparators(const std::vector<double>& separators, double left, double right,
                                               const std::vector<PdfLexoraWord>& words, double lineHeight);
    static std::vector<double> PruneSeparatorsOfLines(const std::vector<double>& separators, double left,
                                                      double right, const PdfLexoraTextLineList& lines,
                                                      double lineHeight);
    static std::vector<double> PruneSeparatorsWith(const std::vector<double>& separators, double left, double right,
                                                   double lineHeight, const std::function<bool(double)>& tooManyCross);
    static bool TooManyWordsCrossSeparator(const std::vector<PdfLexoraWord>& words, double x);
    static std::vector<double> RemoveWeakestSeparator(const std::vector<double>& separators,
                                                      const std::vector<SeparatorCandidate>& candidates);
    static std::vector<double> ClusterAnchorsByLineSupport(const std::vector<AnchorPoint>& points, double tolerance,
                                                           int minimumSupport);
    static std::vector<double> RemoveClosestAnchor(const std::vector<double>& anchors);
    static PdfLexoraTableColumnList ChooseColumnSet(const PdfLexoraTextLineList& lines,
                                                    const PdfLexoraTableColumnList& gapColumns,
                                                    const PdfLexoraTableColumnList& anchorColumns);
    static double ScoreColumnProjection(const PdfLexoraTextLineList& lines, const PdfLexoraTableColumnList& columns);
    static PdfLexoraTableColumnList MergeDependentNarrowColumns(const PdfLexoraTextLineList& lines,
                                                                const PdfLexoraTableColumnList& columns);
    static bool IsDependentContinuationColumn(const PdfLexoraTextLineList& lines,
                                              const PdfLexoraTableColumnList& columns, int index);

    // Line tests of the dense passes.
    static bool IsContinuationAwareDenseLine(const PdfLexoraTextLine& line);
    static bool IsContinuationAwareSparseGroupLine(const PdfLexoraTextLine& line);
    static bool IsContinuationAwareLeadBodyFragment(const PdfLexoraTextLineList& lines, int index);
    static bool IsContinuationAwareHeaderLine(const PdfLexoraTextLine& header, const PdfLexoraTextLine& firstBodyLine);
    static bool IsContinuationAwareWrappedLine(const PdfLexoraTextLine& line, const PdfLexoraTextLineList& group,
                                               const PdfLexoraTextLineList& bodyLines);
    static bool CanAttachToContinuationRegion(const PdfLexoraTextLine& line, const PdfLexoraTextLineList& bodyLines);
    static bool CanStartDenseStructuralRegion(const PdfLexoraTextLine& line);
    static bool CanBelongToDenseStructuralRegion(const PdfLexoraTextLine& line, const PdfLexoraTextLineList& region);
    static bool CanStartHeaderSeededDenseRegion(const PdfLexoraTextLine& line);
    static bool CanBelongToHeaderSeededDenseRegion(const PdfLexoraTextLine& line, const PdfLexoraTextLine& previous,
                                                   const PdfLexoraTextLineList& region);
    static bool MatchesEstablishedBodyDensity(const PdfLexoraTextLine& line, const PdfLexoraTextLineList& region);
    static bool IsContinuationAwareTable(const RowList& rows, int columnCount);

    // Column repairs of continuation-aware tables.
    static RowList MergeHeaderAnchoredValueFragments(const RowList& rows);
    static RowList MergeStructuralCompanionColumns(const RowList& rows);
    static RowList RemoveEmptySpacerColumns(const RowList& rows);
    static QStringList GetColumnBodyTexts(const RowList& bodyRows, int index);
    static std::vector<PdfLexoraTableCell> MergeCompanionCells(const std::vector<PdfLexoraTableCell>& cells,
                                                               const std::set<int>& mergeIndexes);
    static QString JoinCellText(const QString& first, const QString& second);

    // Line measures.
    static bool IsStrongParagraphLine(const PdfLexoraTextLine& line);
    static double CalculateStructuralTokenRatio(const PdfLexoraTextLine& line);
    static bool HasSentencePunctuation(const QString& text);
    static int CountRepeatedCellGaps(const PdfLexoraTextLine& line);
    static double CalculateHorizontalOverlap(const PdfLexoraTextLine& first, const PdfLexoraTextLine& second);
    static double CalculateRegionHorizontalOverlap(const PdfLexoraTextLineList& region, const PdfLexoraTextLine& line);

    // Row and row-set measures.
    static int CountOccupiedCells(const PdfLexoraTableRow& row);
    static OccupancySet GetOccupancySet(const PdfLexoraTableRow& row);
    static double CalculateJaccardSimilarity(const OccupancySet& first, const OccupancySet& second);
    static bool IsProseLikeRow(const PdfLexoraTableRow& row);
    static int CountStableColumns(const RowList& rows, int columnCount);
    static double CalculateRepeatedOccupancyScore(const RowList& rows, int columnCount);
    static double CalculateProseRowRatio(const RowList& rows);
    static double CalculateOneWordCellRatio(const RowList& rows);
    static double CalculateStructuralTableRowRatio(const RowList& rows, int columnCount);
    static RowList TrimTrailingRowsOutsideGrid(const RowList& rows, int columnCount);
    static double CalculateSimilarityToPreviousRows(const RowList& rows, int columnCount);

    // Scores of the four table kinds; header rows are ignored.
    static GridScore ScoreGrid(const RowList& rows, int columnCount);
    static GridScore ScoreFlattenedGrid(const RowList& rows, int columnCount);
    static GridScore ScoreDenseStructuralGrid(const RowList& rows, int columnCount);
    static GridScore ScoreHeaderSeededDenseGrid(const RowList& rows, int columnCount);

    // Small helpers.
    static PdfLexoraTableTextRowList CreateOneLineRows(const PdfLexoraTextLineList& lines);
    static int CountLinesCoveredByRows(const PdfLexoraTableTextRowList& textRows, int rowCount);
    static bool IsLineOwnedByCandidate(int index, const PdfLexoraTableList& tables);

private:
    using WindowBuilder = std::optional<ScoredTable> (PdfLexoraWordGridTableDetector::*)(
        int, const PdfLexoraTextLineList&) const;

    // One best window per start line; a kept window makes the scan jump past its last line.
    // When the builder is `TryCreateTable`, the tail of each window is trimmed and
    // tested for paragraph lines from one look at each line of the page, and only windows that
    // pass reach `TryCreateTableFromTail`.
    PdfLexoraTableList SearchWindows(const PdfLexoraTextLineList& lines, bool (*canStart)(const PdfLexoraTextLine&),
                                     WindowBuilder build, double tieMargin, bool expandUpward) const;
    // `TryCreateTable` after its tail was trimmed and found free of a prose block; `gaps`, when
    // given, holds the tail's word gaps.
    std::optional<ScoredTable> TryCreateTableFromTail(int start, const PdfLexoraTextLineList& tail,
                                                      const PdfLexoraRankedGaps* gaps = nullptr) const;
    // Header row first, the others body rows; cells from the cell assigner.
    RowList BuildRows(const PdfLexoraTableTextRowList& textRows, const PdfLexoraTableColumnList& columns) const;
    PdfLexoraTablePtr CreateTable(const RowList& rows, int start, int end) const;
    // Rows of the window's text rows, trailing rows outside the grid trimmed, kept when the
    // kind's score accepts at least five of them.
    std::optional<ScoredTable> TryScoreWindowRows(int start, const PdfLexoraTableTextRowList& textRows,
                                                  const PdfLexoraTableColumnList& columns,
                                                  GridScore (*score)(const RowList&, int)) const;
    PdfLexoraTablePtr TryCreateOneLinePerRowTable(int start, const PdfLexoraTextLineList& lines,
                                                  const PdfLexoraTableColumnList& columns,
                                                  GridScore (*score)(const RowList&, int)) const;

    std::shared_ptr<PdfLexoraTableRowGrouper> m_rowGrouper;
    std::shared_ptr<PdfLexoraTableCellAssigner> m_cellAssigner;
    std::shared_ptr<PdfLexoraTableSpanInferer> m_spanInferer;
};

} // namespace qzo
