#pragma once

#include <QPainterPath>
#include <QStringView>

namespace qzo {

// Turns SVG path data ("M0 192C0 103.6 ...") into a QPainterPath. Understands every path command
// (absolute and relative), the compact number forms ("1.5.5", "-.5", "1e-3") and packed arc flags.
// Throws std::invalid_argument for data it cannot read; nothing is drawn from half-read data.
class SvgPathParser
{
public:
    static QPainterPath Parse(QStringView data);
};

} // namespace qzo
