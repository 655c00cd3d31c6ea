#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

#include <vector>

namespace qzo {

// Widths, edges and robust centres of text lines used to tell lists from paragraphs.
class PdfLexoraTextBlockMeasures
{
public:
    PdfLexoraTextBlockMeasures() = delete;

    // Span from the smallest Left to the largest right edge of the positioned, non-blank lines
    // with words; 0 when there are none.
    static double CalculateContentWidth(const PdfLexoraTextLineList& lines);
    // The largest word Right, or Left for a line without words.
    static double GetLineRight(const PdfLexoraTextLine& line);
    static double GetLineWidth(const PdfLexoraTextLine& line);
    // Shared horizontal extent relative to the narrower line (at least 1 point).
    static double CalculateHorizontalOverlapRatio(const PdfLexoraTextLine& a, const PdfLexoraTextLine& b);

    // Median of the finite values (0 and negatives included); the fallback when none is finite.
    static double Median(const std::vector<double>& values, double fallback);
    static double MedianAbsoluteDeviation(const std::vector<double>& values, double centre);
};

} // namespace qzo
