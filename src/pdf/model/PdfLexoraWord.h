#pragma once

#include <QString>

#include <algorithm>
#include <cmath>

namespace qzo {

// One word of a page in PDF user space (y grows upwards, so Top >= Bottom for a sound box).
// A value: lists hold copies, and stages identify a word by SourceIndex, text and position.
struct PdfLexoraWord
{
    QString Text;
    QString FontName;
    double Left = 0.0;
    double Right = 0.0;
    double Top = 0.0;
    double Bottom = 0.0;
    double PointSize = 0.0;
    double BaselineY = 0.0;
    qint32 SourceIndex = 0;
    bool IsBold = false;

    double Width() const { return std::max(0.0, Right - Left); }
    double Height() const { return std::max(0.0, Top - Bottom); }
    double CenterX() const { return (Left + Right) / 2.0; }
    double CenterY() const { return (Top + Bottom) / 2.0; }
    // The vertical position of every line rule: the baseline when finite, else the box centre.
    double LineY() const { return std::isfinite(BaselineY) ? BaselineY : CenterY(); }
};

} // namespace qzo
