#pragma once

#include <QCursor>

#include <optional>

class QWidget;

namespace qzo {

// The shared system cursors the user interface sets on its controls, and the one operation that
// sets or clears a control's cursor.
class CursorStateUtilities
{
public:
    static const QCursor& HiddenCursor();  // shows nothing
    static const QCursor& ArrowCursor();
    static const QCursor& HandCursor();
    static const QCursor& TextCursor();

    // hide: the control shows HiddenCursor. Otherwise the given cursor is set, or, when none is
    // given, the control's own cursor is cleared so that it shows its parent's. A null control is
    // ignored.
    static void ApplyCursor(QWidget* control, bool hide, const std::optional<QCursor>& cursor = std::nullopt);
};

} // namespace qzo
