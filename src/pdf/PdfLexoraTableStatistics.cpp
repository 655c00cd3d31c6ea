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
    std::sort(kept.begin(), kept.end());
    const std::size_t count = kept.size();
    if (count % 2 == 1)
        return kept[count / 2];
    return (kept[count / 2 - 1] + kept[count / 2]) * 0.5;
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
