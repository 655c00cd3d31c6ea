#pragma once

#include <QString>

#include <optional>

namespace qzo {

// A key event relayed from the page ("QZO_KEYBOARD_" followed by this record as JSON).
struct WebKeyboardShortcutPayload
{
    std::optional<QString> Type;  // "down" or "up"
    std::optional<QString> Key;   // the key value of the keyboard event
    std::optional<QString> Code;  // the physical key code of the event
    bool Alt = false;
    bool Ctrl = false;
    bool Shift = false;
    bool Repeat = false;
};

} // namespace qzo
