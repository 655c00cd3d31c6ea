/*
 * Tests the host's own facts first and the reading session after them, and returns at the first
 * condition that holds. The order therefore decides which reason is reported: with no page loaded
 * and a recovery running, the answer is 1, not 2.
 */
#include "webview/SurfaceRecoveryBlockReason.h"

#include "webview/IReadingSession.h"

namespace qzo {

int SurfaceRecoveryBlockReason::Compute(const SurfaceRecoveryFacts& facts, const IReadingSession& reading)
{
    if (!facts.PageLoaded)
        return 1;
    if (facts.RecoveryInProgress)
        return 2;
    if (facts.WebViewLocked)
        return 3;
    if (facts.ControlModeLocked)
        return 4;
    if (!facts.HasNativeWebView)
        return 5;
    if (!facts.NativeWebViewVisible)
        return 6;
    // An active reading mode and a shown overview share one number.
    if (reading.ActiveReadingMode() != 0 || reading.IsReadingOverviewShown())
        return 7;
    if (reading.IsOriginalViewIndicatorShown())
        return 8;
    if (reading.IsReadingTabBarVisible())
        return 9;
    if (reading.IsReadingOverviewOverlayVisible())
        return 10;
    if (reading.IsFocusOverlayVisible())
        return 11;
    if (reading.IsMarqueeOverlayVisible())
        return 12;
    if (reading.IsCleanOverlayVisible())
        return 13;
    return 0;
}

} // namespace qzo
