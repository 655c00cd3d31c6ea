#include "settingsui/cards/RuleDragHandle.h"

#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace qzo {

RuleDragHandle::RuleDragHandle(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DragHandle"));
    setProperty("StyleClass", QStringLiteral("DragHandle"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::SizeAllCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    m_icon = new FontAwesomeIcon(QStringLiteral("fa-solid fa-grip-vertical"), this);
    m_icon->setObjectName(QStringLiteral("DragIcon"));
    m_icon->SetFontSize(32);
    m_icon->setProperty("ForegroundBrush", QStringLiteral("ApplicationAccentBrush"));
    m_icon->SetForeground(Color::FromArgb(SettingCardLook::FallbackAccentArgb).ToQColor());
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_icon, 0, Qt::AlignCenter);
}

bool RuleDragHandle::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QWidget::event(event);
}

void RuleDragHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = underMouse() ? SettingCardLook::BrushColor(this, QStringLiteral("CardActiveBrush"), Qt::transparent)
                                           : QColor(Qt::transparent);
    BrushBox::PaintRoundedFrame(painter, rect(), background, Qt::transparent, 0, 4);
    if (hasFocus()) {
        painter.setPen(QPen(SettingCardLook::RetrieveAccentColor(this).ToQColor(), 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 4, 4);
    }
}

} // namespace qzo
