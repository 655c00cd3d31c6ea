#include "reading/LineBandWindow.h"

#include <QPaintEvent>
#include <QPainter>

namespace qzo {

LineBandWindow::LineBandWindow(QWidget* owner, Paint paint)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus
                         | Qt::NoDropShadowWindowHint)
    , m_owner(owner)
    , m_paint(std::move(paint))
{
    setObjectName(QStringLiteral("LineBand"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void LineBandWindow::ShowOver(const QRect& area)
{
    const QRect onScreen(m_owner->mapToGlobal(area.topLeft()), area.size());
    if (geometry() != onScreen)
        setGeometry(onScreen);
    if (isHidden())
        show();
    else
        update();
}

QPoint LineBandWindow::OriginInOwner() const
{
    return mapToGlobal(QPoint()) - m_owner->mapToGlobal(QPoint());
}

void LineBandWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_paint)
        m_paint(painter, event->rect());
}

// `area` is in the coordinates of the parent of `widget`.
bool LineBandWindow::DrawsOver(const QWidget& widget, const QRect& area)
{
    if (widget.isHidden() || widget.isWindow())
        return false;
    const QRect local = area.translated(-widget.pos()).intersected(widget.rect());
    if (local.isEmpty() || (!widget.mask().isEmpty() && !widget.mask().intersects(local)))
        return false;
    bool container = false;
    for (const QObject* object : widget.children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (!child || child->isHidden() || child->isWindow())
            continue;
        container = true;
        if (DrawsOver(*child, local))
            return true;
    }
    if (widget.autoFillBackground() || widget.testAttribute(Qt::WA_StyledBackground)
        || widget.testAttribute(Qt::WA_OpaquePaintEvent))
        return true;
    if (container)
        return false;  // only its children draw, and none of them here
    // A plain widget without a background of its own (a layer that only holds other widgets, such
    // as the window's cursor canvas) paints nothing itself.
    if (widget.metaObject() == &QWidget::staticMetaObject)
        return false;
    // A bare layer that lets the pointer through and has no background of its own draws nothing.
    return !(widget.testAttribute(Qt::WA_TransparentForMouseEvents) && widget.testAttribute(Qt::WA_NoSystemBackground));
}

bool LineBandWindow::IsCovered(const QWidget& widget, const QRect& area)
{
    QRect inParent = area;
    for (const QWidget* level = &widget; level && !level->isWindow(); level = level->parentWidget()) {
        const QWidget* parent = level->parentWidget();
        if (!parent)
            break;
        inParent = inParent.translated(level->pos());
        const QObjectList& siblings = parent->children();
        // Children later in the list are stacked above the earlier ones.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(level)) + 1; i > 0 && i < siblings.size(); ++i) {
            const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
            if (sibling && DrawsOver(*sibling, inParent))
                return true;
        }
        inParent = inParent.intersected(parent->rect());
    }
    return false;
}

} // namespace qzo
