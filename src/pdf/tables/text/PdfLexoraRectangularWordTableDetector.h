#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/tables/PdfLexoraTableCellAssigner.h"
#include "pdf/tables/PdfLexoraTableColumn.h"
#include "pdf/tables/PdfLexoraTableRowGrouper.h"
#include "pdf/tables/PdfLexoraTableSpanInferer.h"
#include "pdf/tables/PdfLexoraTableTextRow.h"

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace qzo {

// Finds tables whose words form a rectangle: four to fourteen columns whose word left edges (or,
// failing that, word centres) recur on many lines, and body rows that fill most of them with
// short, value-like texts rather than sentences. Also rebuilds a region the caller already knows
// to be a table, such as a table with its header lines above it.
class PdfLexoraRectangularWordTableDetector
{
public:
    struct RectangularScore
    {
        double Score = 0.0;
        bool IsAccepted = false;
    };

    PdfLexoraRectangularWordTableDetector();
    // Throws std::invalid_argument naming "rowGrouperInstance", "cellAssignerInstance" or
    // "spanInfererInstance" for a missing collaborator, in that order.
    PdfLexoraRectangularWordTableDetector(std::shared_ptr<const PdfLexoraTableRowGrouper> rowGrouperInstance,
                                          std::shared_ptr<const PdfLexoraTableCellAssigner> cellAssignerInstance,
                                          std::shared_ptr<const PdfLexoraTableSpanInferer> spanInfererInstance);

    // The page's rectangular tables, by start line, longer ranges first on equal starts.
    PdfLexoraTableList DetectTables(const PdfLexoraTextLineList& lines) const;

    // Rebuilds the region whose first line has the page index `startLineIndex`. True always comes
    // with a table; false leaves `table` null.
    bool TryRebuildKnownRegion(qint32 startLineIndex, const PdfLexoraTextLineList& regionLines,
                               PdfLexoraTablePtr& table) const;

    // The score of rows of one cell per column, the first row the header.
    static RectangularScore ScoreRows(const std::vector<PdfLexoraTableRow>& rows, int columnCount);

    // Column intervals from word rectangles that recur on many lines; fewer than 4 means none.
    static PdfLexoraTableColumnList DetectColumnsFromRepeatedWordRectangles(const PdfLexoraTextLineList& lines);

    // The leading lines of a window that keep the rectangle going.
    static PdfLexoraTextLineList TrimAtRectangleBoundary(const PdfLexoraTextLineList& lines);

private:
    // The place between two anchors, the midpoint when open, where the fewest lines (at most
    // `mostCrossing`) run across; none when every place is closed.
    static std::optional<double> FindOpenPlace(const PdfLexoraTextLineList& lines, double from, double to,
                                               double midpoint, int mostCrossing);
    // The lines with a word across x, or with x in the word space between two of their words.
    static int CountLinesRunningAcross(const PdfLexoraTextLineList& lines, double x);

    struct AnchorPoint
    {
        double X = 0.0;
        int LineNumber = 0;
    };

    bool TryCreateTable(qint32 startLineIndex, const PdfLexoraTextLineList& regionLines, PdfLexoraTablePtr& table,
                        double& score) const;
    // The trimmed region and its columns; false for fewer than 5 lines or not 4 to 14 columns.
    static bool TryFindRegionColumns(const PdfLexoraTextLineList& regionLines, PdfLexoraTextLineList& trimmed,
                                     PdfLexoraTableColumnList& columns);
    PdfLexoraTablePtr TryExpandTableUpward(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table) const;
    PdfLexoraTablePtr CreateTableFromColumns(qint32 startLineIndex, const PdfLexoraTextLineList& lines,
                                             const PdfLexoraTableColumnList& columns) const;
    std::vector<PdfLexoraTableRow> BuildRows(const PdfLexoraTableTextRowList& visualRows,
                                             const PdfLexoraTableColumnList& columns) const;

    static std::vector<double> ClusterAnchors(std::vector<AnchorPoint> points, double tolerance, int minimumSupport);
    static std::vector<double> RemoveClosestAnchor(const std::vector<double>& anchors);
    static std::vector<PdfLexoraTableRow> TrimTrailingNonRectangularRows(const std::vector<PdfLexoraTableRow>& rows,
                                                                         int columnCount);
    static int CountLinesCoveredByRows(const PdfLexoraTableTextRowList& visualRows, int rowCount);

    static bool CanStartRegion(const PdfLexoraTextLine& line);
    static bool CanContinueRegion(const PdfLexoraTextLine& line, const PdfLexoraTextLineList& region);
    static bool IsSparseRowGroupLabel(const PdfLexoraTextLine& line);
    static bool CanAttachPreviousTableLine(const PdfLexoraTextLine& line, const PdfLexoraTextLineList& region);
    static bool IsStrongSentenceLine(const PdfLexoraTextLine& line);

    static double CalculateStructuralTokenRatio(const PdfLexoraTextLine& line);
    static int CountRepeatedCellGaps(const PdfLexoraTextLine& line);
    static double CalculateRegionHorizontalOverlap(const PdfLexoraTextLineList& region, const PdfLexoraTextLine& line);

    static int CountStableColumns(const std::vector<PdfLexoraTableRow>& body, int columnCount);
    static int CountOccupiedCells(const PdfLexoraTableRow& row);
    static double CalculateRepeatedOccupancyScore(const std::vector<PdfLexoraTableRow>& body, int columnCount);
    static std::set<int> GetOccupancySet(const PdfLexoraTableRow& row);
    static double CalculateStructuralBodyRowRatio(const std::vector<PdfLexoraTableRow>& body, int columnCount);
    static bool IsStructurallyDenseRow(const PdfLexoraTableRow& row, int columnCount);
    static double CalculateSentenceRowRatio(const std::vector<PdfLexoraTableRow>& body);
    static bool IsSentenceLikeRow(const PdfLexoraTableRow& row);

    std::shared_ptr<const PdfLexoraTableRowGrouper> m_rowGrouper;
    std::shared_ptr<const PdfLexoraTableCellAssigner> m_cellAssigner;
    std::shared_ptr<const PdfLexoraTableSpanInferer> m_spanInferer;
};

} // namespace qzo
