/*
 * Stands in for a web view's host, so that tests can set what the page and window are like and
 * then read back what the keepers asked for. The public settings steer the answers, while the
 * counters and lists record the calls without touching a real view. Script calls and pixel samples
 * share PagePosition and PaintedPosition, so a page that still answers can be paired with a
 * surface that no longer changes. Time passes only in RecreateWebView, through the
 * ManualHostClock.
 */
#pragma once

#include "webview/HostAwaiters.h"
#include "webview/IWebViewSurfaceHost.h"

#include "ManualHostClock.h"

#include <QObject>
#include <QStringList>

namespace qzo::test {

// A page and its web view as the surface keepers see them. The page flips its watchdog marker
// when it answers scripts; the surface shows the flip only while it follows the page.
class FakeSurfaceHost final : public IWebViewSurfaceHost
{
public:
    // The clock is kept by reference, so it must outlive this host.
    explicit FakeSurfaceHost(ManualHostClock& clock) : m_clock(clock) {}

    // What the page and the window are like.
    bool PageLoaded = true;
    QString Address = QStringLiteral("https://example.test/page");
    int BlockReason = 0;
    bool RecoveryAllowed = true;
    bool Observable = true;
    bool PageAnswers = true;
    bool SurfaceFollows = true;
    QString ScrollAnswer = QStringLiteral("[0,640]");
    std::chrono::milliseconds RecreateTime{0};

    // What the keepers did.
    int PagePosition = 0;
    int PaintedPosition = -1; // -1: the page itself, no marker shown
    int Recreations = 0;
    int Refreshes = 0;
    int Invalidations = 0;
    bool HitTestVisible = true;
    bool ViewVisible = true;
    bool RefreshSurfaceRequested = false;
    QStringList Navigations;
    QStringList FreshRenders;
    QStringList RestoreScripts;
    QList<bool> InteractionRestores;

    bool IsPageLoaded() const override { return PageLoaded; }
    QString CurrentAddressString() const override { return Address; }
    int GetRuntimeWebViewSurfaceRecoveryBlockReason() const override { return BlockReason; }
    bool IsRuntimeWebViewHostRuntimeRecoveryAllowed() const override { return RecoveryAllowed; }
    bool IsRuntimeVisualWatchdogPixelObservable() const override { return Observable; }
    std::optional<QColor> SampleRuntimeVisualWatchdogPixel() override
    {
        if (!Observable)
            return std::nullopt;
        if (PaintedPosition < 0)
            return QColor(Qt::white);
        // Position 1 shows as magenta and 0 as green: PagePosition starts at 0, so the first
        // answered marker script paints magenta and the second green.
        return PaintedPosition == 1 ? QColor(255, 0, 255) : QColor(0, 255, 0);
    }

    QCoro::Task<QString> InvokeScriptAsync(QString script, std::chrono::milliseconds) override
    {
        if (script.contains(QLatin1String("__qzo_visual_watchdog_marker"))) {
            if (!PageAnswers)
                co_return QString();
            // A page that does not answer has already returned, so its position stays put. With
            // SurfaceFollows off the replies still go 1, 0, 1 while PaintedPosition keeps its last
            // value.
            PagePosition = PagePosition == 1 ? 0 : 1;
            if (SurfaceFollows)
                PaintedPosition = PagePosition;
            co_return QString::number(PagePosition);
        }
        // The reply equals the starting time of ManualHostClock in epoch milliseconds and does not
        // move when the clock advances.
        if (script.contains(QLatin1String("Date.now")))
            co_return PageAnswers ? QStringLiteral("1767268800000") : QString();
        if (script.contains(QLatin1String("scrollTo")))
            RestoreScripts.append(script);
        co_return QString();
    }

    QCoro::Task<QString> EvaluateScriptAsync(QString, std::chrono::milliseconds) override
    {
        co_return PageAnswers ? ScrollAnswer : QString();
    }

    QCoro::Task<> RecreateWebView() override
    {
        // Counted before the wait, so a test can see a recreation that is still under way. The
        // marker positions are left as they were.
        ++Recreations;
        if (RecreateTime.count() > 0)
            co_await GuardedHostDelay{m_clock, RecreateTime, &m_owner};
    }
    void NavigateNativeWebView(const QString& address) override { Navigations.append(address); }
    void RefreshNativeWebView() override { ++Refreshes; }
    QCoro::Task<> RenderHTMLWithFreshWebView(QString address, bool, bool) override
    {
        FreshRenders.append(address);
        co_return;
    }
    void RestoreNativeWebViewInteraction(bool focus) override { InteractionRestores.append(focus); }
    void SetRefreshSurfaceAfterNextNavigation(bool refresh) override { RefreshSurfaceRequested = refresh; }
    void ShowAndInvalidateSurface() override { ++Invalidations; }
    bool IsNativeWebViewVisible() const override { return ViewVisible; }
    bool IsWebViewHitTestVisible() const override { return HitTestVisible; }
    void SetWebViewHitTestVisible(bool visible) override { HitTestVisible = visible; }

private:
    ManualHostClock& m_clock;
    QObject m_owner;
};

} // namespace qzo::test
