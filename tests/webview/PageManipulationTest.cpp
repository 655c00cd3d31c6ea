/*
 * Drives a real WebViewControl with an off-the-record profile against pages from a local HTTP
 * server, and checks what takes effect in the page: engine installation, reading settings, cursor
 * tracking and the developer tools. Tests first navigate with Open, then call the control and wait
 * with SpinUntil, because the page answers asynchronously. Results are read back from inside the
 * page with Evaluate, often from window.Qzo.settings, and compared with the state of the control
 * and its widgets.
 */
#include "webview/WebViewControl.h"

#include "webview/WebView2DevToolsUtilities.h"
#include "webview/manipulators/ScriptManipulator.h"
#include "webview/WebViewProfile.h"

#include "support/LocalHttpServer.h"
#include "TaskProbe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QWebEngineProfile>
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::SpinUntil;
using test::TaskProbe;

// Counts how often anything asks whether the engine's bootstrap ran: the engine itself once per run
// and the host's probe once per installation attempt.
const QByteArray kCountingPage = R"(<html><head><script>
window.__bootstrapReads = 0;
(function () {
  var q = {}, installed;
  Object.defineProperty(q, '__qzoBootstrapInstalled', { configurable: true,
    get: function () { window.__bootstrapReads++; if (window.__slowProbe) { var t = Date.now(); while (Date.now() - t < 600) {} } return installed; },
    set: function (value) { installed = value; } });
  window.Qzo = q;
})();
</script></head><body><p>First page with some text.</p></body></html>)";

// With no margins and 40px text both elements have a tall box, so the cursor test can aim 10
// pixels in from the left edge at half height.
const QByteArray kSecondPage = R"(<html><body style="margin:0">
<p id="text" style="font-size:40px;margin:0">Words to read on the second page</p>
<a id="link" href="#more" style="font-size:40px">A link</a></body></html>)";

// Whether the page cancels a context-menu event.
const char* const kContextMenuCancelled =
    "(function () { var e = new MouseEvent('contextmenu', { cancelable: true, bubbles: true });"
    " document.body.dispatchEvent(e); return String(e.defaultPrevented); })()";

// GoogleTest builds this fixture anew for each test, so every test has its own profile, control
// and server and no page or setting carries over.
class PageManipulationTest : public ::testing::Test
{
protected:
    PageManipulationTest() : profile(WebViewProfile::CreateOffTheRecord(nullptr))
    {
        // Of the host services only the profile is supplied; the others are null or empty, so
        // these tests cover the control without them.
        control = new WebViewControl(WebViewHostServices{nullptr, profile, nullptr, {}});
        control->resize(800, 600);
        control->show();
        server.AddPage("/one", kCountingPage);
        server.AddPage("/two", kSecondPage);
    }
    ~PageManipulationTest() override
    {
        // The control goes first because its page uses the profile, and Qt WebEngine requires a
        // profile to outlive its pages.
        delete control;
        delete profile;
    }

    bool Open(const QString& path)
    {
        // The spy is connected before the load starts, so that a quick completion is not missed.
        // Any completion ends the wait; the signal's arguments are not looked at.
        QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
        control->RenderHTMLCore(server.Url(path).toString(), true, true);
        return SpinUntil([&] { return completed.count() > 0; });
    }

    // Runs a nested event loop until the answer is in, so signals and other coroutines go on
    // during the call. The answer is a string, which is why callers wrap booleans and objects in
    // String or JSON.stringify.
    QString Evaluate(const QString& expression) { return QCoro::waitFor(control->EvaluateScriptAsync(expression)); }

    // Applies a colour scheme, a font, a weight and a zoom as the window does after a navigation.
    void ApplyReadingSettings()
    {
        // All four tasks are started before any is waited for, so their requests for the engine
        // can overlap on one page.
        TaskProbe<void> colours(control->ChangeColor(Color::FromRgb(0, 0, 0), Color::FromRgb(255, 255, 0)));
        TaskProbe<void> font(control->ChangeFontFamily("Verdana"));
        TaskProbe<void> weight(control->SetBoldReading(true));
        TaskProbe<void> zoom(control->Zoom(1.5));
        ASSERT_TRUE(SpinUntil([&] { return colours.IsDone() && font.IsDone() && weight.IsDone() && zoom.IsDone(); }));
    }

    void ExpectReadingSettingsInPage()
    {
        // The generation the engine was confirmed for must be that of the page now shown;
        // otherwise the confirmation would belong to an earlier page.
        EXPECT_EQ(control->InstalledQzoEngineGeneration(), control->PageGeneration());
        EXPECT_EQ(Evaluate("window.Qzo.settings.font"), "Verdana");
        EXPECT_EQ(Evaluate("window.Qzo.settings.weight"), "bold");
        EXPECT_NE(Evaluate("JSON.stringify(window.Qzo.settings.color)"), "null");
        EXPECT_DOUBLE_EQ(control->NativeWebView()->zoomFactor(), 1.5);
        // ChangeColor takes the text colour first and the background second, so the panel has to
        // be yellow, not black.
        EXPECT_EQ(control->ScreenBuffer()->palette().color(QPalette::Window), QColor(255, 255, 0))
            << "the panel behind the page takes the background colour";
    }

    QWebEngineProfile* profile;
    WebViewControl* control;
    test::LocalHttpServer server;
};

TEST_F(PageManipulationTest, StylesEachPageGenerationWithOneEngineInstallation)
{
    ASSERT_TRUE(Open("/one"));
    ApplyReadingSettings();
    ExpectReadingSettingsInPage();
    // A second installation would add another engine run and another probe, which would make this
    // 4.
    EXPECT_EQ(Evaluate("String(window.__bootstrapReads)"), "2")
        << "the preload and four manipulators share one installation: one engine run, one probe";

    // The next page's generation begins while the old page still answers a slow installation.
    ASSERT_TRUE(Open("/one"));
    const int oldGeneration = control->PageGeneration();
    // From here on each read of the bootstrap flag blocks the page's script for 600 ms, which can
    // hold back an installation's answer while the next navigation is under way.
    Evaluate("window.__slowProbe = true");
    TaskProbe<void> lateInstall(control->EnsureQzoEngineAsync("window.__other = 1;"));
    // Its end is not waited for, because the old page may go away before it answers. The probe
    // stays in scope until the test ends.
    Q_UNUSED(lateInstall);
    QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
    control->RenderHTMLCore(server.Url("/two").toString(), true, true);
    bool oldGenerationConfirmedLate = false;
    ASSERT_TRUE(SpinUntil([&] {
        // Once the page generation has moved on, an installed number equal to the old one would
        // mean that the old page's confirmation still counted. That state could pass quickly, so
        // each poll looks for it and the flag remembers it.
        if (control->PageGeneration() > oldGeneration && control->InstalledQzoEngineGeneration() == oldGeneration)
            oldGenerationConfirmedLate = true;
        return completed.count() > 0;
    }));
    EXPECT_FALSE(oldGenerationConfirmedLate);
    EXPECT_GT(control->PageGeneration(), oldGeneration);

    // Settings are applied afresh, which needs the engine confirmed for the new generation as
    // well.
    ApplyReadingSettings();
    ExpectReadingSettingsInPage();
}

TEST_F(PageManipulationTest, SendsTheNormalWeightOnlyAfterAnotherWeightWasSent)
{
    ASSERT_TRUE(Open("/two"));
    // Takes the task by value and moves it into the probe, which holds it until it is done.
    const auto run = [&](QCoro::Task<> task) {
        TaskProbe<void> probe(std::move(task));
        ASSERT_TRUE(SpinUntil([&] { return probe.IsDone(); }));
    };
    const auto weight = [&] { return Evaluate("String(window.Qzo.settings.weight)"); };
    run(control->EnsureQzoEngineAsync(ScriptManipulator::EngineScript()));
    // The marker is a value that the weight calls do not send, so it survives exactly when nothing
    // reached the page.
    Evaluate("window.Qzo.settings.weight = 'marker'");
    run(control->SetNormalReading());
    EXPECT_EQ(weight(), "marker") << "no weight was sent, so the normal one is not either";

    run(control->SetItalicReading(true));
    EXPECT_EQ(weight(), "italic");
    run(control->SetItalicReading(false));
    EXPECT_EQ(weight(), "italic") << "switching off sends nothing";
    run(control->SetBoldReading(true));
    EXPECT_EQ(weight(), "bold");
    // Bold has been sent by now, so the normal weight must go out to undo it, and it arrives as
    // null.
    run(control->SetNormalReading());
    EXPECT_EQ(weight(), "null");
    // Planted again, because the null already there could not show whether a second normal weight
    // was sent.
    Evaluate("window.Qzo.settings.weight = 'marker'");
    run(control->SetNormalReading());
    EXPECT_EQ(weight(), "marker") << "the normal weight goes once";
}

TEST_F(PageManipulationTest, CursorKindsOverLinkAndTextRaiseCursorStateChanged)
{
    ASSERT_TRUE(Open("/two"));
    QSignalSpy states(control, &WebViewControl::CursorStateChanged);
    control->SetUseApplicationCursor(true);
    ASSERT_TRUE(SpinUntil([&] { return Evaluate("String(!!document.getElementById('qzo-native-cursor-hidden-style'))") == "true"; }))
        << "the page's own pointer is hidden";
    EXPECT_EQ(control->NativeWebView()->cursor().shape(), Qt::BlankCursor);

    // Dispatches a synthetic mouse move inside the element. The point is worked out from the
    // element's current box, so it does not depend on font metrics or layout.
    const auto moveOver = [&](const QString& id) {
        control->ExecuteScriptAsync(QStringLiteral(
            "(function () { var r = document.getElementById('%1').getBoundingClientRect();"
            " document.dispatchEvent(new MouseEvent('mousemove', { clientX: r.left + 10, clientY: r.top + r.height / 2 })); })();")
                                        .arg(id));
    };
    // Searches all the states raised so far, not just the last, since a report of another kind may
    // arrive after the wanted one.
    const auto seen = [&](auto predicate) {
        for (const QList<QVariant>& raised : states) {
            if (predicate(raised.at(0).value<WebCursorStateChangedEventArgs>()))
                return true;
        }
        return false;
    };
    // The tracker may still be arriving: keep moving until its reports come back.
    ASSERT_TRUE(SpinUntil([&] {
        moveOver("link");
        return seen([](const WebCursorStateChangedEventArgs& a) { return a.IsLink && a.IsInside && !a.IsText; });
    }));
    ASSERT_TRUE(SpinUntil([&] {
        moveOver("text");
        return seen([](const WebCursorStateChangedEventArgs& a) { return a.IsText && a.IsInside && !a.IsLink; });
    }));
    const auto last = states.last().at(0).value<WebCursorStateChangedEventArgs>();
    EXPECT_GT(last.Y, 0);
    EXPECT_LE(last.X, control->width());

    // Cleared so that the count covers only what switching off raises. There is no wait before the
    // check, so the one state must be raised before the call returns.
    states.clear();
    control->SetUseApplicationCursor(false);
    ASSERT_EQ(states.count(), 1);
    const auto off = states.at(0).at(0).value<WebCursorStateChangedEventArgs>();
    EXPECT_FALSE(off.IsInside || off.IsText || off.IsLink);
    EXPECT_TRUE(SpinUntil([&] { return Evaluate("String(!!document.getElementById('qzo-native-cursor-hidden-style'))") == "false"; }));
    EXPECT_NE(control->NativeWebView()->cursor().shape(), Qt::BlankCursor);
}

TEST_F(PageManipulationTest, InspectOpensDeveloperToolsInTheirOwnWindowAndAllowsTheContextMenu)
{
    ASSERT_TRUE(Open("/two"));
    QWebEngineView* view = control->NativeWebView();
    EXPECT_EQ(view->contextMenuPolicy(), Qt::NoContextMenu) << "off by default";
    // With inspection off the request must be refused.
    EXPECT_FALSE(WebView2DevToolsUtilities::ShowDevTools(view));
    // Polled, because the script that cancels the menu may take effect in the page only after the
    // navigation has completed.
    EXPECT_TRUE(SpinUntil([&] { return Evaluate(kContextMenuCancelled) == "true"; }));

    control->SetInspectEnabled(true);
    // The repeated call must leave everything as the first one set it.
    control->SetInspectEnabled(true);
    EXPECT_EQ(view->contextMenuPolicy(), Qt::DefaultContextMenu);
    ASSERT_TRUE(WebView2DevToolsUtilities::ShowDevTools(view));
    QWebEngineView* tools = WebView2DevToolsUtilities::DevToolsWindow(view);
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->isWindow() && tools->isVisible());
    // The tools window shows a page of its own, and that page must be attached to the inspected
    // one.
    EXPECT_EQ(view->page()->devToolsPage(), tools->page());
    EXPECT_TRUE(SpinUntil([&] { return Evaluate(kContextMenuCancelled) == "false"; }));

    control->SetInspectEnabled(false);
    EXPECT_EQ(view->contextMenuPolicy(), Qt::NoContextMenu);
    // Checked without a wait, so switching inspection off has to drop the tools window and detach
    // its page before the setter returns.
    EXPECT_EQ(WebView2DevToolsUtilities::DevToolsWindow(view), nullptr);
    EXPECT_EQ(view->page()->devToolsPage(), nullptr);
}

} // namespace
} // namespace qzo
