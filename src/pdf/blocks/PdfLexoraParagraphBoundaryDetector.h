#pragma once

#include "pdf/blocks/PdfLexoraParagraphBoundaryProfile.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <vector>

namespace qzo {

// Decides where paragraphs end inside a run of text lines: extra space, first-line indents, a
// jump of the left edge, a short last line after a full stop, or a change of type size. Stateless.
class PdfLexoraParagraphBoundaryDetector
{
public:
    PdfLexoraParagraphBoundaryProfile Analyze(const PdfLexoraTextLineList& lines, double h,
                                              double contentWidth) const;

    bool StartsNewParagraph(const PdfLexoraTextLine& previous, const PdfLexoraTextLine& line,
                            const PdfLexoraParagraphBoundaryProfile& profile) const;

    // The threshold sits in the first clear jump of the upper part of the sorted gaps.
    static double CalculateParagraphGapThreshold(const std::vector<double>& gaps, double h, double typical);

    // Linear interpolation over the finite values (0 and negatives included), p limited to 0..1;
    // the fallback when no value is finite.
    static double Percentile(const std::vector<double>& values, double p, double fallback);

private:
    static double LineWidth(const PdfLexoraTextLine& line);
    static double SizeOf(const PdfLexoraTextLine& line);
};

} // namespace qzo
