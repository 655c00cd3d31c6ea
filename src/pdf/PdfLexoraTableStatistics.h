#pragma once

#include <QList>

#include <span>
#include <vector>

namespace qzo {

// The robust centre used for heights, gaps, widths and offsets throughout the PDF analysis.
class PdfLexoraTableStatistics
{
public:
    PdfLexoraTableStatistics() = delete;

    // Median of the values that are finite and strictly above 0; the fallback when none is.
    // An even count gives the mean of the two middle values.
    static double Median(std::span<const double> values, double fallback);
    static double Median(const QList<double>& values, double fallback);
    static double Median(const std::vector<double>& values, double fallback);
    // The same median of values already in ascending order (none of them NaN), found in place.
    static double MedianOfAscending(std::span<const double> ascending, double fallback);
    // Median of the finite values, whatever their sign: for positions (a baseline below the page's
    // bottom edge lies under 0), where Median is for sizes. The fallback when none is finite.
    static double MedianOfPositions(std::span<const double> values, double fallback);
    // The value a quarter of the way up the values (the one at index count / 4 once sorted); the
    // fallback when there is none.
    static double LowerQuartile(std::vector<double> values, double fallback);
};

} // namespace qzo
