/*
 * Draws one catalogue icon as a filled vector path. The setters merely store values and request a
 * repaint; the lookup and parsing wait until EnsureGeometry is called by a paint or by one of the
 * Cached accessors. The parsed path stays in view-box units, so resizing changes the transform in
 * paintEvent and not the cache.
 */
#include "core/icons/FontAwesomeIcon.h"

#include "core/icons/FontAwesomeCatalogue.h"
#include "core/icons/SvgPathParser.h"

#include <QPainter>

#include <cmath>
#include <exception>

namespace qzo {

FontAwesomeIcon::FontAwesomeIcon(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QString());
    setAccessibleDescription(QString());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

FontAwesomeIcon::FontAwesomeIcon(const QString& icon, QWidget* parent) : FontAwesomeIcon(parent)
{
    SetIcon(icon);
}

void FontAwesomeIcon::SetIcon(const QString& icon)
{
    // Null becomes empty, so m_icon is never null.
    const QString value = icon.isNull() ? QStringLiteral("") : icon;
    if (value == m_icon)
        return;
    m_icon = value;
    setAccessibleName(QString());
    update();
}

void FontAwesomeIcon::SetFontSize(double size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    updateGeometry();
    update();
}

void FontAwesomeIcon::SetForeground(const QBrush& brush)
{
    m_foreground = brush;
    update();
}

QSize FontAwesomeIcon::sizeHint() const
{
    // The negated comparison also catches NaN, which a plain "less than zero" would let through to
    // the cast.
    if (!(m_fontSize >= 0))
        return QSize(0, 0);
    // Rounds up so that the icon is not cut: 16.2 gives 17.
    const int side = static_cast<int>(std::ceil(m_fontSize));
    return QSize(side, side);
}

QSize FontAwesomeIcon::minimumSizeHint() const
{
    return sizeHint();
}

void FontAwesomeIcon::EnsureGeometry()
{
    if (m_hasCache && m_cachedFor == m_icon)
        return;
    // Marked as cached before the lookup, so an unknown or unreadable icon is not looked up again
    // at every paint.
    m_hasCache = true;
    m_cachedFor = m_icon;
    m_path = QPainterPath();
    m_viewBox = QRectF();
    if (m_icon.trimmed().isEmpty())
        return;
    ++m_pathLookups;
    try {
        const auto catalogue = FontAwesomeCatalogue::Shared();
        const auto icon = catalogue ? catalogue->FindIcon(m_icon) : std::nullopt;
        if (!icon)
            return;
        QPainterPath path = SvgPathParser::Parse(icon->PathData);
        m_viewBox = QRectF(icon->ViewBoxX, icon->ViewBoxY, icon->ViewBoxWidth, icon->ViewBoxHeight);
        m_path = std::move(path);
    } catch (const std::exception&) {
        // An unreadable icon draws nothing; the text stays remembered until the icon changes.
        m_path = QPainterPath();
        m_viewBox = QRectF();
    }
}

const QPainterPath& FontAwesomeIcon::CachedPath()
{
    EnsureGeometry();
    return m_path;
}

QRectF FontAwesomeIcon::CachedViewBox()
{
    EnsureGeometry();
    return m_viewBox;
}

void FontAwesomeIcon::paintEvent(QPaintEvent*)
{
    EnsureGeometry();
    const double w = width();
    const double h = height();
    if (m_path.isEmpty() || w <= 0 || h <= 0 || m_viewBox.width() <= 0 || m_viewBox.height() <= 0)
        return;
    // The smaller ratio keeps the proportions. A 24 by 16 widget and a 512 by 512 view box give 16
    // / 512 = 0.03125, so ox is 4 and oy 0.
    const double scale = std::min(w / m_viewBox.width(), h / m_viewBox.height());
    const double ox = (w - m_viewBox.width() * scale) / 2;
    const double oy = (h - m_viewBox.height() * scale) / 2;

    QTransform transform;
    // Points pass through these calls in reverse: the view box's origin moves to zero, then comes
    // the scaling, then the centring.
    transform.translate(ox, oy);
    transform.scale(scale, scale);
    transform.translate(-m_viewBox.x(), -m_viewBox.y());

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A brush without a style would paint nothing, so black takes its place.
    painter.setBrush(m_foreground.style() == Qt::NoBrush ? QBrush(Qt::black) : m_foreground);
    painter.setTransform(transform);
    painter.drawPath(m_path);
}

} // namespace qzo
