/*
 * Drives a real browser window against an HTTP server on the loopback and checks which scheme is
 * used for an address entered without one. The fixture holds the data folder and the server; a
 * test fills an AppConfig, opens a window from it, enters an address by keyboard or through the
 * config, and waits for the page. The result is then read from two sides: the address the window
 * reports, and the server's counts of secure attempts and page requests. Those counts run on
 * through a whole test, so later checks build on earlier ones.
 */
#include "browser/LexoraWindow.h"
#include "core/AppConfig.h"
#include "core/SharedDataPaths.h"
#include "support/LocalHttpServer.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace qzo {
namespace {

// An upper limit, not a delay: qWaitFor returns as soon as its condition holds.
constexpr int kPageTimeoutMs = 60000;

const QByteArray kPage = R"(<!DOCTYPE html><html><head><title>Local</title></head><body><p>Served here.</p></body></html>)";

// Addresses typed without a scheme, against a server on this machine. Traffic never leaves the
// loopback: a test that needs a host other than a local one tells the window that the loopback
// host counts as such.
class LexoraWindowTypedAddressTest : public ::testing::Test
{
protected:
    // The data directory is set through a static call, so it has to be in place before the first
    // window opens. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        SharedDataPaths::SetDataDirectory(m_data.path());
        m_server.AddPage(QStringLiteral("/page.html"), kPage);
    }

    // Callers declare their config before the window, so it outlives the window that was given a
    // reference to it. Without a rule the window's own idea of a local host applies.
    std::unique_ptr<LexoraWindow> OpenWindow(AppConfig& config, SchemelessAddressPolicy::PlainHttpHostRule rule = {})
    {
        LexoraWindowServices services;
        services.DataFolder = m_data.path();
        services.PipeBaseName.clear();
        services.PlainHttpHosts = std::move(rule);
        auto window = std::make_unique<LexoraWindow>(config, std::move(services));
        window->show();
        return window;
    }

    // Compares the full address, scheme included, so a page that opened over the wrong scheme runs
    // into the timeout and gives false.
    static bool WaitForPage(LexoraWindow& window, const QString& address)
    {
        return QTest::qWaitFor([&] { return window.IsOpenedSequenceComplete() && window.CurrentPageAddress() == address; },
                               kPageTimeoutMs);
    }

    // Selecting everything first makes the typed text replace the address already in the box
    // instead of being added to it.
    static void TypeAndSubmit(LexoraWindow& window, const QString& text)
    {
        QLineEdit* box = window.WebUrlBox();
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    QString Typed() const { return QStringLiteral("127.0.0.1:%1/page.html").arg(m_server.Port()); }
    QString Plain() const { return QStringLiteral("http://127.0.0.1:%1/page.html").arg(m_server.Port()); }

    // Windows are locals of the test bodies, so they are destroyed before this folder is removed
    // and the server goes away.
    QTemporaryDir m_data;
    test::LocalHttpServer m_server;
};

TEST_F(LexoraWindowTypedAddressTest, ALoopbackAddressTypedWithoutSchemeOpensOverHttp)
{
    AppConfig config;
    auto window = OpenWindow(config);
    // Typing starts only after the opening sequence, so that the typed address is not mixed up
    // with the startup page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsOpenedSequenceComplete(); }, kPageTimeoutMs));
    TypeAndSubmit(*window, Typed());
    ASSERT_TRUE(WaitForPage(*window, Plain()));
    EXPECT_EQ(window->WebUrlBox()->text(), Plain());
    EXPECT_EQ(m_server.SecureAttempts(), 0) << "no https attempt first";
    EXPECT_EQ(m_server.RequestCount(QStringLiteral("/page.html")), 1);
}

TEST_F(LexoraWindowTypedAddressTest, AStartupAddressWithoutSchemeOpensOverHttp)
{
    AppConfig config;
    config.StartupPage = StartupPageKind::CustomUrl;
    config.StartupCustomUrl = Typed();
    auto window = OpenWindow(config);
    ASSERT_TRUE(WaitForPage(*window, Plain()));
    EXPECT_EQ(m_server.SecureAttempts(), 0);

    AppConfig fromCommandLine;
    fromCommandLine.CustomHtmlSources = {QStringLiteral("localhost:%1/page.html").arg(m_server.Port())};
    // The first window is still open here. The secure count covers both windows, so zero below
    // speaks for the two of them.
    auto second = OpenWindow(fromCommandLine);
    ASSERT_TRUE(WaitForPage(*second, QStringLiteral("http://localhost:%1/page.html").arg(m_server.Port())));
    EXPECT_EQ(m_server.SecureAttempts(), 0);
}

// A host that is not local is tried over https first; when no secure connection comes about, the
// page opens over http once, and the address bar and the history show the address really used.
TEST_F(LexoraWindowTypedAddressTest, AnotherHostFallsBackToHttpOnceWhenTheSecureConnectionFails)
{
    AppConfig config;
    auto window = OpenWindow(config, [](const QString&) { return false; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsOpenedSequenceComplete(); }, kPageTimeoutMs));
    TypeAndSubmit(*window, Typed());
    ASSERT_TRUE(WaitForPage(*window, Plain()));
    // At least one, because a single navigation may open more than one connection.
    EXPECT_GE(m_server.SecureAttempts(), 1) << "https came first";
    EXPECT_EQ(m_server.RequestCount(QStringLiteral("/page.html")), 1);
    // The box is waited for separately: the window can report the new address before the box shows
    // it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->WebUrlBox()->text() == Plain(); }, 5000)) << window->WebUrlBox()->text().toStdString();
    const QStringList history = window->MainWebViewControl()->History().Entries();
    ASSERT_FALSE(history.isEmpty());
    EXPECT_EQ(history.last(), Plain());
    EXPECT_FALSE(history.join(' ').contains(QStringLiteral("https://"))) << history.join(' ').toStdString();

    // Once: an https address typed as such stays what it is when it fails.
    const int attempts = m_server.SecureAttempts();
    const QString secure = QStringLiteral("https://127.0.0.1:%1/page.html").arg(m_server.Port());
    TypeAndSubmit(*window, secure);
    // The count has to pass the value stored above, which proves that this second submission
    // reached the server too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.SecureAttempts() > attempts; }, kPageTimeoutMs));
    // That something does not happen cannot be waited for, so a wrong fallback gets a fixed time
    // to reach the server and raise the request count.
    QTest::qWait(1500);
    EXPECT_EQ(m_server.RequestCount(QStringLiteral("/page.html")), 1) << "no second fallback";
    EXPECT_EQ(window->MainWebViewControl()->CurrentAddressString(), secure);
}

} // namespace
} // namespace qzo
