#pragma once

#include <QString>
#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qzo {

// Downloads web PDFs into "DownloadedPdfs" of the local folder. The body is streamed to a
// temporary file and only takes the target's place once it is complete and begins with "%PDF-";
// a failure leaves a "download" record in the conversion log and no file behind. UI thread.
class PdfDownloader
{
public:
    static inline const QString FolderName = QStringLiteral("DownloadedPdfs");
    static constexpr std::chrono::milliseconds DefaultTimeout{30000};

    // The HTTP client of the downloads; it follows the application's (system) proxy settings.
    static std::unique_ptr<QNetworkAccessManager> CreatePdfDownloadHttpClient();

    // timeout: how long the request may go without any data before it fails.
    explicit PdfDownloader(QString localDirectory, std::chrono::milliseconds timeout = DefaultTimeout);
    ~PdfDownloader();

    QString DownloadFolder() const;
    // The downloaded file's path, or none after a failure.
    QCoro::Task<std::optional<QString>> DownloadRemotePdfAsync(QString address);

private:
    QCoro::Task<QString> DownloadOrThrowAsync(QString address);

    QString m_localDirectory;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<QNetworkAccessManager> m_client;
};

} // namespace qzo
