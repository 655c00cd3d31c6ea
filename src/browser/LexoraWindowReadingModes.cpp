/*
 * Switches the page between its original look and the reading views, and keeps the media bar,
 * focus, cursor and colours in step. The reading settings controller calls back into
 * ApplyReadModeAsync, which stops the running view before it starts the next one; Escape takes the
 * same path with Default as the mode. The chosen mode lives in m_config, while the view on screen
 * belongs to the web view's reading session. The coroutines hold a QPointer to the window, since
 * it may be gone after a wait.
 */
#include "browser/LexoraWindow.h"

#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/ReadingSettingsApplier.h"
#include "browser/chrome/ReadingSettingsController.h"
#include "browser/chrome/ReadingSettingsTexts.h"
#include "webview/HostSurfaceStabilizer.h"
#include "webview/WebViewControl.h"
#include "webview/WebViewSurfaceKeeper.h"

#include "core/AppConfig.h"
#include "core/visuals/SettingsVisualUtilities.h"

namespace qzo {

void LexoraWindow::InitializeReadingModeHandlers()
{
    // A mode applied through the controller neither takes the focus back nor reloads the page;
    // only CloseReadingModeFromEscapeAsync asks for both.
    m_readingSettings->ApplyReadMode = [this](ReadModes mode) { return ApplyReadModeAsync(mode, false, false); };
    m_readingSettings->RefreshReadingModeAppearance = [this] { RefreshReadingModeAppearance(); };
    m_readingSettings->ReadingSwitchedOff = [this] { OnReadingSwitchedOff(); };
    connect(m_webView, &WebViewControl::MediaControlVisibilityChanged, this, &LexoraWindow::SetMediaControlBarVisible);
    connect(m_webView, &WebViewControl::NextReadingModeRequested, this,
        [this] { StartDetached(m_readingSettings->CycleReadMode(IsShiftDown()), "read mode cycle"); });
    connect(m_webView, &WebViewControl::ReadingModeEscapeCloseRequested, this,
        [this] { StartDetached(CloseReadingModeFromEscapeAsync(), "reading mode close"); });
    m_webView->ReadingSession().SetReadingModeSpeeds(
        m_config->SingleWordReadingSpeedLevel, m_config->SingleLineReadingSpeedFactor);
    // Gives the reading session its first colours, font and zoom, before a view is opened.
    RefreshReadingModeAppearance();
}

QCoro::Task<> LexoraWindow::ApplyReadModeAsync(ReadModes mode, bool restoreFocus, bool refreshAfterLeaving)
{
    // The reading views must not lie under the stretched frame of a zoom step.
    DismissZoomStepCover();
    QPointer<LexoraWindow> guard(this);
    IReadingSession& reading = m_webView->ReadingSession();
    // Must be read before StopReadingModes, which ends the mode it asks about. It is true only
    // when the change is to Default and a view was really open, so leaving twice does not reload
    // the page twice.
    const bool wasReading = mode == ReadModes::Default && reading.ActiveReadingMode() != 0;
    // The selection is read before the presentation that may hold it is closed.
    if (mode != ReadModes::Default) {
        co_await reading.SnapshotSelectionForReadingAsync();
        if (!guard)
            co_return;
    }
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
        break;
    }
    if (!guard)
        co_return;
    if (mode != ReadModes::Default) {
        // The bar belongs to the two paced views: SingleWord and SingleLine pass true, Simplify
        // passes false and so hides a bar left by the view before it.
        SetMediaControlBarVisible(mode == ReadModes::SingleWord || mode == ReadModes::SingleLine);
        co_return;
    }

    SetMediaControlBarVisible(false);
    if (restoreFocus && !m_settingsVisible && !m_controlMode)
        RestoreWebViewBrowseInteraction(true);
    // Reloading brings back what the page looked like before it was read; never under the settings
    // panel, control mode or the side menu, where the reload would take their focus.
    const bool surfaceRecoveryAllowed = !m_settingsVisible && !m_controlMode && !IsNavigationWindowVisible();
    if (refreshAfterLeaving && wasReading && surfaceRecoveryAllowed)
        m_webView->SurfaceKeeper().Stabilizer().RefreshCurrentPagePreservingScroll();
    // Control mode gets its own interaction back here, since the browse focus above is skipped
    // while it is on.
    if (!m_settingsVisible && m_controlMode)
        RestoreWebViewControlInteraction();
    ReapplyReadingCursorState();
}

QCoro::Task<> LexoraWindow::CloseReadingModeFromEscapeAsync()
{
    QPointer<LexoraWindow> guard(this);
    // Stored before the view is closed, so the toast text at the end is built from Default.
    m_config->SelectedAccessibilityReadMode = ReadModes::Default;
    if (m_navigationBar) {
        m_navigationBar->IsReadModeButtonAvailable = true;
        m_navigationBar->ApplyNavigationModeAvailability();
    }
    // Handed over as a callable, not as a started task, so the applier decides when leaving begins
    // in relation to the load mask.
    std::function<QCoro::Task<>()> leave = [this]() -> QCoro::Task<> {
        co_await ApplyReadModeAsync(ReadModes::Default, true, true);
    };
    co_await m_readingSettings->Applier().RunWithReadabilityLoadMaskIfEnabled(std::move(leave));
    // The toast and the appearance below use members, so nothing more may run once the window is
    // gone.
    if (!guard)
        co_return;
    SetMediaControlBarVisible(false);
    RefreshReadingModeAppearance();
    m_readingSettings->CancelAndHideToast();
    m_readingSettings->ShowToastMessage(
        ReadingSettingsTexts::ModeToastText(*m_config), ReadingSettingsTexts::ModeToastDuration);
}

QCoro::Task<> LexoraWindow::CycleReadModeFromSideMenuAsync(bool reverse)
{
    QPointer<LexoraWindow> guard(this);
    // While the side menu shows, the reading tabs would only sit under it.
    const bool menuVisible = IsNavigationWindowVisible();
    IReadingSession& reading = m_webView->ReadingSession();
    // Set on every call, true or false, so a cycle with the menu hidden also lifts a suppression
    // left by an earlier one.
    reading.SetReadingModeSwitchOverlaySuppressed(menuVisible);
    co_await m_readingSettings->CycleReadMode(reverse);
    // Visibility is asked again because the menu may have opened or closed during the wait. The
    // guard comes first: with the window gone, neither the menu nor the session is touched.
    if (guard && IsNavigationWindowVisible())
        reading.HideReadingModeSwitchOverlay();
}

void LexoraWindow::OnReadingSwitchedOff()
{
    // The unchanged page is marked, with the mode a click would open next.
    const ReadModes next = SettingsVisualUtilities::GetNextReadMode(*m_config, false);
    m_webView->ReadingSession().ShowOriginalReadingModeIndicator(ReadingSettingsTexts::GetReadModeDisplayName(next));
    // Showing the indicator must not leave control mode without its page interaction.
    if (m_controlMode)
        RestoreWebViewControlInteraction();
}

void LexoraWindow::ReapplyReadingCursorState()
{
    // The pointer over the page follows what now covers it (a reading view or the page itself).
    m_webView->RefreshCursorMode();
}

void LexoraWindow::RefreshReadingModeAppearance()
{
    const auto [foreground, background] = ReadingSettingsTexts::RetrieveColorScheme(*m_config);
    // Colours, page zoom, font and weight are handed over as values, so this method has to run
    // again when one of them changes.
    m_webView->ReadingSession().UpdateReadingModeAppearance(foreground.ToQColor(), background.ToQColor(),
        m_webView->PageZoomFactor(), m_config->SelectedAccessibilityFontFamily, m_config->SelectedAccessibilityWeight);
    ColorMediaControlBar();
    ReapplyReadingCursorState();
}

} // namespace qzo
