/*
 * Drives a live WebViewControl through real page loads and checks what the window around it would
 * see. Pages come from fixture files on disk and from a local HTTP server filled in the fixture's
 * constructor. Most tests start a navigation, spin the event loop until NavigationCompleted
 * arrives, then compare the address, the history, the signals or a script's answer. Signal spies
 * must exist before the action they watch, and must be cleared before they are reused, because a
 * wait ends as soon as a spy holds one completion.
 */
#include "webview/WebViewControl.h"

#include "webview/WebViewProfile.h"

#include "support/LocalHttpServer.h"
#include "TaskProbe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEngineProfile>
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace qzo {
namespace {

using test::SpinUntil;

// The folder comes from the QZO_TEST_SOURCE_DIR environment variable. When it is unset, the path
// is relative to the current directory, so the fixtures are found only if the tests run from their
// source folder.
QString FixturePath(const QString& name)
{
    return QDir(qEnvironmentVariable("QZO_TEST_SOURCE_DIR")).filePath(QStringLiteral("fixtures/") + name);
}

// Receives page messages the way a per-page manipulator does.
struct RecordingReceiver : IPageMessageReceiver
{
    // Borrowed from the test. The list must stay alive for as long as messages can reach this
    // receiver.
    QStringList* Log;
    QString Name;
    RecordingReceiver(QStringList* log, QString name) : Log(log), Name(std::move(name)) {}
    // The name goes in front of the message, so one shared list shows both who was called and in
    // what order.
    void OnJavascriptMessage(const QString& message) override { Log->append(Name + ":" + message); }
};

// GoogleTest builds a new fixture for each test, so history, request counts and message receivers
// don't carry over from one test to the next.
class WebViewControlTest : public ::testing::Test
{
protected:
    WebViewControlTest()
        : profile(WebViewProfile::CreateOffTheRecord(nullptr))
    {
        control = new WebViewControl(WebViewHostServices{nullptr, profile, nullptr, {}});
        control->resize(800, 600);
        control->show();
        server.AddPage("/a", "<html><head><title>Page A</title></head><body><p>A</p></body></html>");
        server.AddPage("/b", "<html><head><title>Page B</title></head><body><p>B</p></body></html>");
        server.AddRedirect("/hop1", "/hop2");
        server.AddRedirect("/hop2", "/b");
        // Both messages are posted from the head, while the page is still loading. The second is
        // empty, to check that an empty text isn't dropped on the way.
        server.AddPage("/early",
                       "<html><head><script>window.chrome.webview.postMessage('QZO_ROUTE_early');"
                       "window.chrome.webview.postMessage('');</script></head><body>early</body></html>");
        server.AddPage("/opener", "<html><body><p>opener</p></body></html>");
    }

    ~WebViewControlTest() override
    {
        // The control goes first because its web pages use the profile, and Qt WebEngine needs a
        // profile to outlive its pages. The server is a member, so it is destroyed only after this
        // body has run.
        delete control;
        delete profile;
    }

    // Opens an address through the host and waits for its completion; returns the success flag.
    bool Open(const QString& address, bool addToHistory = true)
    {
        // The spy is created before the navigation starts, so even a very quick completion is
        // counted.
        QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
        control->RenderHTMLCore(address, addToHistory, true);
        return WaitForCompletion(completed);
    }

    // Returns false both when a load fails and when no completion arrives within SpinUntil's ten
    // seconds. The spy must hold no older completion, or the wait ends at once with that one's
    // result.
    bool WaitForCompletion(QSignalSpy& completed)
    {
        if (!SpinUntil([&] { return completed.count() > 0; }))
            return false;
        return completed.last().at(0).value<WebViewControlNavigationCompletedEventArgs>().IsSuccess;
    }

    QString Evaluate(const QString& expression)
    {
        // waitFor runs an event loop until the task ends, so signals from the control can be
        // handled during this call.
        return QCoro::waitFor(control->EvaluateScriptAsync(expression));
    }

    QWebEngineProfile* profile;
    WebViewControl* control;
    test::LocalHttpServer server;
};

TEST_F(WebViewControlTest, OpensLocalAndWebPagesAndWalksItsOwnHistory)
{
    const QString local = QUrl::fromLocalFile(FixturePath("page-one.html")).toString();
    // Created before the first Open, so the count of two below covers both host navigations.
    QSignalSpy sources(control, &WebViewControl::SourceChanged);

    ASSERT_TRUE(Open(FixturePath("page-one.html")));
    EXPECT_EQ(control->CurrentAddressString(), local) << "a file path opens as its file address";
    EXPECT_EQ(control->RequestedAddress(), local);
    EXPECT_EQ(Evaluate("document.title"), "Page one");
    ASSERT_TRUE(Open(server.Url("/a").toString()));
    EXPECT_EQ(Evaluate("document.title"), "Page A");
    EXPECT_EQ(control->History().Entries(), QStringList({local, server.Url("/a").toString()}));
    EXPECT_EQ(sources.count(), 2) << "host navigations raise SourceChanged once, at request time";

    QSignalSpy recreated(control, &WebViewControl::WebViewRecreated);
    QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
    const int generation = control->PageGeneration();
    // This waits for the history step's task. The page load is awaited separately, through the spy
    // that was set up beforehand.
    QCoro::waitFor(control->PreviousURL());
    ASSERT_TRUE(WaitForCompletion(completed));
    EXPECT_EQ(recreated.count(), 1) << "history steps show the page in a fresh web view";
    EXPECT_GT(control->PageGeneration(), generation);
    EXPECT_EQ(control->CurrentAddressString(), local);
    EXPECT_EQ(control->History().Index(), 0);
    EXPECT_EQ(control->History().Entries().size(), 2) << "stepping back records nothing";
    EXPECT_FALSE(control->RefreshSurfaceAfterNextNavigation()) << "the completion consumes the refresh request";

    // The completion of the step back is still in the spy and would otherwise satisfy the next
    // wait immediately.
    completed.clear();
    QCoro::waitFor(control->NextURL());
    ASSERT_TRUE(WaitForCompletion(completed));
    EXPECT_EQ(Evaluate("document.title"), "Page A");
    EXPECT_EQ(control->History().Index(), 1);

    // No further entry: nothing happens at all.
    recreated.clear();
    // The history stands at index 1 of two entries, so there is nothing to step forward to and no
    // web view may be recreated.
    QCoro::waitFor(control->NextURL());
    EXPECT_EQ(recreated.count(), 0);
}

// The chain goes from /hop1 to /hop2 to /b. Three addresses are visited, but only /b may stay in
// the history.
TEST_F(WebViewControlTest, RedirectsAfterAHostNavigationLeaveOneEntryWithTheFinalAddress)
{
    ASSERT_TRUE(Open(server.Url("/hop1").toString()));
    EXPECT_EQ(control->CurrentAddressString(), server.Url("/b").toString());
    EXPECT_EQ(control->History().Entries(), QStringList({server.Url("/b").toString()}));
}

TEST_F(WebViewControlTest, PageStartedNavigationsAndNewWindowsAreRecorded)
{
    ASSERT_TRUE(Open(FixturePath("page-one.html")));
    // The spies start after the first page has opened, so they count only what the link click
    // causes.
    QSignalSpy sources(control, &WebViewControl::SourceChanged);
    QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
    control->ExecuteScriptAsync("document.getElementById('next').click()");
    ASSERT_TRUE(WaitForCompletion(completed));
    const QString two = QUrl::fromLocalFile(FixturePath("page-two.html")).toString();
    EXPECT_EQ(control->CurrentAddressString(), two);
    // This is an ASSERT because the next line reads the last entry.
    ASSERT_EQ(control->History().Entries().size(), 2) << "a link after the completion adds an entry";
    EXPECT_EQ(control->History().Entries().last(), two);
    ASSERT_EQ(sources.count(), 1);
    EXPECT_EQ(sources.first().at(0).toString(), two);

    ASSERT_TRUE(Open(server.Url("/opener").toString()));
    // Open waits on a spy of its own, but this one also recorded the opener page's completion,
    // which has to go before the next wait.
    completed.clear();
    control->ExecuteScriptAsync(QStringLiteral("window.open('%1')").arg(server.Url("/a").toString()));
    ASSERT_TRUE(WaitForCompletion(completed));
    EXPECT_EQ(control->CurrentAddressString(), server.Url("/a").toString()) << "new windows open in place";
    EXPECT_EQ(control->History().Entries().last(), server.Url("/a").toString());
}

TEST_F(WebViewControlTest, RenderingTheShownAddressReloadsIt)
{
    ASSERT_TRUE(Open(server.Url("/a").toString()));
    ASSERT_TRUE(Open(server.Url("/a").toString()));
    // Two requests at the server show that the second call really fetched the page again, while
    // the history keeps a single entry.
    EXPECT_EQ(server.RequestCount("/a"), 2);
    EXPECT_EQ(control->History().Entries(), QStringList({server.Url("/a").toString()}));
}

TEST_F(WebViewControlTest, ScriptsAnswerTextAndABusyScriptTimesOutAtTwoSeconds)
{
    ASSERT_TRUE(Open(server.Url("/a").toString()));
    EXPECT_EQ(Evaluate("1 + 41"), "42");
    EXPECT_EQ(Evaluate("null"), "");
    // A script that throws gives the same empty text as null, so callers of EvaluateScriptAsync
    // can't tell the two apart. The debug variant below returns the error text instead.
    EXPECT_EQ(Evaluate("missingFunction()"), "");
    // defaultPrevented turns true only if some handler on the page cancels the event, so a
    // synthetic right click shows whether the menu is suppressed.
    EXPECT_EQ(Evaluate("(function () { var e = new MouseEvent('contextmenu', {cancelable: true, bubbles: true});"
                       " document.body.dispatchEvent(e); return e.defaultPrevented; })()"),
              "true")
        << "every completed page gets the context menu switched off while inspecting is off";
    EXPECT_EQ(QCoro::waitFor(control->RunDebugJavaScriptAsync(QString("({a: 1})"))), "{\"a\":1}");
    EXPECT_EQ(QCoro::waitFor(control->RunDebugJavaScriptAsync(QString("throw new Error('boom')"))), "Error: boom");

    QElapsedTimer timer;
    timer.start();
    // The script blocks the page for 3500 ms. An answer between 1900 and 3400 ms therefore comes
    // from the two-second limit, with a little slack below it, and not from the script ending.
    const QString busy = Evaluate("(function () { var end = Date.now() + 3500; while (Date.now() < end) {} "
                                  "return 'done'; })()");
    const qint64 elapsed = timer.elapsed();
    EXPECT_EQ(busy, "");
    EXPECT_GE(elapsed, 1900);
    EXPECT_LT(elapsed, 3400) << "the evaluation gave up before the script finished";
}

TEST_F(WebViewControlTest, PageMessagesReachTheReceiversInOrderThenTheWindow)
{
    QStringList log;
    QSignalSpy messages(control, &WebViewControl::JavascriptMessage);
    ASSERT_TRUE(Open(server.Url("/early").toString()));
    ASSERT_TRUE(SpinUntil([&] { return messages.count() >= 2; }));
    EXPECT_EQ(messages.at(0).at(0).toString(), "QZO_ROUTE_early") << "messages sent while the page loads are kept";
    EXPECT_EQ(messages.at(1).at(0).toString(), "") << "an empty message arrives as the empty text";
    // The bridge installed after the completion reports the page once; let that pass first.
    ASSERT_TRUE(SpinUntil([&] {
        // Without this wait the late bridge message could land in the log and upset the exact list
        // of four entries compared below.
        return std::any_of(messages.begin(), messages.end(),
                           [](const QList<QVariant>& m) { return m.at(0).toString().contains("bridge-installed"); });
    }));

    control->PageMessageReceivers().SetSelectionReceiver(std::make_shared<RecordingReceiver>(&log, "selection"));
    control->PageMessageReceivers().SetPageTextReceiver(std::make_shared<RecordingReceiver>(&log, "text"));
    control->PageMessageReceivers().SetCursorReceiver(std::make_shared<RecordingReceiver>(&log, "cursor"));
    QObject::connect(control, &WebViewControl::JavascriptMessage, [&](const QString& m) { log.append("window:" + m); });
    // One message should give four log lines: one from each of the three receivers and one from
    // the lambda connected to JavascriptMessage.
    control->ExecuteScriptAsync("window.chrome.webview.postMessage('QZO_Selection_YQ==')");
    ASSERT_TRUE(SpinUntil([&] { return log.size() >= 4; }));
    EXPECT_EQ(log, QStringList({"selection:QZO_Selection_YQ==", "text:QZO_Selection_YQ==",
                                "cursor:QZO_Selection_YQ==", "window:QZO_Selection_YQ=="}));

    // Preparing for a new page drops the receivers; the window still hears every message.
    log.clear();
    control->PrepareExistingWebViewForNavigation();
    // The handler is called directly and the log is read straight after, so delivery to the window
    // has to happen within the call.
    control->OnJavascriptMessage("QZO_Selection_Yg==");
    EXPECT_EQ(log, QStringList({"window:QZO_Selection_Yg=="}));
}

TEST_F(WebViewControlTest, LoadMaskCoversANavigationUntilTheKeyIsGivenBack)
{
    control->SetReadabilityLoadMaskEnabled(true);
    QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
    // RenderHTMLCore is called directly because Open would return only after the completion, and
    // the mask must also be seen while the page loads.
    control->RenderHTMLCore(server.Url("/a").toString(), true, true);
    ASSERT_TRUE(SpinUntil([&] { return control->IsReadabilityLoadMaskShown(); }));
    ASSERT_TRUE(WaitForCompletion(completed));
    EXPECT_TRUE(control->IsReadabilityLoadMaskShown()) << "a successful page waits for the reading settings";
    control->HideReadabilityLoadMask(control->ReadabilityLoadMaskKeyCounter());
    EXPECT_FALSE(control->IsReadabilityLoadMaskShown());

    // A failed navigation gives back only the newest key.
    const int held = control->BeginReadabilityLoadMask();
    completed.clear();
    control->RenderHTMLCore("http://127.0.0.1:1/", true, true);
    EXPECT_FALSE(WaitForCompletion(completed));
    EXPECT_TRUE(control->IsReadabilityLoadMaskShown()) << "the older key is still held";
    control->HideReadabilityLoadMask(held);
    EXPECT_FALSE(control->IsReadabilityLoadMaskShown());
}

TEST_F(WebViewControlTest, RecreationStartsAFreshPageAndIgnoresTheOldWebView)
{
    ASSERT_TRUE(Open(server.Url("/a").toString()));
    control->AddZoomListener(1.5);
    HostWebPage* oldPage = qobject_cast<HostWebPage*>(control->NativeWebView()->page());
    double zoomAtRecreation = 0.0;
    // The zoom is read inside the signal handler, so the factor must already be set on the new web
    // view when WebViewRecreated is emitted.
    QObject::connect(control, &WebViewControl::WebViewRecreated,
                     [&] { zoomAtRecreation = control->NativeWebView()->zoomFactor(); });
    QSignalSpy sources(control, &WebViewControl::SourceChanged);

    QCoro::waitFor(control->RecreateWebView());
    EXPECT_DOUBLE_EQ(zoomAtRecreation, 1.5);
    EXPECT_EQ(control->CurrentAddressString(), "about:blank");
    EXPECT_FALSE(control->IsPageLoaded());
    EXPECT_EQ(Evaluate("1"), "") << "no script runs before the fresh web view has a page";

    if (oldPage) {
        // The signals are emitted by hand on the replaced page, standing in for late events. They
        // may neither change the source nor add /b to the history.
        Q_EMIT oldPage->NavigationStarting(server.Url("/b"));
        Q_EMIT oldPage->NewWindowRequested(server.Url("/b"));
    }
    EXPECT_EQ(sources.count(), 0);
    EXPECT_EQ(control->History().Entries(), QStringList({server.Url("/a").toString()}));
}

TEST_F(WebViewControlTest, LocalPagesLoadTheirOwnImagesButCannotReadTheWeb)
{
    ASSERT_TRUE(Open(FixturePath("page-one.html")));
    ASSERT_TRUE(SpinUntil([&] { return Evaluate("document.getElementById('logo').complete") == "true"; }));
    // An image's complete flag is also true after a failed load, so the natural width is what
    // proves that the picture was decoded.
    EXPECT_EQ(Evaluate("document.getElementById('logo').naturalWidth"), "4");

    // fetch answers later through a promise, so the outcome is stored on the window object and
    // polled from the test.
    control->ExecuteScriptAsync(QStringLiteral(
        "window.__probe = 'pending';"
        "fetch('%1').then(function () { window.__probe = 'web read'; },"
        "  function () { window.__probe = 'web blocked'; });").arg(server.Url("/a").toString()));
    ASSERT_TRUE(SpinUntil([&] { return Evaluate("window.__probe") != "pending"; }));
    EXPECT_EQ(Evaluate("window.__probe"), "web blocked");
    // A count of zero shows that the request was stopped before it reached the server, not merely
    // that its response was withheld from the page.
    EXPECT_EQ(server.RequestCount("/a"), 0);
}

TEST(WebViewControlStaticTest, IsNativePdfAddress)
{
    // The cases cover an upper-case extension, a plain path, a file address and a name at the end
    // of a query. A folder called pdfs and a blank text must not match.
    const std::vector<std::pair<QString, bool>> cases = {
        {"https://example.com/files/report.PDF", true},
        {"/home/user/doc.pdf", true},
        {"file:///home/user/doc.pdf", true},
        {"https://example.com/view?file=doc.pdf", true},
        {"https://example.com/pdfs/", false},
        {"   ", false},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(WebViewControl::IsNativePdfAddress(address), expected) << address.toStdString();
}

} // namespace
} // namespace qzo
