/*
 * Cuts the span from `left` to `right` midway between neighbouring anchors, without checking order
 * or width: anchors 10, 50, 90 in 0 to 100 give 0–30, 30–70 and 70–100.
 */
#include "pdf/tables/PdfLexoraTableAnchorColumns.h"

namespace qzo {

PdfLexoraTableColumnList PdfLexoraTableAnchorColumns::Create(const std::vector<double>& anchors, double left,
                                                             double right)
{
    PdfLexoraTableColumnList columns;
    if (anchors.empty())
        return columns;
    double start = left;
    for (std::size_t index = 1; index < anchors.size(); ++index) {
        const double boundary = (anchors[index - 1] + anchors[index]) / 2.0;
        columns.push_back({start, boundary});
        start = boundary;
    }
    // A single anchor skips the loop and gets the whole span.
    columns.push_back({start, right});
    return columns;
}

} // namespace qzo
