#pragma once

namespace qzo {

// Where a block lies on its page, in PDF points with y growing upwards (Top is the larger y).
// All blocks made from one text element of a page share one layout object.
struct KvdBlockLayout
{
    KvdBlockLayout() = default;
    KvdBlockLayout(double left, double top, double right, double bottom, double pageWidth, double pageHeight)
        : Left(left), Top(top), Right(right), Bottom(bottom), PageWidth(pageWidth), PageHeight(pageHeight)
    {
    }

    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    double PageWidth = 0;
    double PageHeight = 0;
};

} // namespace qzo
