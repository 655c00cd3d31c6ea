#pragma once

#include "pdf/model/PdfLexoraTableRuling.h"

#include <QtGlobal>

#include <vector>

namespace qzo {

// The grid of a table drawn with ruling lines. X boundaries ascend; Y boundaries run from the
// top of the page downwards. The synthetic lists hold boundaries that rest on text evidence.
struct PdfLexoraTableGrid
{
    std::vector<double> XBoundaries;
    std::vector<double> YBoundaries;
    std::vector<PdfLexoraTableRuling> HorizontalRulings;
    std::vector<PdfLexoraTableRuling> VerticalRulings;
    std::vector<double> SyntheticXBoundaries;
    std::vector<double> SyntheticYBoundaries;
    // A table shaded in alternate rows whose first row is a band of its own, with no header above
    // it nor a shaded header band: it opens with a record (as a table continued from a page
    // before does).
    bool OpensWithRecord = false;
    // The rows of such a table's header, when its lines lie apart as rows of their own (a label
    // over several columns above their own labels); 0 when the page does not show them.
    qint32 HeaderRows = 0;

    qint32 ColumnCount() const { return XBoundaries.size() < 2 ? 0 : qint32(XBoundaries.size() - 1); }
    qint32 RowCount() const { return YBoundaries.size() < 2 ? 0 : qint32(YBoundaries.size() - 1); }
    double Left() const { return XBoundaries.empty() ? 0.0 : XBoundaries.front(); }
    double Right() const { return XBoundaries.empty() ? 0.0 : XBoundaries.back(); }
    double Top() const { return YBoundaries.empty() ? 0.0 : YBoundaries.front(); }
    double Bottom() const { return YBoundaries.empty() ? 0.0 : YBoundaries.back(); }
};

} // namespace qzo
