#pragma once

// Small helpers that the sources of the hybrid grid refiner share.

#include "pdf/model/PdfLexoraNumerics.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/model/PdfLexoraWord.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace qzo::refiner {

// max(floor, ceil(share x count)), the ceiling taken in double as written.
inline qsizetype AtLeastShare(qsizetype floor, double share, qsizetype count)
{
    return std::max(floor, qsizetype(std::ceil(share * double(count))));
}

// The word's box reaches over x on both sides.
inline bool Straddles(const PdfLexoraWord& word, double x)
{
    return word.Left < x && x < word.Right;
}

// The lines sorted by CenterY, highest first (stable).
inline PdfLexoraTextLineList LinesTopFirst(const PdfLexoraTextLineList& lines)
{
    PdfLexoraTextLineList sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PdfLexoraTextLinePtr& a, const PdfLexoraTextLinePtr& b) {
        return PdfLexoraNumerics::IsLess(b->CenterY(), a->CenterY());
    });
    return sorted;
}

// The `count` lines with the largest CenterY, highest first.
inline PdfLexoraTextLineList TopLines(const PdfLexoraTextLineList& lines, std::size_t count)
{
    PdfLexoraTextLineList sorted = LinesTopFirst(lines);
    if (sorted.size() > count)
        sorted.resize(count);
    return sorted;
}

// Some value of the list lies within `distance` of x (|value - x| <= distance).
inline bool HasValueWithin(const std::vector<double>& values, double x, double distance)
{
    return std::any_of(values.begin(), values.end(), [&](double v) { return std::abs(v - x) <= distance; });
}

// The widths of the neighbouring boundaries' intervals.
inline std::vector<double> IntervalWidths(const std::vector<double>& boundaries)
{
    std::vector<double> widths;
    for (std::size_t i = 1; i < boundaries.size(); ++i)
        widths.push_back(boundaries[i] - boundaries[i - 1]);
    return widths;
}

// The widths above 1 only.
inline std::vector<double> WidthsAboveOne(const std::vector<double>& boundaries)
{
    std::vector<double> widths;
    for (double width : IntervalWidths(boundaries)) {
        if (width > 1.0)
            widths.push_back(width);
    }
    return widths;
}

} // namespace qzo::refiner
