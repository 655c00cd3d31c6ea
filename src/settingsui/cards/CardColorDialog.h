#pragma once

#include "core/Color.h"

#include <optional>

class QWidget;

namespace qzo {

class NativeCommonDialogUtilities;

// The colour dialog as the colour cards open it: owned by the main window when the card sits in
// one (a window that takes the settings panel's popups back), started at the card's colour, and
// followed, however it ended, by the window taking the keyboard and the pointer back.
class CardColorDialog
{
public:
    // The confirmed colour (with the initial colour's alpha), or none when cancelled or failed.
    static std::optional<Color> Show(QWidget* card, NativeCommonDialogUtilities& dialogs, Color initial);
};

} // namespace qzo
