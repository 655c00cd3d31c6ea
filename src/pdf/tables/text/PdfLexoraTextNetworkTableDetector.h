#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/tables/PdfLexoraTableColumn.h"
#include "pdf/tables/PdfLexoraTableSpanInferer.h"
#include "pdf/tables/text/PdfLexoraCoordinateTableDetector.h"
#include "pdf/tables/text/PdfLexoraRectangularWordTableDetector.h"
#include "pdf/tables/text/PdfLexoraTextTableLayoutScorer.h"
#include "pdf/tables/text/PdfLexoraWordGridTableDetector.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace qzo {

// Proposes the unruled table candidates of one page: the tables of the geometric, word grid,
// rectangular word and coordinate detectors, plus tables it builds itself under a header line.
// Candidates that collide with a geometric table are dropped; nothing here accepts a candidate.
class PdfLexoraTextNetworkTableDetector
{
public:
    PdfLexoraTextNetworkTableDetector();
    // Throws std::invalid_argument naming "layoutScorerInstance", "spanInfererInstance",
    // "coordinateTableDetectorInstance", "wordGridTableDetectorInstance" or
    // "rectangularWordTableDetectorInstance", in that order.
    PdfLexoraTextNetworkTableDetector(
        std::shared_ptr<const PdfLexoraTextTableLayoutScorer> layoutScorerInstance,
        std::shared_ptr<const PdfLexoraTableSpanInferer> spanInfererInstance,
        std::shared_ptr<const PdfLexoraCoordinateTableDetector> coordinateTableDetectorInstance,
        std::shared_ptr<const PdfLexoraWordGridTableDetector> wordGridTableDetectorInstance,
        std::shared_ptr<const PdfLexoraRectangularWordTableDetector> rectangularWordTableDetectorInstance);

    // The page's candidates by start line, longer ranges first, collection order on ties.
    PdfLexoraTableList DetectTables(const PdfLexoraTextLineList& lines) const;
    // Tables built under header lines found by scanning the page.
    PdfLexoraTableList CreateStandaloneHeaderAnchoredTables(const PdfLexoraTextLineList& lines) const;
    // Tables built from the line above each candidate, its lines and the lines that follow.
    PdfLexoraTableList CreateHeaderAnchoredRebuilds(const PdfLexoraTextLineList& lines,
                                                    const PdfLexoraTableList& candidates) const;
    // The two line ranges share at least max(2, ceil(0.35 x the shorter length)) lines.
    static bool Overlaps(const PdfLexoraTable& first, const PdfLexoraTable& second);
    // b when a is blank, a when b is blank, else the two joined by one space.
    static QString JoinCellText(const QString& first, const QString& second);

private:
    using RowList = std::vector<PdfLexoraTableRow>;
    struct Anchor
    {
        double X = 0.0;
        int Line = 0;
    };

    PdfLexoraTablePtr BuildHeaderAnchoredTable(const PdfLexoraTextLinePtr& header, const PdfLexoraTextLineList& body,
                                               qint32 startLineIndex, qint32 endLineIndex) const;
    static int ExtendHeaderAnchoredBodyLines(const PdfLexoraTextLineList& lines, int start,
                                             PdfLexoraTextLineList& body, int end);

    static bool CanUseAsPossibleHeaderLine(const PdfLexoraTextLine& line);
    static bool CanStartHeaderAnchoredBodyLine(const PdfLexoraTextLine& header, const PdfLexoraTextLine& line);
    static bool CanAppendHeaderAnchoredBodyLine(const PdfLexoraTextLine& line, const PdfLexoraTextLineList& body);
    static bool HasSimilarDenseLineShape(const PdfLexoraTextLine& line, const PdfLexoraTextLineList& body);
    static bool CanUseAsLeadingTableHeader(const PdfLexoraTextLine& header, const PdfLexoraTextLineList& body);

    static PdfLexoraTableColumnList DetectHeaderAnchoredColumns(const PdfLexoraTextLine& header,
                                                                const PdfLexoraTextLineList& body);
    static bool HasBodyAnchorSupport(double x, const PdfLexoraTextLineList& lines, double tolerance);
    static bool SplitsOversizedAnchorGap(double x, const std::vector<double>& anchors,
                                         const PdfLexoraTextLineList& lines, double height);
    static bool HasRepeatedHorizontalAnchors(const PdfLexoraTextLineList& lines);
    static std::vector<double> ClusterAnchorsByLineSupport(const std::vector<Anchor>& anchors, double tolerance,
                                                           int minimumSupport);
    static std::vector<double> MergeCloseAnchors(const std::vector<double>& anchors, double tolerance);
    static std::vector<double> RemoveWeakestDenseAnchor(const std::vector<double>& anchors,
                                                        const PdfLexoraTextLineList& lines);

    static PdfLexoraTableRow CreateAssignedRow(const PdfLexoraTextLineList& lines,
                                               const PdfLexoraTableColumnList& columns, bool isHeader);
    static RowList MergeHeaderAnchoredValueFragments(const RowList& rows);
    static RowList MergeStructuralCompanionColumns(const RowList& rows);
    static std::vector<PdfLexoraTableCell> MergeCompanionCells(const std::vector<PdfLexoraTableCell>& cells,
                                                               const std::vector<bool>& folded);
    static QStringList GetColumnBodyTexts(const RowList& rows, std::size_t column);
    static bool HasHeaderAnchoredBodyShape(const RowList& rows);

    static bool IsProseLikeRow(const PdfLexoraTableRow& row);
    static bool IsProseLikeLine(const PdfLexoraTextLine& line);
    static int CountOccupiedCells(const PdfLexoraTableRow& row);
    static int CountStructuralValueWords(const PdfLexoraTextLine& line);
    static double CalculateLineStructuralRatio(const PdfLexoraTextLine& line);
    static double CalculateHorizontalOverlapRatio(const PdfLexoraTextLine& header, const PdfLexoraTextLine& line);
    static double CalculateRegionHorizontalOverlapRatio(const PdfLexoraTextLineList& lines,
                                                        const PdfLexoraTextLine& line);

    std::shared_ptr<const PdfLexoraTextTableLayoutScorer> m_layoutScorer;
    std::shared_ptr<const PdfLexoraTableSpanInferer> m_spanInferer;
    std::shared_ptr<const PdfLexoraCoordinateTableDetector> m_coordinateDetector;
    std::shared_ptr<const PdfLexoraWordGridTableDetector> m_wordGridDetector;
    std::shared_ptr<const PdfLexoraRectangularWordTableDetector> m_rectangularDetector;
};

} // namespace qzo
