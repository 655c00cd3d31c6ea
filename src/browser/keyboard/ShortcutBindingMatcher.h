#pragma once

#include "core/AppShortcutBinding.h"
#include "core/Key.h"

#include <QString>

#include <functional>

namespace qzo {

// A key with the modifier keys held when it was pressed.
struct ShortcutChord
{
    Key Pressed = Key::None;
    bool Alt = false;
    bool Control = false;
    bool Shift = false;
};

// What the settings panel makes of a shortcut while it is open.
enum class SettingsVisibleShortcut { None, AppZoomIn, AppZoomOut, Color, Text, Font, Swallowed };

// Matches pressed keys against the current bindings, which are read at every call so that a
// binding changed in the settings applies to the very next key.
class ShortcutBindingMatcher
{
public:
    using BindingLookup = std::function<AppShortcutBinding(const QString& id)>;

    // Ids of the hot keys of the document-viewer capture.
    static constexpr int FirstPdfViewerHotKeyId = 19009;
    static constexpr int LastPdfViewerHotKeyId = 19036;

    explicit ShortcutBindingMatcher(BindingLookup lookup);

    // The key parses to the binding's key and Alt, Control and Shift equal the binding's. A binding
    // of the plus or minus key (main or keypad) without Shift also answers the key typed with
    // Shift, as "+" is typed on many layouts, unless another binding claims that shifted form.
    bool IsMatch(const QString& id, const ShortcutChord& chord) const;
    // As IsMatch, but an added Shift on a binding without Shift matches too (it reverses a cycle).
    bool IsShortcutAllowingCycleReverse(const QString& id, const ShortcutChord& chord) const;
    // IsShortcutAllowingCycleReverse for Color, Text, Font and ReadMode, IsMatch for the others.
    bool Matches(const QString& id, const ShortcutChord& chord) const;

    // The first action, in dispatch order, whose binding the chord matches; empty when none.
    // ControlMode is only tried when the caller allows the toggle.
    QString FindConfiguredAction(const ShortcutChord& chord, bool allowControlModeToggle) const;

    SettingsVisibleShortcut FindSettingsVisibleShortcut(const ShortcutChord& chord) const;

    // The document-viewer hot-key id of the chord (19009 to 19036); 0 when none.
    int TryResolvePdfViewerShortcutHotKeyId(const ShortcutChord& chord) const;
    // The action id behind a document-viewer hot-key id; empty outside the range.
    static QString PdfViewerHotKeyAction(int id);

    static bool IsCycleAction(const QString& id);

private:
    bool IsExactMatch(const QString& id, const ShortcutChord& chord) const;
    // Some binding answers the chord as it is, Shift included.
    bool IsClaimedAsPressed(const ShortcutChord& chord) const;

    BindingLookup m_lookup;
};

} // namespace qzo
