/*
 * Runs the downloader against a local HTTP server and checks the file it saves, the reason it
 * gives for a failure, the record it writes and the clean-up of its files. Small limits make size
 * and silence failures quick, and a hand-moved clock covers the limits that take minutes. Failures
 * are looked at from three sides: the result, the log in the downloader's folder, and the streams
 * still open on the server.
 */
#include "browser/pdf/PdfDownloader.h"

#include "browser/pdf/PdfAddressResolver.h"
#include "support/LocalHttpServer.h"
#include "ManualHostClock.h"
#include "pdf/convert/PdfLexoraConversionLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using qzo::PdfDownloader;
using qzo::test::LocalHttpServer;

namespace {

class PdfDownloaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_local.isValid());
        m_server.SetRoute(QStringLiteral("/docs/file.pdf?x=1"), {200, QByteArray("%PDF-1.4\n") + QByteArray(200000, 'p'), 0});
        m_server.SetRoute(QStringLiteral("/page.pdf"), {200, "<html><body>Not here</body></html>", 0});
        m_server.SetRoute(QStringLiteral("/stalled.pdf"), {200, "%PDF-1.4\n", 3000});
        m_server.AddEndlessStream(QStringLiteral("/endless.pdf"), "%PDF-1.4\n", "application/pdf");
        // The product is 2,500,000,000 and does not fit a 32-bit int, hence the LL on the first
        // factor.
        m_server.AddEndlessStream(QStringLiteral("/huge.pdf"), "%PDF-1.4\n", "application/pdf", 2500LL * 1000 * 1000);
        m_server.SetRoute(QStringLiteral("/other.pdf"), {200, "%PDF-1.4\n%%EOF\n", 0});
        m_server.AddTrickle(QStringLiteral("/trickle.pdf"), "%PDF-1.4\n", 50, "application/pdf");
    }

    std::optional<QString> Download(const QString& target)
    {
        // waitFor runs an event loop until the coroutine ends, which lets a plain test function
        // wait for network replies.
        return QCoro::waitFor(m_downloader.DownloadRemotePdfAsync(m_server.BaseUrl() + target));
    }

    QString Log() const
    {
        // A log that was never written reads as an empty text, so the tests take empty to mean
        // that nothing was recorded.
        QFile file(qzo::PdfLexoraConversionLog(m_local.path()).FilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QStringList DownloadedFiles() const
    {
        // Hidden files are listed too, so that a partial file with a leading dot would not go
        // unnoticed.
        return QDir(m_downloader.DownloadFolder()).entryList(QDir::Files | QDir::Hidden);
    }

    static qzo::PdfDownloadLimits ShortLimits()
    {
        // The good file of 200,009 bytes stays well below this limit of 1,000,000, while the
        // endless stream runs into it.
        qzo::PdfDownloadLimits limits;
        limits.Silence = std::chrono::milliseconds(400);
        limits.MaxBytes = 1000 * 1000;
        return limits;
    }

    // The order matters: the downloader's initializer reads the folder's path, and as the last
    // member it is destroyed first, while its folder and the server still exist.
    QTemporaryDir m_local;
    LocalHttpServer m_server;
    PdfDownloader m_downloader{m_local.path(), ShortLimits()};
};

TEST_F(PdfDownloaderTest, APdfIsSavedUnderItsSafeNameInTheDownloadFolder)
{
    // The file name carries a hash of the address, so the expected name has to be built from the
    // full address with its query.
    const QString address = m_server.BaseUrl() + QStringLiteral("/docs/file.pdf?x=1");
    const std::optional<QString> path = Download(QStringLiteral("/docs/file.pdf?x=1"));
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, QDir(m_downloader.DownloadFolder()).filePath(
                         qzo::PdfAddressResolver::BuildSafeDownloadedPdfFileName(QStringLiteral("file.pdf"), address)));
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // "%PDF-1.4\n" is 9 bytes long, followed by the 200,000 filler bytes.
    EXPECT_EQ(file.size(), 9 + 200000);
    EXPECT_TRUE(file.read(5) == "%PDF-");
    const LocalHttpServer::Request& request = m_server.Requests().back();
    EXPECT_EQ(request.Headers.value("user-agent"), QByteArray("QzoLexora/1.0"));
    EXPECT_EQ(request.Headers.value("accept"), QByteArray("application/pdf"));
    EXPECT_TRUE(Log().isEmpty());
}

TEST_F(PdfDownloaderTest, FailuresSayWhyAndLeaveARecordAndNoFile)
{
    using qzo::PdfDownloadFailure;
    struct Case
    {
        QString Target;
        PdfDownloadFailure Failure;
        QString LogText;
    };
    const Case cases[] = {
        {QStringLiteral("/page.pdf"), PdfDownloadFailure::NotPdf, QStringLiteral("The downloaded content is not a PDF document.")},
        {QStringLiteral("/missing.pdf"), PdfDownloadFailure::Refused, QStringLiteral("404")},
        {QStringLiteral("/stalled.pdf"), PdfDownloadFailure::Failed, QStringLiteral("The download failed")},
        // Beyond the size limit, received or announced: the stream is left and nothing is kept.
        {QStringLiteral("/endless.pdf"), PdfDownloadFailure::TooLarge, QStringLiteral("larger than 1000000 bytes")},
        {QStringLiteral("/huge.pdf"), PdfDownloadFailure::TooLarge, QStringLiteral("larger than 1000000 bytes")},
    };
    for (const Case& c : cases) {
        // DownloadAsync is used here because its result holds the reason, where
        // DownloadRemotePdfAsync gives only the path or nothing.
        const qzo::PdfDownloadResult result =
            QCoro::waitFor(m_downloader.DownloadAsync(m_server.BaseUrl() + c.Target));
        EXPECT_FALSE(result.Path) << c.Target.toStdString();
        EXPECT_EQ(result.Failure, c.Failure) << c.Target.toStdString();
        // The log grows from case to case. The source line with this case's target shows that this
        // download left a record of its own.
        const QString log = Log();
        EXPECT_TRUE(log.contains(QStringLiteral(" Stage=download\r\nSource=") + m_server.BaseUrl() + c.Target))
            << c.Target.toStdString() << log.toStdString();
        EXPECT_TRUE(log.contains(c.LogText)) << c.Target.toStdString() << log.toStdString();
    }
    EXPECT_TRUE(DownloadedFiles().isEmpty()) << DownloadedFiles().join(QLatin1Char(',')).toStdString();
    // The server learns of a closed connection only while events are handled, so this waits
    // instead of checking once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.OpenStreams() == 0; }, 5000)) << "the streams were left";
    // Each of the two streams is left near 1 MB. The bound of 20 MB leaves room for bytes sent
    // before the server notices, and is far below what "/huge.pdf" announces.
    EXPECT_LT(m_server.StreamedBytes(), 20 * 1000 * 1000);
}

TEST_F(PdfDownloaderTest, AnAddressThatIsNotOnTheWebIsRefusedWithARecord)
{
    // The path ends in ".pdf", so the ending alone does not make an address downloadable.
    EXPECT_FALSE(QCoro::waitFor(m_downloader.DownloadRemotePdfAsync(QStringLiteral("file:///etc/passwd.pdf"))));
    EXPECT_TRUE(Log().contains(QStringLiteral("Stage=download")));
}

// Downloaded files are the downloader's: one is removed once it has served (other files are left
// alone), and the rest go with the downloader, as the program ends.
TEST_F(PdfDownloaderTest, DownloadedFilesGoOnceTheyHaveServedAndWithTheDownloader)
{
    // On the heap, so that the test can end it halfway and look at the folder afterwards.
    auto downloader = std::make_unique<PdfDownloader>(m_local.path());
    const std::optional<QString> first =
        QCoro::waitFor(downloader->DownloadRemotePdfAsync(m_server.BaseUrl() + QStringLiteral("/docs/file.pdf?x=1")));
    const std::optional<QString> second = QCoro::waitFor(downloader->DownloadRemotePdfAsync(m_server.BaseUrl() + QStringLiteral("/other.pdf")));
    ASSERT_TRUE(first && second);
    // Put in the download folder itself: being in that folder must not be enough for a file to
    // count as the downloader's own.
    const QString foreign = QDir(downloader->DownloadFolder()).filePath(QStringLiteral("kept.pdf"));
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    downloader->Discard(foreign);
    EXPECT_TRUE(QFile::exists(foreign));
    downloader->Discard(*first);
    EXPECT_FALSE(QFile::exists(*first));
    EXPECT_TRUE(QFile::exists(*second));
    // The destructor removes the second file, which nobody discarded, and has to pass over the
    // foreign one.
    downloader.reset();
    EXPECT_FALSE(QFile::exists(*second));
    EXPECT_TRUE(QFile::exists(foreign));
}

// The whole time and the least rate bound a download, on the downloader's clock: a server that
// trickles ends it once its rate falls short over the window, or (without a least rate) once the
// whole time is up, and not a moment before.
TEST_F(PdfDownloaderTest, ATricklingDownloadEndsWhenTooSlowOrWhenItsTimeIsUp)
{
    using namespace std::chrono_literals;
    // A least rate of 10,000 bytes a second asks for 600,000 bytes over the 60 second window, far
    // more than the trickle brings. A rate of 0 switches that check off, so that only the whole
    // time is left to end the second case. Each case is looked at one second before its limit and
    // again on it.
    const struct
    {
        const char* Name;
        qint64 LeastBytesPerSecond;
        std::chrono::milliseconds StillRunningAt;
        std::chrono::milliseconds EndedAt;
        QString LogText;
    } cases[] = {
        {"slower than the least rate over a minute", 10 * 1000, 59s, 60s, QStringLiteral("bytes a second over 60 seconds")},
        {"past ten minutes in all", 0, 599s, 600s, QStringLiteral("did not finish within 600 seconds")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case has a folder of its own, so the log read below holds only this case's record.
        QTemporaryDir local;
        // Declared before the downloader, which is given its address, so that the clock outlives
        // it.
        qzo::test::ManualHostClock clock;
        qzo::PdfDownloadLimits limits;
        limits.LeastBytesPerSecond = c.LeastBytesPerSecond;
        PdfDownloader downloader(local.path(), limits, &clock);
        QCoro::Task<qzo::PdfDownloadResult> download = downloader.DownloadAsync(m_server.BaseUrl() + QStringLiteral("/trickle.pdf"));
        // More than the 9 bytes of the header means that the trickle itself has begun. Only then
        // is the clock moved, so the download is surely under way.
        ASSERT_TRUE(QTest::qWaitFor([&] { return downloader.ReceivedBytes() > 9; }, 5000));
        clock.Advance(c.StillRunningAt);
        // Gives a limit that acts too early the real time it needs to show itself before the
        // checks.
        QTest::qWait(50);
        EXPECT_FALSE(download.isReady());
        EXPECT_TRUE(downloader.IsDownloading());
        clock.Advance(c.EndedAt - c.StillRunningAt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return download.isReady(); }, 5000));
        const qzo::PdfDownloadResult result = QCoro::waitFor(std::move(download));
        EXPECT_FALSE(result.Path);
        // Both limits give the same failure; only the text in the log tells which one ended the
        // download.
        EXPECT_EQ(result.Failure, qzo::PdfDownloadFailure::TooSlow);
        QFile log(qzo::PdfLexoraConversionLog(local.path()).FilePath());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        EXPECT_TRUE(text.contains(c.LogText)) << text.toStdString();
        EXPECT_TRUE(QDir(downloader.DownloadFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.OpenStreams() == 0; }, 5000)) << "the streams were left";
}

} // namespace
