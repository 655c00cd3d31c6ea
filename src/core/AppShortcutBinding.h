#pragma once

#include <QString>

namespace qzo {

// One user-changeable binding of a shortcut action to a key combination.
struct AppShortcutBinding
{
    QString Id;   // the action id of the shortcut catalogue, compared exactly
    QString Key;  // a key name ("S", "F6", "OemPlus") or number; empty = unbound
    bool Alt = false;
    bool Control = false;
    bool Shift = false;

    AppShortcutBinding Clone() const { return *this; }

    friend bool operator==(const AppShortcutBinding&, const AppShortcutBinding&) = default;
};

}  // namespace qzo
