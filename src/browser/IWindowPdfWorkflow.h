#pragma once

#include <QString>
#include <QCoro/QCoroTask>

#include <optional>

namespace qzo {

// What the window's opening and navigation need of the PDF workflow.
class IWindowPdfWorkflow
{
public:
    virtual ~IWindowPdfWorkflow() = default;
    // A local PDF file that the address names, when there is one.
    virtual std::optional<QString> TryResolveLocalPdfPath(const QString& address) = 0;
    virtual QCoro::Task<> OpenPdfThroughAddressBarNavigationAsync(QString path) = 0;
    virtual void ForgetRememberedPdf() = 0;
    // The conversion confirmation is open or an automatic offer waits.
    virtual bool IsDialogFocusHandoffActive() const = 0;
    virtual bool IsPdfDocumentActiveForAddress(const QString& address) const = 0;
    // Schedules the automatic conversion offer that waited for start-up to end.
    virtual void ScheduleHeldBackOffer() = 0;
};

} // namespace qzo
