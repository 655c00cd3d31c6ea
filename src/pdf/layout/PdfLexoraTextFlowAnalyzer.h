#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qzo {

// Finds flow cuts: x positions of gutters that many lines share, with running prose on both
// sides, where line building has joined independent side-by-side text flows into one line.
// Holds no state.
class PdfLexoraTextFlowAnalyzer
{
public:
    // Cut positions, ascending; empty when fewer than three usable lines or no gap qualifies.
    // A width of 0 or less (or not a number) is replaced by the lines' own extent.
    std::vector<double> FindFlowCuts(const PdfLexoraTextLineList& lines, double width) const;

    // True when the lines of the table's range are parallel text flows rather than a table.
    bool LooksLikeIndependentFlows(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table) const;

private:
    // The narrowest gutter, in median line heights (the line box is about 1.15 of the letter size):
    // browser pages set three columns 18 points apart at 11 to 13 points, while the spaces of
    // justified prose stay well below one line height.
    static constexpr double MinGapFactor = 1.1;

    struct IndexedLine
    {
        PdfLexoraTextLinePtr Line;
        qsizetype Index = 0;
    };

    struct GapObservation
    {
        std::vector<PdfLexoraWord> LeftWords;
        std::vector<PdfLexoraWord> RightWords;
        double CenterY = 0.0;
        double GapLeft = 0.0;
        double GapRight = 0.0;
        qsizetype LineIndex = 0;
    };

    struct GapCluster
    {
        std::vector<GapObservation> Observations;

        double Anchor() const;
        qsizetype LineSupportCount() const;
        double AverageGap() const;
        double VerticalSpan() const;
    };

    enum class FlowSide { Left, Right };

    static std::vector<GapObservation> BuildGapObservations(const std::vector<IndexedLine>& lines, double minGap,
                                                            double left, double right, double width);
    static std::vector<GapCluster> BuildClusters(const std::vector<GapObservation>& observations, double tolerance);
    static bool LooksLikeParallelTextFlow(const std::vector<GapObservation>& observations);
    static double CalculateAlphabeticRatio(const QStringList& tokens);
    static double CalculateContinuationRatio(const std::vector<GapObservation>& observations, FlowSide side);
    static bool CrossesCut(const PdfLexoraTextLine& line, double anchor, double minGap);
    static bool StartsLowercase(const QString& text);
    static bool EndsSentence(const QString& text);
};

} // namespace qzo
