#pragma once

#include <QPointF>
#include <QScrollArea>
#include <QSizeF>

namespace qzo {

// The window's magnifier: holds the whole window content ("RootLayoutTransformControl" around the
// root grid) at the application zoom, so that the content is the window's size times the zoom,
// and shows the part of it at the scroll offset. It has no scroll bars and takes no focus; the
// window moves the offset (zooming about the centre, edge scrolling).
class RootScrollViewer : public QScrollArea
{
    Q_OBJECT

public:
    // The content's larger side never exceeds this many pixels: the web engine draws the page
    // into one surface, and larger surfaces are refused by common graphics drivers.
    static constexpr int MaximumContentExtent = 8192;

    explicit RootScrollViewer(QWidget* parent = nullptr);

    // Puts `content` (the root grid) into the transform host.
    void SetContent(QWidget* content);

    double Zoom() const { return m_zoom; }
    // The magnification the content is really laid out with (the zoom, limited by the largest
    // content the window can hold).
    double EffectiveZoom() const;
    void SetZoom(double zoom);

    QSizeF ClientSize() const;
    QSizeF Extent() const;
    QPointF Offset() const;
    // Sets the offset, kept within the content.
    void SetOffset(QPointF offset);
    // Puts the offset back into [0, extent - client] (0 at zoom 1 or below); true when it moved.
    bool ClampOffset();

    // The offset that keeps the content point under the centre of a client area in place when
    // the zoom changes from `oldZoom` to `newZoom`.
    static QPointF CenteredOffset(QSizeF client, QPointF offset, double oldZoom, double newZoom);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutContent();

    QWidget* m_transformControl = nullptr;
    double m_zoom = 1.0;
    QPointF m_exactOffset;
};

} // namespace qzo
