#pragma once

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
    static bool SharesBand(double topA, double bottomA, double heightA, double topB, double bottomB, double heightB,
                           double share);
};

} // namespace qzo
