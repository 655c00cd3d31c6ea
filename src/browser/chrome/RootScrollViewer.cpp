/*
 * Lays the content out at the viewport's size times a zoom and scrolls over it with hidden scroll
 * bars. A change of zoom, content or window size goes through LayoutContent, which resizes the
 * content and then pulls the offset back into range. The position is held twice, as whole pixels
 * in the scroll bars and as fractions in m_exactOffset, and Offset decides which of the two
 * counts.
 */
#include "browser/chrome/RootScrollViewer.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qzo {

RootScrollViewer::RootScrollViewer(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("RootScrollViewer"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // The content gets its size from LayoutContent alone; a resizable widget would be fitted to
    // the viewport by QScrollArea.
    setWidgetResizable(false);
    m_transformControl = new QWidget;
    m_transformControl->setObjectName(QStringLiteral("RootLayoutTransformControl"));
    auto* layout = new QVBoxLayout(m_transformControl);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setWidget(m_transformControl);
}

// The layout makes the transform control the content's parent. A second call would stack its
// widget below the first.
void RootScrollViewer::SetContent(QWidget* content)
{
    m_transformControl->layout()->addWidget(content);
    LayoutContent();
}

double RootScrollViewer::EffectiveZoom() const
{
    const QSize client = viewport()->size();
    const int larger = std::max(client.width(), client.height());
    if (larger <= 0)
        return m_zoom;
    // With a 1920x1080 viewport and a zoom of 5, the limit is 8192 / 1920 = 4.27, which gives
    // content of 8192x4608. The lower bound of 1.0 keeps the content from becoming smaller than
    // the viewport.
    return std::max(1.0, std::min(m_zoom, double(MaximumContentExtent) / larger));
}

void RootScrollViewer::SetZoom(double zoom)
{
    // The requested zoom is stored without the size limit, so a larger share of it can take effect
    // once the window gets smaller. NaN and infinity become 1.0.
    m_zoom = std::isfinite(zoom) ? std::max(1.0, zoom) : 1.0;
    LayoutContent();
}

QSizeF RootScrollViewer::ClientSize() const
{
    return QSizeF(viewport()->size());
}

QSizeF RootScrollViewer::Extent() const
{
    return QSizeF(m_transformControl->size());
}

QPointF RootScrollViewer::Offset() const
{
    // Slow edge scrolling moves by fractions of a pixel: the exact offset is kept while the
    // scroll bars still show it.
    const QPoint shown(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // An exact offset of 10.4 is returned while the bar stands at 10. If something else has moved
    // the bar to 50, the fractions are stale and the bar's value is used.
    if (int(std::lround(m_exactOffset.x())) == shown.x() && int(std::lround(m_exactOffset.y())) == shown.y())
        return m_exactOffset;
    return QPointF(shown);
}

void RootScrollViewer::SetOffset(QPointF offset)
{
    const QSizeF client = ClientSize();
    const QSizeF extent = Extent();
    const double x = std::clamp(offset.x(), 0.0, std::max(0.0, extent.width() - client.width()));
    const double y = std::clamp(offset.y(), 0.0, std::max(0.0, extent.height() - client.height()));
    m_exactOffset = QPointF(x, y);
    horizontalScrollBar()->setValue(int(std::lround(x)));
    verticalScrollBar()->setValue(int(std::lround(y)));
}

bool RootScrollViewer::ClampOffset()
{
    // Without a client area there is no meaningful range, so the offset is left alone.
    const QSizeF client = ClientSize();
    if (!(client.width() > 0) || !(client.height() > 0))
        return false;
    const QSizeF extent = Extent();
    const bool zoomed = m_zoom > 1.0;
    const double maxX = zoomed ? std::max(0.0, extent.width() - client.width()) : 0.0;
    const double maxY = zoomed ? std::max(0.0, extent.height() - client.height()) : 0.0;
    const QPointF now = Offset();
    const QPointF clamped(std::clamp(now.x(), 0.0, maxX), std::clamp(now.y(), 0.0, maxY));
    // Differences below a hundredth of a pixel do not count as a move.
    if (std::abs(clamped.x() - now.x()) < 0.01 && std::abs(clamped.y() - now.y()) < 0.01)
        return false;
    m_exactOffset = clamped;
    horizontalScrollBar()->setValue(int(std::lround(clamped.x())));
    verticalScrollBar()->setValue(int(std::lround(clamped.y())));
    return true;
}

QPointF RootScrollViewer::CenteredOffset(QSizeF client, QPointF offset, double oldZoom, double newZoom)
{
    const double w = client.width();
    const double h = client.height();
    const double cx = (w / 2 + offset.x()) / std::max(0.1, oldZoom);
    const double cy = (h / 2 + offset.y()) / std::max(0.1, oldZoom);
    return QPointF(std::clamp(newZoom * cx - w / 2, 0.0, std::max(0.0, w * newZoom - w)),
                   std::clamp(newZoom * cy - h / 2, 0.0, std::max(0.0, h * newZoom - h)));
}

void RootScrollViewer::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    LayoutContent();
}

void RootScrollViewer::LayoutContent()
{
    const QSize client = viewport()->size();
    const double zoom = EffectiveZoom();
    // At least one pixel a side remains, even for an empty viewport. Clamping has to follow the
    // resize because it reads the new extent.
    m_transformControl->resize(std::max(1, int(std::lround(client.width() * zoom))),
                               std::max(1, int(std::lround(client.height() * zoom))));
    ClampOffset();
}

} // namespace qzo
