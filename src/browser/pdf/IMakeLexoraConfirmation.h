#pragma once

#include <QString>
#include <QCoro/QCoroTask>

class QWidget;

namespace qzo {

class AppConfig;

// Asks whether the PDF should be converted: true when the user confirmed. The PDF is named by
// documentName (a web PDF's own name, not its download's file name).
class IMakeLexoraConfirmation
{
public:
    virtual ~IMakeLexoraConfirmation() = default;
    virtual QCoro::Task<bool> ConfirmAsync(QWidget* owner, const AppConfig& settings, QString pdfPath,
                                           QString documentName) = 0;
};

} // namespace qzo
