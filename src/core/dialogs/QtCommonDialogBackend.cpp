/*
 * Runs Qt's colour and font dialogs as modal stack objects, blocking until the user decides and
 * turning every result but Accepted into an empty optional.
 */
#include "core/dialogs/QtCommonDialogBackend.h"

#include <QColorDialog>
#include <QFontDialog>

namespace qzo {

std::optional<QColor> QtCommonDialogBackend::ShowColorDialog(QWidget* owner, const QColor& initial)
{
    QColorDialog dialog(initial, owner);
    // Every custom slot starts at the initial colour, so it stays one click away.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, initial.rgb());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QString> QtCommonDialogBackend::ShowFontDialog(QWidget* owner, const QString& initialFamily)
{
    QFont initial;
    initial.setFamilies({initialFamily});
    QFontDialog dialog(initial, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Passes on the family alone; a size or weight picked in the dialog is dropped.
    return dialog.selectedFont().family();
}

} // namespace qzo
