#pragma once

#include "pdf/layout/PdfLexoraPageLayoutElement.h"

namespace qzo {

// Physical order of layout elements: a missing element last; two positioned elements on one
// band (and more than 2 points apart) left to right, otherwise the higher Top first, then the
// smaller Left; remaining ties and unpositioned elements by SourceIndex.
class PdfLexoraPageLayoutElementPhysicalComparer
{
public:
    static int Compare(const PdfLexoraPageLayoutElementPtr& a, const PdfLexoraPageLayoutElementPtr& b);

    bool operator()(const PdfLexoraPageLayoutElementPtr& a, const PdfLexoraPageLayoutElementPtr& b) const
    {
        return Compare(a, b) < 0;
    }
};

} // namespace qzo
