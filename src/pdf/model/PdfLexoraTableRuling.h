#pragma once

#include <algorithm>

namespace qzo {

// One ruling segment: X1 <= X2 and Y1 <= Y2. A horizontal ruling has Y1 == Y2, a vertical one
// X1 == X2.
struct PdfLexoraTableRuling
{
    double X1 = 0.0;
    double X2 = 0.0;
    double Y1 = 0.0;
    double Y2 = 0.0;
    // The top or bottom edge of a shaded row band rather than a drawn line: it parts rows, never
    // columns, and makes no grid of its own.
    bool IsBandEdge = false;

    // A ruling between two end points, each axis ordered.
    static PdfLexoraTableRuling FromPoints(double xA, double yA, double xB, double yB)
    {
        return {std::min(xA, xB), std::max(xA, xB), std::min(yA, yB), std::max(yA, yB)};
    }
};

} // namespace qzo
