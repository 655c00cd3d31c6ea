#pragma once

#include "core/SettingsEnums.h"

#include <QColor>
#include <QObject>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace qzo {

// What the web view host and the window ask of the reading session that works on the same page.
class IReadingSession
{
public:
    virtual ~IReadingSession() = default;

    // Called once by the host after its layers exist: the session places its overlays.
    virtual void InitializeReadingSessionControls() {}

    // A PDF shown in the web view's own viewer: no reading mode can work on it.
    virtual void SuppressReadingModeForNativeDocument() = 0;
    // Remember the active reading mode so that it can come back after the navigation.
    virtual void PreserveActiveReadingModeForNavigation() = 0;
    // A failed navigation: nothing is to be restored.
    virtual void ForgetPreservedReadingMode() = 0;
    // Start restoring the remembered reading mode on the page now shown.
    virtual void RestoreReadingModeAfterNavigation(const QString& address) = 0;

    // Discard reading work still running for the old page.
    virtual void RaiseReadingDisplayGeneration() = 0;
    // Stop the reading displays and reset tabs, selection cache and active mode for a new page.
    virtual void ResetForNewPage() = 0;
    // Show or hide the web view as the reading presentation needs.
    virtual void UpdateWebViewVisibilityForReading() = 0;
    // Hide every reading display at once (the web view is being replaced).
    virtual void HideReadingPresentationImmediately() = 0;
    virtual void CloseReadingTabOverlayWindow() = 0;
    virtual void UpdateReadingTabWindowBounds() = 0;

    // A blank text marks the page selection as gone; any other is cached.
    virtual void UpdateReadingSelectionCache(const QString& text) = 0;

    // The application cursor was switched; the reading controls show or hide the system pointer.
    virtual void SetUseApplicationCursor(bool /*use*/) {}
    // Whether a pointer event from this source comes from one of the session's own controls.
    virtual bool IsReadingOverlayPointerSource(const QObject* /*source*/) const { return false; }

    // What the reading session shows over or instead of the page (read by the surface watchdogs,
    // which leave a page alone while the session covers it).
    virtual int ActiveReadingMode() const = 0; // 0 when no reading mode is active
    virtual bool IsReadingOverviewShown() const = 0;
    virtual bool IsOriginalViewIndicatorShown() const = 0;
    virtual bool IsReadingTabBarVisible() const = 0;
    virtual bool IsReadingOverviewOverlayVisible() const = 0;
    virtual bool IsFocusOverlayVisible() const = 0;
    virtual bool IsMarqueeOverlayVisible() const = 0;
    virtual bool IsCleanOverlayVisible() const = 0;

    // What the window asks: open, leave and steer the reading modes. Without a session nothing
    // opens and no key is taken.
    virtual QCoro::Task<> Flatten() { co_return; }
    virtual QCoro::Task<> DisplaySingleWordPerPageWithControls() { co_return; }
    virtual QCoro::Task<> DisplayAsSingleLineWithControls() { co_return; }
    virtual QCoro::Task<bool> StopReadingModes() { co_return true; }
    virtual QCoro::Task<> SnapshotSelectionForReadingAsync() { co_return; }
    virtual void RestoreOriginalDocumentStructure() {}
    virtual bool RequestCloseReadingTabFromEscape() { return false; }
    // The reading tabs: the original-view indicator names the mode a click on it would open.
    virtual void ShowOriginalReadingModeIndicator(const QString& /*title*/) {}
    virtual void HideReadingModeSwitchOverlay() {}
    virtual void SetReadingModeSwitchOverlaySuppressed(bool /*suppressed*/) {}
    virtual void SetReadingTabExternalTopOffset(double /*externalTopOffset*/, double /*tabBarTopMargin*/) {}
    virtual void UpdateReadingTabOverlayScale(double /*scale*/) {}
    // The transport buttons of the media control bar.
    virtual void OnBackClick() {}
    virtual void OnForwardClick() {}
    virtual void OnPlayPauseClick() {}
    virtual void OnUpClick() {}
    virtual void OnDownClick() {}
    virtual bool IsMediaControlActive() const { return false; }
    virtual bool HandleMediaKey(int /*key*/) { return false; }
    virtual bool HandleMediaKeyUp(int /*key*/) { return false; }
    virtual void SetReadingModeSpeeds(int /*wordSpeedLevel*/, double /*lineSpeedFactor*/) {}
    virtual void CancelSpeechAction() {}
    virtual void UpdateReadingModeAppearance(const QColor& /*foreground*/, const QColor& /*background*/,
        double /*sizeFactor*/, const std::optional<QString>& /*fontFamily*/, ViewerWeights /*weight*/)
    {
    }
};

} // namespace qzo
