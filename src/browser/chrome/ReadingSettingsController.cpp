/*
 * Handles each change of a reading setting from the user: it stores the value first, then updates
 * the page, the menu and the settings section, and reports the result in a toast. Font, weight and
 * read mode wait for the page work before their toast, while a colour change shows its toast at
 * once and leaves the page to the applier's queue. The cycle methods pick the next value and the
 * Updated methods repeat the stored one, both through the same handlers. Page zoom and application
 * zoom step along lists of levels, and the application scale is clamped to the available size.
 */
#include "browser/chrome/ReadingSettingsController.h"

#include "core/zoom/AppScaleUtilities.h"
#include "browser/chrome/IPageReadabilityHost.h"
#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/ReadingSettingsApplier.h"
#include "browser/chrome/ReadingSettingsTexts.h"
#include "browser/chrome/ToastPresenter.h"
#include "core/zoom/ZoomLevelUtilities.h"
#include "core/AppConfig.h"
#include "core/CustomColorScheme.h"
#include "core/visuals/SettingsVisualUtilities.h"

#include <cmath>
#include <functional>

namespace qzo {

ReadingSettingsController::ReadingSettingsController(AppConfig& settings, IPageReadabilityHost& host,
                                                     ToastPresenter& toast, NavigationBar* menu, AsyncLock* colorLock,
                                                     QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_host(host)
    , m_toast(toast)
    , m_menu(menu)
    , m_applier(new ReadingSettingsApplier(settings, host, colorLock, this))
{
    m_applier->RecolorMenu = [this](Color foreground, std::optional<Color> background) {
        if (m_menu) {
            m_menu->AdjustButtonColor(foreground, background);
        }
    };
    // The hook is looked up at each call, so it can be set or replaced after construction.
    m_applier->RefreshReadingModeAppearance = [this] {
        if (RefreshReadingModeAppearance) {
            RefreshReadingModeAppearance();
        }
    };
}

quint64 ReadingSettingsController::ShowToastMessage(const QString& text, int durationMs, bool progress)
{
    // The colours and the scale are read for each toast, so a setting must be stored before its
    // toast is shown.
    const auto [foreground, background] = ReadingSettingsTexts::RetrieveColorScheme(m_settings);
    return m_toast.ShowToastMessage(text, durationMs,
                                    ToastPresenter::Look{foreground, background, m_settings.AppScaleFactor}, progress);
}

void ReadingSettingsController::CancelAndHideToast()
{
    m_toast.CancelAndHideToast();
}

void ReadingSettingsController::ApplyColorSchemeChrome()
{
    const CustomColorScheme* scheme = ReadingSettingsTexts::RetrieveSelectedColorScheme(m_settings);
    if (m_menu) {
        // Only an enabled scheme of the Fixed kind lends its colours to the menu. No scheme, a
        // disabled one or an Advanced one gives white on black, the same choice the applier makes
        // later in its pass.
        if (scheme && scheme->IsEnabled && scheme->Kind == CustomColorSchemeKind::Fixed) {
            m_menu->AdjustButtonColor(scheme->Foreground, scheme->Background);
        } else {
            m_menu->AdjustButtonColor(Color::FromArgb(0xFFFFFFFF), Color::FromArgb(0xFF000000));
        }
    }
    if (RefreshReadingModeAppearance) {
        RefreshReadingModeAppearance();
    }
}

void ReadingSettingsController::OnAccessibilityColorChange(std::optional<QString> schemeName)
{
    // Stored first, because the chrome, the toast text and the queued pass all read the selection
    // from the settings.
    m_settings.SelectedSchemeName = std::move(schemeName);
    ApplyColorSchemeChrome();
    CancelAndHideToast();
    try {
        ShowToastMessage(ReadingSettingsTexts::ColorToastText(m_settings), ReadingSettingsTexts::ColorToastDuration);
    } catch (...) {
        // A toast that cannot be composed never disturbs the colour change.
    }
    if (RefreshSettingsSection) {
        RefreshSettingsSection();
    }
    // Last, and reached even when the toast fails: without it the page would keep its old colours.
    m_applier->NoteColorChanged();
}

QCoro::Task<> ReadingSettingsController::OnAccessibilityFontFamilyChange(std::optional<QString> family)
{
    // Stored before the wait, so a second cycle step during the page work starts from this family.
    // If the page work throws, the value stays stored, but the refresh and the toast below are
    // skipped.
    m_settings.SelectedAccessibilityFontFamily = family;
    if (RefreshSettingsSection) {
        RefreshSettingsSection();
    }
    // The action is built before the wait: GCC 12 destroys a lambda converted to a std::function
    // argument inside a co_await expression twice, and with it the captured family name.
    std::function<QCoro::Task<>()> apply = [this, family]() -> QCoro::Task<> { co_await m_applier->ApplyFontFamily(family); };
    // The action moves into the applier's coroutine, which holds the closure until the work ends;
    // a coroutine lambda reads its captures from that closure after each wait.
    co_await m_applier->RunWithReadabilityLoadMaskIfEnabled(std::move(apply));
    if (RefreshReadingModeAppearance) {
        RefreshReadingModeAppearance();
    }
    CancelAndHideToast();
    ShowToastMessage(ReadingSettingsTexts::FontToastText(m_settings), ReadingSettingsTexts::FontToastDuration);
}

QCoro::Task<> ReadingSettingsController::OnAccessibilityWeightChange(ViewerWeights weight)
{
    m_settings.SelectedAccessibilityWeight = weight;
    if (RefreshSettingsSection) {
        RefreshSettingsSection();
    }
    // A named function object here too, for the reason given in the font change above.
    std::function<QCoro::Task<>()> apply = [this, weight]() -> QCoro::Task<> { co_await m_applier->ApplyWeight(weight); };
    co_await m_applier->RunWithReadabilityLoadMaskIfEnabled(std::move(apply));
    if (RefreshReadingModeAppearance) {
        RefreshReadingModeAppearance();
    }
    CancelAndHideToast();
    ShowToastMessage(ReadingSettingsTexts::WeightToastText(m_settings), ReadingSettingsTexts::WeightToastDuration);
}

QCoro::Task<> ReadingSettingsController::OnAccessibilityReadModeChange(ReadModes mode)
{
    m_settings.SelectedAccessibilityReadMode = mode;
    if (m_menu) {
        // Choosing a mode makes the read mode button available again, before the page work starts.
        m_menu->IsReadModeButtonAvailable = true;
        m_menu->ApplyNavigationModeAvailability();
    }
    if (ApplyReadMode) {
        std::function<QCoro::Task<>()> apply = [this, mode]() -> QCoro::Task<> { co_await ApplyReadMode(mode); };
        co_await m_applier->RunWithReadabilityLoadMaskIfEnabled(std::move(apply));
    }
    // Runs after the page work, and also when no ApplyReadMode hook is set.
    if (mode == ReadModes::Default && ReadingSwitchedOff) {
        ReadingSwitchedOff();
    }
    if (RefreshReadingModeAppearance) {
        RefreshReadingModeAppearance();
    }
    CancelAndHideToast();
    ShowToastMessage(ReadingSettingsTexts::ModeToastText(m_settings), ReadingSettingsTexts::ModeToastDuration);
}

QCoro::Task<> ReadingSettingsController::CycleColor(bool reverse)
{
    // Nothing is awaited: the task is finished once the choice is stored and queued, before the
    // page has its new colours.
    OnAccessibilityColorChange(SettingsVisualUtilities::GetNextColorSchemeName(m_settings, reverse));
    co_return;
}

QCoro::Task<> ReadingSettingsController::CycleTypeface(bool reverse)
{
    co_await OnAccessibilityFontFamilyChange(SettingsVisualUtilities::GetNextFontFamily(m_settings, reverse));
}

QCoro::Task<> ReadingSettingsController::CycleWeight(bool reverse)
{
    co_await OnAccessibilityWeightChange(SettingsVisualUtilities::GetNextWeight(m_settings, reverse));
}

QCoro::Task<> ReadingSettingsController::CycleReadMode(bool reverse)
{
    co_await OnAccessibilityReadModeChange(SettingsVisualUtilities::GetNextReadMode(m_settings, reverse));
}

void ReadingSettingsController::ClampConfiguredPageZoom()
{
    m_settings.ZoomFactor = ZoomLevelUtilities::ClampPageZoom(m_settings.ZoomFactor);
}

QCoro::Task<> ReadingSettingsController::InitializeZoom()
{
    // The clamped value is written back to the settings, so the page and the later steps start
    // from the same zoom.
    ClampConfiguredPageZoom();
    co_await m_host.Zoom(m_settings.ZoomFactor);
}

QCoro::Task<> ReadingSettingsController::IncreaseZoom()
{
    co_await StepZoom(true);
}

QCoro::Task<> ReadingSettingsController::DecreaseZoom()
{
    co_await StepZoom(false);
}

QCoro::Task<> ReadingSettingsController::StepZoom(bool increase)
{
    // The engine's PDF viewer keeps a zoom of its own that the page zoom does not reach: the toast
    // says so instead of naming a zoom that did not happen, and the stored zoom stays.
    if (ShowsPdfViewer && ShowsPdfViewer()) {
        ShowToastMessage(ReadingSettingsTexts::PdfViewerZoomToastText(increase), ReadingSettingsTexts::SentenceToastDuration);
        co_return;
    }
    ClampConfiguredPageZoom();
    const QList<double> levels = ZoomLevelUtilities::GenerateZoomLevels(
        ZoomLevelUtilities::PageZoomMinimum, ZoomLevelUtilities::PageZoomMaximum, ZoomLevelUtilities::ZoomStepFactor);
    // A stored zoom that lies between two levels counts as the nearest one, and the step goes on
    // from there.
    const int index = ZoomLevelUtilities::FindClosestZoomIndex(levels, m_settings.ZoomFactor);
    const int next = increase ? index + 1 : index - 1;
    // With ten levels, an increase from index 9 gives 10, which is past the end: the zoom and the
    // page stay as they are. A decrease from index 0 gives -1 and is stopped the same way.
    if (index >= 0 && next >= 0 && next < levels.size()) {
        // Stored before the wait, so that quick steps each start from the level chosen before.
        m_settings.ZoomFactor = levels[next];
        co_await m_host.Zoom(m_settings.ZoomFactor);
        if (RefreshReadingModeAppearance) {
            RefreshReadingModeAppearance();
        }
    }
    // Shown at the ends of the range too, where it names the unchanged zoom.
    ShowToastMessage(ReadingSettingsTexts::ZoomToastText(m_settings.ZoomFactor, increase),
                     ReadingSettingsTexts::ShortToastDuration);
}

void ReadingSettingsController::IncreaseAppZoom()
{
    StepAppZoom(true);
}

void ReadingSettingsController::DecreaseAppZoom()
{
    StepAppZoom(false);
}

void ReadingSettingsController::StepAppZoom(bool increase)
{
    const QList<double> levels = ZoomLevelUtilities::GenerateZoomLevels(
        ZoomLevelUtilities::AppZoomMinimum, ZoomLevelUtilities::AppZoomMaximum, ZoomLevelUtilities::ZoomStepFactor);
    // The application zoom is a member of this object, not one of the settings, and is stepped
    // without any wait.
    const int index = ZoomLevelUtilities::FindClosestZoomIndex(levels, m_appZoom);
    const int next = increase ? index + 1 : index - 1;
    if (index >= 0 && next >= 0 && next < levels.size()) {
        const double old = m_appZoom;
        m_appZoom = levels[next];
        if (AppZoomApplied) {
            // The hook gets both the old and the new level, and is not called when the step would
            // leave the range.
            AppZoomApplied(old, m_appZoom);
        }
    }
    ShowToastMessage(ReadingSettingsTexts::AppZoomToastText(m_appZoom, increase),
                     ReadingSettingsTexts::ShortToastDuration);
}

QSizeF ReadingSettingsController::CurrentAvailableSize() const
{
    // Without a hook the result is a default QSizeF, which is invalid, not a size of zero.
    return AvailableSize ? AvailableSize() : QSizeF();
}

void ReadingSettingsController::ApplyAppScale(double scale)
{
    const double clamped = AppScaleUtilities::ClampScale(scale, CurrentAvailableSize());
    // Differences below 0.001 are ignored: a stored 1.2 stays for 1.2004 but gives way to 1.25.
    // NaN needs its own test, because a comparison with it is false and the stored NaN would never
    // be replaced.
    if (std::isnan(m_settings.AppScaleFactor) || std::abs(clamped - m_settings.AppScaleFactor) >= 0.001) {
        m_settings.AppScaleFactor = clamped;
    }
    if (m_menu) {
        // The menu and the hook are told even when the stored scale did not change, so a call can
        // also be used to apply the present scale again.
        m_menu->SetScale(m_settings.AppScaleFactor);
    }
    if (AppScaleApplied) {
        AppScaleApplied(m_settings.AppScaleFactor);
    }
}

void ReadingSettingsController::OnAvailableSizeChanged()
{
    const double clamped = AppScaleUtilities::ClampScale(m_settings.AppScaleFactor, CurrentAvailableSize());
    // A resize that leaves the scale within its limits stops here, so the menu is not sized again
    // for each one.
    if (std::isnan(m_settings.AppScaleFactor) || std::abs(clamped - m_settings.AppScaleFactor) >= 0.001) {
        ApplyAppScale(clamped);
    }
}

void ReadingSettingsController::UpdatedColor()
{
    // Passed by value, so the handler moves a copy back into the very setting it came from.
    OnAccessibilityColorChange(m_settings.SelectedSchemeName);
}

void ReadingSettingsController::UpdatedFont()
{
    // The task is not awaited: this returns at the first real wait, and the page work and the
    // toast follow later. The mode and weight versions below do the same.
    OnAccessibilityFontFamilyChange(m_settings.SelectedAccessibilityFontFamily);
}

void ReadingSettingsController::UpdatedMode()
{
    OnAccessibilityReadModeChange(m_settings.SelectedAccessibilityReadMode);
}

void ReadingSettingsController::UpdatedWeight()
{
    OnAccessibilityWeightChange(m_settings.SelectedAccessibilityWeight);
}

void ReadingSettingsController::UpdatedUIScale()
{
    // Applied first, so that the toast names the clamped scale and is drawn at it.
    ApplyAppScale(m_settings.AppScaleFactor);
    ShowToastMessage(ReadingSettingsTexts::AppScaleToastText(m_settings.AppScaleFactor),
                     ReadingSettingsTexts::ShortToastDuration);
}

}  // namespace qzo
