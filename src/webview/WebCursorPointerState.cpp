/*
 * Keeps the latest hover report and scales page positions from the reported viewport to a target's
 * size.
 */
#include "webview/WebCursorPointerState.h"

#include <algorithm>

namespace qzo {

bool WebCursorPointerState::Update(const CursorHoverChangedEventArgs& report)
{
    // Compared before the flags are overwritten; a mere move updates the position but returns
    // false.
    const bool changed = report.IsText != m_isText || report.IsLink != m_isLink || report.IsInside != m_isInside;
    m_isText = report.IsText;
    m_isLink = report.IsLink;
    m_isInside = report.IsInside;
    m_position = QPointF(report.X, report.Y);
    m_viewport = QSizeF(report.ViewportWidth, report.ViewportHeight);
    return changed;
}

void WebCursorPointerState::ClearFlags()
{
    m_isText = false;
    m_isInside = false;
}

QPointF WebCursorPointerState::MapToTarget(QPointF pagePosition, QSizeF target) const
{
    const double width = std::max(0.0, target.width());
    const double height = std::max(0.0, target.height());
    // In a viewport 800 wide, x 200 becomes 100 on a target 400 wide. The floor of 1 prevents
    // division by zero.
    const double x = pagePosition.x() * width / std::max(1.0, m_viewport.width());
    const double y = pagePosition.y() * height / std::max(1.0, m_viewport.height());
    return QPointF(std::clamp(x, 0.0, width), std::clamp(y, 0.0, height));
}

} // namespace qzo
