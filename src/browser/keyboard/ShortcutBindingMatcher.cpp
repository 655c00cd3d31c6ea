#include "browser/keyboard/ShortcutBindingMatcher.h"

#include "core/AppShortcutCatalog.h"
#include "core/KeyNames.h"

#include <array>

namespace qzo {

namespace {

// The dispatch order of the configured actions.
constexpr std::array<const char*, 28> DispatchOrder = {
    "FocusAddressAltD", "FocusAddressAltU", "FocusAddressCtrlL", "FocusAddressF6", "PreviousAltLeft",
    "PreviousCtrlLeft", "NextAltRight", "NextCtrlRight", "NavigationPrevious", "NavigationNext",
    "NavigationPress", "OpenPdf", "MakeLexora", "Reload", "Fullscreen", "ControlMode", "ReadMode", "Color",
    "Text", "Font", "Settings", "Help", "ZoomIn", "ZoomOut", "AppZoomIn", "AppZoomOut", "ContextZoomIn",
    "ContextZoomOut",
};

// The document-viewer hot keys, ids 19009 onwards.
constexpr std::array<const char*, 28> PdfViewerHotKeys = {
    "MakeLexora", "OpenPdf", "Color", "Text", "Font", "ReadMode", "FocusAddressAltD", "FocusAddressAltU",
    "FocusAddressCtrlL", "FocusAddressF6", "PreviousAltLeft", "PreviousCtrlLeft", "NextAltRight",
    "NextCtrlRight", "NavigationPrevious", "NavigationNext", "NavigationPress", "Reload", "Fullscreen",
    "ControlMode", "Settings", "Help", "ZoomIn", "ZoomOut", "AppZoomIn", "AppZoomOut", "ContextZoomIn",
    "ContextZoomOut",
};

// Swallowed without effect while the settings panel is open.
constexpr std::array<const char*, 19> SettingsSwallowed = {
    "Settings", "Help", "Reload", "Fullscreen", "ControlMode", "FocusAddressAltD", "FocusAddressAltU",
    "FocusAddressCtrlL", "FocusAddressF6", "PreviousAltLeft", "PreviousCtrlLeft", "NextAltRight",
    "NextCtrlRight", "NavigationPrevious", "NavigationNext", "NavigationPress", "OpenPdf", "MakeLexora",
    "ReadMode",
};

bool IsPlusOrMinusKey(Key key)
{
    return key == Key::OemPlus || key == Key::OemMinus || key == Key::Add || key == Key::Subtract;
}

} // namespace

ShortcutBindingMatcher::ShortcutBindingMatcher(BindingLookup lookup)
    : m_lookup(std::move(lookup))
{
}

bool ShortcutBindingMatcher::IsCycleAction(const QString& id)
{
    return id == QLatin1String("Color") || id == QLatin1String("Text") || id == QLatin1String("Font")
        || id == QLatin1String("ReadMode");
}

bool ShortcutBindingMatcher::IsExactMatch(const QString& id, const ShortcutChord& chord) const
{
    if (chord.Pressed == Key::None)
        return false;
    return AppShortcutCatalog::IsMatch(m_lookup(id), chord.Pressed, chord.Alt, chord.Control, chord.Shift);
}

bool ShortcutBindingMatcher::IsClaimedAsPressed(const ShortcutChord& chord) const
{
    for (const char* name : DispatchOrder) {
        const QString id = QLatin1String(name);
        if (IsCycleAction(id) ? IsShortcutAllowingCycleReverse(id, chord) : IsExactMatch(id, chord))
            return true;
    }
    return false;
}

bool ShortcutBindingMatcher::IsMatch(const QString& id, const ShortcutChord& chord) const
{
    if (IsExactMatch(id, chord))
        return true;
    if (!chord.Shift || !IsPlusOrMinusKey(chord.Pressed))
        return false;
    ShortcutChord unshifted = chord;
    unshifted.Shift = false;
    return IsExactMatch(id, unshifted) && !IsClaimedAsPressed(chord);
}

bool ShortcutBindingMatcher::IsShortcutAllowingCycleReverse(const QString& id, const ShortcutChord& chord) const
{
    if (chord.Pressed == Key::None)
        return false;
    const AppShortcutBinding binding = m_lookup(id);
    Key bound = Key::None;
    if (!KeyNames::TryParse(binding.Key, bound) || bound != chord.Pressed)
        return false;
    if (binding.Alt != chord.Alt || binding.Control != chord.Control)
        return false;
    return binding.Shift == chord.Shift || (!binding.Shift && chord.Shift);
}

bool ShortcutBindingMatcher::Matches(const QString& id, const ShortcutChord& chord) const
{
    return IsCycleAction(id) ? IsShortcutAllowingCycleReverse(id, chord) : IsMatch(id, chord);
}

QString ShortcutBindingMatcher::FindConfiguredAction(const ShortcutChord& chord, bool allowControlModeToggle) const
{
    for (const char* name : DispatchOrder) {
        const QString id = QLatin1String(name);
        if (!allowControlModeToggle && id == QLatin1String("ControlMode"))
            continue;
        if (Matches(id, chord))
            return id;
    }
    return {};
}

SettingsVisibleShortcut ShortcutBindingMatcher::FindSettingsVisibleShortcut(const ShortcutChord& chord) const
{
    for (const char* id : {"AppZoomIn", "ContextZoomIn", "ZoomIn"}) {
        if (IsMatch(QLatin1String(id), chord))
            return SettingsVisibleShortcut::AppZoomIn;
    }
    for (const char* id : {"AppZoomOut", "ContextZoomOut", "ZoomOut"}) {
        if (IsMatch(QLatin1String(id), chord))
            return SettingsVisibleShortcut::AppZoomOut;
    }
    if (IsShortcutAllowingCycleReverse(QStringLiteral("Color"), chord))
        return SettingsVisibleShortcut::Color;
    if (IsShortcutAllowingCycleReverse(QStringLiteral("Text"), chord))
        return SettingsVisibleShortcut::Text;
    if (IsShortcutAllowingCycleReverse(QStringLiteral("Font"), chord))
        return SettingsVisibleShortcut::Font;
    for (const char* id : SettingsSwallowed) {
        if (Matches(QLatin1String(id), chord))
            return SettingsVisibleShortcut::Swallowed;
    }
    return SettingsVisibleShortcut::None;
}

int ShortcutBindingMatcher::TryResolvePdfViewerShortcutHotKeyId(const ShortcutChord& chord) const
{
    for (int index = 0; index < int(PdfViewerHotKeys.size()); ++index) {
        if (Matches(QLatin1String(PdfViewerHotKeys[index]), chord))
            return FirstPdfViewerHotKeyId + index;
    }
    return 0;
}

QString ShortcutBindingMatcher::PdfViewerHotKeyAction(int id)
{
    if (id < FirstPdfViewerHotKeyId || id > LastPdfViewerHotKeyId)
        return {};
    return QLatin1String(PdfViewerHotKeys[id - FirstPdfViewerHotKeyId]);
}

} // namespace qzo
