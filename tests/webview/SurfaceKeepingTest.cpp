/*
 * Tests the objects that keep a web view's surface alive: they notice hung navigations and frozen
 * pictures, then repaint, re-render or recreate the view and restore the scroll position. All of
 * them work on one fake host and one manual clock, and some also share a recovery state through
 * which they see each other's recoveries. A test makes the fake fail in one way, such as a page
 * that does not answer or a picture that does not follow, and moves time forward. It then counts
 * what the host was asked to do. Most expected numbers follow from the watchdog's check every 250
 * ms and its threshold of 12 stale checks, which doubles with each attempted recovery.
 */
#include "webview/HostSurfaceStabilizer.h"
#include "webview/NavigationHealthMonitor.h"
#include "webview/NullReadingSession.h"
#include "webview/ScrollPositionKeeper.h"
#include "webview/SurfaceRecoveryBlockReason.h"
#include "webview/SurfaceRepainter.h"
#include "webview/VisualWatchdog.h"

#include "FakeSurfaceHost.h"
#include "ManualHostClock.h"
#include "TaskProbe.h"

#include <QCoreApplication>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace qzo {
namespace {

using test::FakeSurfaceHost;
using test::ManualHostClock;
using test::TaskProbe;

// The surface keepers wired as the host wires them, over a fake page and a manual clock.
class SurfaceKeepingTest : public ::testing::Test
{
protected:
    // The keepers are built from one another, so their order of declaration must follow these
    // dependencies: the watchdog needs scroll, health and the repainter, and the stabilizer also
    // needs the watchdog.
    SurfaceKeepingTest()
        : host(clock)
        , scroll(clock, host, &owner)
        , health(clock, host, state, &owner)
        , repainter(clock, host, &owner)
        , watchdog(clock, host, state, scroll, health, repainter, &owner)
        , stabilizer(clock, host, state, scroll, health, watchdog, repainter, &owner)
    {
    }

    // A navigation to the fake page starts and completes as the host reports it.
    void CompleteNavigation()
    {
        // The state is reset before the start is announced, and the watchdog begins only once the
        // navigation is complete. No health check is begun here, so the recoveries counted in the
        // watchdog tests do not come from a navigation limit.
        watchdog.ResetRuntimeVisualWatchdogState();
        watchdog.OnNavigationStarted();
        health.CompleteNavigationHealth();
        watchdog.StartRuntimeVisualWatchdog();
    }

    // Declared first and so destroyed last, after the keepers that were given its address.
    QObject owner;
    ManualHostClock clock;
    FakeSurfaceHost host;
    // Shared by the health monitor, the watchdog and the stabilizer. The tests set
    // RecoveryInProgress in it directly to imitate a recovery that is under way.
    SurfaceRecoveryState state;
    ScrollPositionKeeper scroll;
    NavigationHealthMonitor health;
    SurfaceRepainter repainter;
    VisualWatchdog watchdog;
    HostSurfaceStabilizer stabilizer;
};

// ---- Navigation health ---------------------------------------------------------------------

TEST_F(SurfaceKeepingTest, ANavigationCompletedInTimeLeavesNothingPending)
{
    health.BeginNavigationHealthCheck(host.Address);
    EXPECT_TRUE(health.IsTimerActive());
    clock.Advance(2s);
    health.MarkNavigationHealthStarted(QStringLiteral("https://example.test/redirected"));
    EXPECT_EQ(health.HealthAddress(), "https://example.test/redirected") << "the started address replaces the requested one";
    clock.Advance(10s);
    health.CompleteNavigationHealth();
    EXPECT_FALSE(health.IsCheckPending());
    EXPECT_FALSE(health.IsTimerActive());
    // The minute goes far beyond both limits, so a check that was only half ended would recover
    // the view here.
    clock.Advance(60s);
    EXPECT_EQ(host.Recreations, 0);
}

// The short limit applies while no start has been reported: nothing has happened at 4.5 s, and by
// 5.5 s the view has been recreated and its address opened again.
TEST_F(SurfaceKeepingTest, ANavigationThatNeverStartsIsRecoveredAfterFiveSeconds)
{
    health.BeginNavigationHealthCheck(host.Address);
    clock.Advance(4500ms);
    EXPECT_EQ(host.Recreations, 0);
    clock.Advance(1000ms);
    EXPECT_EQ(host.Recreations, 1);
    EXPECT_EQ(host.Navigations, QStringList{host.Address});
    EXPECT_TRUE(health.IsCheckPending()) << "the recovery navigation is watched like the first one";
    EXPECT_FALSE(state.RecoveryInProgress);
}

TEST_F(SurfaceKeepingTest, AStartedNavigationGetsEighteenSecondsAndAtMostTwoRecoveries)
{
    health.BeginNavigationHealthCheck(host.Address);
    clock.Advance(1s);
    health.MarkNavigationHealthStarted(host.Address);
    // This is 17.5 s after the start but 18.5 s after the check began. That nothing happens shows
    // that the eighteen seconds run from the start of the navigation.
    clock.Advance(17500ms);
    EXPECT_EQ(host.Recreations, 0);
    clock.Advance(1s);
    EXPECT_EQ(host.Recreations, 1);

    // The recovery navigation starts and hangs again; so does the second one.
    health.MarkNavigationHealthStarted(host.Address);
    clock.Advance(19s);
    EXPECT_EQ(host.Recreations, 2);
    EXPECT_EQ(health.RecoveryCount(), 2);
    health.MarkNavigationHealthStarted(host.Address);
    clock.Advance(60s);
    EXPECT_EQ(host.Recreations, 2) << "a third recovery for one address is never made";
    EXPECT_FALSE(health.IsTimerActive());
    // After giving up, the check stays pending without a timer: the navigation is still
    // unfinished, but no further recovery will come from it.
    EXPECT_TRUE(health.IsCheckPending());

    // A new check starts a fresh count.
    health.BeginNavigationHealthCheck(QStringLiteral("https://example.test/other"));
    EXPECT_EQ(health.RecoveryCount(), 0);
    EXPECT_TRUE(health.IsTimerActive());
}

TEST_F(SurfaceKeepingTest, ARecoveryDoesNotOpenTheOldAddressAfterTheUserWentElsewhere)
{
    // Recreating now takes time, so there is a moment between the old view going and the old
    // address being opened in which another navigation can begin.
    host.RecreateTime = 500ms;
    health.BeginNavigationHealthCheck(host.Address);
    clock.Advance(5100ms);
    ASSERT_EQ(host.Recreations, 1);
    ASSERT_TRUE(state.RecoveryInProgress);
    health.BeginNavigationHealthCheck(QStringLiteral("https://example.test/elsewhere"));
    // Lets the 500 ms of the recreation run out. The recovery then finds that the watched address
    // has changed and ends without navigating, but it still has to clear its flag.
    clock.Advance(600ms);
    EXPECT_TRUE(host.Navigations.isEmpty());
    EXPECT_FALSE(state.RecoveryInProgress);
}

// The recovery's own navigation also begins a check. If that reset the count, the limit of two
// recoveries would never be reached and a hanging address would be recreated without end.
TEST_F(SurfaceKeepingTest, ACheckBegunByARecoveryForItsOwnAddressKeepsTheCount)
{
    health.BeginNavigationHealthCheck(host.Address);
    clock.Advance(5100ms);
    ASSERT_EQ(health.RecoveryCount(), 1);
    state.RecoveryInProgress = true;
    health.BeginNavigationHealthCheck(host.Address);
    EXPECT_EQ(health.RecoveryCount(), 1);
    state.RecoveryInProgress = false;
    // The same address begun outside a recovery is a new request and gets its full number of
    // recoveries again.
    health.BeginNavigationHealthCheck(host.Address);
    EXPECT_EQ(health.RecoveryCount(), 0);
}

// ---- Scroll restoration --------------------------------------------------------------------

TEST_F(SurfaceKeepingTest, ScrollIsRestoredOncePerRequestAndOnlyOnTheSamePage)
{
    // The position can be read at once because the fake page answers without the clock moving.
    ASSERT_TRUE(TaskProbe<bool>(scroll.CaptureScrollPositionAsync()).Result());
    scroll.SetRestoreScrollAfterNextNavigation(true);
    scroll.ResetScrollPosition();
    EXPECT_TRUE(scroll.RecordedPosition().has_value()) << "a pending restoration keeps its position";

    scroll.RestoreRuntimeHealthScrollAfterNavigationAsync(false);
    clock.Advance(1s);
    EXPECT_TRUE(host.RestoreScripts.isEmpty()) << "a failed navigation restores nothing";
    // The request outlives the failed navigation, so the next successful one can still use it.
    EXPECT_TRUE(scroll.RestoreScrollAfterNextNavigation());

    // The delay is checked from both sides: no script after 200 ms and one after 300 ms.
    scroll.RestoreRuntimeHealthScrollAfterNavigationAsync(true);
    clock.Advance(200ms);
    EXPECT_TRUE(host.RestoreScripts.isEmpty()) << "the restoration waits 250 ms";
    clock.Advance(100ms);
    ASSERT_EQ(host.RestoreScripts.size(), 1);
    EXPECT_TRUE(host.RestoreScripts.first().contains("window.scrollTo(0, 640)"));

    scroll.RestoreRuntimeHealthScrollAfterNavigationAsync(true);
    clock.Advance(1s);
    EXPECT_EQ(host.RestoreScripts.size(), 1) << "once per request";

    scroll.SetRestoreScrollAfterNextNavigation(true);
    // The position was recorded for the former address. Scrolling another page to it would be
    // wrong, so even a requested restoration runs no script.
    host.Address = QStringLiteral("https://example.test/another");
    scroll.RestoreRuntimeHealthScrollAfterNavigationAsync(true);
    clock.Advance(1s);
    EXPECT_EQ(host.RestoreScripts.size(), 1) << "another page keeps its own position";

    // The same reset that left the position alone while a restoration was pending clears it now.
    scroll.ResetScrollPosition();
    EXPECT_FALSE(scroll.RecordedPosition().has_value());
}

// Accepted are exactly two JSON numbers in an array, with blanks allowed around it. A number given
// as a string, an object, or one or three elements give no value, so a broken answer cannot become
// a scroll to zero.
TEST(ScrollOffsetsTest, ParseOffsets)
{
    EXPECT_EQ(ScrollPositionKeeper::ParseOffsets("[12.5,300]"), std::make_pair(12.5, 300.0));
    EXPECT_EQ(ScrollPositionKeeper::ParseOffsets(" [0,0] "), std::make_pair(0.0, 0.0));
    for (const char* bad : {"", "null", "[1]", "[\"1\",2]", "{\"x\":1}", "[1,2,3]"})
        EXPECT_FALSE(ScrollPositionKeeper::ParseOffsets(bad).has_value()) << bad;
}

// ---- Visual watchdog -----------------------------------------------------------------------

TEST_F(SurfaceKeepingTest, AFollowingSurfaceStaysHealthy)
{
    CompleteNavigation();
    clock.Advance(5s);
    EXPECT_EQ(watchdog.StaleCount(), 0);
    EXPECT_EQ(watchdog.MarkerCount(), 10) << "the marker script runs at most every 0.5 s, the pixel every 0.25 s";
    EXPECT_EQ(watchdog.Threshold(), 12);
    EXPECT_EQ(host.Recreations, 0);
}

TEST_F(SurfaceKeepingTest, TwelveStaleChecksRecoverADeadPageAndTheNextRecoveryNeedsTwentyFour)
{
    host.PageAnswers = false;
    CompleteNavigation();
    // Eleven checks take 2.75 s; the twelfth, at 3 s, reaches the threshold.
    clock.Advance(11 * 250ms);
    EXPECT_EQ(watchdog.StaleCount(), 11);
    EXPECT_EQ(host.Recreations, 0);
    clock.Advance(250ms);
    EXPECT_EQ(host.Recreations, 1);
    EXPECT_EQ(host.Navigations, QStringList{host.Address});
    EXPECT_EQ(watchdog.Threshold(), 24);
    EXPECT_TRUE(scroll.RestoreScrollAfterNextNavigation());
    EXPECT_FALSE(state.RecoveryInProgress);

    CompleteNavigation(); // the recovery's own navigation keeps the raised threshold
    EXPECT_EQ(watchdog.Threshold(), 24);
    // With the threshold at 24 the next recovery needs 24 x 250 ms = 6 s, and so comes at 9 s of
    // the test.
    clock.Advance(23 * 250ms);
    EXPECT_EQ(host.Recreations, 1);
    clock.Advance(250ms);
    EXPECT_EQ(host.Recreations, 2);
    EXPECT_EQ(watchdog.Threshold(), 48);

    // A third recovery within 30 s of the second is refused; after that a new series begins.
    CompleteNavigation();
    // 48 checks take 12 s and end at 21 s, only 12 s after the second recovery, so this one is
    // refused. The next 96 take 24 s and end at 45 s, which is 36 s after it; the 30 s are over
    // and the series count starts at 1 again.
    clock.Advance(48 * 250ms);
    EXPECT_EQ(host.Recreations, 2);
    EXPECT_EQ(watchdog.Threshold(), 96) << "the refused recovery still raised the threshold";
    CompleteNavigation();
    clock.Advance(96 * 250ms);
    EXPECT_EQ(host.Recreations, 3);
    EXPECT_EQ(watchdog.RecoverySeriesCount(), 1);

    // Any other navigation start brings the threshold back to 12.
    watchdog.OnNavigationStarted();
    // Two starts are needed: the first is taken for the navigation of the recovery itself and
    // keeps the raised threshold, and the second counts as a new one.
    watchdog.OnNavigationStarted();
    EXPECT_EQ(watchdog.Threshold(), 12);
}

TEST_F(SurfaceKeepingTest, AFrozenPictureOfAPageThatStillAnswersIsRepaintedNotReplaced)
{
    CompleteNavigation();
    clock.Advance(1s);
    host.SurfaceFollows = false;
    // The last healthy check was at 1 s, and twelve stale ones run from 1.25 s to 4 s. The
    // threshold is reached and doubled, but the recovery is refused because of the recent healthy
    // check.
    clock.Advance(3s);
    EXPECT_EQ(watchdog.Threshold(), 24);
    EXPECT_EQ(host.Invalidations, 0) << "refused: the surface was healthy 3 s ago";
    // Another 24 stale checks take 6 s and bring the second attempt, which is allowed. The extra
    // 100 ms let the repaint finish, so that the pointer is back when it is checked below.
    clock.Advance(6100ms);
    EXPECT_EQ(watchdog.Threshold(), 48);
    EXPECT_EQ(host.Recreations, 0) << "what the user typed into the page stays";
    EXPECT_GT(host.Invalidations, 0);
    EXPECT_TRUE(host.HitTestVisible) << "the repaint gives the pointer back";
}

// A marker that stays the same is not stale in itself, because the page changes it only at every
// second check. What counts is whether the picture shows the position that the page last reported.
TEST_F(SurfaceKeepingTest, AfterAFlipTheSamePictureCountsAsStale)
{
    CompleteNavigation();
    clock.Advance(750ms); // the first flips seen on the screen
    ASSERT_EQ(watchdog.HealthyStreak(), 1);
    clock.Advance(250ms); // no new flip yet: the expected marker still shows
    EXPECT_EQ(watchdog.HealthyStreak(), 2);
    host.SurfaceFollows = false;
    clock.Advance(250ms); // the page flips, the picture does not
    EXPECT_EQ(watchdog.StaleCount(), 1);
    EXPECT_EQ(watchdog.HealthyStreak(), 0);
}

TEST_F(SurfaceKeepingTest, NothingCountsAsStaleWhileThePixelCannotBeSeenOrTheHostBlocks)
{
    host.PageAnswers = false;
    host.Observable = false;
    CompleteNavigation();
    // Twenty seconds are eighty checks. All of them find no visible pixel, and that is counted
    // apart from staleness, so a covered window is not taken for a frozen one.
    clock.Advance(20s);
    EXPECT_EQ(watchdog.StaleCount(), 0);
    EXPECT_EQ(host.Recreations, 0);
    EXPECT_LT(watchdog.UnobservableCount(), 12) << "the unobservable count starts again at the threshold";

    host.Observable = true;
    // The pixel can be seen again and the page is still dead, so only the block reason keeps the
    // stale count at zero. The numbers are those that SurfaceRecoveryBlockReason computes, such as
    // 1 for a page that is not loaded.
    for (const int reason : {1, 3, 4, 7, 9, 13}) {
        host.BlockReason = reason;
        clock.Advance(20s);
        EXPECT_EQ(host.Recreations, 0) << "block reason " << reason;
        EXPECT_EQ(watchdog.StaleCount(), 0);
    }
}

TEST_F(SurfaceKeepingTest, ARecoveryIsRefusedInTheBackgroundAndRightAfterAHealthySample)
{
    host.PageAnswers = false;
    host.RecoveryAllowed = false;
    CompleteNavigation();
    clock.Advance(20s);
    EXPECT_EQ(host.Recreations, 0);

    host.RecoveryAllowed = true;
    host.PageAnswers = true;
    CompleteNavigation();
    clock.Advance(1s);
    host.PageAnswers = false;
    // Asks for the recovery directly, so the refusal does not depend on how many stale checks have
    // gathered. The task is finished without the clock moving, as nothing was started.
    TaskProbe<void> recovery(watchdog.RecoverRuntimeFrozenWebViewAsync());
    EXPECT_TRUE(recovery.IsDone());
    EXPECT_EQ(host.Recreations, 0) << "the surface was healthy within the last 3 s";
    // Just over three seconds since the last healthy sample are enough for a recovery to be
    // allowed.
    clock.Advance(3100ms);
    TaskProbe<void> later(watchdog.RecoverRuntimeFrozenWebViewAsync());
    EXPECT_EQ(host.Recreations, 1);
}

TEST_F(SurfaceKeepingTest, DisablingStopsTheWatchdogAndForgetsItsState)
{
    host.PageAnswers = false;
    CompleteNavigation();
    // Eight checks fit into two seconds, enough for a stale count above zero and too few for the
    // threshold of 12.
    clock.Advance(2s);
    ASSERT_GT(watchdog.StaleCount(), 0);
    watchdog.SetVisualCrashPreventionEnabled(false);
    EXPECT_FALSE(watchdog.IsTimerActive());
    EXPECT_EQ(watchdog.StaleCount(), 0);
    clock.Advance(20s);
    EXPECT_EQ(host.Recreations, 0);
    // The answer is there without the clock moving. Were it false, callers that confirm a surface
    // would begin repairs although the user has switched the watchdog off.
    TaskProbe<bool> confirmation(watchdog.ConfirmRuntimeVisualWatchdogPixelAsync());
    EXPECT_TRUE(confirmation.Result()) << "a disabled watchdog confirms every surface";
    watchdog.SetVisualCrashPreventionEnabled(true);
    EXPECT_TRUE(watchdog.IsTimerActive()) << "a loaded page is watched again at once";
}

// The page changes its marker and the picture must show the change. A frozen picture fails after
// the wait, and a pixel that cannot be seen fails at once, without the clock being moved.
TEST_F(SurfaceKeepingTest, ConfirmationIsOneMarkerRoundTrip)
{
    TaskProbe<bool> followed(watchdog.ConfirmRuntimeVisualWatchdogPixelAsync());
    clock.Advance(100ms);
    EXPECT_TRUE(followed.Result());
    host.SurfaceFollows = false;
    TaskProbe<bool> frozen(watchdog.ConfirmRuntimeVisualWatchdogPixelAsync());
    clock.Advance(100ms);
    EXPECT_FALSE(frozen.Result());
    host.Observable = false;
    EXPECT_FALSE(TaskProbe<bool>(watchdog.ConfirmRuntimeVisualWatchdogPixelAsync()).Result());
}

// Magenta is position 1 and green is position 0, the two looks of the page's marker. Some
// deviation is allowed, since a captured pixel need not have the exact colour: 181 and 99 still
// pass, while a red of 180 does not. Everything else gives -1, which stands for neither position
// and must not be read as 0.
TEST(MarkerColourTest, MarkerPositionOf)
{
    EXPECT_EQ(VisualWatchdog::MarkerPositionOf(QColor(255, 0, 255)), 1);
    EXPECT_EQ(VisualWatchdog::MarkerPositionOf(QColor(181, 99, 181)), 1);
    EXPECT_EQ(VisualWatchdog::MarkerPositionOf(QColor(0, 255, 0)), 0);
    EXPECT_EQ(VisualWatchdog::MarkerPositionOf(QColor(99, 181, 99)), 0);
    EXPECT_EQ(VisualWatchdog::MarkerPositionOf(QColor(180, 0, 255)), -1);
    EXPECT_EQ(VisualWatchdog::MarkerPositionOf(QColor(255, 255, 255)), -1);
    EXPECT_EQ(VisualWatchdog::MarkerPositionOf(QColor(0, 0, 0)), -1);
}

// ---- Block reasons -------------------------------------------------------------------------

// A reading session whose layers the test switches on one by one.
struct ShowingReadingSession final : NullReadingSession
{
    // With mode 0 and all layers off, the session gives no reason to block; a test switches on
    // only what it is about.
    int Mode = 0;
    bool Overview = false, Indicator = false, TabBar = false, OverviewOverlay = false, Focus = false,
         Marquee = false, Clean = false;
    int ActiveReadingMode() const override { return Mode; }
    bool IsReadingOverviewShown() const override { return Overview; }
    bool IsOriginalViewIndicatorShown() const override { return Indicator; }
    bool IsReadingTabBarVisible() const override { return TabBar; }
    bool IsReadingOverviewOverlayVisible() const override { return OverviewOverlay; }
    bool IsFocusOverlayVisible() const override { return Focus; }
    bool IsMarqueeOverlayVisible() const override { return Marquee; }
    bool IsCleanOverlayVisible() const override { return Clean; }
};

TEST(SurfaceRecoveryBlockReasonTest, TheFirstReasonThatAppliesWins)
{
    ShowingReadingSession reading;
    // Describes a page that is loaded in an existing, visible view with no lock and no recovery
    // running, for which the reason is 0.
    SurfaceRecoveryFacts facts{true, false, false, false, true, true};
    EXPECT_EQ(SurfaceRecoveryBlockReason::Compute(facts, reading), 0);

    // Switched on from the last reason to the first, each one takes over from the ones after it.
    const std::vector<std::pair<int, std::function<void()>>> steps = {
        {13, [&] { reading.Clean = true; }},          {12, [&] { reading.Marquee = true; }},
        {11, [&] { reading.Focus = true; }},          {10, [&] { reading.OverviewOverlay = true; }},
        {9, [&] { reading.TabBar = true; }},          {8, [&] { reading.Indicator = true; }},
        {7, [&] { reading.Overview = true; }},        {6, [&] { facts.NativeWebViewVisible = false; }},
        {5, [&] { facts.HasNativeWebView = false; }}, {4, [&] { facts.ControlModeLocked = true; }},
        {3, [&] { facts.WebViewLocked = true; }},     {2, [&] { facts.RecoveryInProgress = true; }},
        {1, [&] { facts.PageLoaded = false; }},
    };
    // The steps are not undone, so the conditions pile up. After the second step both Clean and
    // Marquee are on and 12 is expected, which shows that the lower number is checked first; at
    // the end all thirteen hold and 1 wins.
    for (const auto& [reason, apply] : steps) {
        apply();
        EXPECT_EQ(SurfaceRecoveryBlockReason::Compute(facts, reading), reason);
    }
    // Needs a session of its own because the first one has everything switched on by now. An
    // active mode gives the same reason as the shown overview.
    ShowingReadingSession reading2;
    reading2.Mode = 2;
    EXPECT_EQ(SurfaceRecoveryBlockReason::Compute(SurfaceRecoveryFacts{true, false, false, false, true, true}, reading2), 7)
        << "an active reading mode";
}

// ---- Stabilisation and recovery ------------------------------------------------------------

TEST_F(SurfaceKeepingTest, TwoPreservingRefreshesASecondApartRefreshOnce)
{
    // Refreshing captures the scroll position, asks for its restoration and begins a health check
    // before the page reloads; the checks below look for each of these.
    stabilizer.RefreshCurrentPagePreservingScroll();
    clock.Advance(1s);
    stabilizer.RefreshCurrentPagePreservingScroll();
    clock.Advance(100ms);
    EXPECT_EQ(host.Refreshes, 1);
    EXPECT_TRUE(scroll.RestoreScrollAfterNextNavigation());
    ASSERT_TRUE(scroll.RecordedPosition().has_value());
    EXPECT_EQ(scroll.RecordedPosition()->Y, 640);
    EXPECT_EQ(health.HealthAddress(), host.Address);
    clock.Advance(600ms);
    // This is 1.7 s after the first refresh but only 0.7 s after the ignored one, so an ignored
    // request does not prolong the waiting time.
    stabilizer.RefreshCurrentPagePreservingScroll();
    clock.Advance(100ms);
    EXPECT_EQ(host.Refreshes, 2) << "1.5 s after the first refresh";
}

TEST_F(SurfaceKeepingTest, ANavigationWhoseSurfaceConfirmsCausesNoRepaint)
{
    TaskProbe<void> check(stabilizer.EnsureNavigationSurfaceVisibleAfterCompletionAsync(host.Address));
    // Enough time for the confirmation to end; a working surface must not be disturbed, not even
    // by a repaint.
    clock.Advance(2s);
    EXPECT_TRUE(check.IsDone());
    EXPECT_EQ(host.Invalidations, 0);
    EXPECT_TRUE(host.FreshRenders.isEmpty());
}

TEST_F(SurfaceKeepingTest, APageThatKeepsFailingTheConfirmationIsReRenderedAtMostOncePerTenSeconds)
{
    host.SurfaceFollows = false;
    // The returned task is not kept, and the check goes on by itself as the clock advances.
    stabilizer.EnsureNavigationSurfaceVisibleAfterCompletionAsync(host.Address);
    clock.Advance(3s);
    EXPECT_GT(host.Invalidations, 0) << "a stabilisation first";
    EXPECT_EQ(host.FreshRenders, QStringList{host.Address});
    EXPECT_TRUE(host.RefreshSurfaceRequested);
    EXPECT_TRUE(scroll.RestoreScrollAfterNextNavigation());

    // The count so far is remembered because the second round has to show new repaints although it
    // brings no new rendering.
    const int invalidations = host.Invalidations;
    stabilizer.EnsureNavigationSurfaceVisibleAfterCompletionAsync(host.Address);
    clock.Advance(3s);
    EXPECT_EQ(host.FreshRenders.size(), 1) << "within 10 s only the stabilisation runs";
    EXPECT_GT(host.Invalidations, invalidations);
    // The third round begins at 11 s, when the rendering made within the first 3 s is about to be,
    // or already is, more than ten seconds old.
    clock.Advance(5s);
    stabilizer.EnsureNavigationSurfaceVisibleAfterCompletionAsync(host.Address);
    clock.Advance(3s);
    EXPECT_EQ(host.FreshRenders.size(), 2);
}

TEST_F(SurfaceKeepingTest, WithTheWatchdogDisabledTheSurfaceChecksDoNothing)
{
    watchdog.SetVisualCrashPreventionEnabled(false);
    // Picture and page both fail here, so either check would have a reason to act if the switch
    // did not hold it back.
    host.SurfaceFollows = false;
    host.PageAnswers = false;
    stabilizer.EnsureNavigationSurfaceVisibleAfterCompletionAsync(host.Address);
    stabilizer.EnsureStartupSurfaceVisibleAsync(host.Address);
    clock.Advance(5s);
    EXPECT_EQ(host.Invalidations, 0);
    EXPECT_TRUE(host.FreshRenders.isEmpty());
}

// At start-up a failed confirmation leads to a new rendering within two seconds.
TEST_F(SurfaceKeepingTest, StartupCheckReRendersAPageThatNeverShows)
{
    host.SurfaceFollows = false;
    stabilizer.EnsureStartupSurfaceVisibleAsync(host.Address);
    clock.Advance(2s);
    EXPECT_EQ(host.FreshRenders, QStringList{host.Address});
    EXPECT_TRUE(host.RefreshSurfaceRequested);
}

TEST_F(SurfaceKeepingTest, AbandoningEndsTheWorkWaitingOnTheKeepersAtOnce)
{
    // The view goes while a start-up check and a repaint wait on the keepers' delays: both end
    // now with WindowClosedError, and nothing of theirs runs later.
    host.SurfaceFollows = false;
    auto startup = std::make_shared<QString>();
    auto repaint = std::make_shared<QString>();
    test::RecordEnd(stabilizer.EnsureStartupSurfaceVisibleAsync(host.Address), startup);
    test::RecordEnd(repainter.RepaintOffscreenHostSurfaceAsync(QStringLiteral("test")), repaint);
    // Lets the work begin without letting its delays pass. Both strings still being empty proves
    // that the tasks are waiting when they are abandoned.
    clock.Advance(0ms);
    ASSERT_TRUE(startup->isEmpty());
    ASSERT_TRUE(repaint->isEmpty());

    // In the order the view's keeper abandons them.
    stabilizer.Abandon();
    watchdog.Abandon();
    repainter.Abandon();
    scroll.Abandon();
    EXPECT_EQ(*startup, "closed");
    EXPECT_EQ(*repaint, "closed");
    const int invalidations = host.Invalidations;
    // Passes the delays the two tasks were waiting on, and processEvents() then handles anything
    // left in Qt's own queue, so a resumption still held somewhere would show up in the counts.
    clock.Advance(5s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.FreshRenders.isEmpty());
    EXPECT_EQ(host.Invalidations, invalidations);
}

TEST_F(SurfaceKeepingTest, AForcedRecreationReplacesOnlyADeadPage)
{
    // The second argument asks for the view to be recreated. That is carried out only if the page
    // does not answer, as a new view would lose the contents of its forms; a living page gets a
    // repaint.
    TaskProbe<void> alive(stabilizer.StabilizeAfterHostSurfaceChangeAsync(QStringLiteral("fullscreen"), true));
    clock.Advance(1s);
    ASSERT_TRUE(alive.IsDone());
    EXPECT_EQ(host.Recreations, 0) << "a page that answers keeps what the user typed";
    EXPECT_GT(host.Invalidations, 0);

    host.PageAnswers = false;
    TaskProbe<void> dead(stabilizer.StabilizeAfterHostSurfaceChangeAsync(QStringLiteral("fullscreen"), true));
    clock.Advance(1s);
    ASSERT_TRUE(dead.IsDone());
    EXPECT_EQ(host.Recreations, 1);
    EXPECT_EQ(host.Navigations, QStringList{host.Address});
    EXPECT_EQ(health.HealthAddress(), host.Address);
    EXPECT_TRUE(scroll.RestoreScrollAfterNextNavigation());
    // The time is written to the shared state, where the watchdog's recoveries are recorded as
    // well.
    EXPECT_TRUE(state.LastFrozenRecoveryTime.isValid());
    EXPECT_FALSE(state.RecoveryInProgress);
}

// The pointer is taken away when the repaint begins and given back at its end, 60 ms being enough
// for both. Whether the view is visible is decided at the end, so a view hidden in the middle does
// not start receiving the pointer again.
TEST_F(SurfaceKeepingTest, ARepaintGivesBackThePointerOnlyToAVisibleView)
{
    TaskProbe<void> repaint(repainter.RepaintOffscreenHostSurfaceAsync(QStringLiteral("test")));
    clock.Advance(10ms);
    EXPECT_FALSE(host.HitTestVisible) << "the pointer is kept off while the surface repaints";
    clock.Advance(50ms);
    ASSERT_TRUE(repaint.IsDone());
    EXPECT_TRUE(host.HitTestVisible);

    TaskProbe<void> hidden(repainter.RepaintOffscreenHostSurfaceAsync(QStringLiteral("test")));
    clock.Advance(10ms);
    host.ViewVisible = false;
    clock.Advance(50ms);
    ASSERT_TRUE(hidden.IsDone());
    EXPECT_FALSE(host.HitTestVisible);
}

TEST_F(SurfaceKeepingTest, SuspendingAndResumingTheWatchdog)
{
    CompleteNavigation();
    clock.Advance(1s);
    stabilizer.SuspendHostSurfaceMonitoring(QStringLiteral("minimized"));
    EXPECT_FALSE(watchdog.IsTimerActive());
    // The healthy streak is cleared with the timer, since samples from before the suspension say
    // nothing about the surface that comes back.
    EXPECT_EQ(watchdog.HealthyStreak(), 0);
    stabilizer.ResumeHostSurfaceMonitoringAfterRestore(QStringLiteral("window-restore"));
    EXPECT_TRUE(watchdog.IsTimerActive());
    // One entry means that interaction was restored once, and false that the focus was not
    // requested, so a restored window does not pull the keyboard into the page.
    EXPECT_EQ(host.InteractionRestores, QList<bool>{false}) << "interaction comes back without the focus";
    // The marker count also begins again at zero, as after a fresh start of the watchdog.
    EXPECT_EQ(watchdog.MarkerCount(), 0);
}

} // namespace
} // namespace qzo
