/*
 * Keeps the table of default shortcuts and answers questions about bindings. The table is built on
 * first use and then only read; lookups and fresh default lists both go through Definitions().
 * Bindings store their key as text, so matching and display first turn that text into a Key
 * through KeyNames. No state changes after the table exists, and the remaining functions work
 * purely on their arguments.
 */
#include "core/AppShortcutCatalog.h"

#include "core/KeyNames.h"

#include <QStringList>

namespace qzo {

namespace {

// Shift is not a parameter: it keeps the default of false from AppShortcutDefinition, so no
// catalogue entry uses it. The three texts are read as Latin-1, so they must stay within that
// character set.
AppShortcutDefinition Entry(const char* id, const char* labelKey, const char* icon, Key key, bool alt, bool control)
{
    AppShortcutDefinition definition;
    definition.Id = QString::fromLatin1(id);
    definition.LabelKey = QString::fromLatin1(labelKey);
    definition.Icon = QString::fromLatin1(icon);
    definition.Key = key;
    definition.Alt = alt;
    definition.Control = control;
    return definition;
}

QList<AppShortcutDefinition> BuildDefinitions()
{
    // These names make the last two arguments of each row readable; a plain false means the
    // modifier is not held.
    constexpr bool alt = true;
    constexpr bool ctrl = true;
    // Row order is the order callers see in Definitions() and CreateDefaultBindings(). Each row
    // has its own id and its own combination of key and modifiers. Keys do repeat: L with Ctrl
    // focuses the address bar, while L with Alt is MakeLexora. A new row must keep both distinct,
    // since FindDefinition stops at the first equal id.
    return {
        Entry("Settings", "ShortcutSettings", "fa-solid fa-gear", Key::S, alt, false),
        Entry("Help", "ShortcutHelp", "fa-solid fa-circle-question", Key::H, alt, false),
        Entry("FocusAddressAltD", "ShortcutFocusAddressBar", "fa-solid fa-link", Key::D, alt, false),
        Entry("FocusAddressAltU", "ShortcutFocusAddressBarAlternative", "fa-solid fa-link", Key::U, alt, false),
        Entry("FocusAddressCtrlL", "ShortcutFocusAddressBarControl", "fa-solid fa-link", Key::L, false, ctrl),
        Entry("FocusAddressF6", "ShortcutFocusAddressBarFunction", "fa-solid fa-link", Key::F6, false, false),
        Entry("PreviousAltLeft", "ShortcutPreviousPage", "fa-solid fa-arrow-left", Key::Left, alt, false),
        Entry("NextAltRight", "ShortcutNextPage", "fa-solid fa-arrow-right", Key::Right, alt, false),
        Entry("PreviousCtrlLeft", "ShortcutPreviousPageControl", "fa-solid fa-arrow-left", Key::Left, false, ctrl),
        Entry("NextCtrlRight", "ShortcutNextPageControl", "fa-solid fa-arrow-right", Key::Right, false, ctrl),
        Entry("NavigationPrevious", "ShortcutNavigationPrevious", "fa-solid fa-chevron-up", Key::Up, alt, false),
        Entry("NavigationNext", "ShortcutNavigationNext", "fa-solid fa-chevron-down", Key::Down, alt, false),
        Entry("NavigationPress", "ShortcutNavigationPress", "fa-solid fa-circle-check", Key::Return, alt, false),
        Entry("OpenPdf", "ShortcutOpenPdf", "fa-solid fa-file-import", Key::O, false, ctrl),
        Entry("MakeLexora", "ShortcutMakeLexora", "fa-solid fa-file-lines", Key::L, alt, false),
        Entry("Reload", "ShortcutReloadPage", "fa-solid fa-rotate-right", Key::F5, false, false),
        Entry("Fullscreen", "ShortcutFullscreen", "fa-solid fa-expand", Key::F11, false, false),
        Entry("ControlMode", "ShortcutControlMode", "fa-solid fa-hand-pointer", Key::Space, false, ctrl),
        Entry("Color", "ShortcutColor", "fa-solid fa-palette", Key::C, alt, false),
        Entry("Text", "ShortcutText", "fa-solid fa-bold", Key::T, alt, false),
        Entry("Font", "ShortcutFont", "fa-solid fa-font", Key::F, alt, false),
        Entry("ReadMode", "ShortcutReadMode", "fa-solid fa-book-open", Key::R, alt, false),
        Entry("ZoomIn", "ShortcutZoomIn", "fa-solid fa-magnifying-glass-plus", Key::OemPlus, false, ctrl),
        Entry("ZoomOut", "ShortcutZoomOut", "fa-solid fa-magnifying-glass-minus", Key::OemMinus, false, ctrl),
        Entry("AppZoomIn", "ShortcutAppZoomIn", "fa-solid fa-plus", Key::Add, alt, false),
        Entry("AppZoomOut", "ShortcutAppZoomOut", "fa-solid fa-minus", Key::Subtract, alt, false),
        Entry("ContextZoomIn", "ShortcutContextZoomIn", "fa-solid fa-magnifying-glass-plus", Key::OemPlus, alt, false),
        Entry("ContextZoomOut", "ShortcutContextZoomOut", "fa-solid fa-magnifying-glass-minus", Key::OemMinus, alt, false),
    };
}

}  // namespace

const QList<AppShortcutDefinition>& AppShortcutCatalog::Definitions()
{
    // A function-local static is initialised once, on the first call, even with several threads.
    // It lives until the program ends, so references and pointers into the list stay valid.
    static const QList<AppShortcutDefinition> definitions = BuildDefinitions();
    return definitions;
}

// The list is returned by value, so the caller can change its bindings without touching the
// catalogue.
QList<AppShortcutBinding> AppShortcutCatalog::CreateDefaultBindings()
{
    QList<AppShortcutBinding> bindings;
    for (const auto& definition : Definitions())
        bindings.append(definition.CreateDefaultBinding());
    return bindings;
}

// The pointer refers to an element of the shared list: callers must not delete it, and must check
// for nullptr when the id may come from elsewhere.
const AppShortcutDefinition* AppShortcutCatalog::FindDefinition(const QString& id)
{
    for (const auto& definition : Definitions()) {
        if (definition.Id == id)
            return &definition;
    }
    return nullptr;
}

// Modifiers must agree in both directions, not merely include the bound ones. With a binding of S
// and Alt, Alt+S matches, but Ctrl+Alt+S does not because Control differs.
bool AppShortcutCatalog::IsMatch(const AppShortcutBinding& binding, Key key, bool alt, bool control, bool shift)
{
    // The key text is parsed on every call, so an edited binding takes effect at once; text that
    // does not parse matches no key.
    Key bound = Key::None;
    if (!KeyNames::TryParse(binding.Key, bound))
        return false;
    return bound == key && binding.Alt == alt && binding.Control == control && binding.Shift == shift;
}

// Covers the left and right forms of the three modifiers a binding can store; every other key
// gives false.
bool AppShortcutCatalog::IsModifierKey(Key key)
{
    switch (key) {
    case Key::LeftShift:
    case Key::RightShift:
    case Key::LeftCtrl:
    case Key::RightCtrl:
    case Key::LeftAlt:
    case Key::RightAlt:
        return true;
    default:
        return false;
    }
}

// The modifier order is fixed, whatever order the keys were pressed in. Control with the key
// "OemPlus" gives "Ctrl + +": the first plus is the separator, the second the key.
QString AppShortcutCatalog::FormatShortcutText(const AppShortcutBinding& binding)
{
    QStringList parts;
    if (binding.Control)
        parts.append(QStringLiteral("Ctrl"));
    if (binding.Alt)
        parts.append(QStringLiteral("Alt"));
    if (binding.Shift)
        parts.append(QStringLiteral("Shift"));
    parts.append(FormatKeyText(binding.Key));
    return parts.join(QStringLiteral(" + "));
}

QString AppShortcutCatalog::FormatKeyText(const QString& keyName)
{
    // Tested before parsing so that null stays distinct from an empty text.
    if (keyName.isNull())
        return QString();
    Key key = Key::None;
    if (!KeyNames::TryParse(keyName, key))
        return keyName;
    switch (key) {
    case Key::Left:
        return QStringLiteral("←");
    case Key::Up:
        return QStringLiteral("↑");
    case Key::Right:
        return QStringLiteral("→");
    case Key::Down:
        return QStringLiteral("↓");
    case Key::OemPlus:
        return QStringLiteral("+");
    case Key::OemMinus:
        return QStringLiteral("-");
    // The keypad's own keys are told apart from the main ones: both may be bound, to different
    // actions.
    case Key::Add:
        return QStringLiteral("Num +");
    case Key::Subtract:
        return QStringLiteral("Num -");
    default:
        // The name comes from the parsed key, not from the input, so any spelling TryParse accepts
        // is shown in the one form ToName gives.
        return KeyNames::ToName(key);
    }
}

}  // namespace qzo
