#pragma once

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

    // The reason names the caller's occasion; it changes nothing.
    QCoro::Task<> RepaintOffscreenHostSurfaceAsync(QString reason);

private:
    IHostClock& m_clock;
    IWebViewSurfaceHost& m_host;
};

} // namespace qzo
