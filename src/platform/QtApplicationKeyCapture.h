#pragma once

#include "platform/IApplicationKeyCapture.h"

#include <QList>
#include <QObject>

namespace qzo {

// The key capture as an event filter on the application object: it is installed while at least
// one listener is there, so it sees key events before the target widget and its own filters.
class QtApplicationKeyCapture final : public QObject, public IApplicationKeyCapture
{
    Q_OBJECT

public:
    explicit QtApplicationKeyCapture(QObject* parent = nullptr);
    ~QtApplicationKeyCapture() override;

    void AddListener(IKeyCaptureListener& listener) override;
    void RemoveListener(IKeyCaptureListener& listener) override;

    bool IsInstalled() const { return m_installed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateInstallation();

    QList<IKeyCaptureListener*> m_listeners;
    bool m_installed = false;
    bool m_dispatching = false;
};

} // namespace qzo
