#include "browser/pdf/MakeLexoraDialogConfirmation.h"

#include "browser/pdf/MakeLexoraDialog.h"
#include "core/dialogs/DialogEndAwaiter.h"

#include <QPointer>

namespace qzo {

QCoro::Task<bool> MakeLexoraDialogConfirmation::ConfirmAsync(QWidget* owner, const AppConfig& settings, QString pdfPath,
                                                             QString documentName)
{
    QPointer<MakeLexoraDialog> dialog = new MakeLexoraDialog(settings, pdfPath, owner, documentName);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->open();
    // Ends when the dialog finished (once, however often it reports it) or went with its owner.
    co_await DialogEndAwaiter(dialog.get());
    const bool confirmed = dialog && dialog->IsConfirmed();
    if (dialog)
        dialog->deleteLater();
    co_return confirmed;
}

} // namespace qzo
