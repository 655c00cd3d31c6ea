#pragma once

namespace qzo {

// How the page region of a text-only table candidate reads: as a table, a list or a paragraph,
// with the measures behind those readings. Every value lies in 0..1.
struct PdfLexoraSemanticRegionScores
{
    double TableScore = 0.0;
    double ListScore = 0.0;
    double ParagraphScore = 0.0;
    double SemanticGutterScore = 0.0;
    double FragmentationPenalty = 0.0;
    double OccupancyConsistency = 0.0;
    double RightRaggednessScore = 0.0;
    double VerticalRhythmScore = 0.0;
    double HangingIndentScore = 0.0;
    double IndependentShortItemScore = 0.0;
    double ParagraphFillScore = 0.0;
};

} // namespace qzo
