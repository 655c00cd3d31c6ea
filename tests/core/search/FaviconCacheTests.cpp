/*
 * Runs the favicon cache against two local servers, one as the site and one as the fallback
 * service, and judges it by the images returned and the requests each server recorded. The cache
 * asks the site for /favicon.ico first. An error status or an unusable body sends it on to the
 * service, while a timeout, a refused connection or an oversized body ends without an image. The
 * servers answer from the event loop, so a download advances only while a test waits or processes
 * events.
 */
#include "core/search/FaviconCache.h"

#include "support/LocalHttpServer.h"
#include "support/WaitFor.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using qzo::FaviconCache;
using qzo::FaviconCacheOptions;
using qzo::test::LocalHttpServer;

namespace {

// Fills the whole picture with one colour, so a single pixel tells which server supplied it. The
// format needs an image writer in Qt, else save() fails and the result is empty.
QByteArray ImageBytes(const char* format, QColor color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class FaviconCacheTest : public ::testing::Test
{
protected:
    LocalHttpServer site;
    LocalHttpServer service;  // stands in for the public favicon service
    // Declared after the servers, so it is destroyed before them.
    std::unique_ptr<FaviconCache> cache;

    void SetUp() override { MakeCache(std::chrono::milliseconds(2000)); }

    // Replaces the cache that SetUp built, for tests that need a shorter timeout.
    void MakeCache(std::chrono::milliseconds timeout)
    {
        FaviconCacheOptions options;
        options.ServiceBaseUrl = service.BaseUrl() + u'/';
        options.RequestTimeout = timeout;
        cache = std::make_unique<FaviconCache>(options);
    }

    // Names the host without its port, so every local server leads to this same target.
    QString ServiceTarget() const { return u"/s2/favicons?domain=127.0.0.1&sz=64"_qs; }

    FaviconCache::Favicon Fetch(const QString& address)
    {
        const QFuture<FaviconCache::Favicon> future = cache->GetFaviconForOriginAsync(address);
        EXPECT_TRUE(WaitForFuture(future));
        return future.result();
    }
};

TEST_F(FaviconCacheTest, SiteIconIsDecodedByContentAndServedFromTheCache)
{
    // The server sends no Content-Type, so the format has to be found from the bytes.
    site.SetRoute(u"/favicon.ico"_qs, {200, ImageBytes("ICO", QColor(10, 200, 30)), 0});
    const auto first = Fetch(site.BaseUrl() + u"/some/page?x=1#top"_qs);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), QSize(16, 16));
    EXPECT_EQ(first->pixelColor(3, 3), QColor(10, 200, 30));
    ASSERT_EQ(site.Requests().size(), 1);
    EXPECT_EQ(site.Requests()[0].Headers.value("user-agent"), "QzoLexora");

    // The same origin written differently shares the entry and the download.
    const auto second = Fetch(u"HTTP://127.0.0.1:"_qs + QString::number(site.Port()) + u"/other"_qs);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(site.Requests().size(), 1);
    EXPECT_EQ(cache->EntryCount(), 1);
    EXPECT_EQ(service.Requests().size(), 0);
}

TEST_F(FaviconCacheTest, ConcurrentCallersShareOneDownload)
{
    site.SetRoute(u"/favicon.ico"_qs, {200, ImageBytes("PNG", Qt::blue), 100});
    // Both calls come before the event loop runs again, so the second finds the download
    // unfinished. Path and query differ, but the origin is the same.
    const auto a = cache->GetFaviconForOriginAsync(site.BaseUrl() + u"/a"_qs);
    const auto b = cache->GetFaviconForOriginAsync(site.BaseUrl() + u"/b?q"_qs);
    ASSERT_TRUE(WaitForFuture(a));
    ASSERT_TRUE(WaitForFuture(b));
    EXPECT_TRUE(b.result().has_value());
    EXPECT_EQ(site.Requests().size(), 1);
}

TEST_F(FaviconCacheTest, MissingOrUnusableSiteIconAsksTheServiceForTheHost)
{
    struct Case
    {
        const char* What;
        LocalHttpServer::Route SiteIcon;
    };
    const Case cases[] = {
        {"404", {404, ImageBytes("PNG", Qt::red), 0}},
        {"empty body", {200, QByteArray(), 0}},
        {"undecodable body", {200, QByteArray("<html>not an image</html>"), 0}},
    };
    service.SetRoute(ServiceTarget(), {200, ImageBytes("PNG", Qt::green), 0});
    for (const Case& c : cases) {
        // A new server normally has another port and so another origin, for which the cache holds
        // no entry yet.
        LocalHttpServer other;
        other.SetRoute(u"/favicon.ico"_qs, c.SiteIcon);
        // The count grows from case to case because the target stays the same, so each case
        // compares with its own start.
        const int before = service.RequestCount(ServiceTarget());
        const auto favicon = Fetch(other.BaseUrl());
        ASSERT_TRUE(favicon.has_value()) << c.What;
        EXPECT_EQ(favicon->pixelColor(0, 0), QColor(Qt::green)) << c.What;
        EXPECT_EQ(service.RequestCount(ServiceTarget()), before + 1) << c.What;
        EXPECT_EQ(service.Requests().back().Headers.value("user-agent"), "QzoLexora");
    }
}

TEST_F(FaviconCacheTest, FailingServiceLeavesNoImage)
{
    // The site has no route and answers 404, which leads to the service. Its 500 counts as a
    // failure although the body is a valid image.
    service.SetRoute(ServiceTarget(), {500, ImageBytes("PNG", Qt::green), 0});
    EXPECT_FALSE(Fetch(site.BaseUrl()).has_value());
    EXPECT_EQ(service.Requests().size(), 1);
}

TEST_F(FaviconCacheTest, SlowSiteTimesOutWithoutAskingTheServiceAndIsNotFetchedAgain)
{
    MakeCache(std::chrono::milliseconds(300));
    // The answer takes 1500 ms against a limit of 300 ms. The service has a good image ready, so
    // an empty result shows it was not used.
    site.SetRoute(u"/favicon.ico"_qs, {200, ImageBytes("PNG", Qt::blue), 1500});
    service.SetRoute(ServiceTarget(), {200, ImageBytes("PNG", Qt::green), 0});
    EXPECT_FALSE(Fetch(site.BaseUrl()).has_value());
    // The failure is remembered for the origin, so another path on it starts no new request.
    EXPECT_FALSE(Fetch(site.BaseUrl() + u"/again"_qs).has_value());
    EXPECT_EQ(site.Requests().size(), 1);
    EXPECT_EQ(service.Requests().size(), 0);
}

TEST_F(FaviconCacheTest, DestroyingTheCacheEndsRunningDownloadsWithoutImage)
{
    site.SetRoute(u"/favicon.ico"_qs, {200, ImageBytes("PNG", Qt::blue), 1000});
    const auto pending = cache->GetFaviconForOriginAsync(site.BaseUrl());
    // Gives the download a chance to start before the cache goes away.
    QCoreApplication::processEvents();
    cache.reset();
    // The wait of 500 ms is shorter than the server's delay of 1000 ms, so only the destruction
    // can have finished the future.
    ASSERT_TRUE(WaitForFuture(pending, 500));
    EXPECT_FALSE(pending.result().has_value());
}

TEST_F(FaviconCacheTest, RefusedConnectionSkipsTheService)
{
    quint16 closedPort = 0;
    {
        // Takes a free port and closes it at the end of the scope, so that nothing listens there
        // afterwards.
        LocalHttpServer gone;
        closedPort = gone.Port();
    }
    EXPECT_FALSE(Fetch(u"http://127.0.0.1:"_qs + QString::number(closedPort)).has_value());
    EXPECT_EQ(service.Requests().size(), 0);
}

TEST_F(FaviconCacheTest, OversizedBodyYieldsNoImage)
{
    FaviconCacheOptions options;
    options.ServiceBaseUrl = service.BaseUrl();
    options.MaxBodyBytes = 1024;
    cache = std::make_unique<FaviconCache>(options);
    // 4096 bytes exceed the limit of 1024. Unlike a small body that cannot be decoded, this does
    // not lead to the service.
    site.SetRoute(u"/favicon.ico"_qs, {200, QByteArray(4096, 'x'), 0});
    EXPECT_FALSE(Fetch(site.BaseUrl()).has_value());
    EXPECT_EQ(service.Requests().size(), 0);
}

TEST_F(FaviconCacheTest, UnusableAddressesFinishAtOnceWithoutEntry)
{
    for (const QString& address : {u"file:///tmp/x.html"_qs, u"example.org/page"_qs, QString(), u"  "_qs,
                                   u"ftp://example.org/"_qs, u"https://"_qs}) {
        const auto future = cache->GetFaviconForOriginAsync(address);
        // Checked without running the event loop, so the answer must be ready when the call
        // returns.
        EXPECT_TRUE(future.isFinished()) << address.toStdString();
        EXPECT_FALSE(future.result().has_value());
    }
    EXPECT_EQ(cache->EntryCount(), 0);
}

TEST(FaviconOrigin, CanonicalFormWithoutDefaultPort)
{
    struct Case
    {
        QString Address;
        QString Origin;
    };
    // Scheme and host become lower case, and path, query and fragment go. Port 443 is dropped for
    // https and 80 for http, but 8443 stays. User and password remain part of the origin.
    const Case cases[] = {
        {u"https://Example.ORG/a/b?c#d"_qs, u"https://example.org"_qs},
        {u"https://example.org:443/x"_qs, u"https://example.org"_qs},
        {u"https://example.org:8443/x"_qs, u"https://example.org:8443"_qs},
        {u"http://example.org:80"_qs, u"http://example.org"_qs},
        {u"HTTP://user:pw@example.org/"_qs, u"http://user:pw@example.org"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaviconCache::TryGetOrigin(c.Address).value_or(u"<none>"_qs), c.Origin) << c.Address.toStdString();
}

} // namespace
