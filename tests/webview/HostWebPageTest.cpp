/*
 * Checks that web content cannot reach the program's qrc resources while the program itself can.
 * The fixture shows a real HostWebPage and serves it a plain page and a redirect from a local
 * server; tests load that page, run a script in it as web content would, and then look at signals,
 * addresses and load results. Two further tests call the static rules of the interceptor and the
 * navigation check directly, with no page at all. The page tests need a running Qt event loop,
 * since loads and script results arrive asynchronously.
 */
#include "support/LocalHttpServer.h"
#include "webview/HostWebPage.h"
#include "webview/InternalResourceNavigation.h"
#include "webview/InternalResourceRequestInterceptor.h"
#include "webview/WebViewProfile.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <memory>

namespace qzo {
namespace {

// A resource of the program that is always there: Qt's own web-channel client.
const QString InternalResource = QStringLiteral("qrc:/qtwebchannel/qwebchannel.js");

// Name also becomes the suffix of the generated test, so it must be unique and made of letters,
// digits or underscores. The test compares it with "Frame" to choose the expected frame state.
struct WayToAResource
{
    const char* Name;
    // Run in the web page; `target` holds the resource's address.
    const char* Script;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const WayToAResource& way, std::ostream* os) { *os << way.Name; }

// Load and Run turn the page's asynchronous calls into blocking ones by spinning the event loop,
// so signals and timers are handled while a test waits inside them.
class InternalResourcePageTest : public ::testing::Test
{
protected:
    InternalResourcePageTest()
        : m_profile(WebViewProfile::CreateOffTheRecord(nullptr))
    {
        m_page = new HostWebPage(m_profile, &m_view);
        m_view.setPage(m_page);
        m_view.resize(640, 480);
        m_view.show();
        m_server.AddPage(QStringLiteral("/page"), "<html><body><p>A web page</p></body></html>");
        m_server.AddRedirect(QStringLiteral("/to-resource"), InternalResource);
    }

    ~InternalResourcePageTest() override
    {
        // The page goes before the profile because Qt WebEngine requires a profile to outlive its
        // pages. Deleting it here also detaches it from m_view, its parent, which is destroyed
        // later.
        delete m_page;
        delete m_profile;
    }

    bool Load(const QUrl& url)
    {
        // The spy exists before the load starts, so a quick finish is not missed. A timeout and a
        // failed load both give false.
        QSignalSpy finished(m_page, &QWebEnginePage::loadFinished);
        m_page->load(url);
        return finished.wait(30000) && finished.last().at(0).toBool();
    }

    QString Run(const QString& script)
    {
        // The callback shares ownership of the result, so an answer that comes after the
        // five-second wait still has somewhere to go. On such a timeout the caller gets an empty
        // string and the test is marked failed.
        auto result = std::make_shared<std::optional<QString>>();
        m_page->runJavaScript(script, [result](const QVariant& value) { *result = value.toString(); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result->has_value(); }, 5000));
        return result->value_or(QString());
    }

    QWebEngineProfile* m_profile;
    QWebEngineView m_view;
    HostWebPage* m_page;
    test::LocalHttpServer m_server;
};

class InternalResourceNavigationTest : public InternalResourcePageTest, public ::testing::WithParamInterface<WayToAResource>
{
};

// Web content (links, scripts, forms, redirects, frames, new windows) never brings the view to a
// resource of the program; the program itself still opens one.
TEST_P(InternalResourceNavigationTest, WebContentNeverReachesTheProgramsResources)
{
    const QUrl page = m_server.Url(QStringLiteral("/page"));
    ASSERT_TRUE(Load(page));
    // The spies are created after the first load, so they record just what the script under test
    // sets off.
    QSignalSpy urls(m_page, &QWebEnginePage::urlChanged);
    QSignalSpy windows(m_page, &HostWebPage::NewWindowRequested);
    QSignalSpy starting(m_page, &HostWebPage::NavigationStarting);
    // Both values go in with one arg call, so a percent sign in the script would not be taken for
    // a placeholder.
    Run(QStringLiteral("var target = '%1'; %2").arg(InternalResource, QString::fromUtf8(GetParam().Script)));
    // A navigation that must not happen sends no signal to wait for, so the test gives it a fixed
    // time to show up.
    QTest::qWait(1500);

    for (const QList<QVariant>& changed : urls)
        EXPECT_FALSE(InternalResourceNavigation::IsInternalResource(changed.at(0).toUrl())) << changed.at(0).toString().toStdString();
    for (const QList<QVariant>& started : starting)
        EXPECT_FALSE(InternalResourceNavigation::IsInternalResource(started.at(0).toUrl())) << started.at(0).toString().toStdString();
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_FALSE(InternalResourceNavigation::IsInternalResource(m_page->url())) << m_page->url().toString().toStdString();
    // A frame that asked for the resource stays empty (its document is still the page's own).
    const QString frame = Run(QStringLiteral("(function () { var f = document.querySelector('iframe'); if (!f) return 'none';"
                                             " try { return f.contentDocument ? f.contentDocument.URL : 'other origin'; }"
                                             " catch (e) { return 'other origin'; } })()"));
    // Only the "Frame" way adds an iframe, which must still hold its initial about:blank document;
    // for the other ways the query finds no frame and answers "none".
    EXPECT_EQ(frame.toStdString(), std::string(GetParam().Name) == "Frame" ? "about:blank" : "none");

    // The program's own navigation to its resource is still taken.
    ASSERT_TRUE(Load(QUrl(InternalResource)));
    // The same address that was refused above now loads, so the refusal depends on who navigates
    // and not on the address alone.
    EXPECT_EQ(m_page->url(), QUrl(InternalResource));
}

// "Redirect" ignores target: it asks for an ordinary path on the local server, and the resource's
// address first appears in the 302 reply.
INSTANTIATE_TEST_SUITE_P(Ways, InternalResourceNavigationTest,
    ::testing::Values(
        WayToAResource{"Link", "var a = document.createElement('a'); a.href = target; document.body.appendChild(a); a.click();"},
        WayToAResource{"Script", "location.href = target;"},
        WayToAResource{"ScriptReplace", "location.replace(target);"},
        WayToAResource{"Form", "var f = document.createElement('form'); f.method = 'get'; f.action = target;"
                               " document.body.appendChild(f); f.submit();"},
        WayToAResource{"Redirect", "location.href = '/to-resource';"},
        WayToAResource{"Frame", "var f = document.createElement('iframe'); f.src = target; document.body.appendChild(f);"},
        WayToAResource{"NewWindow", "window.open(target);"},
        WayToAResource{"NewWindowLink", "var a = document.createElement('a'); a.href = target; a.target = '_blank';"
                                        " document.body.appendChild(a); a.click();"}),
    [](const ::testing::TestParamInfo<WayToAResource>& info) { return std::string(info.param.Name); });

// Nor does a page load the program's resources into itself (scripts, images); fetching them is
// refused by the engine already.
TEST_F(InternalResourcePageTest, APageCannotLoadTheProgramsResourcesIntoItself)
{
    ASSERT_TRUE(Load(m_server.Url(QStringLiteral("/page"))));
    Run(QStringLiteral(R"(window.loads = {};
      var s = document.createElement('script'); s.src = '%1';
      s.onload = function () { loads.script = 'loaded'; }; s.onerror = function () { loads.script = 'refused'; };
      document.head.appendChild(s);
      var i = new Image(); i.onload = function () { loads.image = 'loaded'; }; i.onerror = function () { loads.image = 'refused'; };
      i.src = 'qrc:/qt-project.org/qmessagebox/images/qtlogo-64.png';)").arg(InternalResource));
    // Each element adds its key on success or on error, so two keys mean that both outcomes are
    // known.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Run(QStringLiteral("Object.keys(loads).length")).toInt() == 2; }, 10000));
    // The last word shows that the script did not run either, as it would have defined
    // QWebChannel.
    EXPECT_EQ(Run(QStringLiteral("loads.script + ' ' + loads.image + ' ' + typeof QWebChannel")).toStdString(),
        "refused refused undefined");
}

TEST(InternalResourceRequestInterceptor, BlocksTheProgramsResourcesOnlyForDocumentsOutsideThem)
{
    const QUrl resource(QStringLiteral("qrc:/qzo/webview/scripts/Bridge.js"));
    EXPECT_TRUE(InternalResourceRequestInterceptor::IsBlocked(resource, QUrl(QStringLiteral("https://a.test/"))));
    EXPECT_TRUE(InternalResourceRequestInterceptor::IsBlocked(resource, QUrl(QStringLiteral("file:///"))));
    // "null" is how browsers write an opaque origin; it must not be treated like the empty URL
    // below, which is let through.
    EXPECT_TRUE(InternalResourceRequestInterceptor::IsBlocked(resource, QUrl(QStringLiteral("null"))));
    EXPECT_FALSE(InternalResourceRequestInterceptor::IsBlocked(resource, QUrl()));
    EXPECT_FALSE(InternalResourceRequestInterceptor::IsBlocked(resource, QUrl(QStringLiteral("qrc:"))));
    EXPECT_FALSE(InternalResourceRequestInterceptor::IsBlocked(QUrl(QStringLiteral("https://a.test/x.js")),
        QUrl(QStringLiteral("https://b.test/"))));
}

TEST(InternalResourceNavigation, OnlyTheProgramsOwnNavigationsReachItsResources)
{
    // QUrl lower-cases the scheme while parsing, so the capital spelling must be recognised as
    // well.
    const QUrl resource(QStringLiteral("QRC:/qzo/webview/scripts/Bridge.js"));
    for (auto type : {QWebEnginePage::NavigationTypeTyped, QWebEnginePage::NavigationTypeReload,
             QWebEnginePage::NavigationTypeBackForward}) {
        EXPECT_TRUE(InternalResourceNavigation::IsAllowed(resource, type, true)) << type;
        EXPECT_FALSE(InternalResourceNavigation::IsAllowed(resource, type, false)) << type;
    }
    // These types are refused even with true as the third argument, which is what lets the three
    // types above through.
    for (auto type : {QWebEnginePage::NavigationTypeLinkClicked, QWebEnginePage::NavigationTypeFormSubmitted,
             QWebEnginePage::NavigationTypeRedirect, QWebEnginePage::NavigationTypeOther})
        EXPECT_FALSE(InternalResourceNavigation::IsAllowed(resource, type, true)) << type;
    EXPECT_TRUE(InternalResourceNavigation::IsAllowed(QUrl(QStringLiteral("https://a.test/")),
        QWebEnginePage::NavigationTypeLinkClicked, false));
}

} // namespace
} // namespace qzo
