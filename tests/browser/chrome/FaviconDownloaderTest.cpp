/*
 * Serves icon bodies from a local HTTP server and checks which of them come back as an image and
 * which as an empty optional. A test sets a route, then Download blocks until the coroutine ends,
 * so the expectations see a finished request. The fixture's limits, 64 KiB and 1500 ms, decide
 * many cases: bodies and delays are chosen to fall clearly on one side.
 */
#include "browser/chrome/FaviconDownloader.h"

#include "support/LocalHttpServer.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QTest>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::LocalHttpServer;

QByteArray Png(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class FaviconDownloaderTest : public ::testing::Test
{
protected:
    std::optional<QImage> Download(const QString& target)
    {
        return QCoro::waitFor(m_downloader.DownloadAsync(m_server.Url(target)));
    }

    LocalHttpServer m_server;
    QNetworkAccessManager m_network;
    // Built with a reference to m_network, so it must stay declared after it: members are
    // destroyed in reverse order.
    FaviconDownloader m_downloader{m_network, 64 * 1024, std::chrono::milliseconds(1500)};
};

TEST_F(FaviconDownloaderTest, ASmallIconIsDecoded)
{
    m_server.SetRoute(QStringLiteral("/favicon.ico"), {200, Png(32), 0, "image/png"});
    const std::optional<QImage> image = Download(QStringLiteral("/favicon.ico"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(32, 32));
    EXPECT_EQ(m_server.Requests().back().Headers.value("user-agent"), QByteArray("QzoLexora"));
}

// None of these is an icon worth the memory or the wait: each ends without an image, and a stream
// is left as soon as it passes the limit.
TEST_F(FaviconDownloaderTest, OversizedEndlessOrSlowIconsGiveNoImage)
{
    const QByteArray pngHead = Png(32).left(16);
    m_server.AddEndlessStream(QStringLiteral("/endless.ico"), pngHead, "image/png");
    // LL keeps the product in 64 bits; 2,500,000,000 does not fit a 32-bit int.
    m_server.AddEndlessStream(QStringLiteral("/declared-huge.ico"), pngHead, "image/png", 2500LL * 1000 * 1000);
    // The body starts with a whole, valid picture, so only its length, over 128 KiB against the 64
    // KiB limit, can rule it out.
    m_server.SetRoute(QStringLiteral("/large.ico"), {200, Png(32) + QByteArray(128 * 1024, 'x'), 0, "image/png"});
    m_server.SetRoute(QStringLiteral("/slow.ico"), {200, Png(32), 5000, "image/png"});
    m_server.SetRoute(QStringLiteral("/missing.ico"), {404, Png(32), 0, "image/png"});
    m_server.SetRoute(QStringLiteral("/text.ico"), {200, "not an image", 0, "image/png"});
    for (const char* target : {"/endless.ico", "/declared-huge.ico", "/large.ico", "/slow.ico", "/missing.ico", "/text.ico"}) {
        EXPECT_FALSE(Download(QString::fromLatin1(target))) << target;
    }
    // The server notices a closed connection some time after the download returns, hence the
    // polling.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.OpenStreams() == 0; }, 5000)) << "the streams were left";
    EXPECT_LT(m_server.StreamedBytes(), 8 * 1024 * 1024);
    EXPECT_FALSE(QCoro::waitFor(m_downloader.DownloadAsync(QUrl(QStringLiteral("file:///etc/passwd")))));
}

// A small body that would decode to a huge picture is no icon either.
TEST_F(FaviconDownloaderTest, AnImageThatDecodesTooLargeGivesNoImage)
{
    // About 36 MB once decoded at four bytes a pixel, yet a single colour compresses to very
    // little.
    QImage image(3000, 3000, QImage::Format_RGB32);
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Keeps the byte limit from being the reason for the refusal below.
    ASSERT_LT(bytes.size(), 64 * 1024) << bytes.size();
    ASSERT_FALSE(QImage::fromData(bytes).isNull()) << "a picture the toolkit itself would decode";
    m_server.SetRoute(QStringLiteral("/bomb.png"), {200, bytes, 0, "image/png"});
    EXPECT_FALSE(Download(QStringLiteral("/bomb.png")));
    EXPECT_FALSE(QImage::fromData(bytes).isNull()) << "the toolkit's own limit is left as it was";
}

} // namespace
} // namespace qzo
