/*
 * Small stateless measurements on line edges and on lists of numbers. Width and overlap both build
 * on GetLineRight, so they share one notion of where a line ends, and the medians rest on the
 * boundary detector's Percentile.
 */
#include "pdf/blocks/PdfLexoraTextBlockMeasures.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/blocks/PdfLexoraParagraphBoundaryDetector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qzo {

double PdfLexoraTextBlockMeasures::CalculateContentWidth(const PdfLexoraTextLineList& lines)
{
    // The infinite start values let the first usable line set both edges. Lines spanning 50 to 300
    // and 70 to 320 give a width of 270.
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    bool any = false;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line || !line->HasPosition() || line->Words().empty()
            || PdfLexoraTextStructureAnalyzer::IsBlank(line->Text()))
            continue;
        any = true;
        left = std::min(left, line->Left());
        right = std::max(right, GetLineRight(*line));
    }
    return any ? std::max(0.0, right - left) : 0.0;
}

double PdfLexoraTextBlockMeasures::GetLineRight(const PdfLexoraTextLine& line)
{
    return line.RightEdge();
}

double PdfLexoraTextBlockMeasures::GetLineWidth(const PdfLexoraTextLine& line)
{
    return std::max(0.0, GetLineRight(line) - line.Left());
}

double PdfLexoraTextBlockMeasures::CalculateHorizontalOverlapRatio(const PdfLexoraTextLine& a,
                                                                   const PdfLexoraTextLine& b)
{
    // Spans 0 to 100 and 80 to 120 share 20, and the narrower is 40 wide, so the ratio is 0.5.
    // Separate spans give 0, and the floor of 1 prevents a division by zero.
    const double overlap = std::max(0.0, std::min(GetLineRight(a), GetLineRight(b)) - std::max(a.Left(), b.Left()));
    return overlap / std::max(1.0, std::min(GetLineWidth(a), GetLineWidth(b)));
}

double PdfLexoraTextBlockMeasures::Median(const std::vector<double>& values, double fallback)
{
    return PdfLexoraParagraphBoundaryDetector::Percentile(values, 0.5, fallback);
}

double PdfLexoraTextBlockMeasures::MedianAbsoluteDeviation(const std::vector<double>& values, double centre)
{
    // For 1, 2 and 9 around the centre 2 the deviations are 1, 0 and 7, so the result is 1; the
    // outlier hardly counts. An empty list gives 0.
    std::vector<double> deviations;
    deviations.reserve(values.size());
    for (const double value : values)
        deviations.push_back(std::abs(value - centre));
    return Median(deviations, 0.0);
}

} // namespace qzo
