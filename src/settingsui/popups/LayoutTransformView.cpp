/*
 * Sets up a frameless, transparent graphics view without scroll bars and hands key events straight
 * to its scene, so the key handling of QGraphicsView never runs.
 */
#include "settingsui/popups/LayoutTransformView.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace qzo {

LayoutTransformView::LayoutTransformView(QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent)
{
    setObjectName(QStringLiteral("LayoutTransformView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setBackgroundBrush(Qt::NoBrush);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void LayoutTransformView::keyPressEvent(QKeyEvent* event)
{
    // The event starts out ignored, so it goes on to the parent widget unless something in the
    // scene accepts it.
    event->ignore();
    if (scene())
        QCoreApplication::sendEvent(scene(), event);
}

void LayoutTransformView::keyReleaseEvent(QKeyEvent* event)
{
    event->ignore();
    if (scene())
        QCoreApplication::sendEvent(scene(), event);
}

} // namespace qzo
