#pragma once

#include "core/Key.h"

#include <Qt>
#include <QtGlobal>

class QKeyEvent;

namespace qzo {

// Turns Qt key events into our Key values. Left and right modifier keys are told apart by the
// native key symbol or, failing that, the native key code of X11/xkb; without either the left
// key is assumed. Keypad keys become the NumPad/Add/Subtract/... keys; the shifted symbols of a
// US layout ("!", "+", "_") become the key they sit on (D1, OemPlus, OemMinus).
class QtKeyMapping
{
public:
    static Key FromKeyEvent(const QKeyEvent& event);

    static Key FromQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode = 0,
                         quint32 nativeVirtualKey = 0);
};

}  // namespace qzo
