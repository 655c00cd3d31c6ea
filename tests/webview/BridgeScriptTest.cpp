/*
 * Runs the bridge script in a live page and checks what it reports about the page's address. Each
 * test loads a fixture into a PageScriptHarness, runs the script, then acts on history, location
 * or links and reads back the recorded messages, which are a prefix followed by JSON. Where engine
 * calls matter, CountingEngine runs before the bridge and counts them. Reports arrive with a
 * delay, so the tests wait for a number of them and clear the record between steps.
 */
#include "webengine/PageScriptHarness.h"
#include "webview/RuntimeWebViewScripts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::PageScriptHarness;

// Given to the script and used again to pick out its messages, so both sides share one value.
const QString RoutePrefix = QStringLiteral("QZO_ROUTE_");

QString BridgeScript()
{
    return RuntimeWebViewScripts::Bridge(RoutePrefix);
}

// Cuts off the prefix and parses the rest. An index past the end, or text that is not a JSON
// object, gives an empty object whose fields read as empty strings, so the caller's comparison
// fails instead of the access.
QJsonObject RouteAt(const PageScriptHarness& page, int index)
{
    const QStringList routes = page.MessagesStartingWith(RoutePrefix);
    if (index >= routes.size()) {
        return {};
    }
    return QJsonDocument::fromJson(routes.at(index).mid(RoutePrefix.size()).toUtf8()).object();
}

QStringList RouteReasons(const PageScriptHarness& page)
{
    QStringList reasons;
    for (int i = 0; i < page.MessagesStartingWith(RoutePrefix).size(); ++i) {
        reasons << RouteAt(page, i).value(QStringLiteral("reason")).toString();
    }
    return reasons;
}

// The predicate ignores the message it is handed and counts all the routes recorded so far. The
// count is a minimum, so tests compare RouteReasons afterwards to rule out extra reports.
bool WaitForRoutes(PageScriptHarness& page, int count, int timeoutMs = 3000)
{
    return page.WaitForMessage([&](const QString&) { return page.MessagesStartingWith(RoutePrefix).size() >= count; },
        timeoutMs);
}

// The engine's two route hooks, counted.
const QString CountingEngine = QStringLiteral(
    "window.begins = 0; window.ends = 0; window.Qzo = { beginRouteChange: function () { window.begins++; },"
    " endRouteChange: function () { window.ends++; } };");

TEST(BridgeScript, ReportsItsInstallationOnceAndPublishesTheSendFunction)
{
    PageScriptHarness page;
    // The quotes in the title check that the report escapes them and stays valid JSON.
    ASSERT_TRUE(page.LoadHtml(QStringLiteral("<title>Start \"page\"</title><p>x</p>")));
    page.Run(BridgeScript());
    ASSERT_TRUE(WaitForRoutes(page, 1));
    EXPECT_EQ(page.MessagesStartingWith(RoutePrefix).first(),
        QStringLiteral("QZO_ROUTE_{\"url\":\"https://fixture.qzo.test/page.html\",\"title\":\"Start \\\"page\\\"\","
                       "\"reason\":\"bridge-installed\"}"));

    // A second run republishes the sender but installs nothing twice.
    page.Run(BridgeScript());
    EXPECT_TRUE(page.RunBool(QStringLiteral(
        "window.QzoBridge.PostMessage('a') && window.Accessibility.postMessage('b')"
        " && window.Accessibility.PostMessage('c') && window.__qzoControlModeLocked === false")));
    // The three texts are sent in order, so once "c" is here the earlier ones have been sent too.
    ASSERT_TRUE(page.WaitForMessage([](const QString& m) { return m == QStringLiteral("c"); }));
    // Gives a wrongly repeated installation report time to arrive before the count.
    page.Pump(300);
    EXPECT_EQ(page.MessagesStartingWith(RoutePrefix).size(), 1);
    // Looks for the shorter "QZO_", so a report under another such prefix would be counted as
    // well.
    EXPECT_EQ(page.Messages().filter(QStringLiteral("QZO_")).size(), 1);
}

TEST(BridgeScript, ReportsEveryKindOfInPageRouteChangeAndTheSettledRoute)
{
    PageScriptHarness page;
    ASSERT_TRUE(page.LoadHtml(QStringLiteral("<title>T</title><main id=m>home</main>")));
    page.Run(CountingEngine);
    page.Run(BridgeScript());
    ASSERT_TRUE(WaitForRoutes(page, 1));
    page.ClearMessages();

    // pushState reports at once, then once more when the page has been quiet for 450 ms.
    page.Run(QStringLiteral("history.pushState({}, '', '/articles/1');"));
    // Read straight after the push, before the 450 ms of quiet are over, so the engine was
    // suspended by the call itself.
    EXPECT_EQ(page.Run(QStringLiteral("window.begins")).toInt(), 1);
    ASSERT_TRUE(WaitForRoutes(page, 2));
    EXPECT_EQ(RouteReasons(page), (QStringList { QStringLiteral("pushState"), QStringLiteral("settled") }));
    EXPECT_EQ(RouteAt(page, 0).value(QStringLiteral("url")).toString(), QStringLiteral("https://fixture.qzo.test/articles/1"));
    EXPECT_EQ(RouteAt(page, 1).value(QStringLiteral("url")).toString(), QStringLiteral("https://fixture.qzo.test/articles/1"));
    // One end for the one begin, although two reports were sent.
    EXPECT_EQ(page.Run(QStringLiteral("window.ends")).toInt(), 1);

    // The page renders the new route after the call: the settle waits for it and says so.
    page.ClearMessages();
    // The 300 ms delay falls inside the 450 ms of quiet, so the text changes before the route
    // settles and the reason becomes "dom-settled".
    page.Run(QStringLiteral("history.replaceState({}, '', '/articles/2');"
                            "setTimeout(function () { document.getElementById('m').textContent = 'two'; }, 300);"));
    ASSERT_TRUE(WaitForRoutes(page, 2));
    EXPECT_EQ(RouteReasons(page), (QStringList { QStringLiteral("replaceState"), QStringLiteral("dom-settled") }));

    struct Case
    {
        QString script;
        QString reason;
    };
    // The order matters. Going back leaves /articles/2 for page.html, and the fragment is then
    // added to that address, as the check after the loop expects.
    const QList<Case> cases {
        { QStringLiteral("history.back();"), QStringLiteral("popstate") },
        // A fragment navigation fires popstate before hashchange; the second finds nothing new.
        { QStringLiteral("location.hash = 'section';"), QStringLiteral("popstate") },
    };
    for (const Case& c : cases) {
        page.ClearMessages();
        page.Run(c.script);
        ASSERT_TRUE(WaitForRoutes(page, 2)) << c.reason.toStdString();
        EXPECT_EQ(RouteReasons(page), (QStringList { c.reason, QStringLiteral("settled") }));
    }
    EXPECT_EQ(RouteAt(page, 0).value(QStringLiteral("url")).toString(),
        QStringLiteral("https://fixture.qzo.test/page.html#section"));
}

TEST(BridgeScript, FindsAnAddressChangedWithoutAnyEventByPolling)
{
    PageScriptHarness page;
    ASSERT_TRUE(page.LoadHtml(QStringLiteral("<p>x</p>")));
    // Binds the original pushState before the bridge is installed, so calling it later changes the
    // address without the bridge noticing.
    page.Run(QStringLiteral("window.quietPush = history.pushState.bind(history);"));
    page.Run(BridgeScript());
    ASSERT_TRUE(WaitForRoutes(page, 1));
    page.ClearMessages();
    page.Run(QStringLiteral("quietPush({}, '', '/quiet');"));
    // Waits longer than usual, because the settle can only follow once a poll has found the
    // change.
    ASSERT_TRUE(WaitForRoutes(page, 2, 4000));
    EXPECT_EQ(RouteReasons(page), (QStringList { QStringLiteral("location-poll"), QStringLiteral("settled") }));
}

TEST(BridgeScript, OnlyClicksThatMayChangeTheRouteSuspendTheEngine)
{
    PageScriptHarness page;
    // The page cancels every click, so no link leads away and the counters survive. The script
    // link has a leading space and mixed case to test how its scheme is recognised.
    ASSERT_TRUE(page.LoadHtml(QStringLiteral(
        "<a id=blank href='/elsewhere' target='_blank'>new window</a> <a id=hash href='#part'>part</a>"
        " <a id=script href=' JavaScript:void(0)'>script</a> <span id=plain>plain</span>"
        " <div data-route id=route><b id=inside>route</b></div>"
        "<script>document.addEventListener('click', function (e) { e.preventDefault(); });</script>")));
    page.Run(CountingEngine);
    page.Run(BridgeScript());

    const QList<QPair<QString, int>> clicks {
        { QStringLiteral("blank"), 0 }, { QStringLiteral("hash"), 0 }, { QStringLiteral("script"), 0 },
        { QStringLiteral("plain"), 0 }, { QStringLiteral("inside"), 1 },
    };
    // The last click lands on the inner element, so the bridge has to find data-route on an
    // ancestor.
    for (const auto& [id, begins] : clicks) {
        page.Run(QStringLiteral("window.begins = 0; document.getElementById('%1').click();").arg(id));
        EXPECT_EQ(page.Run(QStringLiteral("window.begins")).toInt(), begins) << id.toStdString();
    }
    // A suspension without a route change still ends once the page is quiet.
    EXPECT_TRUE(page.WaitFor(QStringLiteral("window.ends >= 1"), 2000));
    const QStringList reasons = RouteReasons(page);
    EXPECT_EQ(reasons.last(), QStringLiteral("interaction-settled"));
}

} // namespace
} // namespace qzo
