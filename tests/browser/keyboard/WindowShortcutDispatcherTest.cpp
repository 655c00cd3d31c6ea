/*
 * Checks how key presses become browser actions, by sending strokes into a
 * WindowShortcutDispatcher and comparing the calls that a fake window records. A press arrives on
 * one of two roads: as a captured stroke through OnKeyDown and OnKeyUp, marked as coming from the
 * window or from the page, or as a payload relayed by the page through HandleWebKeyboardShortcut.
 * Tests set the mode flags on the fake window, move a manual clock by hand to control debounce and
 * repeat timing, then read the list with TakeCalls, which also empties it for the next step. The
 * last tests check the binding matcher and the key conversion directly, without a dispatcher.
 */
#include "FakeShortcutWindow.h"
#include "ManualHostClock.h"
#include "browser/keyboard/ShortcutKeyConversion.h"
#include "browser/keyboard/WindowShortcutDispatcher.h"
#include "core/KeyNames.h"

#include <gtest/gtest.h>

#include <ostream>

// Calls read as text in failure messages.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace qzo {
namespace {

using test::FakeShortcutWindow;
using test::ManualHostClock;
using namespace std::chrono_literals;

// Carries over Alt, Control and Shift and drops other Qt modifiers. A keypad press given as Alt |
// Qt::KeypadModifier therefore arrives as plain Alt, and what tells it from the main keyboard is
// the key itself, Key::Add against Key::OemPlus. Repeat is not set here; tests of a held key set
// it on the returned stroke.
WindowKeyStroke Stroke(int qtKey, Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool fromPage = false)
{
    WindowKeyStroke stroke;
    stroke.QtKey = qtKey;
    stroke.Pressed = key;
    stroke.Alt = modifiers.testFlag(Qt::AltModifier);
    stroke.Control = modifiers.testFlag(Qt::ControlModifier);
    stroke.Shift = modifiers.testFlag(Qt::ShiftModifier);
    stroke.FromWebContent = fromPage;
    return stroke;
}

// The flags stand in the order alt, ctrl, shift, repeat, so Relayed("down", "F5", "F5", false,
// false, false, true) is a repeat of an unmodified F5. The type is passed through as given, which
// lets a test send odd ones such as "DOWN" or an empty text.
WebKeyboardShortcutPayload Relayed(const char* type, const char* key, const char* code, bool alt = false,
                                   bool ctrl = false, bool shift = false, bool repeat = false)
{
    WebKeyboardShortcutPayload payload;
    payload.Type = QString::fromLatin1(type);
    payload.Key = QString::fromLatin1(key);
    payload.Code = QString::fromLatin1(code);
    payload.Alt = alt;
    payload.Ctrl = ctrl;
    payload.Shift = shift;
    payload.Repeat = repeat;
    return payload;
}

// GoogleTest builds a new fixture for each test, so flags, changed bindings, clock time and
// latched keys do not carry over from one test to the next. Within one test they do, and several
// tests rely on that.
class WindowShortcutDispatcherTest : public ::testing::Test
{
protected:
    // Presses and releases a key, as the window's capture hands it on; true when the press was taken.
    bool Press(int qtKey, Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool fromPage = false)
    {
        // Key down and key up are both sent whatever the first returns, so no key stays held
        // between two calls of Press. Tests that need a held key, a repeat or an exact gap call
        // OnKeyDown and OnKeyUp themselves.
        const bool taken = dispatcher.OnKeyDown(Stroke(qtKey, key, modifiers, fromPage));
        const bool releaseTaken = dispatcher.OnKeyUp(Stroke(qtKey, key, modifiers, fromPage));
        // The check runs one way: a taken press needs a taken release, while the release of a
        // press that was left alone may return either value.
        if (taken)
            EXPECT_TRUE(releaseTaken) << "the release of a taken press is taken too";
        // Moves well past the debounce, so that two calls of Press in a row count as separate
        // presses. Without it the second could be taken without effect, as happens 50 ms after a
        // first Alt+C.
        clock.Advance(1s);
        return taken;
    }

    FakeShortcutWindow window;
    ManualHostClock clock;
    // Built from the two members above, so it has to be declared after them: members are
    // constructed in order of declaration and destroyed in reverse, which keeps the window and the
    // clock alive for as long as the dispatcher.
    WindowShortcutDispatcher dispatcher{window, clock};
};

// ---- The default bindings, on every road ----------------------------------------------------

struct BindingCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold just
    // letters, digits or underscores, as GoogleTest requires.
    const char* Name;
    int QtKey;
    Key Pressed;
    Qt::KeyboardModifiers Modifiers;
    // The text the fake window records for the action, compared literally. Arguments are part of
    // it, as in "SwitchTrueFullscreen(enter)".
    const char* Call;
    // The page relay's Key and Code for the same press.
    const char* WebKey;
    const char* WebCode;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside BindingCase.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.Name; }

const Qt::KeyboardModifiers Alt = Qt::AltModifier;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers None = Qt::NoModifier;

// One row for each key combination, so an action with several bindings has several rows: the
// address bar has four. Main and keypad keys are separate rows too, and the modifier decides
// between actions on the same key: Ctrl with OemPlus zooms the page through OnZoomInClick, while
// Alt with OemPlus calls IncreaseAppZoom. A new default binding needs its own row to be covered on
// the three roads.
const BindingCase DefaultBindings[] = {
    {"FocusAddressAltD", Qt::Key_D, Key::D, Alt, "FocusAddressBarForTyping", "d", "KeyD"},
    {"FocusAddressAltU", Qt::Key_U, Key::U, Alt, "FocusAddressBarForTyping", "u", "KeyU"},
    {"FocusAddressCtrlL", Qt::Key_L, Key::L, Ctrl, "FocusAddressBarForTyping", "l", "KeyL"},
    {"FocusAddressF6", Qt::Key_F6, Key::F6, None, "FocusAddressBarForTyping", "F6", "F6"},
    {"PreviousAltLeft", Qt::Key_Left, Key::Left, Alt, "PreviousUrl", "ArrowLeft", "ArrowLeft"},
    {"PreviousCtrlLeft", Qt::Key_Left, Key::Left, Ctrl, "PreviousUrl", "ArrowLeft", "ArrowLeft"},
    {"NextAltRight", Qt::Key_Right, Key::Right, Alt, "NextUrl", "ArrowRight", "ArrowRight"},
    {"NextCtrlRight", Qt::Key_Right, Key::Right, Ctrl, "NextUrl", "ArrowRight", "ArrowRight"},
    {"NavigationPrevious", Qt::Key_Up, Key::Up, Alt, "SelectPreviousNavigationButton", "ArrowUp", "ArrowUp"},
    {"NavigationNext", Qt::Key_Down, Key::Down, Alt, "SelectNextNavigationButton", "ArrowDown", "ArrowDown"},
    {"NavigationPress", Qt::Key_Return, Key::Enter, Alt, "ShowNavigationWindow", "Enter", "Enter"},
    {"OpenPdf", Qt::Key_O, Key::O, Ctrl, "OpenPdfDocument", "o", "KeyO"},
    {"MakeLexora", Qt::Key_L, Key::L, Alt, "PromptMakeCurrentPdfLexora", "l", "KeyL"},
    {"Reload", Qt::Key_F5, Key::F5, None, "ReloadCurrentPage", "F5", "F5"},
    {"Fullscreen", Qt::Key_F11, Key::F11, None, "SwitchTrueFullscreen(enter)", "F11", "F11"},
    {"ControlMode", Qt::Key_Space, Key::Space, Ctrl, "ToggleControlModeFromShortcut", " ", "Space"},
    {"ReadMode", Qt::Key_R, Key::R, Alt, "CycleReadMode", "r", "KeyR"},
    {"Color", Qt::Key_C, Key::C, Alt, "OnColorClick", "c", "KeyC"},
    {"Text", Qt::Key_T, Key::T, Alt, "OnTextClick", "t", "KeyT"},
    {"Font", Qt::Key_F, Key::F, Alt, "OnFontClick", "f", "KeyF"},
    {"Settings", Qt::Key_S, Key::S, Alt, "OnSettingsClick", "s", "KeyS"},
    {"Help", Qt::Key_H, Key::H, Alt, "OnHelpClick", "h", "KeyH"},
    {"ZoomIn", Qt::Key_Equal, Key::OemPlus, Ctrl, "OnZoomInClick", "=", "Equal"},
    {"ZoomOut", Qt::Key_Minus, Key::OemMinus, Ctrl, "OnZoomOutClick", "-", "Minus"},
    {"AppZoomIn", Qt::Key_Plus, Key::Add, Alt | Qt::KeypadModifier, "IncreaseAppZoom", "+", "NumpadAdd"},
    {"AppZoomOut", Qt::Key_Minus, Key::Subtract, Alt | Qt::KeypadModifier, "DecreaseAppZoom", "-", "NumpadSubtract"},
    {"ContextZoomIn", Qt::Key_Equal, Key::OemPlus, Alt, "IncreaseAppZoom", "=", "Equal"},
    {"ContextZoomOut", Qt::Key_Minus, Key::OemMinus, Alt, "DecreaseAppZoom", "-", "Minus"},
};

class DefaultBindingTest : public WindowShortcutDispatcherTest, public ::testing::WithParamInterface<BindingCase>
{
};

TEST_P(DefaultBindingTest, ActsOnceFromTheWindowThePageAndTheRelay)
{
    const BindingCase& c = GetParam();
    const QString call = QLatin1String(c.Call);
    for (const bool fromPage : {false, true}) {
        // The side menu must start hidden in each round. Alt+Enter gives ShowNavigationWindow
        // while it is hidden but PressSelectedNavigationButton once it is visible, and Alt+Up or
        // Alt+Down leaves it open for the round that follows.
        window.NavigationVisible = false;
        EXPECT_TRUE(Press(c.QtKey, c.Pressed, c.Modifiers, fromPage));
        // Counts the expected call instead of comparing the whole list, because some presses
        // record more than one. Alt+Down with the menu hidden gives ShowNavigationWindow and then
        // SelectNextNavigationButton.
        EXPECT_EQ(window.TakeCalls().count(call), 1) << (fromPage ? "page" : "window");
    }
    // The relay sends each shortcut twice, once per page relay: one press acts once.
    window.NavigationVisible = false;
    const bool alt = c.Modifiers.testFlag(Qt::AltModifier);
    const bool ctrl = c.Modifiers.testFlag(Qt::ControlModifier);
    // The clock stands still between the copies, so the second one looks like the same press
    // arriving again. Both downs come before both ups, which means the duplicate is met while the
    // key still counts as held.
    for (int copy = 0; copy < 2; ++copy)
        dispatcher.HandleWebKeyboardShortcut(Relayed("down", c.WebKey, c.WebCode, alt, ctrl));
    for (int copy = 0; copy < 2; ++copy)
        dispatcher.HandleWebKeyboardShortcut(Relayed("up", c.WebKey, c.WebCode, alt, ctrl));
    const QStringList calls = window.TakeCalls();
    EXPECT_EQ(calls.count(call), 1) << calls.join(QLatin1Char(',')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keyboard, DefaultBindingTest, ::testing::ValuesIn(DefaultBindings),
                         [](const ::testing::TestParamInfo<BindingCase>& info) { return std::string(info.param.Name); });

// ---- Matching and debounce ------------------------------------------------------------------

TEST_F(WindowShortcutDispatcherTest, ShiftReversesTheCyclesButNotTheExactBindings)
{
    // Color is bound to Alt+C, yet the press with Shift added is taken and reaches the same
    // OnColorClick: a cycle accepts Shift as its direction. The recorded text does not show which
    // direction was chosen.
    EXPECT_TRUE(Press(Qt::Key_C, Key::C, Alt | Qt::ShiftModifier));
    EXPECT_EQ(window.TakeCalls(), QStringList{QStringLiteral("OnColorClick")});
    // Settings has no cycle: Alt+Shift+S is no shortcut.
    EXPECT_FALSE(Press(Qt::Key_S, Key::S, Alt | Qt::ShiftModifier));
    EXPECT_FALSE(window.TakeCalls().contains(QStringLiteral("OnSettingsClick")));

    // Bound with Shift, the colour key without Shift does nothing in browse mode...
    window.Config.GetShortcutBinding(QStringLiteral("Color")).Shift = true;
    // GetShortcutBinding returns a reference into the window's configuration, so the edit takes
    // effect on the very next press with no reload step. The binding is now Alt+Shift+C, and Alt+C
    // alone no longer matches it.
    EXPECT_FALSE(Press(Qt::Key_C, Key::C, Alt));
    EXPECT_FALSE(window.TakeCalls().contains(QStringLiteral("OnColorClick")));
    // ... while in control mode the wired letter C still cycles the colours.
    window.ControlMode = true;
    EXPECT_TRUE(Press(Qt::Key_C, Key::C, Alt));
    EXPECT_EQ(window.TakeCalls(), QStringList{QStringLiteral("OnColorClick")});
}

TEST_F(WindowShortcutDispatcherTest, ASecondPressWithinTheDebounceIsTakenWithoutEffect)
{
    const WindowKeyStroke altC = Stroke(Qt::Key_C, Key::C, Alt);
    EXPECT_TRUE(dispatcher.OnKeyDown(altC));
    dispatcher.OnKeyUp(altC);
    // The gap is measured from the last press that acted. The first acts at 0 ms, the second at 50
    // ms is swallowed, and the third at 100 ms acts again although it comes just 50 ms after the
    // second. If a swallowed press restarted the wait, quick tapping could hold the action back
    // for good.
    clock.Advance(50ms);
    EXPECT_TRUE(dispatcher.OnKeyDown(altC));
    dispatcher.OnKeyUp(altC);
    EXPECT_EQ(window.TakeCalls().count(QStringLiteral("OnColorClick")), 1);
    clock.Advance(50ms);
    EXPECT_TRUE(dispatcher.OnKeyDown(altC));
    EXPECT_EQ(window.TakeCalls().count(QStringLiteral("OnColorClick")), 1);
}

TEST_F(WindowShortcutDispatcherTest, RepeatsOfFullScreenAndControlModeAreTakenWithoutEffect)
{
    WindowKeyStroke f11 = Stroke(Qt::Key_F11, Key::F11);
    EXPECT_TRUE(dispatcher.OnKeyDown(f11));
    f11.Repeat = true;
    for (int i = 0; i < 3; ++i) {
        // Steps of 200 ms are longer than the debounce, so it is the Repeat flag that keeps the
        // full screen from switching back and forth while F11 is held. The repeats are still
        // taken, which keeps them from going on to the page.
        clock.Advance(200ms);
        EXPECT_TRUE(dispatcher.OnKeyDown(f11));
    }
    EXPECT_EQ(window.TakeCalls(), QStringList{QStringLiteral("SwitchTrueFullscreen(enter)")});
    // On the relay a repeated F11 does nothing either; repeated F5 each ask for a reload.
    dispatcher.HandleWebKeyboardShortcut(Relayed("down", "F11", "F11", false, false, false, true));
    clock.Advance(200ms);
    dispatcher.HandleWebKeyboardShortcut(Relayed("down", "F5", "F5", false, false, false, true));
    clock.Advance(200ms);
    dispatcher.HandleWebKeyboardShortcut(Relayed("down", "F5", "F5", false, false, false, true));
    EXPECT_EQ(window.TakeCalls(), (QStringList{QStringLiteral("ReloadCurrentPage"), QStringLiteral("ReloadCurrentPage")}));
}

TEST_F(WindowShortcutDispatcherTest, ADigitBindingNeverFiresOnTheCapturedRoadsButDoesFromTheWindow)
{
    AppShortcutBinding& help = window.Config.GetShortcutBinding(QStringLiteral("Help"));
    // Alt stays in the binding, so Help is now Alt+1. The captured road turns it down, in line
    // with the last test of this file, where ConvertCapturedKey gives Key::None for Key::D1.
    help.Key = QStringLiteral("D1");
    EXPECT_FALSE(Press(Qt::Key_1, Key::D1, Alt, true));
    EXPECT_FALSE(window.TakeCalls().contains(QStringLiteral("OnHelpClick")));
    window.PdfMode = true;
    // The calls are not read here. The exact comparison after the window press below would fail if
    // this press had recorded anything.
    EXPECT_FALSE(Press(Qt::Key_1, Key::D1, Alt, true));
    window.PdfMode = false;
    EXPECT_TRUE(Press(Qt::Key_1, Key::D1, Alt, false));
    EXPECT_EQ(window.TakeCalls(), QStringList{QStringLiteral("OnHelpClick")});
    // From the page the relay carries it.
    dispatcher.HandleWebKeyboardShortcut(Relayed("down", "1", "Digit1", true));
    EXPECT_EQ(window.TakeCalls(), QStringList{QStringLiteral("OnHelpClick")});
}

TEST_F(WindowShortcutDispatcherTest, NothingReachesTheDispatchWhileAShortcutCardRecords)
{
    window.SettingsVisible = true;
    window.ShortcutCapture = true;
    EXPECT_FALSE(Press(Qt::Key_C, Key::C, Alt));
    EXPECT_FALSE(Press(Qt::Key_Escape, Key::Escape));
    // The query must agree with the real press: if it said yes here while OnKeyDown says no, a
    // caller that asks first would hold back a key that the recording card needs.
    EXPECT_FALSE(dispatcher.WouldTakeShortcut(Stroke(Qt::Key_C, Key::C, Alt)));
    EXPECT_TRUE(window.TakeCalls().isEmpty());
}

// ---- Settings panel -------------------------------------------------------------------------

TEST_F(WindowShortcutDispatcherTest, WithTheSettingsOpenZoomKeysZoomTheApplicationAndEscapeGoesBack)
{
    window.SettingsVisible = true;
    // Ctrl with OemPlus means IncreaseAppZoom here, not the page zoom of the default table. Alt+S
    // and Alt+Left are taken but record nothing, so they neither reopen the panel nor move the
    // page behind it, while Alt+T still works. That is why four taken presses leave two calls.
    EXPECT_TRUE(Press(Qt::Key_Equal, Key::OemPlus, Ctrl));
    EXPECT_TRUE(Press(Qt::Key_S, Key::S, Alt));
    EXPECT_TRUE(Press(Qt::Key_Left, Key::Left, Alt));
    EXPECT_TRUE(Press(Qt::Key_T, Key::T, Alt));
    EXPECT_FALSE(Press(Qt::Key_Down, Key::Down)) << "the panel moves with the arrows";
    EXPECT_EQ(window.TakeCalls(), (QStringList{QStringLiteral("IncreaseAppZoom"), QStringLiteral("OnTextClick")}));

    // Set once for two Escapes. The first goes back one page and leaves the panel open; the second
    // tries to go back again, finds no page and closes the panel. The second comes from the page,
    // which shows that Escape works there too.
    window.SettingsHasPageBack = true;
    EXPECT_TRUE(Press(Qt::Key_Escape, Key::Escape));
    EXPECT_TRUE(window.SettingsVisible);
    EXPECT_TRUE(Press(Qt::Key_Escape, Key::Escape, None, true));
    EXPECT_FALSE(window.SettingsVisible);
    EXPECT_EQ(window.TakeCalls(), (QStringList{QStringLiteral("TryNavigateSettingsBack"), QStringLiteral("TryNavigateSettingsBack"),
                                      QStringLiteral("CloseSettings")}));
}

TEST_F(WindowShortcutDispatcherTest, RelayedKeysWithTheSettingsOpen)
{
    window.SettingsVisible = true;
    dispatcher.HandleWebKeyboardShortcut(Relayed("down", "c", "KeyC", true));
    // A plain Space would go to the reading views with the panel closed. Here it leaves no trace
    // in the list, so a key meant for the panel does not start or stop anything behind it.
    dispatcher.HandleWebKeyboardShortcut(Relayed("down", " ", "Space"));
    dispatcher.HandleWebKeyboardShortcut(Relayed("down", "Escape", "Escape"));
    EXPECT_EQ(window.TakeCalls(), (QStringList{QStringLiteral("OnColorClick"), QStringLiteral("TryNavigateSettingsBack"),
                                      QStringLiteral("CloseSettings")}));
}

TEST_F(WindowShortcutDispatcherTest, EscapeOfASystemDialogIsNotTheWindows)
{
    window.SettingsVisible = true;
    window.SuppressEscape = true;
    // Taken but without effect on the captured road, and ignored on the relay. If either acted,
    // one Escape would close the dialog and the settings panel together.
    EXPECT_TRUE(Press(Qt::Key_Escape, Key::Escape));
    dispatcher.HandleWebKeyboardShortcut(Relayed("down", "Escape", "Escape"));
    EXPECT_TRUE(window.TakeCalls().isEmpty());
    EXPECT_TRUE(window.SettingsVisible);
}

// ---- Escape, control mode and the side menu -------------------------------------------------

TEST_F(WindowShortcutDispatcherTest, EscapeClosesAReadingTabFirstThenLeavesTheReadingViewsAndTheSideMenu)
{
    // Holds for the first Escape alone. The second finds no tab to close, so after
    // RequestCloseReadingTabFromEscape it goes on to stop speech, restore the document and hide
    // the menu. The order of the expected calls is therefore part of the check.
    window.ReadingTabOpen = true;
    dispatcher.HandleWebKeyboardShortcut(Relayed("down", "Escape", "Escape"));
    EXPECT_EQ(window.TakeCalls(), (QStringList{QStringLiteral("RequestCloseReadingTabFromEscape"),
                                      QStringLiteral("RestoreWebViewFocusFromBrowserChrome")}));
    window.NavigationVisible = true;
    EXPECT_TRUE(Press(Qt::Key_Escape, Key::Escape));
    // From the window the reading views and the page's scrolling are offered the key first.
    EXPECT_EQ(window.TakeCalls(), (QStringList{QStringLiteral("HandleMediaKey(1000000)"),
                                      QStringLiteral("HandleBrowserScrollKey"), QStringLiteral("RequestCloseReadingTabFromEscape"),
                                      QStringLiteral("CancelSpeechAction"), QStringLiteral("RestoreOriginalDocumentStructure"),
                                      QStringLiteral("HideNavigationWindow(reset)"),
                                      QStringLiteral("RestoreWebViewFocusFromBrowserChrome")}));
}

TEST_F(WindowShortcutDispatcherTest, ControlModeKeys)
{
    // Control mode works without Alt: Backspace and Down move through the menu, and Enter and
    // Space press the selected button. Alt+Shift+Left goes back although the default bindings have
    // no Shift. A plain S is offered to the reading views first and opens the settings afterwards;
    // the 53 in that call is the hexadecimal value of Qt::Key_S.
    window.ControlMode = true;
    window.NavigationVisible = true;
    EXPECT_TRUE(Press(Qt::Key_Backspace, Key::Back));
    EXPECT_TRUE(Press(Qt::Key_Down, Key::Down));
    EXPECT_TRUE(Press(Qt::Key_Return, Key::Enter));
    EXPECT_TRUE(Press(Qt::Key_Space, Key::Space));
    EXPECT_TRUE(Press(Qt::Key_Left, Key::Left, Alt | Qt::ShiftModifier));
    EXPECT_TRUE(Press(Qt::Key_S, Key::S));
    EXPECT_EQ(window.TakeCalls(), (QStringList{QStringLiteral("SelectPreviousNavigationButton"),
                                      QStringLiteral("SelectNextNavigationButton"), QStringLiteral("PressSelectedNavigationButton"),
                                      QStringLiteral("PressSelectedNavigationButton"), QStringLiteral("PreviousUrl"),
                                      QStringLiteral("HandleMediaKey(53)"), QStringLiteral("OnSettingsClick")}));
}

TEST_F(WindowShortcutDispatcherTest, OneEscapeInControlModeLeavesTheReadingModeAndControlMode)
{
    // With no reading tab to close the reading views are stopped; with one it is closed. Either
    // way the same press leaves control mode.
    for (const bool tabOpen : {false, true}) {
        SCOPED_TRACE(tabOpen ? "reading tab open" : "no reading tab");
        window.ControlMode = true;
        window.NavigationVisible = true;
        window.ReadingTabOpen = tabOpen;
        clock.Advance(1s);
        EXPECT_TRUE(Press(Qt::Key_Escape, Key::Escape));
        EXPECT_FALSE(window.ControlMode);
        // An open tab ends the reading part after one call, whereas without one the speech and the
        // document structure are handled as well. Unlike Escape in browse mode, neither list
        // begins with HandleMediaKey, and neither has HideNavigationWindow although the menu was
        // visible.
        const QStringList reading = tabOpen
            ? QStringList{QStringLiteral("RequestCloseReadingTabFromEscape")}
            : QStringList{QStringLiteral("RequestCloseReadingTabFromEscape"), QStringLiteral("CancelSpeechAction"),
                          QStringLiteral("RestoreOriginalDocumentStructure")};
        const QStringList expected = reading + QStringList{QStringLiteral("SwitchWebViewAccessible"),
                                                           QStringLiteral("RestoreWebViewFocusFromBrowserChrome")};
        EXPECT_EQ(window.TakeCalls(), expected);
    }
    // Relayed by the page the same.
    window.ControlMode = true;
    // Both flags have to be set again, because the rounds above have already left control mode and
    // closed the tab.
    window.ReadingTabOpen = true;
    dispatcher.HandleWebKeyboardShortcut(Relayed("down", "Escape", "Escape"));
    EXPECT_FALSE(window.ControlMode);
}

TEST_F(WindowShortcutDispatcherTest, AltNavigationLatchShowsTheSideMenuUntilAltIsReleased)
{
    const WindowKeyStroke altDown = Stroke(Qt::Key_Down, Key::Down, Alt, true);
    EXPECT_TRUE(dispatcher.OnKeyDown(altDown));
    // Releasing the arrow keeps the latch, since Alt is still down. The menu stays open and the
    // following Alt+Enter presses the selected button instead of showing the menu.
    EXPECT_TRUE(dispatcher.OnKeyUp(altDown));
    EXPECT_TRUE(dispatcher.IsAltNavigationLatched());
    clock.Advance(1s);
    EXPECT_TRUE(dispatcher.OnKeyDown(Stroke(Qt::Key_Return, Key::Enter, Alt, true)));
    EXPECT_EQ(window.TakeCalls(), (QStringList{QStringLiteral("ShowNavigationWindow"),
                                      QStringLiteral("SelectNextNavigationButton"), QStringLiteral("PressSelectedNavigationButton")}));
    // Letting go of Alt hides the menu with "keep", while Escape in browse mode hides it with
    // "reset". The two must not be swapped.
    EXPECT_TRUE(dispatcher.OnKeyUp(Stroke(Qt::Key_Alt, Key::LeftAlt, Alt, true))) << "the release that hides is taken";
    EXPECT_FALSE(window.NavigationVisible);
    EXPECT_FALSE(dispatcher.IsAltNavigationLatched());
    EXPECT_EQ(window.TakeCalls(), QStringList{QStringLiteral("HideNavigationWindow(keep)")});

    // Held on the page: repeats step at most once per 100 ms; the relayed Alt release hides.
    const auto repeat = Relayed("down", "ArrowDown", "ArrowDown", true, false, false, true);
    // At 0 ms the menu opens and takes its first step, at 60 ms the repeat is dropped, and at 120
    // ms a second step is due: three repeats, two steps. The dropped repeat does not restart the
    // 100 ms, or the third would be dropped as well.
    dispatcher.HandleWebKeyboardShortcut(repeat);
    clock.Advance(60ms);
    dispatcher.HandleWebKeyboardShortcut(repeat);
    clock.Advance(60ms);
    dispatcher.HandleWebKeyboardShortcut(repeat);
    dispatcher.HandleWebKeyboardShortcut(Relayed("up", "Alt", "AltLeft", false));
    EXPECT_EQ(window.TakeCalls(), (QStringList{QStringLiteral("ShowNavigationWindow"),
                                      QStringLiteral("SelectNextNavigationButton"), QStringLiteral("SelectNextNavigationButton"),
                                      QStringLiteral("HideNavigationWindow(keep)")}));
}

TEST_F(WindowShortcutDispatcherTest, HeldReadModeKeyCyclesOncePerPress)
{
    WindowKeyStroke altR = Stroke(Qt::Key_R, Key::R, Alt);
    EXPECT_TRUE(dispatcher.OnKeyDown(altR));
    altR.Repeat = true;
    // Far longer than the debounce, so the second stroke is ignored because it is a repeat and not
    // because it came too soon. The count of 2 comes from the first press and the one after the
    // release.
    clock.Advance(300ms);
    EXPECT_TRUE(dispatcher.OnKeyDown(altR));
    dispatcher.OnKeyUp(altR);
    clock.Advance(300ms);
    altR.Repeat = false;
    EXPECT_TRUE(dispatcher.OnKeyDown(altR));
    EXPECT_EQ(window.TakeCalls().count(QStringLiteral("CycleReadMode")), 2);
}

// ---- The page's keys ------------------------------------------------------------------------

TEST_F(WindowShortcutDispatcherTest, RelayTypesAndWhatThePageCannotToggle)
{
    // The type is matched in any letter case, so "DOWN" reloads. The empty type and "press" are
    // dropped; had either passed as a key down, F6 would have recorded FocusAddressBarForTyping.
    dispatcher.HandleWebKeyboardShortcut(Relayed("DOWN", "F5", "F5"));
    dispatcher.HandleWebKeyboardShortcut(Relayed("", "F6", "F6"));
    dispatcher.HandleWebKeyboardShortcut(Relayed("press", "F6", "F6"));
    EXPECT_EQ(window.TakeCalls(), QStringList{QStringLiteral("ReloadCurrentPage")});

    // Control mode rebound to a plain key does not toggle from the page.
    window.Config.GetShortcutBinding(QStringLiteral("ControlMode")).Control = false;
    // Space now matches the ControlMode binding, but from the page it goes to the reading views,
    // so typing a space there cannot switch the mode. Its release records nothing, unlike the
    // release of an arrow key in the next test.
    dispatcher.HandleWebKeyboardShortcut(Relayed("down", " ", "Space"));
    dispatcher.HandleWebKeyboardShortcut(Relayed("up", " ", "Space"));
    EXPECT_EQ(window.TakeCalls(), QStringList{QStringLiteral("HandleMediaKey(20)")});

    // Alt+C with Color bound to Ctrl+Alt+C does nothing.
    window.Config.GetShortcutBinding(QStringLiteral("Color")).Control = true;
    dispatcher.HandleWebKeyboardShortcut(Relayed("down", "c", "KeyC", true));
    EXPECT_TRUE(window.TakeCalls().isEmpty());
}

TEST_F(WindowShortcutDispatcherTest, MediaKeysGoToTheReadingViewsOncePerPress)
{
    const auto down = Relayed("down", "ArrowRight", "ArrowRight");
    dispatcher.HandleWebKeyboardShortcut(down);
    // The second copy is dropped because the key is still down, not because of time. The clock
    // does not move in this test, so a time-based rule would also swallow the press that follows
    // the release.
    dispatcher.HandleWebKeyboardShortcut(down);
    dispatcher.HandleWebKeyboardShortcut(Relayed("up", "ArrowRight", "ArrowRight"));
    // A second press right after the first is a press of its own.
    dispatcher.HandleWebKeyboardShortcut(down);
    EXPECT_EQ(window.TakeCalls(), (QStringList{QStringLiteral("HandleMediaKey(1000014)"),
                                      QStringLiteral("HandleMediaKeyUp(1000014)"), QStringLiteral("HandleMediaKey(1000014)")}));
    window.SettingsVisible = true;
    dispatcher.HandleWebKeyboardShortcut(Relayed("down", " ", "Space"));
    EXPECT_TRUE(window.TakeCalls().isEmpty());
}

TEST_F(WindowShortcutDispatcherTest, WindowKeysScrollThePageOrHandTheFocusBack)
{
    // PageDown is offered to the reading views before the page's scrolling, while Shift+Tab goes
    // straight to the tab handling. With the focus deadline still ahead, Down gives
    // RestoreWebViewBrowseFocusNow in place of a scroll.
    window.ScrollTaken = true;
    EXPECT_TRUE(Press(Qt::Key_PageDown, Key::PageDown));
    EXPECT_TRUE(Press(Qt::Key_Tab, Key::Tab, Qt::ShiftModifier));
    window.BeforeBrowseFocusDeadline = true;
    EXPECT_TRUE(Press(Qt::Key_Down, Key::Down));
    EXPECT_EQ(window.TakeCalls(), (QStringList{QStringLiteral("HandleMediaKey(1000017)"),
                                      QStringLiteral("HandleBrowserScrollKey"), QStringLiteral("HandleBrowserTabKey(back)"),
                                      QStringLiteral("HandleMediaKey(1000015)"), QStringLiteral("RestoreWebViewBrowseFocusNow")}));
    // Keys meant for the page are left to it (it relays them).
    EXPECT_FALSE(Press(Qt::Key_Down, Key::Down, None, true));
    EXPECT_TRUE(window.TakeCalls().isEmpty());
    // Typing in the address bar stays there; Escape leaves it.
    window.AddressBarFocused = true;
    // Left to the address bar and recorded nowhere: the list read after Escape holds
    // CancelAddressBar alone.
    EXPECT_FALSE(Press(Qt::Key_A, Key::A));
    EXPECT_TRUE(Press(Qt::Key_Escape, Key::Escape));
    EXPECT_EQ(window.TakeCalls(), QStringList{QStringLiteral("CancelAddressBar")});
}

// ---- The document viewer --------------------------------------------------------------------

TEST_F(WindowShortcutDispatcherTest, WhileAPdfIsShownCyclesOfferTheConversion)
{
    // The colour and read mode cycles, with or without Shift, turn into the offer to convert the
    // document. Ctrl with OemPlus calls IncreaseZoom instead of OnZoomInClick, and Ctrl+O keeps
    // its meaning.
    window.PdfMode = true;
    EXPECT_TRUE(Press(Qt::Key_C, Key::C, Alt, true));
    EXPECT_TRUE(Press(Qt::Key_R, Key::R, Alt | Qt::ShiftModifier, true));
    EXPECT_TRUE(Press(Qt::Key_Equal, Key::OemPlus, Ctrl, true));
    EXPECT_TRUE(Press(Qt::Key_O, Key::O, Ctrl, true));
    EXPECT_EQ(window.TakeCalls(), (QStringList{QStringLiteral("PromptMakeCurrentPdfLexora"),
                                      QStringLiteral("PromptMakeCurrentPdfLexora"), QStringLiteral("IncreaseZoom"),
                                      QStringLiteral("OpenPdfDocument")}));
    // With the settings open, nothing is captured for the document.
    window.SettingsVisible = true;
    EXPECT_TRUE(Press(Qt::Key_C, Key::C, Alt, true));
    EXPECT_EQ(window.TakeCalls(), QStringList{QStringLiteral("OnColorClick")});
}

TEST(ShortcutBindingMatcherTest, PdfViewerHotKeyIdsFollowTheirTable)
{
    FakeShortcutWindow window;
    // The matcher asks for a binding by id through this function, so it needs no window of its
    // own. The lambda holds the window by reference, so the window has to outlive it.
    ShortcutBindingMatcher matcher([&window](const QString& id) { return window.Binding(id); });
    // The flags after the key are Alt, Control and Shift in that order. Keypad minus and main
    // minus have ids of their own, 19034 and 19036, although both lower the application zoom. An
    // unbound combination such as Alt+Q gives 0, and an id outside the table gives an empty
    // action.
    EXPECT_EQ(matcher.TryResolvePdfViewerShortcutHotKeyId({Key::L, true, false, false}), 19009);
    EXPECT_EQ(matcher.TryResolvePdfViewerShortcutHotKeyId({Key::O, false, true, false}), 19010);
    EXPECT_EQ(matcher.TryResolvePdfViewerShortcutHotKeyId({Key::C, true, false, true}), 19011);
    EXPECT_EQ(matcher.TryResolvePdfViewerShortcutHotKeyId({Key::Subtract, true, false, false}), 19034);
    EXPECT_EQ(matcher.TryResolvePdfViewerShortcutHotKeyId({Key::OemMinus, true, false, false}), 19036);
    EXPECT_EQ(matcher.TryResolvePdfViewerShortcutHotKeyId({Key::Q, true, false, false}), 0);
    EXPECT_EQ(ShortcutBindingMatcher::PdfViewerHotKeyAction(19027), QStringLiteral("Fullscreen"));
    EXPECT_TRUE(ShortcutBindingMatcher::PdfViewerHotKeyAction(19037).isEmpty());
}

// ---- Key conversion -------------------------------------------------------------------------

struct WebKeyCase
{
    const char* Name;
    const char* Key;
    const char* Code;
    // Written as qzo::Key because the member named Key above hides the type of that name inside
    // this struct.
    qzo::Key Expected;
};

void PrintTo(const WebKeyCase& c, std::ostream* os) { *os << c.Name; }

class WebShortcutKeyTest : public ::testing::TestWithParam<WebKeyCase>
{
};

TEST_P(WebShortcutKeyTest, Converts)
{
    WebKeyboardShortcutPayload payload;
    payload.Key = QString::fromLatin1(GetParam().Key);
    payload.Code = QString::fromLatin1(GetParam().Code);
    // Compared as integers, so a failure prints the two key values as numbers.
    EXPECT_EQ(int(ShortcutKeyConversion::ConvertWebShortcutKey(payload)), int(GetParam().Expected));
}

// The code is looked at as well as the text: "KeyA" gives Key::A whatever letter the layout
// produced, and "NumpadAdd" separates the keypad plus from the main one. With an empty code the
// text decides, so "q" gives Key::Q. Letter case does not matter in "numpadsubtract" or "escape".
// A bare number such as "34" must give Key::None and not be read as a key value.
INSTANTIATE_TEST_SUITE_P(Keyboard, WebShortcutKeyTest,
    ::testing::Values(WebKeyCase{"LetterByCode", "ф", "KeyA", Key::A}, WebKeyCase{"KeypadPlus", "+", "NumpadAdd", Key::Add},
                      WebKeyCase{"KeypadMinusAnyCase", "-", "numpadsubtract", Key::Subtract},
                      WebKeyCase{"Space", " ", "Space", Key::Space}, WebKeyCase{"Equals", "=", "Equal", Key::OemPlus},
                      WebKeyCase{"Bracket", "[", "BracketLeft", Key::OemOpenBrackets},
                      WebKeyCase{"LetterByKey", "q", "", Key::Q}, WebKeyCase{"Digit", "7", "Digit7", Key::D7},
                      WebKeyCase{"Arrow", "ArrowUp", "ArrowUp", Key::Up}, WebKeyCase{"F11", "F11", "F11", Key::F11},
                      WebKeyCase{"NamedAnyCase", "escape", "Escape", Key::Escape},
                      WebKeyCase{"PageUp", "PageUp", "PageUp", Key::PageUp},
                      WebKeyCase{"Punctuation", ";", "Semicolon", Key::None}, WebKeyCase{"Number", "34", "", Key::None},
                      WebKeyCase{"Empty", "", "", Key::None}, WebKeyCase{"Unknown", "Dead", "", Key::None}),
    [](const ::testing::TestParamInfo<WebKeyCase>& info) { return std::string(info.param.Name); });

TEST(ShortcutKeyConversionTest, CapturedKeysAndPageAltKeys)
{
    // Captured keys pass a narrower filter than relayed ones: OemMinus comes through unchanged,
    // while Escape and the opening bracket become Key::None here although the web conversion above
    // accepts both.
    EXPECT_EQ(ShortcutKeyConversion::ConvertCapturedKey(Key::OemMinus), Key::OemMinus);
    EXPECT_EQ(ShortcutKeyConversion::ConvertCapturedKey(Key::Escape), Key::None);
    EXPECT_EQ(ShortcutKeyConversion::ConvertCapturedKey(Key::D1), Key::None);
    EXPECT_EQ(ShortcutKeyConversion::ConvertCapturedKey(Key::OemOpenBrackets), Key::None);
    WebKeyboardShortcutPayload alt;
    // Key is left empty, so the code alone is enough to recognise Alt, on the right side as well
    // as the left and in any letter case.
    alt.Code = QStringLiteral("altright");
    EXPECT_TRUE(ShortcutKeyConversion::IsWebAltKey(alt));
    alt.Code = QStringLiteral("ControlLeft");
    EXPECT_FALSE(ShortcutKeyConversion::IsWebAltKey(alt));
}

} // namespace
} // namespace qzo
