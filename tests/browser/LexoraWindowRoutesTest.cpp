#include "browser/LexoraWindow.h"
#include "core/AppConfig.h"
#include "core/SharedDataPaths.h"
#include "support/LocalHttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>

using namespace qzo;

namespace {

constexpr int kPageTimeoutMs = 60000;

// The route report that a page's own script can post, as the bridge would.
QString RouteScript(const QString& urlExpression, const QString& reason = QStringLiteral("pushState"))
{
    return QStringLiteral("window.chrome.webview.postMessage('QZO_ROUTE_' + JSON.stringify({ url: %1, title: '',"
                          " reason: '%2' }));")
        .arg(urlExpression, reason);
}

// A page that keeps loading (its frame's answer never comes) and reports, again and again, the
// address of the page shown before it as its route; titled like the site it pretends to be.
QByteArray SpoofPage(const QString& staleRoute)
{
    return QStringLiteral(R"(<!DOCTYPE html><html><head><title>Bank login</title></head><body>
<h1>Bank login</h1><iframe src="/endless"></iframe>
<script>
window.reports = 0;
window.report = function (url) { %1 };
var stale = '%2';
report(stale); window.reports++;
setInterval(function () { report(stale); window.reports++; }, 150);
</script></body></html>)")
        .arg(RouteScript(QStringLiteral("url")), staleRoute)
        .toUtf8();
}

// A single-page app whose bridge stays away: its routes are posted by the tests.
const QByteArray kAppPage = R"(<!DOCTYPE html><html><head><title>App home</title>
<script>window.__qzoRouteBridgeInstalled = true;</script></head>
<body><h1>Inbox</h1></body></html>)";

// Waits by running the event loop without pauses in between (QTest::qWaitFor sleeps between its
// turns, which would pace the page's messages by that sleep instead of by the window's own work).
bool Spin(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start(1);
    if (!done())
        loop.exec();
    return done();
}

class LexoraWindowRoutesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        SharedDataPaths::SetDataDirectory(m_data.path());
        m_previousSite.AddPage(QStringLiteral("/account/login"),
            "<!DOCTYPE html><html><head><title>Sign in</title></head><body><p>The site before.</p></body></html>");
        m_server.AddPage(QStringLiteral("/app"), kAppPage);
        // Answered only long after any test has ended.
        m_server.SetRoute(QStringLiteral("/endless"), {200, QByteArrayLiteral("late"), 600000, "text/html"});
    }

    std::unique_ptr<LexoraWindow> OpenWindow(AppConfig& config)
    {
        LexoraWindowServices services;
        services.DataFolder = m_data.path();
        services.PipeBaseName = QStringLiteral("rttest");
        auto window = std::make_unique<LexoraWindow>(config, std::move(services));
        window->show();
        return window;
    }

    static bool WaitForPage(LexoraWindow& window, const std::function<bool(const QString&)>& isPage)
    {
        return QTest::qWaitFor(
            [&] {
                return window.IsOpenedSequenceComplete() && isPage(window.CurrentPageAddress())
                    && window.NavigationPipelineId() > 0;
            },
            kPageTimeoutMs);
    }

    // Runs the script in the page shown now, loaded or not (the host's own script calls wait for the load).
    static QString Run(LexoraWindow& window, const QString& script)
    {
        QWebEngineView* view = window.MainWebViewControl()->NativeWebView();
        if (!view)
            return QString();
        auto answer = std::make_shared<std::optional<QString>>();
        view->page()->runJavaScript(script, [answer](const QVariant& value) { *answer = value.toString(); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer->has_value(); }, 10000)) << "the page did not answer";
        return answer->value_or(QString());
    }

    QTemporaryDir m_data;
    test::LocalHttpServer m_server;
    test::LocalHttpServer m_previousSite;
};

struct PreviousPage
{
    const char* Name;
    bool StartPage;  // else a page of another site
};

void PrintTo(const PreviousPage& page, std::ostream* os) { *os << page.Name; }

class SpoofedRouteTest : public LexoraWindowRoutesTest, public ::testing::WithParamInterface<PreviousPage>
{
};

// A page still loading reports the address of the page shown before it (another site, or the
// built-in start page's file) as its route: the address bar stays on the page's own address, and
// the page's routes within its own origin are still followed.
TEST_P(SpoofedRouteTest, ALoadingPageCannotShowTheAddressOfThePageBefore)
{
    AppConfig config;
    if (!GetParam().StartPage) {
        config.CustomHtmlSources = {
            QStringLiteral("\"") + m_previousSite.Url(QStringLiteral("/account/login")).toString() + QStringLiteral("\"")};
    }
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, [&](const QString& address) {
        return GetParam().StartPage ? window->IsGeneratedApplicationPageAddress(address)
                                    : address.endsWith(QStringLiteral("/account/login"));
    }));
    const QString before = window->CurrentPageAddress();

    if (GetParam().StartPage) {
        // The start page's own reports of other local files are not taken either.
        const QString manual = QUrl::fromLocalFile(QDir(m_data.path()).filePath(QStringLiteral("manual_en.html"))).toString();
        for (const QString& file : {manual, QStringLiteral("file:///etc/hosts")})
            Run(*window, RouteScript(QStringLiteral("'%1'").arg(file)));
        QTest::qWait(500);
        EXPECT_EQ(window->CurrentPageAddress(), before);
        EXPECT_EQ(window->WebUrlBox()->text(), before);
    }

    const QString spoof = m_server.Url(QStringLiteral("/spoof")).toString();
    m_server.AddPage(QStringLiteral("/spoof"), SpoofPage(before));
    // The reader types the site's address.
    QLineEdit* box = window->WebUrlBox();
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, spoof);
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.RequestCount(QStringLiteral("/endless")) > 0; }, kPageTimeoutMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Run(*window, QStringLiteral("String(window.reports || 0)")).toInt() >= 10; }, 15000));
    QTest::qWait(300);
    EXPECT_EQ(window->WebUrlBox()->text(), spoof);
    EXPECT_EQ(window->MainWebViewControl()->History().Entries().last(), spoof);

    const QString own = m_server.Url(QStringLiteral("/spoof/own")).toString();
    Run(*window, QStringLiteral("history.pushState({}, '', '/spoof/own'); report(location.href);"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->WebUrlBox()->text() == own; }, 5000)) << window->WebUrlBox()->text().toStdString();
    EXPECT_EQ(window->CurrentPageAddress(), own);
    QTest::qWait(500);
    EXPECT_EQ(window->WebUrlBox()->text(), own);
}

INSTANTIATE_TEST_SUITE_P(Before, SpoofedRouteTest,
    ::testing::Values(PreviousPage{"AnotherSite", false}, PreviousPage{"TheStartPage", true}),
    [](const ::testing::TestParamInfo<PreviousPage>& info) { return std::string(info.param.Name); });

// Ten thousand routes in one burst: the window follows them to the last one at once and keeps a
// few history entries of them, not one each.
TEST_F(LexoraWindowRoutesTest, ABurstOfRoutesIsFollowedToItsLastWithAFewHistoryEntries)
{
    AppConfig config;
    const QString home = m_server.Url(QStringLiteral("/app")).toString();
    config.CustomHtmlSources = {QStringLiteral("\"") + home + QStringLiteral("\"")};
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, [](const QString& address) { return address.endsWith(QStringLiteral("/app")); }));
    const qsizetype entries = window->MainWebViewControl()->History().Entries().size();

    constexpr int Routes = 10000;
    const QString last = m_server.Url(QStringLiteral("/app/r%1").arg(Routes)).toString();
    QElapsedTimer clock;
    clock.start();
    Run(*window, QStringLiteral("setTimeout(function () { for (var i = 1; i <= %1; i++) { %2 } }, 0);")
                     .arg(Routes)
                     .arg(RouteScript(QStringLiteral("location.origin + '/app/r' + i"))));
    ASSERT_TRUE(Spin([&] { return window->CurrentPageAddress() == last && window->WebUrlBox()->text() == last; }, 60000))
        << window->CurrentPageAddress().toStdString() << " shown, "
        << window->MainWebViewControl()->History().Entries().size() - entries << " history entries added";
    const qint64 elapsed = clock.elapsed();
    std::cout << "[ figure   ] " << Routes << " routes followed to the last in " << elapsed << " ms, "
              << (window->MainWebViewControl()->History().Entries().size() - entries) << " history entries added\n";
    RecordProperty("BurstMs", static_cast<int>(elapsed));

    EXPECT_LT(elapsed, 10000);
    const qsizetype added = window->MainWebViewControl()->History().Entries().size() - entries;
    EXPECT_GE(added, 1);
    EXPECT_LE(added, 6);
    EXPECT_EQ(window->MainWebViewControl()->History().Entries().last(), last);
}

} // namespace
