/*
 * Gives out four cursors, each created once and shared, and applies or clears a cursor on a
 * widget.
 */
#include "core/cursors/CursorStateUtilities.h"

#include <QWidget>

namespace qzo {

const QCursor& CursorStateUtilities::HiddenCursor()
{
    // Built on first use, not at program start, because a QCursor needs the GUI application to
    // exist.
    static const QCursor cursor(Qt::BlankCursor);
    return cursor;
}

const QCursor& CursorStateUtilities::ArrowCursor()
{
    static const QCursor cursor(Qt::ArrowCursor);
    return cursor;
}

const QCursor& CursorStateUtilities::HandCursor()
{
    static const QCursor cursor(Qt::PointingHandCursor);
    return cursor;
}

const QCursor& CursorStateUtilities::TextCursor()
{
    static const QCursor cursor(Qt::IBeamCursor);
    return cursor;
}

void CursorStateUtilities::ApplyCursor(QWidget* control, bool hide, const std::optional<QCursor>& cursor)
{
    if (!control)
        return;
    // Hiding wins over a cursor passed in the same call.
    if (hide)
        control->setCursor(HiddenCursor());
    else if (cursor)
        control->setCursor(*cursor);
    else
        control->unsetCursor();
}

} // namespace qzo
