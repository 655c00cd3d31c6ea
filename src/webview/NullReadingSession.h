#pragma once

#include "webview/IReadingSession.h"

namespace qzo {

// The reading session of a host that shows no reading modes.
class NullReadingSession : public IReadingSession
{
public:
    void SuppressReadingModeForNativeDocument() override {}
    void PreserveActiveReadingModeForNavigation() override {}
    void ForgetPreservedReadingMode() override {}
    void RestoreReadingModeAfterNavigation(const QString&) override {}
    void RaiseReadingDisplayGeneration() override {}
    void ResetForNewPage() override {}
    void UpdateWebViewVisibilityForReading() override {}
    void HideReadingPresentationImmediately() override {}
    void CloseReadingTabOverlayWindow() override {}
    void UpdateReadingTabWindowBounds() override {}
    void UpdateReadingSelectionCache(const QString&) override {}
    int ActiveReadingMode() const override { return 0; }
    bool IsReadingOverviewShown() const override { return false; }
    bool IsOriginalViewIndicatorShown() const override { return false; }
    bool IsReadingTabBarVisible() const override { return false; }
    bool IsReadingOverviewOverlayVisible() const override { return false; }
    bool IsFocusOverlayVisible() const override { return false; }
    bool IsMarqueeOverlayVisible() const override { return false; }
    bool IsCleanOverlayVisible() const override { return false; }
};

} // namespace qzo
