#pragma once

#include "browser/pdf/IMakeLexoraConfirmation.h"

namespace qzo {

// The real confirmation: the modal MakeLexoraDialog over the owner window.
class MakeLexoraDialogConfirmation final : public IMakeLexoraConfirmation
{
public:
    QCoro::Task<bool> ConfirmAsync(QWidget* owner, const AppConfig& settings, QString pdfPath,
                                   QString documentName) override;
};

} // namespace qzo
