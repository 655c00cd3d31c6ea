/*
 * Sizes and paints one menu button from two inputs, the application scale and the highlight zoom.
 * The constructor and both setters end in ApplySizes, which sizes the child picture and label by
 * the product of the two. SlotSize, LabelRectInSlot and sizeHint use the scale alone, so the
 * layout space a button asks for stays the same while it is highlighted. The children draw
 * themselves; paintEvent adds only the plate behind them.
 */
#include "browser/chrome/NavigationBarButton.h"

#include "browser/chrome/NavigationBar.h"
#include "core/icons/FontAwesomeIcon.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qzo {
namespace {

constexpr int PictureWidth = 130;
constexpr int PictureHeight = 100;
constexpr double IconSize = 86;
constexpr double LabelSize = 16;

int Scaled(double value, double scale)
{
    return int(std::lround(value * scale));
}

}  // namespace

NavigationBarButton::NavigationBarButton(const QString& objectName, const QString& icon, const QString& label,
                                         QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(objectName);
    // The keyboard reaches the buttons by Tab and by the window's selection keys; a pointer press
    // leaves the focus where it was (mostly the page), so a click does not tie the menu to the
    // keyboard.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_picture = new FontAwesomeIcon(icon, this);
    m_picture->SetForeground(QBrush(QColor::fromRgba(NavigationBar::PanelForeground)));
    // The picture and the label let the mouse through, so presses and moves over them reach the
    // button itself.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label = new QLabel(label, this);
    m_label->setAlignment(Qt::AlignHCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    setText(label);
    ApplySizes();
}

void NavigationBarButton::SetScale(double scale)
{
    // An unusable scale falls back to 1.0, not to the nearest limit: 0.1 gives 1.0, while 0.11 is
    // kept.
    m_scale = std::isfinite(scale) && scale > 0.1 ? scale : 1.0;
    ApplySizes();
}

void NavigationBarButton::SetHighlighted(bool highlighted, double zoom)
{
    zoom = std::isfinite(zoom) ? std::clamp(zoom, 1.0, HighlightZoom) : HighlightZoom;
    // The zoom does not count for a button that stays unhighlighted, because HighlightedZoom then
    // answers 1.
    if (m_highlighted == highlighted && (!highlighted || m_highlightZoom == zoom)) {
        return;
    }
    m_highlighted = highlighted;
    m_highlightZoom = zoom;
    ApplySizes();
    update();
}

void NavigationBarButton::ApplySizes()
{
    // At scale 1.5 and zoom 1.6, s is 2.4: the picture becomes 312 by 240 and the label font 38
    // pixels (38.4 rounded).
    const double s = m_scale * HighlightedZoom();
    m_picture->setFixedSize(Scaled(PictureWidth, s), Scaled(PictureHeight, s));
    m_picture->SetFontSize(IconSize * s);
    QFont font = m_label->font();
    font.setPixelSize(std::max(1, Scaled(LabelSize, s)));
    font.setWeight(QFont::Bold);
    m_label->setFont(font);
    updateGeometry();
}

QSize NavigationBarButton::SlotSize() const
{
    // The label's font may be enlarged at this moment, so a copy is set back to the normal size
    // before measuring.
    QFont font = m_label->font();
    font.setPixelSize(std::max(1, Scaled(LabelSize, m_scale)));
    const QFontMetrics metrics(font);
    const int labelWidth = metrics.horizontalAdvance(m_label->text());
    return {std::max(Scaled(PictureWidth, m_scale), labelWidth), Scaled(PictureHeight, m_scale) + metrics.height()};
}

QRect NavigationBarButton::LabelRectInSlot() const
{
    QFont font = m_label->font();
    font.setPixelSize(std::max(1, Scaled(LabelSize, m_scale)));
    const QFontMetrics metrics(font);
    const QSize slot = SlotSize();
    const int width = std::min(slot.width(), metrics.horizontalAdvance(m_label->text()));
    // Centred below the picture: at scale 1, a label 60 wide in a slot 130 wide starts at x 35, y
    // 100.
    return {(slot.width() - width) / 2, Scaled(PictureHeight, m_scale), width, metrics.height()};
}

QSize NavigationBarButton::sizeHint() const
{
    return SlotSize();
}

void NavigationBarButton::paintEvent(QPaintEvent*)
{
    if (!m_highlighted) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 0xCC));
}

}  // namespace qzo
