#pragma once

#include <QtGlobal>

namespace qzo {

// Box relations shared by the layout planner and the reading orderers (y grows upwards).
class PdfLexoraLayoutGeometry
{
public:
    PdfLexoraLayoutGeometry() = delete;

    // max(0, min(right1, right2) - max(left1, left2)).
    static double CalculateHorizontalOverlap(double left1, double right1, double left2, double right2);

    // The two boxes overlap vertically by at least `share` of the lower of their heights (at
    // least 1 point).
    // Reading order of two boxes that do not stand side by side: the higher Top first, then the
    // smaller Left (NaN before every number).
    static int CompareTopDownLeftToRight(double topA, double leftA, double topB, double leftB);

    // Three-way comparison of two order keys.
    static int CompareKeys(qint64 a, qint64 b) { return a < b ? -1 : (a > b ? 1 : 0); }

    static bool SharesBand(double topA, double bottomA, double heightA, double topB, double bottomB, double heightB,
                           double share);
};

} // namespace qzo
