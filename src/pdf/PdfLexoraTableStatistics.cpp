/*
 * Computes medians and a lower quartile by partial selection instead of a full sort. The Median
 * overloads and MedianOfPositions share one helper and differ only in which values they let in;
 * MedianOfAscending needs no copy because its input is already ordered.
 */
#include "pdf/PdfLexoraTableStatistics.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace qzo {

namespace {

// The median of the values `keep` accepts; the fallback when it accepts none.
template <typename Keep>
double MedianOfKept(std::span<const double> values, double fallback, Keep keep)
{
    // The selection reorders its values, so it works on a copy and leaves the caller's span
    // untouched.
    std::vector<double> kept;
    kept.reserve(values.size());
    std::copy_if(values.begin(), values.end(), std::back_inserter(kept), keep);
    if (kept.empty())
        return fallback;
    // Only the middle values are needed: placing them costs linear time where a sort does not.
    const std::size_t count = kept.size();
    const auto middle = kept.begin() + std::ptrdiff_t(count / 2);
    std::nth_element(kept.begin(), middle, kept.end());
    if (count % 2 == 1)
        return *middle;
    // After nth_element nothing before the middle exceeds it, so the lower middle value is the
    // largest of that front part. For 4, 1, 3, 2 the middle is 3, the front holds 1 and 2, and the
    // median is 2.5.
    return (*std::max_element(kept.begin(), middle) + *middle) * 0.5;
}

} // namespace

double PdfLexoraTableStatistics::Median(std::span<const double> values, double fallback)
{
    return MedianOfKept(values, fallback, [](double value) { return std::isfinite(value) && value > 0.0; });
}

double PdfLexoraTableStatistics::MedianOfPositions(std::span<const double> values, double fallback)
{
    return MedianOfKept(values, fallback, [](double value) { return std::isfinite(value); });
}

double PdfLexoraTableStatistics::LowerQuartile(std::vector<double> values, double fallback)
{
    if (values.empty())
        return fallback;
    // No value is filtered out here, so the caller must not pass NaN, which would break the
    // ordering. Eight values give index 2; fewer than four give the smallest.
    const auto quarter = values.begin() + std::ptrdiff_t(values.size() / 4);
    std::nth_element(values.begin(), quarter, values.end());
    return *quarter;
}

double PdfLexoraTableStatistics::MedianOfAscending(std::span<const double> ascending, double fallback)
{
    // The values Median keeps (finite, above 0) form one run of an ascending list.
    const auto first = std::upper_bound(ascending.begin(), ascending.end(), 0.0);
    // Zeros are already skipped along with the negatives, and the run stops before infinity: -1,
    // 0, 2, 4, infinity leaves 2 and 4, with median 3.
    const auto last = std::lower_bound(first, ascending.end(), std::numeric_limits<double>::infinity());
    const std::size_t count = std::size_t(last - first);
    if (count == 0)
        return fallback;
    if (count % 2 == 1)
        return first[count / 2];
    return (first[count / 2 - 1] + first[count / 2]) * 0.5;
}

double PdfLexoraTableStatistics::Median(const QList<double>& values, double fallback)
{
    return Median(std::span<const double>(values.constData(), static_cast<std::size_t>(values.size())),
                  fallback);
}

double PdfLexoraTableStatistics::Median(const std::vector<double>& values, double fallback)
{
    return Median(std::span<const double>(values), fallback);
}

} // namespace qzo
