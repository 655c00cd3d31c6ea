/*
 * Picks a table's body rows and measures how far the rows' filled positions agree, keeping no
 * state between calls.
 */
#include "pdf/tables/text/PdfLexoraTableRowOccupancy.h"

#include <algorithm>
#include <iterator>

namespace qzo {

std::vector<PdfLexoraTableRow> PdfLexoraTableRowOccupancy::GetBodyRows(const std::vector<PdfLexoraTableRow>& rows)
{
    std::vector<PdfLexoraTableRow> body;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(body),
                 [](const PdfLexoraTableRow& row) { return !row.IsHeader(); });
    // With every row flagged as header, the first still counts as the header and the rest as body,
    // so a single flagged row gives an empty body.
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
            // The sizes of the two profiles' intersection and union, counted in the one walk that
            // std::set_intersection and std::set_union both take, without building either.
            const std::vector<int>& first = profiles[i];
            const std::vector<int>& second = profiles[j];
            std::size_t a = 0;
            std::size_t b = 0;
            std::size_t common = 0;
            std::size_t all = 0;
            // For {0,1,3} and {0,2,3} the walk counts 0 and 3 as common and 1 and 2 as single, so
            // common is 2, all is 4 and the overlap is 0.5.
            while (a < first.size() && b < second.size()) {
                if (first[a] < second[b]) {
                    ++a;
                } else if (second[b] < first[a]) {
                    ++b;
                } else {
                    ++common;
                    ++a;
                    ++b;
                }
                ++all;
            }
            // One list is used up here; what remains of the other belongs to the union only.
            all += (first.size() - a) + (second.size() - b);
            // Two empty profiles would divide 0 by 0, so they stay out of the mean; one empty
            // profile against a filled one counts as 0.
            if (all == 0)
                continue;
            sum += double(common) / double(all);
            ++pairs;
        }
    }
    if (pairs == 0)
        return std::nullopt;
    return sum / pairs;
}

} // namespace qzo
