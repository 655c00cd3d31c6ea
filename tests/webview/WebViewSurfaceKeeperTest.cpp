/*
 * Runs a real WebViewControl in its own window against pages from a local server, and checks that
 * it recovers from a dead renderer, keeps scroll positions, handles scroll and Tab keys, respects
 * the focus lock and sees its own painted marker. Page loads, script results and scrolling finish
 * asynchronously, so the tests spin the event loop until a signal or page value arrives. Each
 * signal spy has to exist before the action it watches, or the signal could be missed.
 */
#include "webview/WebViewControl.h"

#include "webview/HostSurfaceStabilizer.h"
#include "webview/VisualWatchdog.h"
#include "webview/WebViewFocusKeeper.h"
#include "webview/WebViewProfile.h"
#include "webview/WebViewSurfaceKeeper.h"

#include "support/LocalHttpServer.h"
#include "TaskProbe.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace qzo {
namespace {

using test::SpinUntil;

// The host in a window of its own, showing pages from a local server.
class WebViewSurfaceKeeperTest : public ::testing::Test
{
protected:
    // The control is given the profile, so the profile is created first. The window size matters
    // to the tests: /tall measures 3000 by 8000 pixels in an 800 by 600 window and can therefore
    // scroll both ways, and the key test works out its offsets from the height of 600.
    WebViewSurfaceKeeperTest()
        : profile(WebViewProfile::CreateOffTheRecord(nullptr))
    {
        control = new WebViewControl(WebViewHostServices{nullptr, profile, nullptr, {}});
        control->resize(800, 600);
        control->show();
        server.AddPage("/tall", "<html><head><title>Tall</title></head><body style=\"margin:0\">"
                                "<div style=\"height:8000px;width:3000px\">tall</div></body></html>");
        server.AddPage("/form", "<html><head><title>Form</title></head><body><input id=\"name\"></body></html>");
    }

    // The order matters: Qt WebEngine requires pages to be gone before the profile they use, so
    // the control with its view is deleted first.
    ~WebViewSurfaceKeeperTest() override
    {
        delete control;
        delete profile;
    }

    // Returns false on a timeout, before last() is called on an empty list. Signals already
    // recorded count too, so a spy that is used for a second navigation must be cleared first, or
    // this returns at once with the old result.
    bool WaitForCompletion(QSignalSpy& completed)
    {
        if (!SpinUntil([&] { return completed.count() > 0; }, 20000))
            return false;
        return completed.last().at(0).value<WebViewControlNavigationCompletedEventArgs>().IsSuccess;
    }

    bool Open(const QString& address)
    {
        QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
        control->RenderHTMLCore(address, true, true);
        return WaitForCompletion(completed);
    }

    // Waits for the script's result while running an event loop, so pending signals and timers may
    // be handled during the call.
    QString Evaluate(const QString& expression)
    {
        return QCoro::waitFor(control->EvaluateScriptAsync(expression));
    }

    // Takes the offsets as "x,y", for example "120,3456", and polls for them because the page may
    // reach the position some time after its navigation completes.
    bool ScrollsBackTo(const QString& offsets)
    {
        return SpinUntil([&] { return Evaluate("window.scrollX + ',' + window.scrollY") == offsets; }, 5000);
    }

    QWebEngineProfile* profile;
    WebViewControl* control;
    test::LocalHttpServer server;
};

TEST_F(WebViewSurfaceKeeperTest, AKilledRendererIsRecoveredAtTheSameAddress)
{
    const QString address = server.Url("/tall").toString();
    ASSERT_TRUE(Open(address));
    // Kept so that the page found after recovery can be compared with it; a different pointer
    // shows that the page was replaced and not merely reloaded.
    QWebEnginePage* page = control->NativeWebView()->page();
    const qint64 pid = page->renderProcessPid();
    // A process id of 0 would make kill signal the test's own process group, so the test stops
    // here unless there is a real renderer process.
    ASSERT_GT(pid, 0);

    QSignalSpy terminated(page, &QWebEnginePage::renderProcessTerminated);
    QSignalSpy recreated(control, &WebViewControl::WebViewRecreated);
    QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(SpinUntil([&] { return terminated.count() > 0; }));
    // The test starts no navigation after the kill, so this completion can only come from the
    // recovery itself.
    ASSERT_TRUE(WaitForCompletion(completed));
    EXPECT_EQ(recreated.count(), 1);
    EXPECT_NE(control->NativeWebView()->page(), page);
    EXPECT_EQ(control->CurrentAddressString(), address);
    EXPECT_EQ(Evaluate("document.title"), "Tall");
    EXPECT_FALSE(control->SurfaceKeeper().RecoveryState().RecoveryInProgress);
    EXPECT_FALSE(control->SurfaceKeeper().Health().IsCheckPending());
}

TEST_F(WebViewSurfaceKeeperTest, WithCrashPreventionOffADeadRendererIsLeftAlone)
{
    ASSERT_TRUE(Open(server.Url("/tall").toString()));
    control->SetVisualCrashPreventionEnabled(false);
    QWebEnginePage* page = control->NativeWebView()->page();
    QSignalSpy terminated(page, &QWebEnginePage::renderProcessTerminated);
    QSignalSpy recreated(control, &WebViewControl::WebViewRecreated);
    ASSERT_EQ(::kill(static_cast<pid_t>(page->renderProcessPid()), SIGKILL), 0);
    ASSERT_TRUE(SpinUntil([&] { return terminated.count() > 0; }));
    // That something does not happen cannot be polled for, so a fixed wait gives a recovery the
    // time to show itself before the count is checked.
    QTest::qWait(300);
    EXPECT_EQ(recreated.count(), 0);
}

TEST_F(WebViewSurfaceKeeperTest, AScrollPreservingReloadInAFreshWebViewComesBackAtTheSamePosition)
{
    const QString address = server.Url("/tall").toString();
    ASSERT_TRUE(Open(address));
    Evaluate("window.scrollTo(120, 3456)");
    ASSERT_TRUE(ScrollsBackTo("120,3456"));

    // The request has to be set before the navigation starts, since that navigation's completion
    // is what uses it up.
    control->SetRestoreScrollAfterNextNavigation(true);
    QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
    QSignalSpy recreated(control, &WebViewControl::WebViewRecreated);
    QCoro::waitFor(control->RenderHTMLWithFreshWebView(address, false, false));
    ASSERT_TRUE(WaitForCompletion(completed));
    EXPECT_EQ(recreated.count(), 1);
    EXPECT_TRUE(ScrollsBackTo("120,3456"));
    EXPECT_FALSE(control->RestoreScrollAfterNextNavigation()) << "the completion consumes the request";

    // A plain navigation afterwards starts at the top.
    completed.clear();
    // Going to /form first makes the next load of /tall a real change of address and not a reload
    // of the page already shown.
    control->RenderHTMLCore(server.Url("/form").toString(), true, true);
    ASSERT_TRUE(WaitForCompletion(completed));
    completed.clear();
    control->RenderHTMLCore(address, true, true);
    ASSERT_TRUE(WaitForCompletion(completed));
    // The page is at 0,0 right after loading anyway, so the wait leaves time for an unwanted late
    // restore to move it before the offset is read.
    QTest::qWait(400);
    EXPECT_EQ(Evaluate("window.scrollX + ',' + window.scrollY"), "0,0");
}

TEST_F(WebViewSurfaceKeeperTest, ARefreshPreservingScrollComesBackAtTheSamePosition)
{
    ASSERT_TRUE(Open(server.Url("/tall").toString()));
    Evaluate("window.scrollTo(0, 2345)");
    ASSERT_TRUE(ScrollsBackTo("0,2345"));
    // A property on window is lost with its document. If it were still there after the refresh,
    // the page would never have been reloaded and its kept position would prove nothing.
    Evaluate("window.__qzoBeforeRefresh = true");

    QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
    control->SurfaceKeeper().Stabilizer().RefreshCurrentPagePreservingScroll();
    ASSERT_TRUE(WaitForCompletion(completed));
    EXPECT_EQ(Evaluate("String(window.__qzoBeforeRefresh === true)"), "false") << "the page was reloaded";
    EXPECT_TRUE(ScrollsBackTo("0,2345"));
}

// The steps build on each other, so each awaited offset must be reached before the next key. Space
// moves 86 % of 600 pixels, which is 516, and Right moves 96. End must pass 7000, which fits a
// page with about 7400 pixels of scroll range, and Home returns to the top while the horizontal 96
// stays.
TEST_F(WebViewSurfaceKeeperTest, ScrollAndTabKeysMoveThePage)
{
    ASSERT_TRUE(Open(server.Url("/tall").toString()));
    WebViewFocusKeeper& focus = control->SurfaceKeeper().Focus();
    EXPECT_TRUE(focus.HandleBrowserScrollKey(Key::Space, false));
    EXPECT_TRUE(SpinUntil([&] { return Evaluate("String(window.scrollY)") == "516"; }, 5000))
        << "a page is 86 % of the viewport: " << Evaluate("String(window.scrollY)").toStdString();
    EXPECT_TRUE(focus.HandleBrowserScrollKey(Key::Right, false));
    EXPECT_TRUE(SpinUntil([&] { return Evaluate("String(window.scrollX)") == "96"; }, 5000));
    EXPECT_TRUE(focus.HandleBrowserScrollKey(Key::End, false));
    EXPECT_TRUE(SpinUntil([&] { return Evaluate("window.scrollX + ',' + (window.scrollY > 7000)") == "96,true"; }, 5000))
        << "End keeps the horizontal offset";
    EXPECT_TRUE(focus.HandleBrowserScrollKey(Key::Space, true));
    EXPECT_TRUE(focus.HandleBrowserScrollKey(Key::Home, false));
    EXPECT_TRUE(SpinUntil([&] { return Evaluate("window.scrollX + ',' + window.scrollY") == "96,0"; }, 5000));
    // A key that does not scroll is reported as not handled, so the caller can tell it apart from
    // the ones above.
    EXPECT_FALSE(focus.HandleBrowserScrollKey(Key::A, false));

    ASSERT_TRUE(Open(server.Url("/form").toString()));
    // The form holds a single input, so one Tab from the fresh page must land on it.
    EXPECT_TRUE(focus.HandleBrowserTabKey(false));
    EXPECT_TRUE(SpinUntil([&] { return Evaluate("document.activeElement && document.activeElement.id") == "name"; }, 5000));
    QCoro::waitFor(control->SetControlModeLockedAsync(true));
    EXPECT_FALSE(focus.HandleBrowserTabKey(false)) << "control mode keeps Tab out of the page";
}

TEST_F(WebViewSurfaceKeeperTest, ALockedWebViewIsNeverFocused)
{
    ASSERT_TRUE(Open(server.Url("/form").toString()));
    WebViewFocusKeeper& focus = control->SurfaceKeeper().Focus();
    focus.SetNativeWebViewFocusable(false);
    EXPECT_EQ(control->NativeWebView()->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(focus.TryFocusNativeWebView());
    // The block reason is 3 while the view may not take focus and goes back to 0 once it may;
    // callers see the lock through this value.
    EXPECT_EQ(control->SurfaceKeeper().Host().GetRuntimeWebViewSurfaceRecoveryBlockReason(), 3);
    // Called while the lock is still on, to show that restoring interaction makes the view visible
    // without needing focus.
    control->RestoreNativeWebViewInteraction(true);
    EXPECT_TRUE(control->NativeWebView()->isVisible()) << "the view is shown, just not focused";
    focus.SetNativeWebViewFocusable(true);
    EXPECT_EQ(control->SurfaceKeeper().Host().GetRuntimeWebViewSurfaceRecoveryBlockReason(), 0);

    control->resize(1, 1);
    EXPECT_FALSE(focus.CanRestoreNativeWebViewInteraction()) << "a view of 1 pixel is never focused";
}

TEST_F(WebViewSurfaceKeeperTest, TheWatchdogSeesTheMarkerThePagePaints)
{
    // The window is made active and waited for before the page opens, so the watchdog check runs
    // on a window that is really on screen.
    control->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(control));
    ASSERT_TRUE(Open(server.Url("/form").toString()));
    EXPECT_TRUE(control->SurfaceKeeper().Host().IsRuntimeVisualWatchdogPixelObservable());
    bool confirmed = false;
    // The marker may not be painted yet at the first look, so up to ten checks are made, with 200
    // ms after each failed one, and the loop ends at the first success.
    for (int attempt = 0; attempt < 10 && !confirmed; ++attempt) {
        confirmed = QCoro::waitFor(control->SurfaceKeeper().Watchdog().ConfirmRuntimeVisualWatchdogPixelAsync());
        if (!confirmed)
            QTest::qWait(200);
    }
    EXPECT_TRUE(confirmed) << "the view's own rendering shows the marker the page flipped";
}

} // namespace
} // namespace qzo
