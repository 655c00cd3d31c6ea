#include "browser/LexoraWindow.h"

#include "browser/chrome/ReadingSettingsController.h"
#include "browser/chrome/ReadingSettingsTexts.h"
#include "webview/WebViewControl.h"

#include "core/AppConfig.h"

namespace qzo {

void LexoraWindow::InitializeReadingModeHandlers()
{
    m_readingSettings->ApplyReadMode = [this](ReadModes mode) { return ApplyReadModeAsync(mode, false, false); };
    m_readingSettings->RefreshReadingModeAppearance = [this] { RefreshReadingModeAppearance(); };
    connect(m_webView, &WebViewControl::NextReadingModeRequested, this,
        [this] { StartDetached(m_readingSettings->CycleReadMode(IsShiftDown()), "read mode cycle"); });
    connect(m_webView, &WebViewControl::ReadingModeEscapeCloseRequested, this,
        [this] { StartDetached(CloseReadingModeFromEscapeAsync(), "reading mode close"); });
    m_webView->ReadingSession().SetReadingModeSpeeds(
        m_config->SingleWordReadingSpeedLevel, m_config->SingleLineReadingSpeedFactor);
    RefreshReadingModeAppearance();
}

QCoro::Task<> LexoraWindow::ApplyReadModeAsync(ReadModes mode, bool restoreFocus, bool /*refreshAfterLeaving*/)
{
    IReadingSession& reading = m_webView->ReadingSession();
    // The selection is read before the presentation that may hold it is closed.
    if (mode != ReadModes::Default)
        co_await reading.SnapshotSelectionForReadingAsync();
    co_await reading.StopReadingModes();
    switch (mode) {
    case ReadModes::Simplify:
        co_await reading.Flatten();
        break;
    case ReadModes::SingleWord:
        co_await reading.DisplaySingleWordPerPageWithControls();
        break;
    case ReadModes::SingleLine:
        co_await reading.DisplayAsSingleLineWithControls();
        break;
    case ReadModes::Default:
        if (restoreFocus)
            m_webView->RestoreNativeWebViewInteraction(true);
        break;
    }
}

QCoro::Task<> LexoraWindow::CloseReadingModeFromEscapeAsync()
{
    m_config->SelectedAccessibilityReadMode = ReadModes::Default;
    co_await ApplyReadModeAsync(ReadModes::Default, true, true);
    RefreshReadingModeAppearance();
}

void LexoraWindow::RefreshReadingModeAppearance()
{
    const auto [foreground, background] = ReadingSettingsTexts::RetrieveColorScheme(*m_config);
    m_webView->ReadingSession().UpdateReadingModeAppearance(foreground.ToQColor(), background.ToQColor(),
        m_webView->PageZoomFactor(), m_config->SelectedAccessibilityFontFamily, m_config->SelectedAccessibilityWeight);
}

} // namespace qzo
