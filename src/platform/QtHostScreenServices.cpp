/*
 * Answers questions about window state, stacking and painted colour from Qt's own widgets, with
 * false or no colour for a null widget.
 */
#include "platform/QtHostScreenServices.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace qzo {

bool QtHostScreenServices::IsForegroundAndVisible(const QWidget* topLevel)
{
    return topLevel && topLevel->isVisible() && !topLevel->isMinimized() && topLevel->isActiveWindow();
}

bool QtHostScreenServices::IsTopLevelAt(const QWidget* topLevel, QPoint screenPoint)
{
    if (!topLevel)
        return false;
    const QWidget* found = QApplication::topLevelAt(screenPoint);
    // Where Qt finds none of the application's windows at the point, the answer is false.
    return found && found->window() == topLevel;
}

std::optional<QColor> QtHostScreenServices::ReadPixel(QWidget* widget, QPoint localPoint)
{
    if (!widget || !widget->isVisible() || !widget->rect().contains(localPoint))
        return std::nullopt;
    // On a scaled display one logical pixel can become several image pixels, for example 2 by 2 at
    // a ratio of 2, and the top left one is used.
    const QImage image = widget->grab(QRect(localPoint, QSize(1, 1))).toImage();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return std::nullopt;
    return image.pixelColor(0, 0);
}

} // namespace qzo
