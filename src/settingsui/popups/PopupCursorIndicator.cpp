/*
 * Stands in for the mouse cursor with a small icon widget that is moved about inside its parent.
 * Configure fixes size, icon and colours for a scale, and UpdatePosition then uses that size to
 * place the widget. It starts hidden and appears with the first known position.
 */
#include "settingsui/popups/PopupCursorIndicator.h"

#include "core/icons/FontAwesomeIcon.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

// Both sides are multiplied by the scale in Configure: at 1.5 the widget is 42 wide and the icon
// 30, which leaves (42 - 30) / 2 = 6 on each side.
constexpr double IndicatorSide = 28;
constexpr double IconSide = 20;
constexpr double HotSpotFraction = 0.18;

} // namespace

PopupCursorIndicator::PopupCursorIndicator(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CursorIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon = new FontAwesomeIcon(QStringLiteral("fa-solid fa-arrow-pointer"), this);
    m_icon->setObjectName(QStringLiteral("CursorIndicatorIcon"));
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    Configure(QStringLiteral("fa-solid fa-arrow-pointer"), Color::FromArgb(0xFF55A012), 1.0, false);
    hide();
}

void PopupCursorIndicator::Configure(const QString& icon, Color accent, double scale, bool frameEnabled)
{
    m_scale = scale;
    m_accent = accent.ToQColor();
    m_frameEnabled = frameEnabled;
    const int side = int(std::lround(IndicatorSide * scale));
    const int iconSide = int(std::lround(IconSide * scale));
    setFixedSize(side, side);
    m_icon->SetIcon(icon);
    m_icon->SetFontSize(IconSide * scale);
    m_icon->SetForeground(m_accent);
    m_icon->setGeometry((side - iconSide) / 2, (side - iconSide) / 2, iconSide, iconSide);
    update();
}

QPointF PopupCursorIndicator::IndicatorPosition(QPointF pointer, QSizeF window, QSizeF indicator)
{
    // For a pointer at x = 100 and a width of 28, left is 100 - 0.18 * 28 = 94.96, which
    // UpdatePosition rounds to 95. The limits let the indicator slide just out of view on either
    // side, but no further.
    const double left = std::clamp(pointer.x() - HotSpotFraction * indicator.width(), -indicator.width(), window.width());
    const double top = std::clamp(pointer.y() - HotSpotFraction * indicator.height(), -indicator.height(), window.height());
    return QPointF(left, top);
}

void PopupCursorIndicator::UpdatePosition(QPointF position, QSizeF windowSize)
{
    // NaN in either coordinate means that the pointer is unknown. It has to be caught before the
    // rounding below, which has no defined result for NaN.
    if (std::isnan(position.x()) || std::isnan(position.y())) {
        hide();
        return;
    }
    const QPointF topLeft = IndicatorPosition(position, windowSize, QSizeF(size()));
    move(int(std::lround(topLeft.x())), int(std::lround(topLeft.y())));
    show();
    raise();
}

void PopupCursorIndicator::paintEvent(QPaintEvent*)
{
    if (!m_frameEnabled)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = 1.5 * m_scale;
    painter.setPen(QPen(m_accent, border));
    painter.setBrush(QColor::fromRgba(0xD9FFFFFF));
    // A pen draws half its width on each side of the path, so the plate is inset by half the
    // border to keep the stroke inside the widget: 1.5 at scale 2, where the border is 3.
    const QRectF plate = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.drawRoundedRect(plate, 6 * m_scale, 6 * m_scale);
}

} // namespace qzo
