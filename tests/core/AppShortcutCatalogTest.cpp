/*
 * Pins down the shortcut catalogue: the order of its actions, the text shown for a binding, and
 * which key presses a binding answers to. DefaultOf takes bindings from the catalogue and Bound
 * builds them by hand, so both real defaults and odd keys run through the same formatting and
 * matching calls. Both calls understand a key given as a name or as a number, which is why the
 * last test fixes the numbers behind the names.
 */
#include "core/AppShortcutCatalog.h"
#include "core/KeyNames.h"

#include <gtest/gtest.h>

using namespace qzo;

namespace {

// An unknown id is reported as a failure and yields a blank binding, so the table that called this
// goes on with its other rows instead of dereferencing null.
AppShortcutBinding DefaultOf(const char* id)
{
    const auto* definition = AppShortcutCatalog::FindDefinition(QString::fromLatin1(id));
    EXPECT_NE(definition, nullptr) << id;
    return definition ? definition->CreateDefaultBinding() : AppShortcutBinding();
}

// The flags come in the order Alt, Control, Shift, the same order IsMatch takes them in.
AppShortcutBinding Bound(const char* key, bool alt = false, bool control = false, bool shift = false)
{
    AppShortcutBinding binding;
    binding.Id = QStringLiteral("Test");
    binding.Key = QString::fromLatin1(key);
    binding.Alt = alt;
    binding.Control = control;
    binding.Shift = shift;
    return binding;
}

}  // namespace

TEST(AppShortcutCatalogTest, HoldsTheTwentyEightActionsInOrder)
{
    const QStringList expectedIds = {
        "Settings", "Help", "FocusAddressAltD", "FocusAddressAltU", "FocusAddressCtrlL", "FocusAddressF6",
        "PreviousAltLeft", "NextAltRight", "PreviousCtrlLeft", "NextCtrlRight", "NavigationPrevious",
        "NavigationNext", "NavigationPress", "OpenPdf", "MakeLexora", "Reload", "Fullscreen", "ControlMode",
        "Color", "Text", "Font", "ReadMode", "ZoomIn", "ZoomOut", "AppZoomIn", "AppZoomOut", "ContextZoomIn",
        "ContextZoomOut"};
    QStringList ids;
    for (const auto& binding : AppShortcutCatalog::CreateDefaultBindings()) {
        ids.append(binding.Id);
        // No default uses Shift, and none combines Alt with Ctrl.
        EXPECT_FALSE(binding.Shift) << binding.Id.toStdString();
        EXPECT_FALSE(binding.Alt && binding.Control) << binding.Id.toStdString();
    }
    EXPECT_EQ(ids, expectedIds);

    EXPECT_EQ(AppShortcutCatalog::FindDefinition(QStringLiteral("color")), nullptr);
    const auto* color = AppShortcutCatalog::FindDefinition(QStringLiteral("Color"));
    ASSERT_NE(color, nullptr);
    // FindDefinition returns a pointer into the Definitions array itself, so subtracting the start
    // gives the index. A copy would make this subtraction meaningless.
    EXPECT_EQ(color - AppShortcutCatalog::Definitions().data(), 18);
    EXPECT_EQ(color->LabelKey, QStringLiteral("ShortcutColor"));
    EXPECT_EQ(color->Icon, QStringLiteral("fa-solid fa-palette"));
}

TEST(AppShortcutCatalogTest, FormatsShortcutTexts)
{
    // Modifiers are written as Ctrl, Alt, Shift whatever order the flags are set in. Key names
    // ignore case, and "62" is the number of S (A is 44, S comes 18 later). A key that cannot be
    // resolved, such as "500" or "Bogus", is shown as it stands.
    const struct { AppShortcutBinding binding; const char* text; } cases[] = {
        {DefaultOf("Settings"), "Alt + S"},
        {DefaultOf("ZoomIn"), "Ctrl + +"},
        {DefaultOf("ZoomOut"), "Ctrl + -"},
        // The keypad's plus and minus are not the main keys: application and lens zoom differ.
        {DefaultOf("AppZoomIn"), "Alt + Num +"},
        {DefaultOf("AppZoomOut"), "Alt + Num -"},
        {DefaultOf("ContextZoomIn"), "Alt + +"},
        {DefaultOf("ContextZoomOut"), "Alt + -"},
        {DefaultOf("PreviousAltLeft"), "Alt + ←"},
        {DefaultOf("NavigationNext"), "Alt + ↓"},
        {DefaultOf("Reload"), "F5"},
        {DefaultOf("NavigationPress"), "Alt + Return"},
        {Bound("enter"), "Return"},
        {Bound("s", true, true, true), "Ctrl + Alt + Shift + S"},
        {Bound("62"), "S"},
        {Bound("500"), "500"},
        {Bound("Bogus", false, true), "Ctrl + Bogus"},
        {Bound(""), ""},
    };
    // The expected texts hold arrows, so they are read as UTF-8; Latin-1 would split each arrow
    // into several characters.
    for (const auto& c : cases)
        EXPECT_EQ(AppShortcutCatalog::FormatShortcutText(c.binding), QString::fromUtf8(c.text)) << c.text;
    EXPECT_TRUE(AppShortcutCatalog::FormatKeyText(QString()).isNull());
}

TEST(AppShortcutCatalogTest, MatchesKeyByNameOrNumberAndModifiersExactly)
{
    EXPECT_TRUE(AppShortcutCatalog::IsMatch(Bound("s"), Key::S, false, false, false));
    EXPECT_TRUE(AppShortcutCatalog::IsMatch(Bound("62"), Key::S, false, false, false));
    // "Enter" is another name for Return, so a binding stored under either name answers to the
    // same key.
    EXPECT_TRUE(AppShortcutCatalog::IsMatch(Bound("Enter", true), Key::Return, true, false, false));
    EXPECT_FALSE(AppShortcutCatalog::IsMatch(Bound(""), Key::None, false, false, false));
    // A name that does not parse matches nothing, not even Key::None; otherwise a press without a
    // known key would trigger a broken binding.
    EXPECT_FALSE(AppShortcutCatalog::IsMatch(Bound("Bogus"), Key::None, false, false, false));

    const AppShortcutBinding color = DefaultOf("Color");
    // Modifiers must agree in both directions: one held too many fails just as one too few does,
    // so Alt+C does not fire on Alt+Shift+C.
    EXPECT_TRUE(AppShortcutCatalog::IsMatch(color, Key::C, true, false, false));
    EXPECT_FALSE(AppShortcutCatalog::IsMatch(color, Key::C, true, false, true));  // Shift held
    EXPECT_FALSE(AppShortcutCatalog::IsMatch(color, Key::C, true, true, false));  // Ctrl held
    EXPECT_FALSE(AppShortcutCatalog::IsMatch(color, Key::C, false, false, false));
    EXPECT_FALSE(AppShortcutCatalog::IsMatch(color, Key::D, true, false, false));
}

TEST(AppShortcutCatalogTest, KeyNumbersAndModifierKeys)
{
    // Bindings may hold these numbers as text, so renumbering the enum would silently move such
    // bindings to other keys.
    const struct { const char* name; int number; } cases[] = {
        {"Return", 6}, {"Space", 18}, {"Left", 23}, {"Down", 26}, {"A", 44}, {"Z", 69}, {"Add", 85},
        {"Subtract", 87}, {"F1", 90}, {"F24", 113}, {"LeftShift", 116}, {"RightAlt", 121}, {"OemPlus", 141},
        {"OemMinus", 143}};
    for (const auto& c : cases) {
        Key key = Key::None;
        ASSERT_TRUE(KeyNames::TryParse(QString::fromLatin1(c.name), key)) << c.name;
        EXPECT_EQ(int(key), c.number) << c.name;
        // Each name listed here is the one ToName picks for its number, so it survives a round
        // trip; an alias such as "Enter" would come back as "Return".
        EXPECT_EQ(KeyNames::ToName(key), QString::fromLatin1(c.name));
    }
    for (const Key key : {Key::LeftShift, Key::RightShift, Key::LeftCtrl, Key::RightCtrl, Key::LeftAlt, Key::RightAlt})
        EXPECT_TRUE(AppShortcutCatalog::IsModifierKey(key));
    // The Windows keys and System do not count as modifiers: a binding has flags for Alt, Control
    // and Shift only.
    for (const Key key : {Key::LWin, Key::RWin, Key::A, Key::None, Key::System})
        EXPECT_FALSE(AppShortcutCatalog::IsModifierKey(key));
}
