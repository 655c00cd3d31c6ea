/*
 * Hides a zoom step behind a stretched snapshot of the view. CoverStep takes the picture, becomes
 * a child of the view and starts the one-shot timer; an event filter then keeps the cover at the
 * view's size until Dismiss drops the picture and the filter.
 */
#include "browser/chrome/ZoomStepCover.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace qzo {

ZoomStepCover::ZoomStepCover(int timeoutMs, QWidget* parent)
    : QWidget(parent)
    , m_timeout(new QTimer(this))
{
    setObjectName(QStringLiteral("ZoomStepCover"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    m_timeout->setSingleShot(true);
    m_timeout->setInterval(std::max(1, timeoutMs));
    connect(m_timeout, &QTimer::timeout, this, [this] { Dismiss(); });
    hide();
}

void ZoomStepCover::CoverStep(QWidget* view)
{
    // An old cover must go before the grab, because grab also renders child widgets and would
    // photograph it.
    Dismiss();
    if (!view || !view->isVisible() || view->size().isEmpty())
        return;
    m_frame = view->grab();
    if (m_frame.isNull())
        return;
    m_view = view;
    setParent(view);
    view->installEventFilter(this);
    FollowView();
    show();
    raise();
    m_timeout->start();
}

void ZoomStepCover::Dismiss()
{
    m_timeout->stop();
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = nullptr;
    m_frame = QPixmap();
    hide();
}

void ZoomStepCover::FollowView()
{
    if (m_view)
        setGeometry(m_view->rect());
}

bool ZoomStepCover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Resize) {
        FollowView();
        // Raised again so that siblings stacked above it meanwhile don't show through.
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void ZoomStepCover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_frame.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_frame);
}

} // namespace qzo
