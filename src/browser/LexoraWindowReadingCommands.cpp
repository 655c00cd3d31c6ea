/*
 * Turns side-menu clicks into reading commands and passes settings changed elsewhere on to the
 * parts that show them. The click handlers clear the current toast before their work, and work
 * that is a coroutine goes through StartDetached, so the handler can return before it is finished.
 * Colour, font, weight and read mode first give the PDF prompt a chance to take over.
 * m_settingsVisible decides whether zoom acts on the page or on the application, and whether the
 * settings panel is refreshed.
 */
#include "browser/LexoraWindow.h"

#include "browser/chrome/ReadingSettingsController.h"
#include "browser/chrome/ReadingSettingsTexts.h"
#include "browser/debug/DebugOverlayController.h"
#include "core/AppConfig.h"
#include "core/visuals/GlobalAccentResources.h"
#include "core/listeners/ISettingsPanel.h"
#include "reading/MediaControlBar.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QResizeEvent>

namespace qzo {

Q_DECLARE_LOGGING_CATEGORY(lcWindow)

// ---- Side menu -----------------------------------------------------------------------------

bool LexoraWindow::IsShiftDown()
{
    // Read at the moment the command runs, so Shift with a click or a shortcut reverses a cycle.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void LexoraWindow::OnColorClick()
{
    // True means the prompt has taken the click, so neither the toast nor the colour is touched.
    if (TryPromptMakeLexoraForPdfOnlyAction())
        return;
    m_readingSettings->CancelAndHideToast();
    // Shift is sampled here and passed by value, so letting go of it while the coroutine runs does
    // not change the direction.
    StartDetached(m_readingSettings->CycleColor(IsShiftDown()), "colour cycle");
}

void LexoraWindow::OnFontClick()
{
    if (TryPromptMakeLexoraForPdfOnlyAction())
        return;
    m_readingSettings->CancelAndHideToast();
    StartDetached(m_readingSettings->CycleTypeface(IsShiftDown()), "font cycle");
}

void LexoraWindow::OnTextClick()
{
    if (TryPromptMakeLexoraForPdfOnlyAction())
        return;
    m_readingSettings->CancelAndHideToast();
    StartDetached(m_readingSettings->CycleWeight(IsShiftDown()), "weight cycle");
}

void LexoraWindow::OnReadModeClick()
{
    if (TryPromptMakeLexoraForPdfOnlyAction())
        return;
    m_readingSettings->CancelAndHideToast();
    // With the settings panel open the click still clears the toast but leaves the read mode
    // alone.
    if (m_settingsVisible)
        return;
    StartDetached(CycleReadModeFromSideMenuAsync(IsShiftDown()), "read mode cycle");
}

void LexoraWindow::OnMakeLexoraClick()
{
    m_readingSettings->CancelAndHideToast();
    // Wraps the Task<bool> in a Task<> because the answer is not needed here. The prompt is a
    // parameter, not a capture: parameters live in the coroutine frame, while captures would die
    // with this temporary lambda.
    StartDetached([](QCoro::Task<bool> prompt) -> QCoro::Task<> { co_await std::move(prompt); }(
                      PromptMakeCurrentPdfLexoraAsync(std::nullopt)),
        "the conversion offer");
}

void LexoraWindow::OnZoomInClick()
{
    m_readingSettings->CancelAndHideToast();
    if (m_settingsVisible)
        m_readingSettings->IncreaseAppZoom();
    else
        StartDetached(m_readingSettings->IncreaseZoom(), "zooming in");
}

void LexoraWindow::OnZoomOutClick()
{
    m_readingSettings->CancelAndHideToast();
    if (m_settingsVisible)
        m_readingSettings->DecreaseAppZoom();
    else
        StartDetached(m_readingSettings->DecreaseZoom(), "zooming out");
}

void LexoraWindow::OnHelpClick()
{
    m_readingSettings->CancelAndHideToast();
    StartDetached(OpenHelpAsync(), "opening the manual");
}

QCoro::Task<> LexoraWindow::OpenHelpAsync()
{
    // The window may be destroyed while the manual opens; the guard is then null and the toast is
    // skipped.
    QPointer<LexoraWindow> guard(this);
    co_await OpenMyManual(false);
    if (guard)
        m_readingSettings->ShowToastMessage(ReadingSettingsTexts::HelpToastText(), ReadingSettingsTexts::ShortToastDuration);
}

void LexoraWindow::OnSettingsClick()
{
    m_readingSettings->CancelAndHideToast();
    if (m_settingsVisible)
        StartDetached(CloseSettings(), "closing the settings");
    else
        StartDetached(OpenSettings(), "opening the settings");
}

// ---- Settings changed elsewhere ------------------------------------------------------------

void LexoraWindow::UpdatedColor()
{
    m_readingSettings->UpdatedColor();
}

void LexoraWindow::UpdatedFont()
{
    m_readingSettings->UpdatedFont();
}

void LexoraWindow::UpdatedMode()
{
    m_readingSettings->UpdatedMode();
}

void LexoraWindow::UpdatedWeight()
{
    m_readingSettings->UpdatedWeight();
}

void LexoraWindow::UpdatedUIScale()
{
    m_readingSettings->UpdatedUIScale();
}

void LexoraWindow::UpdatedAccent()
{
    GlobalAccentResources::ApplyGlobalAccent(m_config->GlobalAccentColor);
    ApplyAddressBarLexoraTheme();
    m_readingSettings->ApplyColorSchemeChrome();
    if (m_settingsVisible)
        m_settingsPanel->RefreshAppearance();
}

void LexoraWindow::UpdatedWindowTitle()
{
    // The raised number tells this title request from the ones before it.
    StartDetached(RefreshWindowTitleFromCurrentPageAsync(++m_titleRequestId), "reading the page title");
}

void LexoraWindow::UpdatedCursor()
{
    m_webView->SetUseApplicationCursor(m_config->UseApplicationCursor);
    m_mediaControlBar->ApplyApplicationCursor(m_config->UseApplicationCursor);
    if (m_settingsVisible)
        m_settingsPanel->RefreshAppearance();
    // The page and the media bar have the new choice by now; the last steps re-apply the cursor
    // and redraw its indicator at the last known pointer position.
    HandCursorLooksToHost();
    EnsureCursorStateApplied(true);
    UpdateAppCursorIndicator(m_lastPointerPosition);
}

void LexoraWindow::UpdatedCrashPrevention()
{
    m_webView->SetVisualCrashPreventionEnabled(m_config->VisualCrashPreventionEnabled);
    // The debug console shows its last frame rate again.
    if (m_debugOverlay)
        m_debugOverlay->ShowLastFrameRate();
}

void LexoraWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    DismissZoomStepCover();
    // Both pointers are checked so that a resize arriving while either is still null does no harm.
    if (m_readingSettings)
        m_readingSettings->OnAvailableSizeChanged();
    if (m_webView)
        m_webView->ReadingSession().UpdateReadingTabWindowBounds();
}

} // namespace qzo
