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
        int order = 0;
        const bool sideBySide = PdfLexoraLayoutGeometry::SharesBand(a->Top(), a->Bottom(), a->Height(), b->Top(),
                                                                    b->Bottom(), b->Height(), 0.35)
                                && std::abs(a->Left() - b->Left()) > 2.0;
        if (sideBySide) {
            order = PdfLexoraNumerics::CompareDoubles(a->Left(), b->Left());
        } else {
            order = PdfLexoraNumerics::CompareDoubles(b->Top(), a->Top());
            if (order == 0)
                order = PdfLexoraNumerics::CompareDoubles(a->Left(), b->Left());
        }
        if (order != 0)
            return order;
    }
    return a->SourceIndex() < b->SourceIndex() ? -1 : (a->SourceIndex() > b->SourceIndex() ? 1 : 0);
}

} // namespace qzo
