/*
 * Moves a single ring widget to whichever control holds the keyboard focus. A focus change drops
 * the old event filters, picks the new target, moves the overlay into the right container and
 * installs filters from the control up to that container. Events seen by those filters lead to
 * Follow, which recomputes the geometry, and paintEvent then draws the ring inside it. m_target is
 * the shared state: while it is null the overlay is hidden and paints nothing.
 */
#include "settingsui/cards/FocusMarkOverlay.h"

#include "settingsui/cards/SettingCardLook.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace qzo {

FocusMarkOverlay::FocusMarkOverlay(QWidget* scope)
    : QWidget(scope)
    , m_scope(scope)
{
    setObjectName(QStringLiteral("FocusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

FocusMarkOverlay::~FocusMarkOverlay()
{
    Unwatch();
}

QWidget* FocusMarkOverlay::MarkedWidget() const
{
    return isVisibleTo(parentWidget()) ? m_target.data() : nullptr;
}

QColor FocusMarkOverlay::MarkColor() const
{
    return m_target ? SettingCardLook::FocusMarkColor(m_target) : QColor();
}

// Needs a non-null m_target; its callers check that first. A named frame counts only when it is
// the control itself or one of its ancestors, else the control is outlined.
QWidget* FocusMarkOverlay::Outlined() const
{
    auto* around = qobject_cast<QWidget*>(m_target->property("FocusMarkAround").value<QObject*>());
    return around && (around == m_target || around->isAncestorOf(m_target)) ? around : m_target.data();
}

// Walks up from the control and stops at the first widget whose parent is the viewport of a scroll
// area, so the innermost scroll area wins when several are nested.
QWidget* FocusMarkOverlay::ContainerFor(QWidget* control) const
{
    // The scrolled content that holds the control, so the mark scrolls with it.
    for (QWidget* w = control->parentWidget(); w && w != m_scope; w = w->parentWidget()) {
        QWidget* viewport = w->parentWidget();
        auto* area = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
        if (area && area->viewport() == viewport)
            return w;
    }
    return m_scope;
}

void FocusMarkOverlay::OnFocusChanged(QWidget* now)
{
    Unwatch();
    // The scope itself is not its own ancestor and so gets no mark. Controls that take focus by
    // click alone lack the TabFocus bit and get none either.
    const bool marked = now && m_scope && m_scope->isAncestorOf(now) && now != this
                        && (now->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    m_target = marked ? now : nullptr;
    if (!m_target) {
        hide();
        return;
    }
    QWidget* container = ContainerFor(now);
    // setParent hides a widget, so the overlay stays invisible here until Follow shows it again.
    if (parentWidget() != container)
        setParent(container);
    // The ancestors are watched as well because moving one of them shifts the control within the
    // container without any Move event on the control itself. The container is left out, since the
    // overlay moves along with it.
    for (QWidget* w = now; w && w != container; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
    Follow();
}

void FocusMarkOverlay::Unwatch()
{
    for (const QPointer<QWidget>& w : std::as_const(m_watched)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_watched.clear();
}

void FocusMarkOverlay::Follow()
{
    QWidget* container = parentWidget();
    if (!m_target || !container || !m_target->isVisible()) {
        hide();
        return;
    }
    // The overlay reaches 5 beyond the outlined box on each side: a box at (20, 10) sized 100 x 40
    // gives an overlay at (15, 5) sized 110 x 50.
    const int margin = Gap + RingWidth;
    const QWidget* outlined = Outlined();
    // A text goes by the box of its text, without the margin that spaces it from what follows.
    const QRect own = qobject_cast<const QLabel*>(outlined) ? outlined->contentsRect() : outlined->rect();
    const QRect target(outlined->mapTo(container, own.topLeft()), own.size());
    setGeometry(target.adjusted(-margin, -margin, margin, margin));
    show();
    raise();
    update();
}

bool FocusMarkOverlay::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        if (watched != this)
            Follow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusMarkOverlay::paintEvent(QPaintEvent*)
{
    if (!m_target)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QVariant ownRadius = Outlined()->property("FocusMarkRadius");
    // The pen is centred on its path, so the path runs 1.5 inside the overlay's edge and 3.5
    // outside the control. A control radius of 8 thus becomes 8 + 2 + 1.5 = 11.5, which keeps both
    // curves concentric; the cap at half the height suits low controls.
    const double radius = (ownRadius.isValid() ? ownRadius.toDouble() : 8.0) + Gap + RingWidth / 2.0;
    const double half = RingWidth / 2.0;
    const QRectF ring = QRectF(rect()).adjusted(half, half, -half, -half);
    painter.setPen(QPen(MarkColor(), RingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, std::min(radius, ring.height() / 2), std::min(radius, ring.height() / 2));
}

} // namespace qzo
