#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

#include <vector>

namespace qzo {

// Finds lists drawn without markers: three or more short, left-aligned, closely spaced lines
// without sentence punctuation whose widths vary (or that are set in bold).
class PdfLexoraBulletlessListCollector
{
public:
    PdfLexoraBulletlessListCollector() = delete;

    struct Run
    {
        std::vector<PdfLexoraTextLineList> Groups; // one group of lines per item
        std::size_t EndIndex = 0;                  // index of the run's last line
    };

    static bool TryCollectBulletlessListRun(const PdfLexoraTextLineList& lines, std::size_t start, double h,
                                            double contentWidth, Run& run);

    static bool StartsSeparateGeometryRegion(const PdfLexoraTextLine& a, const PdfLexoraTextLine& b, double h);
    static bool LooksLikeBulletlessListGeometry(const PdfLexoraTextLineList& lines, double h, double contentWidth);
    static std::vector<PdfLexoraTextLineList> GroupBulletlessListItems(const PdfLexoraTextLineList& lines, double h);
    // The largest clear jump in the sorted gaps, between the gaps inside an item and those between
    // items; the largest gap never forms the upper side of the jump.
    static bool TryFindContinuationGapThreshold(const std::vector<double>& gaps, double h, double& threshold);
};

} // namespace qzo
