/*
 * Looks for an interval around x and otherwise falls back on the nearest centre. On an edge shared
 * by 0–50 and 50–100, x = 50 gives index 0, because the first match returns.
 */
#include "pdf/tables/PdfLexoraTableColumnLocator.h"

#include <cmath>

namespace qzo {

int PdfLexoraTableColumnLocator::FindColumnIndex(double x, const PdfLexoraTableColumnList& columns)
{
    if (columns.empty())
        return 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].Left <= x && x <= columns[i].Right)
            return int(i);
    }
    int nearest = 0;
    double nearestDistance = std::abs(columns.front().Center() - x);
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const double distance = std::abs(columns[i].Center() - x);
        // The strict comparison keeps the earlier column on equal distances.
        if (distance < nearestDistance) {
            nearest = int(i);
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace qzo
