#include "pdf/tables/text/PdfLexoraTableRowOccupancy.h"

#include <algorithm>
#include <iterator>

namespace qzo {

std::vector<PdfLexoraTableRow> PdfLexoraTableRowOccupancy::GetBodyRows(const std::vector<PdfLexoraTableRow>& rows)
{
    std::vector<PdfLexoraTableRow> body;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(body),
                 [](const PdfLexoraTableRow& row) { return !row.IsHeader(); });
    if (body.empty() && !rows.empty())
        body.assign(rows.begin() + 1, rows.end());
    return body;
}

std::optional<double> PdfLexoraTableRowOccupancy::MeanPairwiseOverlap(const std::vector<std::vector<int>>& profiles)
{
    double sum = 0.0;
    int pairs = 0;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        for (std::size_t j = i + 1; j < profiles.size(); ++j) {
            std::vector<int> common;
            std::vector<int> all;
            std::set_intersection(profiles[i].begin(), profiles[i].end(), profiles[j].begin(), profiles[j].end(),
                                  std::back_inserter(common));
            std::set_union(profiles[i].begin(), profiles[i].end(), profiles[j].begin(), profiles[j].end(),
                           std::back_inserter(all));
            if (all.empty())
                continue;
            sum += double(common.size()) / double(all.size());
            ++pairs;
        }
    }
    if (pairs == 0)
        return std::nullopt;
    return sum / pairs;
}

} // namespace qzo
