#pragma once

#include <QString>
#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qzo {

// Why a download gave no file.
enum class PdfDownloadFailure
{
    None,
    // The document is larger than the downloader's limit.
    TooLarge,
    // What came was not a PDF document.
    NotPdf,
    // The server answered with a status outside the success range.
    Refused,
    // Network, time-out, address or writing.
    Failed,
};

struct PdfDownloadResult
{
    std::optional<QString> Path;
    PdfDownloadFailure Failure = PdfDownloadFailure::None;
};

// Downloads web PDFs into "DownloadedPdfs" of the local folder. The body is streamed to a
// temporary file and only takes the target's place once it is complete and begins with "%PDF-";
// a body beyond the size limit (announced or received) ends the download. A failure leaves a
// "download" record in the conversion log and no file behind. UI thread.
class PdfDownloader
{
public:
    static inline const QString FolderName = QStringLiteral("DownloadedPdfs");
    static constexpr std::chrono::milliseconds DefaultTimeout{30000};
    // Far beyond any document that is read, short of filling the disk; the README states it.
    static constexpr qint64 DefaultMaxBytes = 500LL * 1000 * 1000;

    // The HTTP client of the downloads; it follows the application's (system) proxy settings.
    static std::unique_ptr<QNetworkAccessManager> CreatePdfDownloadHttpClient();

    // timeout: how long the request may go without any data before it fails.
    explicit PdfDownloader(QString localDirectory, std::chrono::milliseconds timeout = DefaultTimeout,
                           qint64 maxBytes = DefaultMaxBytes);
    ~PdfDownloader();

    QString DownloadFolder() const;
    // The downloaded file's path, or why there is none.
    QCoro::Task<PdfDownloadResult> DownloadAsync(QString address);
    // The downloaded file's path, or none after a failure.
    QCoro::Task<std::optional<QString>> DownloadRemotePdfAsync(QString address);

private:
    QCoro::Task<QString> DownloadOrThrowAsync(QString address);

    QString m_localDirectory;
    std::chrono::milliseconds m_timeout;
    qint64 m_maxBytes;
    std::unique_ptr<QNetworkAccessManager> m_client;
};

} // namespace qzo
