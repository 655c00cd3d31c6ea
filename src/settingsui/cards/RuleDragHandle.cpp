/*
 * Provides the grip of a rule: a focusable widget with a move cursor and a centred icon, whose
 * surface is painted by the helper of CardIconButton. It starts no drag itself; mouse and key
 * events go on to QWidget's default handling.
 */
#include "settingsui/cards/RuleDragHandle.h"

#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/CardIconButton.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QEvent>
#include <QHBoxLayout>

namespace qzo {

RuleDragHandle::RuleDragHandle(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DragHandle"));
    setProperty("StyleClass", QStringLiteral("DragHandle"));
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends no HoverEnter or HoverLeave, and event() would have nothing
    // to react to.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::SizeAllCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    m_icon = new FontAwesomeIcon(QStringLiteral("fa-solid fa-grip-vertical"), this);
    m_icon->setObjectName(QStringLiteral("DragIcon"));
    m_icon->SetFontSize(32);
    m_icon->setProperty("ForegroundBrush", QStringLiteral("ApplicationAccentBrush"));
    m_icon->SetForeground(Color::FromArgb(SettingCardLook::FallbackAccentArgb).ToQColor());
    // Lets presses on the icon land on the handle, so the whole surface acts as one grip.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_icon, 0, Qt::AlignCenter);
}

// Only asks for a repaint; the hover events still go on to QWidget.
bool RuleDragHandle::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QWidget::event(event);
}

void RuleDragHandle::paintEvent(QPaintEvent*)
{
    CardIconButton::PaintHoverSurface(this);
}

} // namespace qzo
