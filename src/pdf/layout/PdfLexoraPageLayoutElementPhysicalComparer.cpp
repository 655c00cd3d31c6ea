/*
 * Ranks two layout elements by their place on the page and turns to the source index when geometry
 * is absent or gives a tie. The result is negative when the first comes earlier, which the call
 * operator turns into a sort predicate.
 */
#include "pdf/layout/PdfLexoraPageLayoutElementPhysicalComparer.h"

#include "pdf/layout/PdfLexoraLayoutGeometry.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <cmath>

namespace qzo {

int PdfLexoraPageLayoutElementPhysicalComparer::Compare(const PdfLexoraPageLayoutElementPtr& a,
                                                        const PdfLexoraPageLayoutElementPtr& b)
{
    if (!a || !b)
        return a ? -1 : (b ? 1 : 0);
    if (a->HasPosition() && b->HasPosition()) {
        // Lefts of 72 and 73.5 on one band are too close to count as side by side, so Top decides
        // first.
        const bool sideBySide = PdfLexoraLayoutGeometry::SharesBand(a->Top(), a->Bottom(), a->Height(), b->Top(),
                                                                    b->Bottom(), b->Height(), 0.35)
                                && std::abs(a->Left() - b->Left()) > 2.0;
        const int order = sideBySide
                              ? PdfLexoraNumerics::CompareDoubles(a->Left(), b->Left())
                              : PdfLexoraLayoutGeometry::CompareTopDownLeftToRight(a->Top(), a->Left(), b->Top(), b->Left());
        if (order != 0)
            return order;
    }
    return PdfLexoraLayoutGeometry::CompareKeys(a->SourceIndex(), b->SourceIndex());
}

} // namespace qzo
