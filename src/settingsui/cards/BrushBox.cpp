/*
 * Draws a rounded frame whose two colours are looked up by brush key at each paint, so a changed
 * brush shows at the next repaint. The static painter holds the geometry and takes finished
 * colours, which lets widgets of other classes share the same frame.
 */
#include "settingsui/cards/BrushBox.h"

#include "settingsui/cards/SettingCardLook.h"

#include <QPainter>
#include <QPainterPath>

namespace qzo {

BrushBox::BrushBox(QString backgroundKey, QString borderKey, double borderWidth, double cornerRadius, QWidget* parent)
    : QFrame(parent)
    , m_backgroundKey(std::move(backgroundKey))
    , m_borderKey(std::move(borderKey))
    , m_borderWidth(borderWidth)
    , m_cornerRadius(cornerRadius)
{
    SettingCardLook::SetBackdropBrushes(this, {m_backgroundKey});
}

void BrushBox::PaintRoundedFrame(QPainter& painter, const QRectF& rect, const QColor& background,
                                 const QColor& border, double borderWidth, double cornerRadius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so the path moves in by half the width to keep the whole outline
    // inside the rectangle: width 2 insets by 1, and a corner radius of 12 becomes 11.
    const double half = borderWidth / 2.0;
    const QRectF inner = rect.adjusted(half, half, -half, -half);
    painter.setPen(borderWidth > 0 ? QPen(border, borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(background);
    painter.drawRoundedRect(inner, std::max(0.0, cornerRadius - half), std::max(0.0, cornerRadius - half));
}

void BrushBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = SettingCardLook::BrushColor(this, m_backgroundKey, Qt::transparent);
    const QColor border = m_controlBorder ? SettingCardLook::ControlBorderColor(this, m_borderKey)
                                          : SettingCardLook::BrushColor(this, m_borderKey, Qt::transparent);
    PaintRoundedFrame(painter, rect(), background, border, m_borderWidth, m_cornerRadius);
}

} // namespace qzo
