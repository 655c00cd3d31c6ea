/*
 * Repaints in two passes with a short delay between them, leaving at once when no page is loaded
 * or a block reason applies. Hit testing is saved, turned off and given back, in that order.
 */
#include "webview/SurfaceRepainter.h"

#include "webview/HostAwaiters.h"

#include <QPointer>

namespace qzo {

SurfaceRepainter::SurfaceRepainter(IHostClock& clock, IWebViewSurfaceHost& host, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_host(host)
{
}

SurfaceRepainter::~SurfaceRepainter()
{
    m_waits.Abandon();
}

void SurfaceRepainter::Abandon()
{
    m_waits.Abandon();
}

QCoro::Task<> SurfaceRepainter::RepaintOffscreenHostSurfaceAsync(QString /*reason*/)
{
    if (!m_host.IsPageLoaded() || m_host.GetRuntimeWebViewSurfaceRecoveryBlockReason() != 0)
        co_return;
    // Must be read before it is turned off below; a view that already had it off keeps it off.
    const bool hitTestVisible = m_host.IsWebViewHitTestVisible();
    QPointer<SurfaceRepainter> guard(this);
    co_await AbandonableYield{this, UiPriority::Render, m_waits};
    if (!guard)
        co_return;
    m_host.ShowAndInvalidateSurface();
    m_host.SetWebViewHitTestVisible(false);
    co_await AbandonableDelay{m_clock, RepaintDelay, m_waits, this};
    co_await AbandonableYield{this, UiPriority::Render, m_waits};
    if (!guard)
        co_return;
    m_host.ShowAndInvalidateSurface();
    // A view hidden during the delay stays without hit testing.
    m_host.SetWebViewHitTestVisible(hitTestVisible && m_host.IsNativeWebViewVisible());
    m_host.ShowAndInvalidateSurface();
}

} // namespace qzo
