#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QTimer>

class QKeyEvent;
class QScrollArea;
class QWidget;

namespace qzo {

class LayoutTransformHost;

// Keyboard zoom and edge scrolling of a popup window. Alt with plus (or "[") and minus (or "]")
// zooms the content between 1.0 and 5.0 in steps of 0.1 about the centre of the visible area;
// while zoomed, a pointer within 12 % of an edge of the active window scrolls that way, up to 50
// units every 16 ms. The zoom starts at 1.0 at every opening and is never stored.
class PopupWindowInteractionBehavior : public QObject
{
    Q_OBJECT

public:
    static constexpr double MinimumZoom = 1.0;
    static constexpr double MaximumZoom = 5.0;
    static constexpr double ZoomStep = 0.1;
    static constexpr double EdgeZoneFraction = 0.12;
    static constexpr double MaximumEdgeSpeed = 50.0;
    static constexpr int TickMilliseconds = 16;

    PopupWindowInteractionBehavior(QWidget* window, QScrollArea* scrollArea, LayoutTransformHost* scaledContent);

    // Watches the window's pointer and keys and starts the edge-scroll timer.
    void Attach();

    double Zoom() const { return m_zoom; }
    QPointF PointerPosition() const { return m_pointer; }
    bool IsTimerActive() const { return m_timer.isActive(); }

    void ChangeApplicationZoom(double delta);
    void OnEdgeScrollTick();
    // A zoom key with Alt held: zooms and returns true (also at a limit).
    bool OnKeyDown(QKeyEvent* event);

    // old + delta rounded to one decimal (halves to even) and limited to 1.0..5.0.
    static double StepZoom(double zoom, double delta);
    // Units per tick towards the nearer edge: 0 in the middle 76 %, growing with the square of
    // the depth into the edge zone to 50 at the edge; negative towards the start.
    static double EdgeScrollSpeed(double size, double position);
    // The offset that keeps the content point at the centre of the viewport in place.
    static QPointF CenteredZoomOffset(QPointF offset, QSizeF viewport, double oldZoom, double newZoom);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyAppZoomCenter(double oldZoom, double newZoom);

    QWidget* m_window;
    QScrollArea* m_scrollArea;
    LayoutTransformHost* m_scaledContent;
    QTimer m_timer;
    double m_zoom = MinimumZoom;
    QPointF m_pointer{qQNaN(), qQNaN()};
};

} // namespace qzo
