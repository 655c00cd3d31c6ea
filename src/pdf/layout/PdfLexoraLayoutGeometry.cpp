/*
 * Plain arithmetic on box edges for overlap and reading order, with the top edge being the larger
 * y.
 */
#include "pdf/layout/PdfLexoraLayoutGeometry.h"

#include "pdf/model/PdfLexoraNumerics.h"

#include <algorithm>

namespace qzo {

double PdfLexoraLayoutGeometry::CalculateHorizontalOverlap(double left1, double right1, double left2, double right2)
{
    return std::max(0.0, std::min(right1, right2) - std::max(left1, left2));
}

int PdfLexoraLayoutGeometry::CompareTopDownLeftToRight(double topA, double leftA, double topB, double leftB)
{
    // The tops are passed in reverse to sort downwards: 700 comes before 650. Left decides only
    // when the tops compare equal.
    const int byTop = PdfLexoraNumerics::CompareDoubles(topB, topA);
    return byTop != 0 ? byTop : PdfLexoraNumerics::CompareDoubles(leftA, leftB);
}

bool PdfLexoraLayoutGeometry::SharesBand(double topA, double bottomA, double heightA, double topB, double bottomB,
                                         double heightB, double share)
{
    // Tops 100 and 95, bottoms 88 and 85 overlap by 7; with heights 12 and 10 and a share of 0.5
    // the limit is 5, so they share a band.
    return std::min(topA, topB) - std::max(bottomA, bottomB) >= share * std::max(1.0, std::min(heightA, heightB));
}

} // namespace qzo
