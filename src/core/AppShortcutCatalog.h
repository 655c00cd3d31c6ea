#pragma once

#include "core/AppShortcutBinding.h"
#include "core/AppShortcutDefinition.h"
#include "core/Key.h"

#include <QList>
#include <QString>

namespace qzo {

// The fixed, ordered list of the browser's 28 keyboard actions and the rules for matching
// and showing their bindings.
class AppShortcutCatalog
{
public:
    static const QList<AppShortcutDefinition>& Definitions();

    // The 28 default bindings in catalogue order (a fresh list each time).
    static QList<AppShortcutBinding> CreateDefaultBindings();

    // The first action whose id equals the text exactly, letter case included; nullptr if none.
    static const AppShortcutDefinition* FindDefinition(const QString& id);

    // True when the binding's key parses and equals the pressed key, and Alt, Control and
    // Shift are held exactly as the binding says.
    static bool IsMatch(const AppShortcutBinding& binding, Key key, bool alt, bool control, bool shift);

    static bool IsModifierKey(Key key);

    // "Ctrl + Alt + Shift + <key>" with only the parts the binding uses.
    static QString FormatShortcutText(const AppShortcutBinding& binding);

    // Arrows as arrows, the plus and minus keys as "+" and "-", other keys by name; a text that is
    // no key name comes back unchanged, and a null text stays null.
    static QString FormatKeyText(const QString& keyName);
};

}  // namespace qzo
