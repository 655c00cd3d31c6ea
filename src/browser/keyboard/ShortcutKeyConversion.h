#pragma once

#include "core/Key.h"
#include "core/messages/WebKeyboardShortcutPayload.h"

namespace qzo {

// How keys from the three sources become keys of the bindings: the captured key events, the
// key events relayed by the page, and the page's keys for the reading views.
class ShortcutKeyConversion
{
public:
    // The keys the early capture road and the document-viewer capture know: letters, Back,
    // Enter, Space, the arrows, Add, Subtract, F5, F6, F11, OemPlus and OemMinus. Every other key
    // (digits and Escape among them) becomes Key::None, which matches no binding.
    static Key ConvertCapturedKey(Key key);

    // The binding key of a relayed key event: the physical code decides for letters and the
    // keypad signs, then the key value ("+", "[", "F5", "ArrowUp", a key name...).
    static Key ConvertWebShortcutKey(const WebKeyboardShortcutPayload& payload);

    // The toolkit key (Qt::Key) for the reading views' media keys; 0 for any other key.
    static int ConvertWebNavigationKey(const WebKeyboardShortcutPayload& payload);

    // Key "Alt", or code "AltLeft" or "AltRight", letter case ignored.
    static bool IsWebAltKey(const WebKeyboardShortcutPayload& payload);
};

} // namespace qzo
