#pragma once

#include <QGraphicsView>

namespace qzo {

// The drawing surface of a magnified popup content: shows its scene at the host's scale and passes
// input on to the scene. Keys and wheel turns that the content leaves alone go on to the widgets
// around the view (the window's own keys, the scroll area around it) instead of being taken as
// scroll commands by the view itself: the view is as large as the magnified scene and never scrolls.
class LayoutTransformView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit LayoutTransformView(QGraphicsScene* scene, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

} // namespace qzo
