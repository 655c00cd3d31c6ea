/*
 * Shows and hides the settings panel and steers who owns the keyboard meanwhile. m_settingsVisible
 * is the state the other steps check: focus passes for the panel stop once it is false, those for
 * the page stop once it is true. CloseSettings also raises m_settingsCloseGeneration, and the
 * passes it queues carry that number, so passes left over from an earlier close do nothing. Focus
 * is requested at once and again through Post at lower urgency.
 */
#include "browser/LexoraWindow.h"

#include "core/zoom/AppScaleUtilities.h"
#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/NavigationBarButton.h"
#include "browser/chrome/ReadingSettingsController.h"
#include "settingsui/views/SettingsControl.h"
#include "webview/WebViewFocusKeeper.h"
#include "webview/WebViewSurfaceKeeper.h"

#include <QGridLayout>
#include <QPointer>

#include <exception>

// The settings panel over the page: opening takes the keyboard away from the page and the side
// menu; closing re-applies every reading setting and hands the keyboard back to the page in
// several passes, since the web view takes a moment before it accepts the focus again.

namespace qzo {

namespace {

constexpr std::chrono::milliseconds FirstLateFocusPass{120};
// Counted from the end of the first delay, so the second late pass is posted about 120 + 280 = 400
// ms after the close.
constexpr std::chrono::milliseconds SecondLateFocusPass{280};

} // namespace

void LexoraWindow::InitializeSettingsPanel()
{
    auto* panel = new SettingsControl(this, m_contentGrid);
    m_settingsPanel = panel;
    // Row 0, column 0, spanning one row and two columns, so the panel covers the full width of a
    // two-column grid.
    if (auto* grid = qobject_cast<QGridLayout*>(m_contentGrid->layout()))
        grid->addWidget(panel->PanelWidget(), 0, 0, 1, 2);
    panel->PanelWidget()->hide();
    // A colour, font or weight applied anew shows on the open page at once.
    m_readingSettings->RefreshSettingsSection = [this] {
        if (m_settingsVisible)
            m_settingsPanel->UpdateActiveSection(m_settingsPanel->ActiveSection(), false, false);
    };
}

QCoro::Task<> LexoraWindow::OpenSettings()
{
    if (m_settingsVisible)
        co_return;
    // Set before the calls below, because the cursor update and the focus passes read it.
    m_settingsVisible = true;
    m_controlMode = false;
    m_navigationBar->ResetButtonsAndZIndex();
    HideNavigationWindow(true);
    m_webView->ReadingSession().HideReadingModeSwitchOverlay();
    // The page must not be able to take the keyboard back while the panel is open; CloseSettings
    // undoes this.
    m_webView->SurfaceKeeper().Focus().SetNativeWebViewFocusable(false);

    m_navigationBar->IsFontButtonAvailable = true;
    m_navigationBar->IsReadModeButtonAvailable = false;
    m_navigationBar->ApplyNavigationModeAvailability();
    NavigationBarButton* settingsButton = m_navigationBar->SettingsButton();
    // A button about to be disabled and hidden must not stay the selected one in the menu.
    if (m_navigationBar->SelectedButton() == settingsButton)
        m_navigationBar->ResetButtonsAndZIndex();
    settingsButton->setEnabled(false);
    settingsButton->hide();

    // Runs on each opening, so the panel starts from the current config and a maximum scale worked
    // out from the window's present size.
    m_settingsPanel->Initialize(*m_config, *this, [this] { StartDetached(CloseSettings(), "closing the settings"); },
                                AppScaleUtilities::CalculateMaximumScale(QSizeF(size())), this);
    m_settingsPanel->PanelWidget()->show();
    m_settingsPanel->PanelWidget()->raise();
    FocusSettingsPanel();
    EnsureCursorStateApplied(true);
    UpdateAppCursorIndicator(m_lastPointerPosition);
}

QCoro::Task<> LexoraWindow::CloseSettings()
{
    // Passes from an earlier close are now out of date: if the counter goes from 4 to 5, a pass
    // still queued with 4 returns at its first check.
    const int generation = ++m_settingsCloseGeneration;
    m_settingsVisible = false;
    m_navigationBar->IsFontButtonAvailable = true;
    m_navigationBar->IsReadModeButtonAvailable = true;
    m_navigationBar->ApplyNavigationModeAvailability();
    m_navigationBar->SettingsButton()->setEnabled(true);
    m_navigationBar->SettingsButton()->show();
    PlaceNavigationWindow();
    m_settingsPanel->PanelWidget()->hide();
    m_webView->SurfaceKeeper().Focus().SetNativeWebViewFocusable(true);
    EnsureCursorStateApplied(true);
    UpdateAppCursorIndicator(m_lastPointerPosition);

    QPointer<LexoraWindow> guard(this);
    // The failure is kept until the focus is restored and then thrown again, so the caller still
    // learns of it.
    std::exception_ptr failure;
    try {
        co_await ApplyCurrentSettingsAsync(true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    // The page gets the keyboard back even when re-applying the settings failed.
    RestoreWebViewFocusAfterSettingsClose(generation);
    if (failure)
        std::rethrow_exception(failure);
}

void LexoraWindow::FocusSettingsPanel()
{
    RepeatSettingsPanelFocus(&ISettingsPanel::FocusInitialElement);
}

void LexoraWindow::RestoreSettingsFocusAfterPopup()
{
    RestoreApplicationInteractionAfterPopup();
    // Both checks are needed, as the flag may be set before the panel widget is shown.
    if (m_settingsVisible && m_settingsPanel->PanelWidget()->isVisible())
        RepeatSettingsPanelFocus(&ISettingsPanel::FocusPreservingContentViewport);
}

void LexoraWindow::RestoreApplicationInteractionAfterPopup()
{
    const auto step = [this] {
        // Checked in each pass, so a window hidden or minimized in between is not pulled back to
        // the front.
        if (!isVisible() || m_isMinimized)
            return;
        raise();
        activateWindow();
    };
    step();
    Post(step, UiPriority::Default);
    Post(step, UiPriority::Background);
}

void LexoraWindow::SetReadabilityLoadMaskEnabled(bool enabled)
{
    m_webView->SetReadabilityLoadMaskEnabled(enabled);
}

void LexoraWindow::SetInspectEnabled(bool enabled)
{
    m_webView->SetInspectEnabled(enabled);
}

// Runs the given focus method now and in two posted passes, so a focus change made by events in
// between is overridden. A pass that finds the panel closed does nothing and leaves the keyboard
// to the page.
void LexoraWindow::RepeatSettingsPanelFocus(void (ISettingsPanel::*focus)())
{
    const auto step = [this, focus] {
        if (!m_settingsVisible)
            return;
        activateWindow();
        (m_settingsPanel->*focus)();
    };
    step();
    Post(step, UiPriority::Input);
    Post(step, UiPriority::Render);
}

void LexoraWindow::RestoreWebViewFocusAfterSettingsClose(int generation)
{
    // Marked before the first pass, so the pending state already holds when the passes run.
    MarkWebViewBrowseFocusRestorePending();
    RestoreWebViewFocusAfterSettingsClosePass(generation);
    Post([this, generation] { RestoreWebViewFocusAfterSettingsClosePass(generation); }, UiPriority::Input);
    Post([this, generation] { RestoreWebViewFocusAfterSettingsClosePass(generation); }, UiPriority::Render);
    StartDetached(RestoreWebViewFocusAfterSettingsCloseDelayedAsync(generation), "focus after the settings");
}

QCoro::Task<> LexoraWindow::RestoreWebViewFocusAfterSettingsCloseDelayedAsync(int generation)
{
    co_await Delay(FirstLateFocusPass);
    Post([this, generation] { RestoreWebViewFocusAfterSettingsClosePass(generation); }, UiPriority::Input);
    co_await Delay(SecondLateFocusPass);
    Post([this, generation] { RestoreWebViewFocusAfterSettingsClosePass(generation); }, UiPriority::Input);
}

void LexoraWindow::RestoreWebViewFocusAfterSettingsClosePass(int generation)
{
    // A newer close, a reopened panel or a hidden or minimized window each end the pass, since
    // focusing the page would then take the keyboard from something else.
    if (generation != m_settingsCloseGeneration || m_settingsVisible || !isVisible() || m_isMinimized)
        return;
    // Must come before the focus requests: a web view that is not focusable cannot accept them.
    m_webView->SurfaceKeeper().Focus().SetNativeWebViewFocusable(true);
    RestoreWebViewBrowseInteraction(true);
    m_webView->RestoreNativeWebViewInteraction(true);
    QueueWebViewBrowseFocusRestore();
}

} // namespace qzo
