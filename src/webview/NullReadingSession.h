/*
 * Gives empty bodies to the calls made around navigation, page change, web view replacement and
 * selection, so a host can make them without testing whether reading modes exist. Nothing is
 * stored, so preserving, forgetting and restoring a mode may come in any order.
 */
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
};

} // namespace qzo
