#pragma once

#include "core/WindowWaits.h"
#include "webview/HostClock.h"
#include "webview/IWebViewSurfaceHost.h"

#include <QObject>
#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>

namespace qzo {

// Forces the web view to paint its surface again: the view is shown and invalidated with the
// pointer kept off it, and 40 ms later shown and invalidated again with the pointer given back
// (only to a view that is still visible).
class SurfaceRepainter : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds RepaintDelay{40};

    SurfaceRepainter(IHostClock& clock, IWebViewSurfaceHost& host, QObject* parent = nullptr);
    ~SurfaceRepainter() override;

    // Ends every wait still open with WindowClosedError, so the waiting work unwinds now (the
    // view calls it as it goes); later waits fail at once.
    void Abandon();

    // The reason names the caller's occasion; it changes nothing.
    QCoro::Task<> RepaintOffscreenHostSurfaceAsync(QString reason);

private:
    IHostClock& m_clock;
    IWebViewSurfaceHost& m_host;
    WindowWaits m_waits;
};

} // namespace qzo
