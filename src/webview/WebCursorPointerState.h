#pragma once

#include "webview/manipulators/CursorHoverChangedEventArgs.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

namespace qzo {

// What the host last learned about the pointer over the page, and how a page position maps
// onto the host's area.
class WebCursorPointerState
{
public:
    // Takes a report; true when the text, link or inside flag changed.
    bool Update(const CursorHoverChangedEventArgs& report);
    void ClearFlags();

    bool IsOverText() const { return m_isText; }
    bool IsOverLink() const { return m_isLink; }
    bool IsInside() const { return m_isInside; }
    QPointF PagePosition() const { return m_position; }

    // A page position in CSS pixels mapped onto a target of the given size (negative counts as 0),
    // scaled by the last viewport size (at least 1) and clamped to the target.
    QPointF MapToTarget(QPointF pagePosition, QSizeF target) const;

private:
    bool m_isText = false;
    bool m_isLink = false;
    bool m_isInside = false;
    QPointF m_position;
    QSizeF m_viewport{1.0, 1.0};
};

// One of the three looks of the application cursor over the page.
struct WebCursorLook
{
    QString Icon;
    QColor Accent;
    double Scale = 1.0;
    bool Frame = false;
};

} // namespace qzo
