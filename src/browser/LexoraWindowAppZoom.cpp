#include "browser/LexoraWindow.h"

#include "browser/chrome/ChromePanelScale.h"
#include "browser/chrome/EdgeScrollUtilities.h"
#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/ReadingSettingsController.h"
#include "browser/chrome/RootScrollViewer.h"
#include "browser/chrome/ZoomStepCover.h"
#include "core/AppConfig.h"
#include "webview/WebViewControl.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

// The application zoom: a magnifier over the whole window. The root grid is laid out at the
// window's size times the zoom inside the root scroll viewer; the page is drawn at its own zoom
// times the application zoom, so it stays sharp; the pointer at the window's edges scrolls it.

namespace qzo {

namespace {

constexpr int EdgeScrollIntervalMs = 16;
// The engine draws a heavy page at its new size within a few hundred milliseconds.
constexpr int ZoomStepCoverTimeoutMs = 1000;

} // namespace

void LexoraWindow::BuildRootScrollViewer(QWidget* root)
{
    m_appRootGrid = root;
    m_rootScrollViewer = new RootScrollViewer(this);
    m_rootScrollViewer->setStyleSheet(QStringLiteral("#RootScrollViewer, #RootLayoutTransformControl { background: #000000; }"));
    m_rootScrollViewer->SetContent(root);
    setCentralWidget(m_rootScrollViewer);

    m_edgeScrollTimer = new QTimer(this);
    m_edgeScrollTimer->setTimerType(Qt::PreciseTimer);
    m_edgeScrollTimer->setInterval(EdgeScrollIntervalMs);
    connect(m_edgeScrollTimer, &QTimer::timeout, this, [this] { OnEdgeScrollTick(); });
}

double LexoraWindow::ApplicationZoom() const
{
    return m_readingSettings ? m_readingSettings->AppZoom() : 1.0;
}

void LexoraWindow::ApplyAppZoomCenter(double oldZoom, double newZoom)
{
    const QSizeF client = m_rootScrollViewer->ClientSize();
    const QPointF offset = m_rootScrollViewer->Offset();
    // The window may hold less magnification than asked for; the centre is kept for what it shows.
    const double shownBefore = std::min(std::max(1.0, oldZoom), m_rootScrollViewer->EffectiveZoom());
    const double effectiveBefore = m_rootScrollViewer->EffectiveZoom();
    CoverWebViewForZoomStep();
    m_rootScrollViewer->SetZoom(newZoom);
    const double shownAfter = m_rootScrollViewer->EffectiveZoom();
    if (std::abs(shownAfter - effectiveBefore) < 1e-9 && m_zoomStepCover)
        m_zoomStepCover->Dismiss(); // nothing grew: the engine's frame is already right
    m_rootScrollViewer->SetOffset(RootScrollViewer::CenteredOffset(client, offset, shownBefore, shownAfter));

    ApplyChromeMagnification();
    UpdateWebViewApplicationZoom();
    UpdateAppCursorIndicator(m_lastPointerPosition);
    UpdateEdgeScrollTimerState();
    Post([this] { RefreshWindowLayoutViewport(); }, UiPriority::Input);
}

void LexoraWindow::CoverWebViewForZoomStep()
{
    if (!m_webView || !m_webView->isVisible())
        return;
    // The reading views keep a band window of their own that must not be drawn over; while a
    // reading mode is on, the step is shown as the engine draws it.
    if (m_webView->ReadingSession().ActiveReadingMode() != 0) {
        DismissZoomStepCover();
        return;
    }
    if (!m_zoomStepCover)
        m_zoomStepCover = new ZoomStepCover(ZoomStepCoverTimeoutMs, m_webView);
    m_zoomStepCover->CoverStep(m_webView);
}

void LexoraWindow::DismissZoomStepCover()
{
    if (m_zoomStepCover)
        m_zoomStepCover->Dismiss();
}

void LexoraWindow::ApplyChromeMagnification()
{
    const double zoom = m_rootScrollViewer ? m_rootScrollViewer->EffectiveZoom() : 1.0;
    ApplyChromePanelScale();
    m_navigationBar->SetScale(m_config->AppScaleFactor * zoom);
    PlaceNavigationWindow();
}

void LexoraWindow::ApplyChromePanelScale()
{
    // The window bar and the address bar grow with the application scale, and with the magnifier
    // like the rest of the window.
    if (!m_topPanelScale) {
        m_topPanelScale = new ChromePanelScale(m_topPanel, this);
        m_webPanelScale = new ChromePanelScale(m_webPanel, this);
    }
    const double zoom = m_rootScrollViewer ? m_rootScrollViewer->EffectiveZoom() : 1.0;
    const double chrome = std::max(0.1, m_config->AppScaleFactor) * zoom;
    m_topPanelScale->Apply(chrome);
    m_webPanelScale->Apply(chrome);
}

void LexoraWindow::UpdateWebViewApplicationZoom()
{
    if (!m_webView || !m_rootScrollViewer)
        return;
    // The view follows the layout by itself; it only needs the magnification for its drawing.
    m_webView->SetApplicationZoomFactor(std::clamp(m_rootScrollViewer->EffectiveZoom(), 0.1, 5.0));
    m_webView->RefreshApplicationZoomSharpness();
}

void LexoraWindow::ClampRootScrollOffset()
{
    if (m_rootScrollViewer)
        m_rootScrollViewer->ClampOffset();
}

void LexoraWindow::RefreshWindowLayoutViewport()
{
    ClampRootScrollOffset();
    UpdateWebViewApplicationZoom();
    UpdateAppCursorIndicator(m_lastPointerPosition);
    UpdateEdgeScrollTimerState();
}

void LexoraWindow::UpdateEdgeScrollTimerState()
{
    if (!m_edgeScrollTimer)
        return;
    const bool run = ApplicationZoom() > 1.0 && isActiveWindow();
    if (run && !m_edgeScrollTimer->isActive())
        m_edgeScrollTimer->start();
    else if (!run && m_edgeScrollTimer->isActive())
        m_edgeScrollTimer->stop();
}

bool LexoraWindow::IsEdgeScrollRunning() const
{
    return m_edgeScrollTimer && m_edgeScrollTimer->isActive();
}

void LexoraWindow::OnEdgeScrollTick()
{
    if (!(ApplicationZoom() > 1.0) || !isActiveWindow()) {
        UpdateEdgeScrollTimerState();
        return;
    }
    const std::optional<QPointF> pointer = TryGetCurrentPointerPosition(true);
    if (!pointer)
        return;
    m_lastPointerPosition = *pointer;
    m_lastPointerActivity = m_clock->UtcNow();

    const QSizeF client = m_rootScrollViewer->ClientSize();
    const QPointF velocity = EdgeScrollUtilities::CalculateVelocity(*pointer, client);
    if (velocity.isNull())
        return;
    const QPointF now = m_rootScrollViewer->Offset();
    const QSizeF extent = m_rootScrollViewer->Extent();
    const QPointF next(std::clamp(now.x() + velocity.x(), 0.0, std::max(0.0, extent.width() - client.width())),
                       std::clamp(now.y() + velocity.y(), 0.0, std::max(0.0, extent.height() - client.height())));
    if (std::abs(next.x() - now.x()) < 0.01 && std::abs(next.y() - now.y()) < 0.01)
        return;
    m_rootScrollViewer->SetOffset(next);
    UpdateWebViewApplicationZoom();
    UpdateAppCursorIndicator(m_lastPointerPosition);
}

} // namespace qzo
