#pragma once

#include "core/WindowWaits.h"

#include <QSet>
#include <QString>
#include <QCoro/QCoroTask>

#include <chrono>
#include <list>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qzo {

class IHostClock;
struct PdfDownloadTransfer;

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
    // The document came too slowly: it did not arrive within the time allowed, or at less than
    // the least rate.
    TooSlow,
    // The download was called off (its window closed); nothing went wrong.
    Cancelled,
};

struct PdfDownloadResult
{
    std::optional<QString> Path;
    PdfDownloadFailure Failure = PdfDownloadFailure::None;
    // The document's own name (from the server, else from the address), to show the reader.
    QString DocumentName;
};

// How long and how slowly a download may go on.
struct PdfDownloadLimits
{
    // How long the request may go without any data before it fails.
    std::chrono::milliseconds Silence{30000};
    // Far beyond any document that is read, short of filling the disk; the README states it.
    qint64 MaxBytes = 500LL * 1000 * 1000;
    // The whole download, from the request to the last byte.
    std::chrono::milliseconds Total{10 * 60 * 1000};
    // Fewer bytes a second than this, measured over the window, end the download.
    qint64 LeastBytesPerSecond = 10 * 1000;
    std::chrono::milliseconds RateWindow{60 * 1000};
};

// Downloads web PDFs into "DownloadedPdfs" of the local folder. The body is streamed to a
// temporary file and only takes the target's place once it is complete and begins with "%PDF-";
// a body beyond the size limit (announced or received), or one that comes too slowly, ends the
// download. A failure leaves a "download" record in the conversion log and no file behind. The
// downloaded files are the downloader's: Discard removes one once it has served, and the
// downloader removes the rest when it goes. A download still running when the downloader goes
// ends at once, its partial file removed. UI thread.
class PdfDownloader
{
public:
    static inline const QString FolderName = QStringLiteral("DownloadedPdfs");

    // The HTTP client of the downloads; it follows the application's (system) proxy settings.
    static std::unique_ptr<QNetworkAccessManager> CreatePdfDownloadHttpClient();

    // clock: the time the limits are measured in; none means the real one.
    explicit PdfDownloader(QString localDirectory, PdfDownloadLimits limits = {}, IHostClock* clock = nullptr);
    ~PdfDownloader();

    PdfDownloader(const PdfDownloader&) = delete;
    PdfDownloader& operator=(const PdfDownloader&) = delete;

    QString DownloadFolder() const;
    // The downloaded file's path, or why there is none.
    QCoro::Task<PdfDownloadResult> DownloadAsync(QString address);
    // The downloaded file's path, or none after a failure.
    QCoro::Task<std::optional<QString>> DownloadRemotePdfAsync(QString address);

    bool IsDownloading() const { return !m_transfers.empty(); }
    // The bytes received so far by the downloads that run.
    qint64 ReceivedBytes() const;
    // Ends the downloads that run: each ends as Cancelled, leaving no file and no record.
    void CancelDownloads();
    // Removes a file this downloader downloaded; other paths are left alone.
    void Discard(const QString& path);

private:
    QCoro::Task<QString> DownloadOrThrowAsync(QString address, std::shared_ptr<PdfDownloadTransfer> transfer);

    QString m_localDirectory;
    PdfDownloadLimits m_limits;
    std::unique_ptr<IHostClock> m_ownClock;
    IHostClock* m_clock;
    std::unique_ptr<QNetworkAccessManager> m_client;
    std::list<std::shared_ptr<PdfDownloadTransfer>> m_transfers;
    QSet<QString> m_downloaded;
    WindowWaits m_waits;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace qzo
