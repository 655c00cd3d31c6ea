/*
 * Tracks the pointer over one popup window and catches its zoom keys through an event filter,
 * while a timer scrolls the content when the pointer rests near an edge. Attach starts both. The
 * filter writes m_pointer and the timer reads it together with m_zoom, so scrolling continues
 * without further mouse moves. A zoom key goes through StepZoom to ApplyAppZoomCenter, which
 * rescales the content and then moves the scroll bars. The filter consumes zoom keys but lets
 * pointer events through.
 */
#include "settingsui/popups/PopupWindowInteractionBehavior.h"

#include "core/EventReceiver.h"
#include "core/zoom/ZoomLevelUtilities.h"
#include "settingsui/popups/LayoutTransformHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace qzo {

PopupWindowInteractionBehavior::PopupWindowInteractionBehavior(QWidget* window, QScrollArea* scrollArea,
                                                               LayoutTransformHost* scaledContent)
    : QObject(window)
    , m_window(window)
    , m_scrollArea(scrollArea)
    , m_scaledContent(scaledContent)
{
    m_timer.setInterval(TickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &PopupWindowInteractionBehavior::OnEdgeScrollTick);
}

void PopupWindowInteractionBehavior::Attach()
{
    // The filter sits on the application because one on the window alone wouldn't see the events
    // that go to its child widgets.
    qApp->installEventFilter(this);
    m_timer.start();
}

double PopupWindowInteractionBehavior::StepZoom(double zoom, double delta)
{
    // Rounding after each step keeps binary errors of 0.1 from adding up. Clamping makes the
    // lowest zoom exactly MinimumZoom, which OnEdgeScrollTick compares against.
    return std::clamp(ZoomLevelUtilities::RoundToOneDecimal(zoom + delta), MinimumZoom, MaximumZoom);
}

double PopupWindowInteractionBehavior::EdgeScrollSpeed(double size, double position)
{
    // With size 1000 the zone is 120 deep: position 60 has depth 0.5 and gives -50 * 0.25 = -12.5,
    // and position 1000 gives 50. A size of 0 at position 0 meets neither condition, so nothing is
    // divided by zero.
    const double zone = EdgeZoneFraction * size;
    if (position < zone) {
        const double depth = 1.0 - position / zone;
        return -MaximumEdgeSpeed * depth * depth;
    }
    const double farEdge = (1.0 - EdgeZoneFraction) * size;
    if (position > farEdge) {
        const double depth = (position - farEdge) / (size - farEdge);
        return MaximumEdgeSpeed * depth * depth;
    }
    return 0.0;
}

QPointF PopupWindowInteractionBehavior::CenteredZoomOffset(QPointF offset, QSizeF viewport, double oldZoom, double newZoom)
{
    // Dividing by the old zoom gives the centre in unscaled content units. With offset 0 and a
    // viewport 800 wide, going from 1.0 to 2.0 keeps point 400 centred at offset 400 * 2 - 400 =
    // 400. Going from 2.0 to 1.0 at offset 0 would give 200 - 400 = -200, which is cut to 0.
    const double cx = (offset.x() + viewport.width() / 2.0) / oldZoom;
    const double cy = (offset.y() + viewport.height() / 2.0) / oldZoom;
    return QPointF(std::max(0.0, cx * newZoom - viewport.width() / 2.0), std::max(0.0, cy * newZoom - viewport.height() / 2.0));
}

void PopupWindowInteractionBehavior::ChangeApplicationZoom(double delta)
{
    const double old = m_zoom;
    m_zoom = StepZoom(old, delta);
    ApplyAppZoomCenter(old, m_zoom);
}

void PopupWindowInteractionBehavior::ApplyAppZoomCenter(double oldZoom, double newZoom)
{
    // The offset is read and the target worked out before the rescale, because a change of content
    // size can move the scroll bars.
    const QPointF offset(m_scrollArea->horizontalScrollBar()->value(), m_scrollArea->verticalScrollBar()->value());
    const QSizeF viewport = m_scrollArea->size();
    const QPointF target = CenteredZoomOffset(offset, viewport, oldZoom, newZoom);
    m_scaledContent->SetScale(newZoom);
    // The scroll range follows the new size once the scroll area has seen it.
    QEvent layoutRequest(QEvent::LayoutRequest);
    // Sent rather than posted, so it is handled before the next line. setValue limits its argument
    // to the current range, and with the old range a zoom in could stop short of the target.
    QCoreApplication::sendEvent(m_scrollArea, &layoutRequest);
    m_scrollArea->horizontalScrollBar()->setValue(int(std::lround(target.x())));
    m_scrollArea->verticalScrollBar()->setValue(int(std::lround(target.y())));
}

void PopupWindowInteractionBehavior::OnEdgeScrollTick()
{
    if (m_zoom <= MinimumZoom || !m_window->isActiveWindow() || std::isnan(m_pointer.x()) || std::isnan(m_pointer.y()))
        return;
    const double width = m_window->width();
    const double height = m_window->height();
    const double x = m_pointer.x();
    const double y = m_pointer.y();
    // While a mouse button is held, moves can report positions outside the window; these don't
    // scroll.
    if (x < 0 || x > width || y < 0 || y > height)
        return;
    const double dx = EdgeScrollSpeed(width, x);
    const double dy = EdgeScrollSpeed(height, y);
    if (dx == 0 && dy == 0)
        return;
    QScrollBar* horizontal = m_scrollArea->horizontalScrollBar();
    QScrollBar* vertical = m_scrollArea->verticalScrollBar();
    // The furthest offset is what sticks out beyond the window: content 1500 wide in a window of
    // 1000 scrolls to 500 at most, and content that fits gives 0.
    const double maxX = std::max(0.0, m_scaledContent->width() - width);
    const double maxY = std::max(0.0, m_scaledContent->height() - height);
    const double nx = std::clamp(horizontal->value() + dx, 0.0, maxX);
    const double ny = std::clamp(vertical->value() + dy, 0.0, maxY);
    horizontal->setValue(int(std::lround(nx)));
    vertical->setValue(int(std::lround(ny)));
}

bool PopupWindowInteractionBehavior::OnKeyDown(QKeyEvent* event)
{
    // Other modifiers may be held too, so a plus typed with Shift still counts. Key_Equal covers
    // keyboards where plus shares that key and Shift isn't pressed.
    if (!(event->modifiers() & Qt::AltModifier))
        return false;
    double delta = 0;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_BracketLeft:
        delta = ZoomStep;
        break;
    case Qt::Key_Minus:
    case Qt::Key_BracketRight:
        delta = -ZoomStep;
        break;
    default:
        return false;
    }
    ChangeApplicationZoom(delta);
    event->accept();
    return true;
}

bool PopupWindowInteractionBehavior::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Returning false leaves the event to the window. Once stopped, the timer runs again only
    // after another Attach.
    if (watched == m_window && (type == QEvent::Close || type == QEvent::Hide)) {
        m_timer.stop();  // a dialog that is done hides without a close event
        return false;
    }
    // Every event of the application passes here: the cheap test goes first.
    if (type != QEvent::MouseMove && type != QEvent::Leave && type != QEvent::KeyPress)
        return false;
    QWidget* widget = EventReceiver::AsWidget(watched);
    if (!widget)
        return false;
    // Pointer events count where the window system delivers them, not again in the copies that
    // the magnifier hands on to the content; keys also reach the magnified content.
    const bool inWindow = widget == m_window || m_window->isAncestorOf(widget);
    if (!inWindow && !(type == QEvent::KeyPress && m_scaledContent->ContainsWidget(widget)))
        return false;
    switch (type) {
    case QEvent::MouseMove:
        // The event may belong to any child widget, so its global position is mapped to give
        // window coordinates in every case.
        m_pointer = m_window->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition());
        return false;
    // Leaving a child says nothing about the window, as the pointer may just have crossed to a
    // sibling. Only the window's own Leave makes the position unknown, which also halts edge
    // scrolling.
    case QEvent::Leave:
        if (widget == m_window)
            m_pointer = QPointF(qQNaN(), qQNaN());
        return false;
    case QEvent::KeyPress:
        // Looked at once, at the key's first receiver.
        if (widget != QApplication::focusWidget() && !(QApplication::focusWidget() == nullptr && widget == m_window))
            return false;
        return OnKeyDown(static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

} // namespace qzo
