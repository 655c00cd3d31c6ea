/*
 * Shows a round expander button with a strip of five transport buttons above it that folds and
 * unfolds. Clicks on the strip go to a listener; the expander flips the expanded state, which
 * starts a coroutine that shows or hides the strip with a fade. A sequence number shared by these
 * coroutines lets a newer change end an older one at its next wake-up. Positions are computed by
 * hand from one scale factor, and the widget mask follows them, so a change to the strip's place
 * or visibility has to pass through LayOutParts.
 */
#include "reading/MediaControlBar.h"

#include "webview/HostAwaiters.h"
#include "webview/HostClock.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "core/listeners/IMediaControlBarListener.h"

#include <QEasingCurve>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

// Sizes at scale 1. A button must hold its disc at full hover growth, because a child widget is
// clipped to its parent: 78 * 1.18 gives 92 within 94, and for the expander 78 * 1.12 gives 87
// within 88.
constexpr int TransportButtonSize = 94;
constexpr int TransportButtonMargin = 8;
constexpr int DiscSize = 78;
constexpr int TransportIconSize = 56;
constexpr int ExpanderIconSize = 42;
constexpr double TransportHoverScale = 1.18;
constexpr double ExpanderHoverScale = 1.12;
constexpr int ExpanderButtonSize = 88; // room for the disc grown under the pointer
constexpr int ExpanderBottomMargin = 10;
constexpr int ButtonBarBottomMargin = 14;
constexpr int ChromeRadius = 18;
constexpr int ChromePaddingX = 8;
constexpr int ChromePaddingY = 6;

const QString ExpandIcon = QStringLiteral("fa-solid fa-angle-up");
const QString FoldIcon = QStringLiteral("fa-solid fa-angle-down");

struct TransportButtonInfo
{
    const char* Name;
    const char* Icon;
};

// The position in this table is the index OnTransportClick receives, so reordering the entries
// means reordering its cases too.
const std::array<TransportButtonInfo, 5> TransportButtonInfos{{
    {"ArrowLeft", "fa-solid fa-circle-arrow-left"},
    {"ArrowRight", "fa-solid fa-circle-arrow-right"},
    {"Minus", "fa-solid fa-circle-play"},
    {"ArrowUp", "fa-solid fa-circle-arrow-up"},
    {"ArrowDown", "fa-solid fa-circle-arrow-down"},
}};

} // namespace

// ---- Disc and button ---------------------------------------------------------------------------

MediaControlDisc::MediaControlDisc(QWidget* parent) : QWidget(parent)
{
    // Lets the pointer reach the button beneath, which handles hover and clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// No fill means that nothing is drawn, which is the state before the first call.
void MediaControlDisc::SetFill(std::optional<QColor> fill)
{
    m_fill = fill;
    update();
}

void MediaControlDisc::paintEvent(QPaintEvent*)
{
    if (!m_fill)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*m_fill);
    painter.drawEllipse(rect());
}

MediaControlButton::MediaControlButton(
    const QString& name, int size, int discSize, int iconSize, double hoverScale, QWidget* parent)
    : QAbstractButton(parent)
    , m_disc(new MediaControlDisc(this))
    , m_image(new FontAwesomeIcon(this))
    , m_size(size)
    , m_discSize(discSize)
    , m_iconSize(iconSize)
    , m_hoverScale(hoverScale)
{
    setObjectName(name + QStringLiteral("Button"));
    m_disc->setObjectName(name + QStringLiteral("Ellipse"));
    m_image->setObjectName(name + QStringLiteral("Image"));
    // A click must not take the keyboard focus away from the widget that has it.
    setFocusPolicy(Qt::NoFocus);
    SetScale(1.0);
}

// Works from the unscaled sizes each time, so repeated calls do not add up rounding errors. Scale
// 0.5 gives a button of 47, a disc of 39 and a symbol of 28. The button is resized before its
// parts, as they are centred on its current size, and a button under the pointer stays enlarged.
void MediaControlButton::SetScale(double scale)
{
    m_scale = scale;
    const int side = std::max(1, qRound(m_size * scale));
    setFixedSize(side, side);
    ApplyHoverScale(underMouse() ? m_hoverScale : 1.0);
}

// The override has to exist even though it is empty, because paintEvent is pure virtual in
// QAbstractButton.
void MediaControlButton::paintEvent(QPaintEvent*)
{
    // The disc and the symbol draw themselves; the button itself is transparent.
}

void MediaControlButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    ApplyHoverScale(m_hoverScale);
}

void MediaControlButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    ApplyHoverScale(1.0);
}

// Only the disc and the symbol grow; the button keeps its size, so its neighbours in the row do
// not move. At scale 1 the hovered disc is 92 wide and sits 1 pixel from the button's edge.
void MediaControlButton::ApplyHoverScale(double hoverScale)
{
    const int disc = std::max(1, qRound(m_discSize * m_scale * hoverScale));
    const int icon = std::max(1, qRound(m_iconSize * m_scale * hoverScale));
    m_disc->setGeometry((width() - disc) / 2, (height() - disc) / 2, disc, disc);
    m_image->SetFontSize(icon);
    m_image->setGeometry((width() - icon) / 2, (height() - icon) / 2, icon, icon);
}

// ---- Bar ---------------------------------------------------------------------------------------

MediaControlBar::MediaControlBar(IHostClock& clock, QWidget* parent) : QWidget(parent), m_clock(clock)
{
    setObjectName(QStringLiteral("MainMediaControlBar"));

    m_buttonBar = new QWidget(this);
    m_buttonBar->setObjectName(QStringLiteral("ButtonBar"));
    // A child widget has no opacity of its own to animate, so the fade drives this effect through
    // its "opacity" property. It starts at 0, which matches the folded state.
    m_opacity = new QGraphicsOpacityEffect(m_buttonBar);
    m_opacity->setOpacity(0);
    m_buttonBar->setGraphicsEffect(m_opacity);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(int(FadeDuration.count()));
    m_fade->setEasingCurve(QEasingCurve::InOutCubic);

    auto* barLayout = new QHBoxLayout(m_buttonBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    m_chrome = new QWidget(m_buttonBar);
    m_chrome->setObjectName(QStringLiteral("ButtonBarChrome"));
    // The filter lets this class paint the strip's background while the chrome stays a plain
    // QWidget.
    m_chrome->installEventFilter(this);
    barLayout->addWidget(m_chrome);
    auto* row = new QHBoxLayout(m_chrome);
    for (std::size_t i = 0; i < m_transport.size(); ++i) {
        auto* button = new MediaControlButton(QString::fromLatin1(TransportButtonInfos[i].Name), TransportButtonSize,
            DiscSize, TransportIconSize, TransportHoverScale, m_chrome);
        button->setProperty("styleClass", QStringLiteral("MediaButton"));
        button->Image()->SetIcon(QString::fromLatin1(TransportButtonInfos[i].Icon));
        button->Image()->SetForeground(Qt::white);
        row->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, [this, i] { OnTransportClick(int(i)); });
        m_transport[i] = button;
    }
    m_buttonBar->hide();

    m_expander = new MediaControlButton(
        QStringLiteral("Expander"), ExpanderButtonSize, DiscSize, ExpanderIconSize, ExpanderHoverScale, this);
    m_expander->setProperty("styleClass", QStringLiteral("ExpanderButtonStyle"));
    m_expander->Disc()->SetFill(QColor(0, 0, 0, 0xE0));
    m_expander->Image()->SetIcon(ExpandIcon);
    m_expander->Image()->SetForeground(Qt::white);
    connect(m_expander, &QAbstractButton::clicked, this, &MediaControlBar::ExpanderButton_Click);

    // Comes last because it reaches into the chrome's layout, the five buttons and the expander,
    // all of which must exist by now.
    SetScale(1.0);
}

int MediaControlBar::Scaled(int value) const
{
    return std::max(1, qRound(value * m_scale));
}

void MediaControlBar::SetScale(double scale)
{
    // A scale that is not a number, infinite or below 0.1 falls back to 1.
    m_scale = std::isfinite(scale) && scale >= 0.1 ? scale : 1.0;
    // Each button keeps its margin on both sides: half the spacing between two, and at the ends.
    auto* row = static_cast<QHBoxLayout*>(m_chrome->layout());
    row->setContentsMargins(Scaled(ChromePaddingX + TransportButtonMargin), Scaled(ChromePaddingY),
        Scaled(ChromePaddingX + TransportButtonMargin), Scaled(ChromePaddingY));
    row->setSpacing(Scaled(2 * TransportButtonMargin));
    for (MediaControlButton* button : m_transport)
        button->SetScale(m_scale);
    m_expander->SetScale(m_scale);
    // The strip may be hidden (folded), where Qt does not redo its layout by itself.
    row->invalidate();
    m_chrome->updateGeometry();
    m_buttonBar->layout()->invalidate();
    updateGeometry();
    // The buttons have their new sizes by now, so the size hint is current. LayOutParts is called
    // as well because a resize to the same size sends no resize event.
    resize(sizeHint());
    LayOutParts();
}

// The room for the strip is counted even while it is folded, so unfolding does not resize the bar.
// At scale 1 the strip is 5 * 94 + 4 * 16 + 2 * 16 = 566 wide and 94 + 2 * 6 = 106 high, and the
// total height is 106 + 14 + 88 + 10 = 218.
QSize MediaControlBar::sizeHint() const
{
    const QSize strip = m_buttonBar->sizeHint();
    const int expander = m_expander->width();
    return {std::max(strip.width(), expander),
        strip.height() + Scaled(ButtonBarBottomMargin) + expander + Scaled(ExpanderBottomMargin)};
}

void MediaControlBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutParts();
}

// Places the parts from the bottom edge upwards. In a bar of 566 by 218 at scale 1 the expander's
// top is at 218 - 10 - 88 = 120 and the strip's at 120 - 14 - 106 = 0, plus the offset. m_offset
// is kept unscaled and a positive value moves the strip down. The mask is taken from these
// geometries, so it is updated last.
void MediaControlBar::LayOutParts()
{
    const QSize strip = m_buttonBar->sizeHint();
    const int expander = m_expander->width();
    const int expanderTop = height() - Scaled(ExpanderBottomMargin) - expander;
    m_expander->move((width() - expander) / 2, expanderTop);
    m_buttonBar->setGeometry((width() - strip.width()) / 2,
        expanderTop - Scaled(ButtonBarBottomMargin) - strip.height() + qRound(m_offset * m_scale), strip.width(), strip.height());
    UpdateMask();
}

void MediaControlBar::UpdateMask()
{
    // Only the expander and the unfolded strip take the pointer; the page shows through the rest.
    QRegion region(m_expander->geometry());
    if (!m_buttonBar->isHidden())
        region += m_buttonBar->geometry();
    setMask(region);
}

bool MediaControlBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chrome && event->type() == QEvent::Paint) {
        PaintChrome(m_chrome);
        // Stops the event here, so the chrome's own painting does not follow.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MediaControlBar::PaintChrome(QWidget* chrome)
{
    QPainter painter(chrome);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_chromeFill);
    painter.drawRoundedRect(chrome->rect(), Scaled(ChromeRadius), Scaled(ChromeRadius));
}

// The two colours swap roles on the buttons: the background colour draws the symbols and the
// foreground colour fills the discs, both made opaque. The strip behind them gets the foreground
// at half brightness, for example 200 becomes 100. Setting m_background also switches on the icon
// changes at the end of folding and unfolding.
void MediaControlBar::SetColor(const QColor& foreground, const QColor& background)
{
    m_background = background;
    QColor symbol = background;
    symbol.setAlpha(255);
    QColor disc = foreground;
    disc.setAlpha(255);
    for (MediaControlButton* button : m_transport) {
        button->Image()->SetForeground(symbol);
        button->Disc()->SetFill(disc);
    }
    SetExpanderIcon(m_expanded);
    m_expander->Image()->SetForeground(symbol);
    m_expander->Disc()->SetFill(disc);
    m_chromeFill = QColor(foreground.red() / 2, foreground.green() / 2, foreground.blue() / 2, ChromeAlpha);
    m_chrome->update();
}

void MediaControlBar::SetExpanderIcon(bool expanded)
{
    m_expander->Image()->SetIcon(expanded ? FoldIcon : ExpandIcon);
}

void MediaControlBar::SetExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // Makes the number held by a waiting coroutine out of date. The new coroutine runs up to its
    // first wait before the signal goes out, so listeners see the new state while the fade is
    // still to finish.
    const int sequence = ++m_sequence;
    if (expanded)
        ShowButtonBar(sequence);
    else
        HideButtonBar(sequence);
    Q_EMIT ExpandedChanged();
}

void MediaControlBar::ExpanderButton_Click()
{
    SetExpanded(!m_expanded);
}

// Without a listener the click has no effect.
void MediaControlBar::OnTransportClick(int index)
{
    if (!m_listener)
        return;
    switch (index) {
    case 0:
        m_listener->OnBackClick();
        break;
    case 1:
        m_listener->OnForwardClick();
        break;
    case 2:
        m_listener->OnPlayPauseClick();
        break;
    case 3:
        m_listener->OnUpClick();
        break;
    case 4:
        m_listener->OnDownClick();
        break;
    default:
        break;
    }
}

void MediaControlBar::FadeTo(double opacity)
{
    m_targetOpacity = opacity;
    m_fade->stop();
    // Starts from the opacity now on screen, so reversing a half-done fade does not jump: a fold
    // that comes at 0.6 runs from 0.6 to 0.
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(opacity);
    m_fade->start();
}

void MediaControlBar::SetOffset(int offset)
{
    m_offset = offset;
    LayOutParts();
}

// The strip is shown at its hidden offset and given time to settle before the fade begins. The
// number is compared after each wait, since SetExpanded can run in between: if unfolding 1 is
// waiting when fold 2 arrives, it wakes to 1 against 2 and leaves the strip alone.
QCoro::Task<> MediaControlBar::ShowButtonBar(int sequence)
{
    m_buttonBar->show();
    SetOffset(HiddenOffset);
    co_await GuardedHostDelay{m_clock, LayoutSettleDelay, this};
    // A fold that came meanwhile owns the strip now: this unfolding ends here.
    if (sequence != m_sequence)
        co_return;
    FadeTo(1);
    SetOffset(0);
    co_await GuardedHostDelay{m_clock, FadeDuration, this};
    if (sequence == m_sequence && m_background)
        SetExpanderIcon(true);
}

QCoro::Task<> MediaControlBar::HideButtonBar(int sequence)
{
    FadeTo(0);
    SetOffset(HiddenOffset);
    co_await GuardedHostDelay{m_clock, FadeDuration, this};
    // An unfolding that came within the fade keeps its buttons.
    if (sequence != m_sequence)
        co_return;
    // Hiding waits for the end of the fade, which would otherwise not be seen. The new layout then
    // takes the strip out of the mask, so the pointer reaches the page there again.
    m_buttonBar->hide();
    LayOutParts();
    if (m_background)
        SetExpanderIcon(false);
}

// The buttons are handled apart from their parents because they take the hand cursor.
void MediaControlBar::ApplyApplicationCursor(bool on)
{
    for (QWidget* part : {static_cast<QWidget*>(this), m_buttonBar, m_chrome})
        CursorStateUtilities::ApplyCursor(part, on);
    for (MediaControlButton* button : m_transport)
        CursorStateUtilities::ApplyCursor(button, on, CursorStateUtilities::HandCursor());
    CursorStateUtilities::ApplyCursor(m_expander, on, CursorStateUtilities::HandCursor());
}

} // namespace qzo
