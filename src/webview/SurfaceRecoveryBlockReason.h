#pragma once

namespace qzo {

class IReadingSession;

// What the host knows about itself when it decides whether a surface recovery may run.
struct SurfaceRecoveryFacts
{
    bool PageLoaded = false;
    bool RecoveryInProgress = false;
    bool WebViewLocked = false;
    bool ControlModeLocked = false;
    bool HasNativeWebView = false;
    bool NativeWebViewVisible = false;
};

// Why the host must leave the web view's surface alone now: 0 when nothing blocks, else the
// first reason that applies (1 no page, 2 a recovery runs, 3 the view is locked against focus,
// 4 control mode, 5 no web view, 6 the web view is hidden, 7 to 13 the reading session covers
// or replaces the page).
class SurfaceRecoveryBlockReason
{
public:
    static int Compute(const SurfaceRecoveryFacts& facts, const IReadingSession& reading);
};

} // namespace qzo
