#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/tables/text/PdfLexoraSemanticRegionScores.h"

#include <vector>

namespace qzo {

// Judges whether the page region under a text-only table candidate reads as a table rather
// than as a list or as paragraph text, from the geometry of the region's lines (left edges,
// hanging indents, line pitch, ragged right edges, short items, fill, recurring gutters) and
// from how the candidate's cells fill its columns. Holds no state.
class PdfLexoraSemanticRegionClassifier
{
public:
    PdfLexoraSemanticRegionClassifier() = default;

    // Computes the scores of the candidate's region, always writes them to `scores`, and returns
    // whether the table reading wins clearly.
    bool ShouldAcceptTextTable(const PdfLexoraTextLineList& pageLines, const PdfLexoraTable& table,
                               PdfLexoraSemanticRegionScores& scores) const;

    // The decision on computed scores: the table reading must beat the list and paragraph
    // readings clearly, unless the candidate's cells fill their columns densely.
    static bool IsTableReadingAccepted(const PdfLexoraSemanticRegionScores& scores);

private:
    using RowList = std::vector<PdfLexoraTableRow>;

    static PdfLexoraSemanticRegionScores Score(const PdfLexoraTextLineList& regionLines, const PdfLexoraTable& table);
    static PdfLexoraTextLineList GetRegionLines(const PdfLexoraTextLineList& pageLines, const PdfLexoraTable& table);
    static std::vector<double> GetWordGaps(const PdfLexoraTextLine& line);
    static double CalculateSemanticGutterScore(const PdfLexoraTextLineList& lines, double lineHeight);
    static double CalculateAnchorConsistency(const std::vector<double>& values, double lineHeight);
    static double CalculateSecondWordAnchorScore(const PdfLexoraTextLineList& lines, double lineHeight);
    static double CalculateHangingIndentScore(const PdfLexoraTextLineList& lines, double lineHeight,
                                              double secondWordAnchorScore);
    static double CalculateVerticalRhythmScore(const PdfLexoraTextLineList& lines, double lineHeight);
    static double CalculateRightRaggednessScore(const PdfLexoraTextLineList& lines);
    static double CalculateIndependentShortItemScore(const PdfLexoraTextLineList& lines);
    static double CalculateParagraphFillScore(const PdfLexoraTextLineList& lines);
    static double CalculateOccupancyConsistency(const RowList& bodyRows, int columnCount);
    static double CalculateStableColumnScore(const RowList& bodyRows, int columnCount);
    static double CalculateFragmentationPenalty(const PdfLexoraTable& table, int columnCount, double gutterScore);
    static double CalculateWordFragmentPenalty(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table,
                                               double gutterScore);
    static int GetMaximumColumnCount(const PdfLexoraTable& table);
    static RowList GetBodyRows(const RowList& rows);
    static double GetLineRight(const PdfLexoraTextLine& line);
    static double Clamp01(double value);
};

} // namespace qzo
