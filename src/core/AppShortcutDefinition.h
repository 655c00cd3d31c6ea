#pragma once

#include "core/AppShortcutBinding.h"
#include "core/Key.h"

#include <QString>

namespace qzo {

// One action of the shortcut catalogue with its default key combination.
struct AppShortcutDefinition
{
    QString Id;
    QString LabelKey;  // UI text key of the action's name
    QString Icon;      // icon value of the icon set
    qzo::Key Key = qzo::Key::None;
    bool Alt = false;
    bool Control = false;
    bool Shift = false;

    // A binding with this action's id and default combination.
    AppShortcutBinding CreateDefaultBinding() const;
};

}  // namespace qzo
