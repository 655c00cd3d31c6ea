#pragma once

#include "pdf/model/PdfLexoraTableGrid.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/model/PdfLexoraWord.h"

#include <QString>

#include <vector>

namespace qzo {

// Adds to a ruled grid the column and row boundaries that its text shows: a grid drawn with only
// a frame and a header rule gains the columns its words line up in and the rows their gaps
// leave. Text column candidates are scored one by one, the best set is chosen by a bounded beam
// search over whole column lattices, hidden columns inside wide ruled columns are proposed, and
// a last repair splits columns that still look packed. Holds no state; never changes its input.
//
// Line height h: the median height of the lines inside the grid (10 without one); every
// tolerance below is a multiple of it with a fixed floor. Word lists of a line are read in
// `Left` order.
class PdfLexoraHybridTableGridRefiner
{
public:
    using BoundaryList = std::vector<double>;

    // The evidence for one candidate column boundary.
    struct VerticalBoundaryScore
    {
        double X = 0.0;
        double Score = 0.0;
        double RulingSupport = 0.0;
        double GutterSupport = 0.0;
        double AlignmentSupport = 0.0;
        double HeaderSupport = 0.0;
        double RepetitionSupport = 0.0;
        double CrossingRatio = 0.0;
        double DependencyPenalty = 0.0;

        bool IsAccepted() const;
        bool IsLatticeCandidate() const;
    };

    // A boundary between columns that a wide ruled column hides.
    struct LatentBoundaryCandidate
    {
        double X = 0.0;
        double Score = 0.0;
        double GapShare = 0.0;
        double AlignmentShare = 0.0;
        double CrossingShare = 0.0;
        double LeftShare = 0.0;
        double RightShare = 0.0;

        bool IsAccepted() const;
    };

    // The quality of a whole column grid; higher Score is better.
    struct LatentGridQualityStats
    {
        double Score = 0.0;
        qint32 EmptyColumnCount = 0;
        qint32 NarrowColumnCount = 0;
        double CrossingPenalty = 0.0;
        double UnderSplitEvidence = 0.0;
    };

    // One state of a beam search: the added boundaries, ascending, and the score with them.
    struct ColumnLatticeState
    {
        BoundaryList Boundaries;
        double Score = 0.0;
    };

    struct ColumnIntervalMetrics
    {
        double Occupancy = 0.0;
        double HeaderOccupancy = 0.0;
    };

    // An x position and the index of the line it came from.
    struct LineTaggedCoordinate
    {
        double X = 0.0;
        qint32 LineIndex = 0;
    };

    // A run of words of one line without a wide gap inside.
    struct Fragment
    {
        double Left = 0.0;
        double Right = 0.0;
        double Top = 0.0;
        double Bottom = 0.0;
    };

    PdfLexoraTableGrid Refine(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines) const;

    // --- Refinement flow and text boundaries ---

    // Positioned lines with a word centre inside the grid's frame widened by 3.
    static PdfLexoraTextLineList GetLinesInsideGrid(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines);
    static bool IsInsideGrid(const PdfLexoraTableGrid& grid, double x, double y);
    // Enough y boundaries carry a horizontal ruling that the drawn rows can be trusted.
    static bool HasReliableRuledRowAxis(const PdfLexoraTableGrid& grid);
    static BoundaryList InferTextRowBoundaries(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                               double h);
    // `lines` sorted top first.
    static double CalculateRowGapThreshold(const PdfLexoraTextLineList& lines, double h);
    static BoundaryList PruneDenseBoundaries(const BoundaryList& boundaries, double left, double right,
                                             qsizetype maximumCount);
    static BoundaryList InferTextColumnBoundaries(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                                  double h);
    static std::vector<Fragment> SplitLineIntoFragments(const PdfLexoraTextLine& line, double gapThreshold);
    static Fragment CreateFragment(const std::vector<PdfLexoraWord>& words);
    static double CalculateGapThreshold(const PdfLexoraTextLine& line, double h);
    static BoundaryList InferGapBoundaries(const PdfLexoraTextLineList& lines, double h);
    static BoundaryList InferCenterBoundaries(const std::vector<Fragment>& fragments, qsizetype lineCount, double h);
    static BoundaryList InferHeaderBoundaries(const PdfLexoraTextLineList& lines, double h);
    static BoundaryList InferWordAnchorBoundaries(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                                  double h);
    static BoundaryList InferStableLeftEdgeBoundaries(const PdfLexoraTableGrid& grid,
                                                      const PdfLexoraTextLineList& lines, double h);
    static bool HasLineSupportedGutter(const PdfLexoraTextLineList& lines, double x, double h);
    static BoundaryList InferWideColumnBoundaries(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                                  double h);
    static bool CutsTooManyWords(const PdfLexoraTextLineList& lines, double x);
    // The column boundaries without those inside a ruled column that fewer than two lines, or
    // fewer than half the lines with words beside it, have words on both sides of: such a boundary
    // parts a header set to one side from values set to the other, or a few long lines of a
    // column from its short ones, not two columns.
    static BoundaryList DropBoundariesWithoutSharedLines(const PdfLexoraTableGrid& grid,
                                                         const PdfLexoraTextLineList& lines,
                                                         const BoundaryList& columns);
    // The column boundaries without those inside a ruled column that `IsRuledSingleLineColumn`
    // keeps whole: a text boundary there would cut cells that the rules already close.
    static BoundaryList DropBoundariesInsideRuledCells(const PdfLexoraTableGrid& grid,
                                                       const PdfLexoraTextLineList& lines,
                                                       const BoundaryList& columns);
    // Ruled column `column` of the grid is no wider than its neighbours (under max(42, 1.35 x the
    // median ruled column width)) and more than half of the lines with a word centred in it sit
    // alone in their grid row's cell, with a vertical ruling on both sides at that row.
    // The word space of the lines: the lower quartile of the gaps between neighbouring words
    // narrower than 0.8 of the line height `h` (the spaces of one font are alike; gutters are
    // wider), a twentieth more, and never less than 0.45 of the line height. A fixed-pitch font's
    // space is wider than that.
    static double LinesWordSpace(const PdfLexoraTextLineList& lines, double h);
    // Lines of text run across x at the spacing of their words inside the drawn cell (between the
    // grid's own x boundaries) that holds x: in at least half of the lines with words of that cell
    // on both sides of x, and in one at least, x cuts a word or the gap at x is no wider than
    // `wordSpace` (LinesWordSpace of the lines). Such an x is no gutter between columns.
    static bool IsCrossedByRunningText(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines, double x,
                                       double wordSpace);
    // No line has words on both sides of x inside the drawn cell (between the grid's own x
    // boundaries) that holds x: x parts no text of that cell.
    static bool SeparatesNoLineInsideItsCell(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                             double x);
    static bool IsRuledSingleLineColumn(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                        qint32 column);

    // --- Shared measures and boundary scores ---

    static double CalculateLineHeight(const PdfLexoraTextLineList& lines);
    // The means, ascending, of the clusters with at least `minimumSupport` members; each value
    // (ascending) joins the first cluster whose mean lies within the tolerance.
    static BoundaryList ClusterCoordinates(BoundaryList values, double tolerance, qsizetype minimumSupport);
    // The same, a cluster surviving when its members come from enough distinct lines.
    static BoundaryList ClusterLineSupportedCoordinates(std::vector<LineTaggedCoordinate> values, double tolerance,
                                                        qsizetype minimumLineCount);
    // To the nearest multiple of 0.5, halves away from zero.
    static double QuantizeBoundary(double x);
    static bool LooksLikeHeaderToken(const QString& text);

    static VerticalBoundaryScore CalculateVerticalBoundaryScore(const PdfLexoraTableGrid& grid,
                                                                const PdfLexoraTextLineList& lines, double x,
                                                                double h);
    static double CalculateVerticalGutterSupport(const PdfLexoraTextLineList& lines, double x, double h);
    static double CalculateVerticalAlignmentSupport(const PdfLexoraTextLineList& lines, double x, double h);
    static double CalculateHeaderBoundarySupport(const PdfLexoraTextLineList& lines, double x, double h);
    static double CalculateVerticalRepetitionSupport(const PdfLexoraTextLineList& lines, double x, double h);
    static double CalculateNormalizedSpread(const std::vector<double>& values, double h);
    static double CalculateVerticalDependencyPenalty(const PdfLexoraTextLineList& lines, double x, double h);
    // A number and its unit word, or a word and its short number: one value split in two.
    static bool LooksLikeDependentTokenPair(const QString& first, const QString& second);
    static double CalculateBoundaryLatticePriority(const VerticalBoundaryScore& score);

    // --- Column lattice selection ---

    static BoundaryList SelectOptimalVerticalBoundarySet(const PdfLexoraTableGrid& grid,
                                                         const PdfLexoraTextLineList& lines,
                                                         const std::vector<VerticalBoundaryScore>& scores, double h);
    static std::vector<VerticalBoundaryScore> ReduceLatticeCandidateList(
        const std::vector<VerticalBoundaryScore>& scores, double h);
    static double CalculateColumnLatticeScore(const PdfLexoraTableGrid& grid, const PdfLexoraTextLineList& lines,
                                              const BoundaryList& synthetic,
                                              const std::vector<VerticalBoundaryScore>& scores, double h);
    static double CalculateUnresolvedInternalBoundaryPenalty(const std::vector<VerticalBoundaryScore>& scores,
                                                             const BoundaryList& synthetic, double left, double right,
                                                             double medianWidth);
    static bool CanAddLatticeBoundary(const PdfLexoraTableGrid& grid, const BoundaryList& boundaries, double x,
                                      double h);
    static BoundaryList PruneSelectedSyntheticBoundaries(const PdfLexoraTableGrid& grid,
                                                         const BoundaryList& boundaries, double h);
    static QString CreateBoundaryStateKey(const BoundaryList& boundaries);

    // A word lies in [left, right) when its centre does.
    static ColumnIntervalMetrics CalculateColumnIntervalMetrics(const PdfLexoraTextLineList& lines, double left,
                                                                double right);
    static double CalculateColumnShapeConsistency(const PdfLexoraTextLineList& lines, double left, double right);
    static QString ClassifyContentAgnosticShape(const QString& text);
    static double CalculateRowColumnCoherenceScore(const PdfLexoraTextLineList& lines, const BoundaryList& positions,
                                                   double h);

    // --- Latent wide column boundaries ---

    static BoundaryList InferLatentWideColumnBoundaries(const PdfLexoraTableGrid& grid,
                                                        const PdfLexoraTextLineList& lines, double h);
    // The lines top first, without the top lines of a larger table (its header).
    static PdfLexoraTextLineList GetBodyDominantLines(const PdfLexoraTextLineList& lines);
    static qsizetype CountOccupiedLines(const PdfLexoraTextLineList& lines, double left, double right);
    static BoundaryList InferLineStableAnchorsInsideColumn(const PdfLexoraTextLineList& lines, double left,
                                                           double right, double h);
    static LatentBoundaryCandidate CalculateLatentBoundaryCandidate(const PdfLexoraTextLineList& lines, double x,
                                                                    double left, double right, double h);
    static BoundaryList SelectLatentWideColumnBoundaries(std::vector<LatentBoundaryCandidate> candidates,
                                                         double left, double right, double medianWidth, double h);

    // --- Latent geometry column grid ---

    static BoundaryList TryCreateLatentGeometryColumnGrid(const PdfLexoraTableGrid& grid,
                                                          const PdfLexoraTextLineList& lines,
                                                          const BoundaryList& columns, double h);
    static LatentGridQualityStats CalculateFullColumnGridQuality(const PdfLexoraTextLineList& lines,
                                                                 const BoundaryList& boundaries, double h);
    static double CalculateColumnUnderSplitEvidence(const PdfLexoraTextLineList& lines, double left, double right,
                                                    double medianWidth, double h);
    static double CalculateFullGridCrossingPenalty(const PdfLexoraTextLineList& lines, const BoundaryList& boundaries);
    static bool HasTooNarrowInterval(const BoundaryList& boundaries, double h);
    static std::vector<LatentBoundaryCandidate> InferLatentGeometryRepairCandidates(const BoundaryList& boundaries,
                                                                                    const PdfLexoraTextLineList& lines,
                                                                                    double h);
    static std::vector<LatentBoundaryCandidate> InferLatentGeometryRepairCandidatesInsideColumn(
        const PdfLexoraTextLineList& lines, double left, double right, double h);

    // The line's words in `Left` order (stable).
    static std::vector<PdfLexoraWord> WordsByLeft(const PdfLexoraTextLine& line);
};

} // namespace qzo
