#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/tables/PdfLexoraTableCellAssigner.h"
#include "pdf/tables/PdfLexoraTableColumn.h"
#include "pdf/tables/PdfLexoraTableRowGrouper.h"
#include "pdf/tables/PdfLexoraTableSpanInferer.h"
#include "pdf/tables/PdfLexoraTableTextRow.h"
#include "pdf/tables/text/PdfLexoraRankedGaps.h"
#include "pdf/tables/text/PdfLexoraTableColumnDetector.h"
#include "pdf/tables/text/PdfLexoraTableRegion.h"
#include "pdf/tables/text/PdfLexoraTableRegionDetector.h"

#include <functional>
#include <memory>
#include <vector>

namespace qzo {

// Finds tables whose cells line up at recurring x positions although their words do not:
// multi-word cells, uneven spacing, wrapping rows. Candidate regions come from windows that read
// as a matrix of projected cell fragments, from the region detector's regions grown up and down,
// and from runs of lines that share the anchors of a dense region; each becomes a table when its
// rows, built on columns from projected cell centres, form a reliable grid.
class PdfLexoraCoordinateTableDetector
{
public:
    struct ProjectedAnchorPoint
    {
        double X = 0.0;
        int LineNumber = 0;
    };
    using WordList = std::vector<PdfLexoraWord>;
    using RowList = std::vector<PdfLexoraTableRow>;

    PdfLexoraCoordinateTableDetector();
    // Throws std::invalid_argument naming "regionDetectorInstance", "columnDetectorInstance",
    // "rowGrouperInstance", "cellAssignerInstance" or "spanInfererInstance", in that order.
    PdfLexoraCoordinateTableDetector(std::shared_ptr<const PdfLexoraTableRegionDetector> regionDetectorInstance,
                                     std::shared_ptr<const PdfLexoraTableColumnDetector> columnDetectorInstance,
                                     std::shared_ptr<const PdfLexoraTableRowGrouper> rowGrouperInstance,
                                     std::shared_ptr<const PdfLexoraTableCellAssigner> cellAssignerInstance,
                                     std::shared_ptr<const PdfLexoraTableSpanInferer> spanInfererInstance);

    // Every candidate that forms a table, by start line, longer ranges first on equal starts.
    // Tables of different candidates may overlap.
    PdfLexoraTableList DetectTables(const PdfLexoraTextLineList& lines) const;

    // Columns from the centres (or left edges) of the cell fragments that recur on many lines.
    static PdfLexoraTableColumnList DetectColumnsFromProjectedCellCenters(const PdfLexoraTextLineList& lines);
    static double CalculateCellGapThreshold(const PdfLexoraTextLineList& positionedLines, double medianLineHeight);
    static std::vector<WordList> SplitLineIntoProjectedCellFragments(const PdfLexoraTextLine& line,
                                                                     double cellGapThreshold);
    static std::vector<double> ClusterProjectedCenters(const std::vector<ProjectedAnchorPoint>& points,
                                                       double tolerance, int minimumSupport);
    static std::vector<double> ChooseProjectedAnchorList(const std::vector<double>& centerAnchors,
                                                         const std::vector<double>& leftEdgeAnchors);
    static double CalculateAnchorSpacingScore(const std::vector<double>& anchors);

    // Trims and acceptance of a candidate's lines and rows.
    static PdfLexoraTextLineList TrimRegionLines(const PdfLexoraTextLineList& lines);
    static bool IsWeakTrailingLine(const PdfLexoraTextLine& line);
    static bool IsStrongParagraphLine(const PdfLexoraTextLine& line);
    static RowList TrimWeakTrailingRows(const RowList& rows);
    static bool IsWeakTrailingRow(const PdfLexoraTableRow& row);
    static bool IsProseLikeRow(const PdfLexoraTableRow& row);
    static RowList TrimRowsOutsideDominantShape(const RowList& rows, int columnCount);
    static double CalculateShapeSimilarityToPreviousRows(const RowList& rows, int columnCount);
    static bool HasReliableCoordinateGrid(const RowList& rows, int columnCount);
    static bool HasRepeatedOccupancyShape(const RowList& rows, int columnCount);
    static double CalculateRepeatedOccupancyScore(const RowList& rows, int columnCount);
    static int CountStableColumns(const RowList& rows, int columnCount);
    static int CountOccupiedCells(const PdfLexoraTableRow& row);
    static double CalculateValueTokenRatio(const RowList& rows);
    static double CalculateProseRowRatio(const RowList& rows);
    static double CalculateOneWordCellRatio(const RowList& rows);
    static double CalculateVisualRowSpacingScore(const PdfLexoraTableTextRowList& visualRows);
    // The indexes of the row's occupied cells, ascending.
    static std::vector<int> GetOccupancySet(const PdfLexoraTableRow& row);
    // Of two ascending lists of distinct indexes.
    static double CalculateJaccardSimilarity(const std::vector<int>& first, const std::vector<int>& second);

private:
    using RegionSink = std::function<void(const PdfLexoraTableRegion&)>;

    // What the column search takes of a positioned line with words, measured once however many
    // windows hold the line.
    struct ProjectedLine
    {
        struct Extent
        {
            double Left = 0.0;
            double Right = 0.0;
        };
        double Height = 0.0;
        double Left = 0.0;  // of all words
        double Right = 0.0;
        std::vector<Extent> Extents; // the words' extents by left edge (stable)
        std::vector<double> Gaps;    // the positive gaps between left-ordered neighbours, ascending
        bool FiniteEdges = true;     // no word edge is infinite or NaN
    };
    using ProjectedLines = std::vector<const ProjectedLine*>;
    static ProjectedLine MeasureProjectedLine(const PdfLexoraTextLine& line);
    // As DetectColumnsFromProjectedCellCenters for the lines measured, `gapThreshold` giving the
    // cell gap threshold of their gaps for their median height and `gapsAtLeast`, when given (only
    // for lines with finite edges), how many of their gaps reach a width.
    static PdfLexoraTableColumnList DetectColumnsFromProjectedLines(
        const ProjectedLines& lines, const std::function<double(double medianLineHeight)>& gapThreshold,
        const std::function<std::size_t(double width)>& gapsAtLeast = {});
    static double CalculateCellGapThresholdFromSortedGaps(const std::vector<double>& sortedGaps,
                                                          double medianLineHeight);
    static double CalculateCellGapThresholdFromSortedGaps(const PdfLexoraRankedGaps& gaps, double medianLineHeight);

    // Hands every candidate region to `sink` as soon as it is found, in candidate order.
    void BuildCandidateRegions(const PdfLexoraTextLineList& lines, const RegionSink& sink) const;
    void BuildProjectedMatrixRegions(const PdfLexoraTextLineList& lines, const RegionSink& sink) const;
    // `columns` are the window's projected columns, found by the caller.
    bool TryScoreProjectedMatrixWindow(const PdfLexoraTextLineList& window, const PdfLexoraTableColumnList& columns,
                                       double& score) const;
    static PdfLexoraTableRegion ExpandRegion(const PdfLexoraTextLineList& lines, const PdfLexoraTableRegion& region);
    static void BuildAnchorDenseRegions(const PdfLexoraTextLineList& lines, const RegionSink& sink);
    PdfLexoraTablePtr TryCreateTable(const PdfLexoraTableRegion& region) const;
    RowList BuildRows(const PdfLexoraTableTextRowList& visualRows, const PdfLexoraTableColumnList& columns) const;

    static bool CanStartAnchorDenseRegion(const PdfLexoraTextLine& line);
    static bool CanAttachHeaderLine(const PdfLexoraTextLine& candidate, const PdfLexoraTextLine& firstLine,
                                    double medianLineHeight);
    static bool CanAttachBodyLine(const PdfLexoraTextLine& reference, const PdfLexoraTextLine& line,
                                  double medianLineHeight);
    static bool CanAttachWindowLine(const PdfLexoraTextLineList& region, const PdfLexoraTextLine& reference,
                                    const PdfLexoraTextLine& line, double medianLineHeight);
    static bool IsSparseGroupLabelLine(const PdfLexoraTextLine& line);
    static bool SharesEnoughXAnchors(const PdfLexoraTextLineList& region, const PdfLexoraTextLine& line,
                                     double medianLineHeight);
    static int CountValueLikeWords(const PdfLexoraTextLine& line);
    static const PdfLexoraTextLine& FindLastDenseReferenceLine(const PdfLexoraTextLineList& lines, int first,
                                                               int last);
    static double HorizontalOverlapRatio(const PdfLexoraTextLine& first, const PdfLexoraTextLine& second);
    static double CalculateRegionHorizontalOverlap(const PdfLexoraTextLineList& region, const PdfLexoraTextLine& line);
    static std::vector<double> ClusterCoordinates(std::vector<double> values, double tolerance, int minimumCount);

    std::shared_ptr<const PdfLexoraTableRegionDetector> m_regionDetector;
    std::shared_ptr<const PdfLexoraTableColumnDetector> m_columnDetector;
    std::shared_ptr<const PdfLexoraTableRowGrouper> m_rowGrouper;
    std::shared_ptr<const PdfLexoraTableCellAssigner> m_cellAssigner;
    std::shared_ptr<const PdfLexoraTableSpanInferer> m_spanInferer;
};

} // namespace qzo
