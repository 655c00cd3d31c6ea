#pragma once

#include <QString>

#include <optional>

namespace qzo {

// Address-bar typing relayed from a page ("QZO_ADDRBAR_" followed by this record as JSON).
struct WebAddressBarPayload
{
    std::optional<QString> Type;     // "paste", "command" or "text"
    std::optional<QString> Text;     // the pasted text, or the one typed character
    std::optional<QString> Command;  // "backspace", "delete", "left", "right", "home", "end", "enter" or "escape"
    std::optional<QString> Key;
    std::optional<QString> Code;
    bool Shift = false;
    bool Repeat = false;
};

} // namespace qzo
