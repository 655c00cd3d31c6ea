/*
 * Runs the colour dialog for a card and turns its outcome into an optional colour.
 */
#include "settingsui/cards/CardColorDialog.h"

#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "core/listeners/ISettingsPanelOwner.h"

#include <QWidget>

namespace qzo {

std::optional<Color> CardColorDialog::Show(QWidget* card, NativeCommonDialogUtilities& dialogs, Color initial)
{
    QWidget* window = card ? card->window() : nullptr;
    // A null window casts to null, so a missing card simply means no owner.
    auto* owner = dynamic_cast<ISettingsPanelOwner*>(window);
    QColor chosen;
    const bool confirmed = dialogs.TryShowColorDialog(owner ? window : nullptr, initial.ToQColor(), chosen);
    // Comes before the outcome is tested, so that cancelling restores interaction too.
    if (owner)
        owner->RestoreApplicationInteractionAfterPopup();
    if (!confirmed)
        return std::nullopt;
    return Color::FromQColor(chosen);
}

} // namespace qzo
