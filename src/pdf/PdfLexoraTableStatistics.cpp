#include "pdf/PdfLexoraTableStatistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qzo {

double PdfLexoraTableStatistics::Median(std::span<const double> values, double fallback)
{
    std::vector<double> kept;
    kept.reserve(values.size());
    for (const double value : values) {
        if (std::isfinite(value) && value > 0.0)
            kept.push_back(value);
    }
    if (kept.empty())
        return fallback;
    // Only the middle values are needed: placing them costs linear time where a sort does not.
    const std::size_t count = kept.size();
    const auto middle = kept.begin() + std::ptrdiff_t(count / 2);
    std::nth_element(kept.begin(), middle, kept.end());
    if (count % 2 == 1)
        return *middle;
    return (*std::max_element(kept.begin(), middle) + *middle) * 0.5;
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
