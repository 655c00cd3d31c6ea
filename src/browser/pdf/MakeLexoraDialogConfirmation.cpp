#include "browser/pdf/MakeLexoraDialogConfirmation.h"

#include "browser/pdf/MakeLexoraDialog.h"

#include <QPointer>
#include <QCoro/QCoroSignal>

namespace qzo {

QCoro::Task<bool> MakeLexoraDialogConfirmation::ConfirmAsync(QWidget* owner, const AppConfig& settings, QString pdfPath)
{
    QPointer<MakeLexoraDialog> dialog = new MakeLexoraDialog(settings, pdfPath, owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->open();
    co_await qCoro(dialog.get(), &QDialog::finished);
    const bool confirmed = dialog && dialog->IsConfirmed();
    if (dialog)
        dialog->deleteLater();
    co_return confirmed;
}

} // namespace qzo
