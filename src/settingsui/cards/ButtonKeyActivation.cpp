/*
 * Turns a plain Enter press into a button click and returns false for a key it leaves to the
 * caller.
 */
#include "settingsui/cards/ButtonKeyActivation.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace qzo {

bool ButtonKeyActivation::IsEnterKey(const QKeyEvent* event)
{
    // Keypad Enter arrives with the keypad modifier set, which must not count as a held key.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && held == Qt::NoModifier;
}

bool ButtonKeyActivation::TryActivate(QAbstractButton* button, QKeyEvent* event)
{
    if (!button || !IsEnterKey(event) || !button->isEnabled())
        return false;
    event->accept();
    button->click();
    return true;
}

} // namespace qzo
