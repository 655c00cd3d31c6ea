#include "browser/pdf/PdfDownloader.h"

#include "browser/pdf/PdfAddressResolver.h"
#include "support/LocalHttpServer.h"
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
        m_server.AddEndlessStream(QStringLiteral("/huge.pdf"), "%PDF-1.4\n", "application/pdf", 2500LL * 1000 * 1000);
    }

    std::optional<QString> Download(const QString& target)
    {
        return QCoro::waitFor(m_downloader.DownloadRemotePdfAsync(m_server.BaseUrl() + target));
    }

    QString Log() const
    {
        QFile file(qzo::PdfLexoraConversionLog(m_local.path()).FilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QStringList DownloadedFiles() const
    {
        return QDir(m_downloader.DownloadFolder()).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir m_local;
    LocalHttpServer m_server;
    PdfDownloader m_downloader{m_local.path(), std::chrono::milliseconds(400), 1000 * 1000};
};

TEST_F(PdfDownloaderTest, APdfIsSavedUnderItsSafeNameInTheDownloadFolder)
{
    const QString address = m_server.BaseUrl() + QStringLiteral("/docs/file.pdf?x=1");
    const std::optional<QString> path = Download(QStringLiteral("/docs/file.pdf?x=1"));
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, QDir(m_downloader.DownloadFolder()).filePath(
                         qzo::PdfAddressResolver::BuildSafeDownloadedPdfFileName(QStringLiteral("file.pdf"), address)));
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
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
        const qzo::PdfDownloadResult result =
            QCoro::waitFor(m_downloader.DownloadAsync(m_server.BaseUrl() + c.Target));
        EXPECT_FALSE(result.Path) << c.Target.toStdString();
        EXPECT_EQ(result.Failure, c.Failure) << c.Target.toStdString();
        const QString log = Log();
        EXPECT_TRUE(log.contains(QStringLiteral(" Stage=download\r\nSource=") + m_server.BaseUrl() + c.Target))
            << c.Target.toStdString() << log.toStdString();
        EXPECT_TRUE(log.contains(c.LogText)) << c.Target.toStdString() << log.toStdString();
    }
    EXPECT_TRUE(DownloadedFiles().isEmpty()) << DownloadedFiles().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.OpenStreams() == 0; }, 5000)) << "the streams were left";
    EXPECT_LT(m_server.StreamedBytes(), 20 * 1000 * 1000);
}

TEST_F(PdfDownloaderTest, AnAddressThatIsNotOnTheWebIsRefusedWithARecord)
{
    EXPECT_FALSE(QCoro::waitFor(m_downloader.DownloadRemotePdfAsync(QStringLiteral("file:///etc/passwd.pdf"))));
    EXPECT_TRUE(Log().contains(QStringLiteral("Stage=download")));
}

} // namespace
