/*
 * Maps a Qt key code, with its modifiers and native codes, to one Key value. The order of the
 * steps decides the result: modifier keys are settled first, then keypad keys, then the ranges of
 * letters, digits and function keys, and last a table of single keys. Each step takes only what
 * the earlier ones let through, and a key that none of them knows gives Key::None.
 */
#include "core/QtKeyMapping.h"

#include <QHash>
#include <QKeyEvent>

namespace qzo {

namespace {

// X11 key symbols (also what xkb reports on Wayland) of the right-hand modifier keys.
constexpr quint32 kXkShiftR = 0xffe2;
constexpr quint32 kXkControlR = 0xffe4;
constexpr quint32 kXkMetaR = 0xffe8;
constexpr quint32 kXkAltR = 0xffea;
constexpr quint32 kXkSuperR = 0xffec;
// Layouts with an AltGr key can report this symbol for the right Alt key, so it counts as a second
// right-hand symbol for Alt.
constexpr quint32 kXkIsoLevel3Shift = 0xfe03;
// ... and of the left-hand ones.
constexpr quint32 kXkShiftL = 0xffe1;
constexpr quint32 kXkControlL = 0xffe3;
constexpr quint32 kXkMetaL = 0xffe7;
constexpr quint32 kXkAltL = 0xffe9;
constexpr quint32 kXkSuperL = 0xffeb;

// X11 key codes (evdev code + 8) of the right-hand modifier keys.
constexpr quint32 kRightShiftCode = 62;
// For example, evdev numbers the right Ctrl key 97, and 97 + 8 = 105.
constexpr quint32 kRightCtrlCode = 105;
constexpr quint32 kRightAltCode = 108;
constexpr quint32 kRightMetaCode = 134;

// Left or right, from the key symbol first and the key code second.
Key Sided(Key left, Key right, quint32 scanCode, quint32 keySym, quint32 rightSym, quint32 leftSym,
          quint32 rightCode, quint32 rightSym2 = 0, quint32 leftSym2 = 0)
{
    // The symbol is asked before the code so that a remapped keyboard is followed: symbol 0xffe3
    // with key code 105 gives the left Ctrl key although the code is the right one's. A second
    // symbol of 0 means there is none.
    if (keySym != 0 && (keySym == rightSym || (rightSym2 != 0 && keySym == rightSym2)))
        return right;
    if (keySym != 0 && (keySym == leftSym || (leftSym2 != 0 && keySym == leftSym2)))
        return left;
    // The symbol named neither side. Only the right key's code gives right; any other code, 0
    // included, gives left.
    return scanCode == rightCode ? right : left;
}

// Answers only for keys that have a keypad version of their own. For the rest it gives Key::None,
// which tells FromQtKey to go on with its later steps.
Key KeypadKey(int qtKey)
{
    // The digits are mapped by distance, so NumPad0 to NumPad9 must be consecutive in Key: Key_7
    // lies 7 above Key_0 and gives NumPad0 + 7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return Key(int(Key::NumPad0) + (qtKey - Qt::Key_0));
    switch (qtKey) {
    case Qt::Key_Plus: return Key::Add;
    case Qt::Key_Minus: return Key::Subtract;
    case Qt::Key_Asterisk: return Key::Multiply;
    case Qt::Key_Slash: return Key::Divide;
    // The keypad's decimal key sends a period or a comma depending on the layout; both mean the
    // same key here.
    case Qt::Key_Period:
    case Qt::Key_Comma: return Key::Decimal;
    case Qt::Key_Enter: return Key::Return;
    // With Num Lock off the keypad sends keys such as Home or Left, which end up here and are then
    // found in PlainKeys.
    default: return Key::None;
    }
}

// The table for keys that no range covers. Several Qt keys may lead to one Key, so the way back is
// not unique. Letters, unshifted digits and F1 to F24 are absent because FromQtKey computes them
// before it looks here.
const QHash<int, Key>& PlainKeys()
{
    static const QHash<int, Key> keys = {
        {Qt::Key_Cancel, Key::Cancel},
        {Qt::Key_Backspace, Key::Back},
        {Qt::Key_Tab, Key::Tab},
        {Qt::Key_Backtab, Key::Tab},
        {Qt::Key_Clear, Key::Clear},
        {Qt::Key_Return, Key::Return},
        {Qt::Key_Enter, Key::Return},
        {Qt::Key_Pause, Key::Pause},
        {Qt::Key_CapsLock, Key::CapsLock},
        {Qt::Key_Escape, Key::Escape},
        {Qt::Key_Space, Key::Space},
        {Qt::Key_PageUp, Key::PageUp},
        {Qt::Key_PageDown, Key::PageDown},
        {Qt::Key_End, Key::End},
        {Qt::Key_Home, Key::Home},
        {Qt::Key_Left, Key::Left},
        {Qt::Key_Up, Key::Up},
        {Qt::Key_Right, Key::Right},
        {Qt::Key_Down, Key::Down},
        {Qt::Key_Select, Key::Select},
        {Qt::Key_Printer, Key::Print},
        {Qt::Key_Execute, Key::Execute},
        {Qt::Key_Print, Key::PrintScreen},
        {Qt::Key_Insert, Key::Insert},
        {Qt::Key_Delete, Key::Delete},
        {Qt::Key_Help, Key::Help},
        {Qt::Key_Menu, Key::Apps},
        {Qt::Key_Sleep, Key::Sleep},
        {Qt::Key_NumLock, Key::NumLock},
        {Qt::Key_ScrollLock, Key::Scroll},
        {Qt::Key_Back, Key::BrowserBack},
        {Qt::Key_Forward, Key::BrowserForward},
        {Qt::Key_Refresh, Key::BrowserRefresh},
        {Qt::Key_Stop, Key::BrowserStop},
        {Qt::Key_Search, Key::BrowserSearch},
        {Qt::Key_Favorites, Key::BrowserFavorites},
        {Qt::Key_HomePage, Key::BrowserHome},
        {Qt::Key_VolumeMute, Key::VolumeMute},
        {Qt::Key_VolumeDown, Key::VolumeDown},
        {Qt::Key_VolumeUp, Key::VolumeUp},
        {Qt::Key_MediaNext, Key::MediaNextTrack},
        {Qt::Key_MediaPrevious, Key::MediaPreviousTrack},
        {Qt::Key_MediaStop, Key::MediaStop},
        {Qt::Key_MediaPlay, Key::MediaPlayPause},
        {Qt::Key_MediaPause, Key::MediaPlayPause},
        {Qt::Key_MediaTogglePlayPause, Key::MediaPlayPause},
        {Qt::Key_LaunchMail, Key::LaunchMail},
        {Qt::Key_LaunchMedia, Key::SelectMedia},
        {Qt::Key_Launch0, Key::LaunchApplication1},
        {Qt::Key_Launch1, Key::LaunchApplication2},
        {Qt::Key_Play, Key::Play},
        {Qt::Key_Zoom, Key::Zoom},
        // The punctuation keys of a US layout, plain and shifted.
        {Qt::Key_Semicolon, Key::OemSemicolon},
        {Qt::Key_Colon, Key::OemSemicolon},
        {Qt::Key_Equal, Key::OemPlus},
        {Qt::Key_Plus, Key::OemPlus},
        {Qt::Key_Comma, Key::OemComma},
        {Qt::Key_Less, Key::OemComma},
        {Qt::Key_Minus, Key::OemMinus},
        {Qt::Key_Underscore, Key::OemMinus},
        {Qt::Key_Period, Key::OemPeriod},
        {Qt::Key_Greater, Key::OemPeriod},
        {Qt::Key_Slash, Key::OemQuestion},
        {Qt::Key_Question, Key::OemQuestion},
        {Qt::Key_QuoteLeft, Key::OemTilde},
        {Qt::Key_AsciiTilde, Key::OemTilde},
        {Qt::Key_BracketLeft, Key::OemOpenBrackets},
        {Qt::Key_BraceLeft, Key::OemOpenBrackets},
        {Qt::Key_Backslash, Key::OemPipe},
        {Qt::Key_Bar, Key::OemPipe},
        {Qt::Key_BracketRight, Key::OemCloseBrackets},
        {Qt::Key_BraceRight, Key::OemCloseBrackets},
        {Qt::Key_Apostrophe, Key::OemQuotes},
        {Qt::Key_QuoteDbl, Key::OemQuotes},
        {Qt::Key_Exclam, Key::D1},
        {Qt::Key_At, Key::D2},
        {Qt::Key_NumberSign, Key::D3},
        {Qt::Key_Dollar, Key::D4},
        {Qt::Key_Percent, Key::D5},
        {Qt::Key_AsciiCircum, Key::D6},
        {Qt::Key_Ampersand, Key::D7},
        {Qt::Key_Asterisk, Key::D8},
        {Qt::Key_ParenLeft, Key::D9},
        {Qt::Key_ParenRight, Key::D0},
    };
    return keys;
}

}  // namespace

Key QtKeyMapping::FromKeyEvent(const QKeyEvent& event)
{
    return FromQtKey(event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey());
}

Key QtKeyMapping::FromQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, quint32 nativeVirtualKey)
{
    // Modifier keys leave the function inside this switch, so the keypad flag and the table play
    // no part for them.
    switch (qtKey) {
    case Qt::Key_Shift:
        return Sided(Key::LeftShift, Key::RightShift, nativeScanCode, nativeVirtualKey, kXkShiftR, kXkShiftL,
                     kRightShiftCode);
    case Qt::Key_Control:
        return Sided(Key::LeftCtrl, Key::RightCtrl, nativeScanCode, nativeVirtualKey, kXkControlR, kXkControlL,
                     kRightCtrlCode);
    case Qt::Key_Alt:
        // The second right-hand symbol is the level 3 shift. No second left-hand symbol is passed,
        // so it stays 0 and is skipped.
        return Sided(Key::LeftAlt, Key::RightAlt, nativeScanCode, nativeVirtualKey, kXkAltR, kXkAltL, kRightAltCode,
                     kXkIsoLevel3Shift);
    case Qt::Key_AltGr:
        return Key::RightAlt;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        // These two codes already name their side; only Key_Meta needs the native values.
        if (qtKey == Qt::Key_Super_R)
            return Key::RWin;
        if (qtKey == Qt::Key_Super_L)
            return Key::LWin;
        // Key_Meta may come with a Super or a Meta symbol, so both pairs are passed: 0xffec and
        // 0xffe8 give RWin, 0xffeb and 0xffe7 give LWin. With symbol 0, key code 134 gives RWin.
        return Sided(Key::LWin, Key::RWin, nativeScanCode, nativeVirtualKey, kXkSuperR, kXkSuperL, kRightMetaCode,
                     kXkMetaR, kXkMetaL);
    default:
        break;
    }

    // This must come before the digit range and the table, which would otherwise turn keypad 5
    // into D5 and keypad plus into OemPlus.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        const Key keypad = KeypadKey(qtKey);
        if (keypad != Key::None)
            return keypad;
    }
    // This and the two ranges below add the distance from the first key, which holds only while
    // both enumerations keep these keys consecutive: Key_C is 2 above Key_A and gives Key::A + 2.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return Key(int(Key::A) + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return Key(int(Key::D0) + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return Key(int(Key::F1) + (qtKey - Qt::Key_F1));
    return PlainKeys().value(qtKey, Key::None);
}

}  // namespace qzo
