#pragma once

#include <QString>
#include <QCoro/QCoroTask>

class QWidget;

namespace qzo {

class AppConfig;

// Asks whether the PDF should be converted: true when the user confirmed.
class IMakeLexoraConfirmation
{
public:
    virtual ~IMakeLexoraConfirmation() = default;
    virtual QCoro::Task<bool> ConfirmAsync(QWidget* owner, const AppConfig& settings, QString pdfPath) = 0;
};

} // namespace qzo
