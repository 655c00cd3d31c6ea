/*
 * Checks the translation of Qt key input into the program's own Key values, first from a bare key
 * and modifiers, then from a whole QKeyEvent with native codes. The first two tests run tables of
 * cases through FromQtKey and FromKeyEvent. The last sends a key click to a real widget and passes
 * the translated key to the shortcut catalogue, so mapping and matching are tested together.
 */
#include "core/AppShortcutCatalog.h"
#include "core/QtKeyMapping.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace qzo;

TEST(QtKeyMappingTest, MapsQtKeysToKeys)
{
    // The modifiers decide between keys that Qt reports with one code: Key_Plus is Add with
    // KeypadModifier but OemPlus with Ctrl+Shift. Shifted characters go back to their physical
    // key, so Key_Exclam gives D1 and Key_Plus shares OemPlus with Key_Equal.
    const struct { int qtKey; Qt::KeyboardModifiers modifiers; Key key; } cases[] = {
        {Qt::Key_S, Qt::AltModifier, Key::S},
        {Qt::Key_F6, Qt::NoModifier, Key::F6},
        {Qt::Key_F24, Qt::NoModifier, Key::F24},
        {Qt::Key_Return, Qt::NoModifier, Key::Return},
        {Qt::Key_Enter, Qt::KeypadModifier, Key::Return},
        {Qt::Key_Left, Qt::ControlModifier, Key::Left},
        {Qt::Key_Down, Qt::NoModifier, Key::Down},
        {Qt::Key_Space, Qt::ControlModifier, Key::Space},
        {Qt::Key_Equal, Qt::ControlModifier, Key::OemPlus},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, Key::OemPlus},
        {Qt::Key_Minus, Qt::ControlModifier, Key::OemMinus},
        {Qt::Key_Plus, Qt::KeypadModifier, Key::Add},
        {Qt::Key_Minus, Qt::KeypadModifier | Qt::AltModifier, Key::Subtract},
        {Qt::Key_7, Qt::KeypadModifier, Key::NumPad7},
        {Qt::Key_7, Qt::NoModifier, Key::D7},
        {Qt::Key_Exclam, Qt::ShiftModifier, Key::D1},
        {Qt::Key_Home, Qt::KeypadModifier, Key::Home},
        {Qt::Key_Escape, Qt::NoModifier, Key::Escape},
        {Qt::Key_MediaTogglePlayPause, Qt::NoModifier, Key::MediaPlayPause},
        {Qt::Key_AltGr, Qt::NoModifier, Key::RightAlt},
        {Qt::Key_unknown, Qt::NoModifier, Key::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtKeyMapping::FromQtKey(c.qtKey, c.modifiers), c.key) << std::hex << c.qtKey;
}

TEST(QtKeyMappingTest, TellsLeftAndRightModifiersApartFromNativeCodes)
{
    // Qt gives one code for both Shift keys, so the side must come from the native values. Either
    // one is enough: 62 with no symbol and 0xffe2 with no scan code both give RightShift.
    const struct { int qtKey; quint32 scanCode; quint32 keySym; Key key; } cases[] = {
        {Qt::Key_Shift, 50, 0xffe1, Key::LeftShift},
        {Qt::Key_Shift, 62, 0xffe2, Key::RightShift},
        {Qt::Key_Shift, 62, 0, Key::RightShift},      // key code alone
        {Qt::Key_Shift, 0, 0xffe2, Key::RightShift},  // key symbol alone
        {Qt::Key_Control, 37, 0xffe3, Key::LeftCtrl},
        {Qt::Key_Control, 105, 0xffe4, Key::RightCtrl},
        {Qt::Key_Alt, 64, 0xffe9, Key::LeftAlt},
        {Qt::Key_Alt, 108, 0xffea, Key::RightAlt},
        {Qt::Key_Alt, 108, 0xfe03, Key::RightAlt},
        {Qt::Key_Shift, 0, 0, Key::LeftShift},  // nothing native: the left key
        {Qt::Key_Meta, 134, 0, Key::RWin},
    };
    for (const auto& c : cases) {
        // The native arguments are scan code, virtual key and native modifiers, in that order;
        // swapping the first two would feed the table into the wrong fields.
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, Qt::NoModifier, c.scanCode, c.keySym, 0);
        EXPECT_EQ(QtKeyMapping::FromKeyEvent(event), c.key) << c.scanCode << " " << c.keySym;
    }
}

TEST(QtKeyMappingTest, AKeyPressedInAWidgetMatchesItsDefaultBinding)
{
    QLineEdit edit;
    bool matched = false;
    struct Filter : QObject
    {
        // Points at the local flag, which is declared before the filter and so outlives it.
        bool* matched;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress) {
                const auto* keyEvent = static_cast<QKeyEvent*>(event);
                const auto binding = AppShortcutCatalog::FindDefinition(QStringLiteral("ZoomIn"))->CreateDefaultBinding();
                // Each key press overwrites the flag, so after the click it holds the result for
                // the last press delivered.
                const auto modifiers = keyEvent->modifiers();
                *matched = AppShortcutCatalog::IsMatch(binding, QtKeyMapping::FromKeyEvent(*keyEvent),
                                                       modifiers.testFlag(Qt::AltModifier),
                                                       modifiers.testFlag(Qt::ControlModifier),
                                                       modifiers.testFlag(Qt::ShiftModifier));
            }
            // Returning false lets the event go on to the line edit.
            return false;
        }
    } filter;
    filter.matched = &matched;
    edit.installEventFilter(&filter);
    QTest::keyClick(&edit, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_TRUE(matched);
}
