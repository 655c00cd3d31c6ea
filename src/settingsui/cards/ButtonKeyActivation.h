#pragma once

class QAbstractButton;
class QKeyEvent;

namespace qzo {

// Enter (either key) activates a button of the settings surfaces as Space does, the way the
// platform's buttons take both; the toolkit's own buttons take Space only.
class ButtonKeyActivation
{
public:
    static bool IsEnterKey(const QKeyEvent* event);
    // Clicks the button and marks the key handled when it is Enter without Shift, Ctrl, Alt or Meta.
    static bool TryActivate(QAbstractButton* button, QKeyEvent* event);
};

} // namespace qzo
