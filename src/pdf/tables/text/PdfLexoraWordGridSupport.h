#pragma once

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// Small arithmetic shared by the sources of the word grid detector.
namespace qzo::wordgrid {

// A count share rounded up; a product too large for an int counts as the largest int.
inline int CeilCount(double value)
{
    const double rounded = std::ceil(value);
    if (!(rounded < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return int(rounded);
}

inline int FloorCount(double value)
{
    const double rounded = std::floor(value);
    if (!(rounded < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return int(rounded);
}

inline int WordCount(const PdfLexoraTextLine& line)
{
    return int(line.Words().size());
}

inline double MeanHeight(const PdfLexoraTextLine& first, const PdfLexoraTextLine& second)
{
    return std::max(1.0, (first.Height() + second.Height()) / 2.0);
}

inline double VerticalGap(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower)
{
    return PdfLexoraTextLineMetrics::VerticalGap(upper, lower);
}

inline double MedianLineHeight(const PdfLexoraTextLineList& lines, double fallback = 10.0)
{
    std::vector<double> heights;
    heights.reserve(lines.size());
    for (const PdfLexoraTextLinePtr& line : lines)
        heights.push_back(line->Height());
    return PdfLexoraTableStatistics::Median(heights, fallback);
}

} // namespace qzo::wordgrid
