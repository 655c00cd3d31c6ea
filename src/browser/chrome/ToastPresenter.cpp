/*
 * Shows one toast panel at the bottom of a host widget and announces its text to assistive
 * technology. ShowToastMessage numbers the toast, styles the shared panel, starts the single timer
 * and places the panel; the timer, a replacement or CancelAndHideToast then ends it and reports
 * its number through ToastEnded. The announcement takes its own path through a second, invisible
 * label and a deferred step. An event filter on the host keeps a visible toast in place when the
 * host is resized.
 */
#include "browser/chrome/ToastPresenter.h"

#include <QAccessible>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qzo {
namespace {

QString Rgba(Color color, double opacity)
{
    // The colour's own alpha is multiplied by the opacity: an alpha of 255 at 0.95 gives 0.950.
    // The plain %4 marker writes a decimal point in all locales, as a style sheet needs.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.R)
        .arg(color.G)
        .arg(color.B)
        .arg(std::clamp(color.A / 255.0 * opacity, 0.0, 1.0), 0, 'f', 3);
}

}  // namespace

ToastPresenter::ToastPresenter(QWidget* host)
    : QObject(host)
    , m_host(host)
{
    AccessibilityUpdate = [](QAccessibleEvent* event) { QAccessible::updateAccessibility(event); };
    m_border = new QFrame(host);
    m_border->setObjectName(QStringLiteral("ToastBorder"));
    m_border->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_border->hide();
    auto* layout = new QVBoxLayout(m_border);
    layout->setContentsMargins(0, 0, 0, 0);
    m_text = new QLabel(m_border);
    m_text->setObjectName(QStringLiteral("ToastTextBlock"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_text);
    // The PDF conversion's toast: a bar that runs without a known end.
    m_progress = new QProgressBar(m_border);
    m_progress->setObjectName(QStringLiteral("ToastProgressBar"));
    // An equal minimum and maximum of 0 puts QProgressBar into its busy state.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->hide();
    layout->addWidget(m_progress);

    // Kept on screen (one transparent pixel) so that it stays in the accessibility tree.
    m_announcement = new QLabel(host);
    m_announcement->setObjectName(QStringLiteral("ToastAnnouncementTextBlock"));
    m_announcement->setGeometry(0, 0, 1, 1);
    m_announcement->setStyleSheet(QStringLiteral("color: transparent; background: transparent;"));
    m_announcement->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_announcement->show();

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_progress->hide();
        m_border->hide();
        Q_EMIT ToastHidden();
        Q_EMIT ToastEnded(m_toast);
    });

    host->installEventFilter(this);
}

quint64 ToastPresenter::ShowToastMessage(const QString& text, int durationMs, const Look& look, bool progress)
{
    // Both values are taken before the number and the timer change, as they describe the toast
    // being replaced. An inactive timer means that toast has already been reported as ended.
    const quint64 replaced = m_toast;
    const bool replacing = m_timer->isActive();
    m_toast += 1;
    m_text->setText(text);
    AnnounceToastMessage(text);

    // A scale that is not finite counts as 1.0, and the lower bound keeps the sizes positive. At a
    // scale of 2 the radius is 20, the padding 30 and 60, and the font 40 pixels.
    m_scale = std::max(0.1, std::isfinite(look.Scale) ? look.Scale : 1.0);
    const double s = m_scale;
    m_border->setStyleSheet(
        QStringLiteral("QFrame#ToastBorder { background: %1; border-radius: %2px; padding: %3px %4px; }"
                       "QLabel#ToastTextBlock { color: %5; font-size: %6px; background: transparent; }")
            .arg(Rgba(look.Foreground, 0.95))
            .arg(std::lround(10 * s))
            .arg(std::lround(15 * s))
            .arg(std::lround(30 * s))
            .arg(Rgba(look.Background, 1.0))
            .arg(std::lround(20 * s))
        + QStringLiteral("QProgressBar#ToastProgressBar { max-height: %1px; margin-top: %2px; }")
              .arg(std::lround(6 * s))
              .arg(std::lround(10 * s)));
    m_progress->setVisible(progress);

    // Restarting the single timer is the cancellation of the previous toast's wait.
    m_timer->start(std::max(0, durationMs));
    m_border->show();
    // Children of the host that were created or raised later would otherwise cover the toast.
    m_border->raise();
    // Placement follows the text, the style and the bar's visibility because the size hint depends
    // on all three.
    PlaceToast();
    // Sent only after the new toast is running, so a receiver that asks IsToastRunning about the
    // replaced number gets false.
    if (replacing)
        Q_EMIT ToastEnded(replaced);
    return m_toast;
}

void ToastPresenter::CancelAndHideToast()
{
    // Read before the stop, so that a toast whose time already ran out is not reported a second
    // time. ToastHidden is not sent on this path.
    const bool running = m_timer->isActive();
    m_timer->stop();
    m_progress->hide();
    m_border->hide();
    if (running)
        Q_EMIT ToastEnded(m_toast);
}

bool ToastPresenter::IsToastRunning(quint64 toast) const
{
    return toast == m_toast && m_timer->isActive();
}

bool ToastPresenter::IsToastVisible() const
{
    // isHidden reflects only the panel's own state, so a toast still counts as visible while its
    // host window is hidden.
    return !m_border->isHidden();
}

void ToastPresenter::AnnounceToastMessage(const QString& text)
{
    m_announcement->setText(QString());
    m_announcement->setAccessibleName(QString());
    // A newer announcement raises the counter, which makes deferred steps still waiting with an
    // older number give up. Of two quick toasts only the last is read.
    const quint64 generation = ++m_announcementGeneration;
    QPointer<QLabel> label = m_announcement;
    // A second step lets the emptied label be seen first, so a repeated text is read again.
    QTimer::singleShot(0, this, [this, label, text, generation] {
        if (!label || generation != m_announcementGeneration) {
            return;
        }
        label->setText(text);
        label->setAccessibleName(text);
        // The name is set before the events go out so that a reader asking for it gets the new
        // text. The events live on the stack, so a replacement for AccessibilityUpdate must not
        // keep the pointer.
        QAccessibleEvent nameChanged(label.data(), QAccessible::NameChanged);
        AccessibilityUpdate(&nameChanged);
        QAccessibleEvent alert(label.data(), QAccessible::Alert);
        AccessibilityUpdate(&alert);
    });
}

bool ToastPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize && IsToastVisible()) {
        PlaceToast();
    }
    // The event is only observed; the host still handles its own resize.
    return QObject::eventFilter(watched, event);
}

void ToastPresenter::PlaceToast()
{
    if (!m_host) {
        return;
    }
    const int hostWidth = m_host->width();
    const int maxWidth = std::max(1, std::min(int(std::lround(900 * m_scale)), hostWidth));
    m_border->setMaximumWidth(maxWidth);
    QSize size = m_border->sizeHint();
    size.setWidth(std::min(size.width(), maxWidth));
    // Wrapped text grows taller as the panel gets narrower, so the height is worked out for the
    // final width and is not allowed below the size hint.
    if (m_border->hasHeightForWidth()) {
        size.setHeight(std::max(size.height(), m_border->heightForWidth(size.width())));
    }
    const int bottomMargin = int(std::lround(60 * m_scale));
    // For an 800x600 host, a scale of 1 and a toast of 300x80, the position is x = (800 - 300) / 2
    // = 250 and y = 600 - 60 - 80 = 460.
    m_border->setGeometry((hostWidth - size.width()) / 2, m_host->height() - bottomMargin - size.height(),
                          size.width(), size.height());
}

}  // namespace qzo
