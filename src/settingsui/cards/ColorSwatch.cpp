/*
 * Draws a block of colour from a few stored properties. The setters store their values and request
 * a repaint, and paintEvent works out the shape, fill and border from them each time. Mouse events
 * pass through by default, so a swatch placed inside a button does not take its clicks.
 */
#include "settingsui/cards/ColorSwatch.h"

#include "settingsui/cards/SettingCardLook.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qzo {

ColorSwatch::ColorSwatch(Color color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
}

void ColorSwatch::SetSwatchColor(Color color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void ColorSwatch::SetCornerRadius(double radius, unsigned corners)
{
    m_cornerRadius = radius;
    m_corners = corners;
    update();
}

void ColorSwatch::SetInset(int inset)
{
    m_inset = inset;
    update();
}

void ColorSwatch::SetBorder(double width, Color color)
{
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void ColorSwatch::SetReadableBorder(bool readable)
{
    m_readableBorder = readable;
    update();
}

// The outline is looked up on each call, not stored, so it follows a change of the surroundings at
// the next paint.
QColor ColorSwatch::DrawnBorderColor() const
{
    const QColor color = m_borderColor.ToQColor();
    return m_readableBorder ? SettingCardLook::SwatchOutlineColor(this, color) : color;
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(m_inset, m_inset, -m_inset, -m_inset);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // The radius is limited to half the shorter side: a radius of 8 on an area 10 wide becomes 5.
    const double radius = std::min({m_cornerRadius, area.width() / 2, area.height() / 2});
    QPainterPath path;
    if (radius <= 0) {
        path.addRect(area);
    } else {
        // The rounded rectangle with square corners where a corner is not to be rounded.
        path.addRoundedRect(area, radius, radius);
        const QSizeF corner(radius, radius);
        const QPointF points[] = {area.topLeft(), area.topRight() - QPointF(radius, 0),
                                  area.bottomLeft() - QPointF(0, radius), area.bottomRight() - QPointF(radius, radius)};
        const Qt::Corner order[] = {Qt::TopLeftCorner, Qt::TopRightCorner, Qt::BottomLeftCorner, Qt::BottomRightCorner};
        // Each corner whose bit is missing gets a square of the radius's size added, which fills
        // the cut-off arc. With 0x5, bits 0 and 2 keep the two left corners round. The points and
        // the order array must list the corners in the same sequence.
        for (int i = 0; i < 4; ++i) {
            if (!(m_corners & (1u << order[i]))) {
                QPainterPath square;
                square.addRect(QRectF(points[i], corner));
                path = path.united(square);
            }
        }
    }
    painter.fillPath(path, m_color.ToQColor());
    if (m_borderWidth > 0) {
        // The pen is centred on its path, so moving the path in by half the width keeps the border
        // inside the area. With radius 8 and width 3 the path radius is 6.5, and the outer edge
        // comes out at 8 again, in line with the fill.
        const double half = m_borderWidth / 2;
        const double inner = std::max(0.0, radius - half);
        painter.setPen(QPen(DrawnBorderColor(), m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(half, half, -half, -half), inner, inner);
    }
}

} // namespace qzo
