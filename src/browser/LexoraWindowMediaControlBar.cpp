#include "browser/LexoraWindow.h"

#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/ReadingSettingsController.h"
#include "browser/chrome/ReadingSettingsTexts.h"
#include "reading/MediaControlBar.h"
#include "webview/WebViewControl.h"

#include "core/AppConfig.h"

#include <QGridLayout>

namespace qzo {

void LexoraWindow::InitializeMediaControlBar()
{
    // Laid over the bottom of the page, in the web view's cell of the content grid.
    m_mediaControlBar = new MediaControlBar(*m_clock, m_contentGrid);
    if (auto* grid = qobject_cast<QGridLayout*>(m_contentGrid->layout()))
        grid->addWidget(m_mediaControlBar, 0, 1, Qt::AlignHCenter | Qt::AlignBottom);
    m_mediaControlBar->hide();
    m_mediaControlBar->SetListener(m_webView);
    connect(m_mediaControlBar, &MediaControlBar::ExpandedChanged, this, &LexoraWindow::OnMediaControlBarExpandedChanged,
        Qt::UniqueConnection);
    m_mediaControlBar->ApplyApplicationCursor(m_config->UseApplicationCursor);
    ColorMediaControlBar();

    ApplyAppScaleToReadingControls();
}

void LexoraWindow::SetMediaControlBarVisible(bool visible)
{
    if (m_mediaControlBar) {
        m_mediaControlBar->setVisible(visible);
        if (visible && !m_settingsVisible)
            m_mediaControlBar->raise();
        KeepSideMenuAboveMediaControlBar();
    }
    ReapplyReadingCursorState();
}

void LexoraWindow::OnMediaControlBarExpandedChanged()
{
    KeepSideMenuAboveMediaControlBar();
    ReapplyReadingCursorState();
}

void LexoraWindow::KeepSideMenuAboveMediaControlBar()
{
    // The side menu floats above the media bar, so every one of its buttons stays visible and
    // reachable while the bar is shown, expanded or not.
    if (IsNavigationWindowVisible())
        m_navigationBar->raise();
}

void LexoraWindow::ColorMediaControlBar()
{
    if (!m_mediaControlBar)
        return;
    const auto [foreground, background] = ReadingSettingsTexts::RetrieveColorScheme(*m_config);
    m_mediaControlBar->SetColor(foreground.ToQColor(), background.ToQColor());
}

void LexoraWindow::ApplyAppScaleToReadingControls()
{
    if (!m_mediaControlBar)
        return;  // the scale is applied again once the bar is built
    m_mediaControlBar->SetScale(m_config->AppScaleFactor);
    IReadingSession& reading = m_webView->ReadingSession();
    // The tabs sit right at the top of the page: nothing of the window lies over it there.
    reading.SetReadingTabExternalTopOffset(0, 0);
    reading.UpdateReadingTabOverlayScale(m_config->AppScaleFactor);
    reading.UpdateReadingTabWindowBounds();
}

} // namespace qzo
