/*
 * Flashes a coloured border over the address box: a quick rise, then a slower fade. Showing it
 * records the start time and starts a timer, and each tick turns the elapsed time into progress
 * and progress into the opacity of an overlay widget. Because progress comes from the clock and
 * not from counted ticks, late ticks skip ahead instead of lengthening the fade.
 */
#include "browser/chrome/AddressBarAttentionFade.h"

#include "webview/HostClock.h"

#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

constexpr double RiseEnd = 0.22;
constexpr double PeakAlpha = 230.0;
constexpr double UnscaledBoxHeight = 30.0;

} // namespace

AddressBarAttentionFade::BorderLight::BorderLight(QWidget* box)
    : QWidget(box)
{
    setObjectName(QStringLiteral("AddressBarAttentionBorder"));
    // The overlay covers the whole box, so clicks must pass through it to the text field.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void AddressBarAttentionFade::BorderLight::paintEvent(QPaintEvent*)
{
    // The box's border is one pixel at the unscaled size and grows with the chrome.
    const int thickness = std::max(1, int(std::lround(height() / UnscaledBoxHeight)));
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Light);
    const QRect all = rect();
    painter.drawRect(QRect(0, 0, all.width(), thickness));
    painter.drawRect(QRect(0, all.height() - thickness, all.width(), thickness));
    // The side strips leave out the corners; painting them twice in a translucent colour would
    // make them stand out.
    painter.drawRect(QRect(0, thickness, thickness, all.height() - 2 * thickness));
    painter.drawRect(QRect(all.width() - thickness, thickness, thickness, all.height() - 2 * thickness));
}

AddressBarAttentionFade::AddressBarAttentionFade(QLineEdit* box, IHostClock& clock, std::function<Color()> accent,
                                                 QObject* parent)
    : QObject(parent)
    , m_box(box)
    , m_clock(clock)
    , m_accent(std::move(accent))
{
}

double AddressBarAttentionFade::AttentionIntensity(double progress)
{
    // A clock set back gives negative progress, which is held at 0, and a value that is not finite
    // counts as 0 too.
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    // Both curves meet at 1 when p is RiseEnd. At p = 0.11 the rise gives 1 - 0.5^3 = 0.875, an
    // alpha of 201; at p = 0.61 the fall is back to about 0.75.
    const double intensity = p < RiseEnd ? 1.0 - std::pow(1.0 - p / RiseEnd, 3.0)
                                         : 1.0 - std::pow((p - RiseEnd) / (1.0 - RiseEnd), 2.0);
    return std::clamp(intensity, 0.0, 1.0);
}

int AddressBarAttentionFade::AttentionAlpha(double progress)
{
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return int(std::nearbyint(AttentionIntensity(progress) * PeakAlpha));
}

void AddressBarAttentionFade::ShowAddressBarAttentionFade()
{
    if (!m_box)
        return;
    // A second call during a fade drops the running timer and begins again from the start.
    StopTimer();
    RestoreAddressBarAttentionVisuals();
    m_startedAt = m_clock.UtcNow();
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(int(FrameInterval.count()));
    connect(m_timer, &QTimer::timeout, this, &AddressBarAttentionFade::OnAddressBarAttentionTick);
    m_timer->start();
}

void AddressBarAttentionFade::OnAddressBarAttentionTick()
{
    const double elapsedMs = double(m_startedAt.msecsTo(m_clock.UtcNow()));
    const double progress = elapsedMs / double(Duration.count());
    if (progress >= 1.0) {
        StopTimer();
        RestoreAddressBarAttentionVisuals();
        return;
    }
    ApplyAddressBarAttentionFrame(progress);
}

void AddressBarAttentionFade::ApplyAddressBarAttentionFrame(double progress)
{
    if (!m_box)
        return;
    if (!m_light)
        m_light = new BorderLight(m_box);
    // Accent and geometry are read again for each frame, so a change of colour or box size during
    // the fade is followed.
    const Color accent = m_accent ? m_accent() : Color::FromArgb(0xFF000000);
    m_light->Light = QColor(accent.R, accent.G, accent.B, AttentionAlpha(progress));
    m_light->setGeometry(m_box->rect());
    m_light->show();
    m_light->raise();
    m_light->update();
}

void AddressBarAttentionFade::RestoreAddressBarAttentionVisuals()
{
    if (m_light)
        m_light->hide();
}

std::optional<QColor> AddressBarAttentionFade::ShownBorderColor() const
{
    // isHidden() reports an explicit hide, so the colour is still given while the window around
    // the box is not on screen.
    if (!m_light || m_light->isHidden())
        return std::nullopt;
    return m_light->Light;
}

void AddressBarAttentionFade::StopTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // The last tick gets here from the timer's own timeout signal, so the timer must not be
    // deleted on the spot.
    m_timer->deleteLater();
    m_timer = nullptr;
}

} // namespace qzo
