#include "settingsui/cards/ScaleSlider.h"

#include "settingsui/cards/SettingCardLook.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace qzo {

ScaleSlider::ScaleSlider(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ScaleSlider"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(400);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ScaleSlider::SetRange(double minimum, double maximum)
{
    if (minimum > maximum)
        throw std::invalid_argument("the minimum of a slider is above its maximum");
    m_minimum = minimum;
    m_maximum = maximum;
    SetValue(m_value);
}

void ScaleSlider::SetValue(double value)
{
    const double limited = std::clamp(value, m_minimum, m_maximum);
    if (limited == m_value)
        return;
    m_value = limited;
    update();
    Q_EMIT ValueChanged(m_value);
}

QSize ScaleSlider::sizeHint() const
{
    return QSize(400, 40);
}

void ScaleSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = SettingCardLook::RetrieveAccentColor(this).ToQColor();
    const QColor track = SettingCardLook::BrushColor(this, QStringLiteral("CardBorderBrush"), QColor(0xE0, 0xE0, 0xE0));
    const double span = m_maximum - m_minimum;
    const double fraction = span > 0 ? (m_value - m_minimum) / span : 0.0;
    const double middle = height() / 2.0;
    const double thumb = 20;
    const double left = thumb / 2, right = width() - thumb / 2;
    const double x = left + fraction * (right - left);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(QRectF(left, middle - 3, right - left, 6), 3, 3);
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(left, middle - 3, x - left, 6), 3, 3);
    painter.drawEllipse(QPointF(x, middle), thumb / 2, thumb / 2);
    if (hasFocus()) {
        painter.setPen(QPen(accent, 2, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(x, middle), thumb / 2 + 4, thumb / 2 + 4);
    }
}

void ScaleSlider::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        SetValue(m_value - m_smallChange);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        SetValue(m_value + m_smallChange);
        break;
    case Qt::Key_PageDown:
        SetValue(m_value - m_largeChange);
        break;
    case Qt::Key_PageUp:
        SetValue(m_value + m_largeChange);
        break;
    case Qt::Key_Home:
        SetValue(m_minimum);
        break;
    case Qt::Key_End:
        SetValue(m_maximum);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace qzo
