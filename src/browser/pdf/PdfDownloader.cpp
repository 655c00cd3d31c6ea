/*
 * Downloads a web PDF to a file in a coroutine that sleeps until the network reply ends. Meanwhile
 * the reply's handlers and a repeating pace check work on a shared transfer record: the handlers
 * feed the body to a sink in the coroutine's frame, and whoever finds a reason to end the download
 * notes it there and aborts the reply. The woken coroutine turns that reason, or the reply's own
 * status, into an exception, or commits the file. DownloadAsync converts exceptions into a result.
 * A shared alive flag tells code that runs after a wait whether the downloader's members may still
 * be touched.
 */
#include "browser/pdf/PdfDownloader.h"

#include "browser/pdf/PdfAddressResolver.h"
#include "browser/pdf/PdfDocumentName.h"
#include "browser/pdf/ReplyEndAwaiter.h"
#include "pdf/convert/PdfLexoraConversionLog.h"
#include "webview/HostClock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <utility>

namespace qzo {

namespace {

const QString kNotPdf = QStringLiteral("The downloaded content is not a PDF document.");

// A failed download with the reason the reader is told.
class PdfDownloadError : public std::runtime_error
{
public:
    // The message is stored as UTF-8, and DownloadAsync reads it back from what() as UTF-8.
    PdfDownloadError(PdfDownloadFailure kind, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_kind(kind)
    {
    }
    PdfDownloadFailure Kind() const { return m_kind; }

private:
    PdfDownloadFailure m_kind;
};

[[noreturn]] void Fail(PdfDownloadFailure kind, const QString& message)
{
    throw PdfDownloadError(kind, message);
}

// Receives the body as it arrives: the signature is checked on the first bytes, the rest goes
// straight to the temporary file.
class BodySink
{
public:
    explicit BodySink(const QString& target)
        : m_file(target)
    {
    }

    void Open()
    {
        if (!m_file.open(QIODevice::WriteOnly))
            Fail(PdfDownloadFailure::Failed, QStringLiteral("The download could not be written: ") + m_file.errorString());
    }

    // False when the content turned out not to be a PDF.
    bool Take(QNetworkReply& reply)
    {
        const QByteArray chunk = reply.readAll();
        if (chunk.isEmpty())
            return true;
        // Counted before the signature test, so the size limit and the pace check also see bytes
        // that are not written yet.
        m_received += chunk.size();
        if (!m_signatureChecked) {
            m_head += chunk;
            // A first piece may be shorter than the signature. Pieces of 3 and 4 bytes are held
            // until 7 are there, then tested and written together, so no byte is lost.
            if (m_head.size() < 5)
                return true;
            m_signatureChecked = true;
            if (!PdfAddressResolver::HasPdfSignature(m_head))
                return false;
            Write(m_head);
            m_head.clear();
            return true;
        }
        Write(chunk);
        return true;
    }

    // Tells that five bytes arrived and were tested. A failed test is reported by Take, so after
    // only true results this is false just for an empty or shorter body.
    bool IsPdf() const { return m_signatureChecked; }
    // Bytes received so far, written or not.
    qint64 Received() const { return m_received; }
    QString WriteError() const { return m_writeError; }

    void Commit()
    {
        // An earlier failed write blocks the commit, so an incomplete file cannot take the
        // target's place.
        if (!m_writeError.isEmpty() || !m_file.commit())
            Fail(PdfDownloadFailure::Failed, QStringLiteral("The download could not be written: ") + m_file.errorString());
    }

private:
    void Write(const QByteArray& bytes)
    {
        // Keeps the first error and skips later writes. It is reported by Commit, in the
        // coroutine, because an exception must not leave a Qt signal handler.
        if (m_writeError.isEmpty() && m_file.write(bytes) != bytes.size())
            m_writeError = m_file.errorString();
    }

    // Writes to a temporary file that replaces the target only on commit; destroyed without one,
    // it leaves an existing target as it was.
    QSaveFile m_file;
    qint64 m_received = 0;
    QByteArray m_head;
    bool m_signatureChecked = false;
    QString m_writeError;
};

} // namespace

// One running download, shared by its coroutine, the reply's handlers and the pace checks.
struct PdfDownloadTransfer
{
    // Becomes null when the reply is deleted, so holders of the record can test it instead of
    // using a dangling pointer.
    QPointer<QNetworkReply> Reply;
    // Where the body goes while the coroutine holds it; null once the coroutine let it go.
    BodySink* Sink = nullptr;
    qint64 Received = 0;
    QDateTime Started;
    // (time, bytes received by then), oldest first: what the least rate is measured against.
    std::deque<std::pair<QDateTime, qint64>> Samples;
    PdfDownloadFailure StoppedFor = PdfDownloadFailure::None;
    QString StopText;
    QByteArray ContentDisposition;

    // Ends the download for that reason; the first reason given stays.
    void Stop(PdfDownloadFailure why, const QString& text)
    {
        if (StoppedFor != PdfDownloadFailure::None)
            return;
        // The reason is set before the abort, because abort can emit finished at once and whatever
        // reacts to that must already find it.
        StoppedFor = why;
        StopText = text;
        if (Reply && !Reply->isFinished())
            Reply->abort();
    }
};

namespace {

// Looks at the download's pace now and then: past the whole time allowed, or slower than the least
// rate over the last window, it ends.
void CheckPace(std::weak_ptr<PdfDownloadTransfer> weak, std::shared_ptr<bool> downloaderAlive, IHostClock* clock,
               PdfDownloadLimits limits)
{
    const std::shared_ptr<PdfDownloadTransfer> transfer = weak.lock();
    // The alive flag is tested before the clock is used, since the downloader may own the clock
    // and take it along. The weak pointer lets a scheduled look find the transfer gone instead of
    // keeping it alive.
    if (!*downloaderAlive || !transfer || transfer->StoppedFor != PdfDownloadFailure::None || !transfer->Reply
        || transfer->Reply->isFinished())
        return;
    const QDateTime now = clock->UtcNow();
    const std::chrono::milliseconds elapsed(transfer->Started.msecsTo(now));
    if (elapsed >= limits.Total) {
        transfer->Stop(PdfDownloadFailure::TooSlow,
                       QStringLiteral("The download did not finish within %1 seconds.").arg(limits.Total.count() / 1000.0));
        return;
    }
    transfer->Samples.emplace_back(now, transfer->Received);
    // The latest look that lies a whole window back or more.
    const QDateTime windowStart = now.addMSecs(-limits.RateWindow.count());
    auto reference = transfer->Samples.end();
    // With a 30 second window and looks at 0, 5, 10 and so on, the look at 35 seconds measures
    // from the sample at 5. Before a whole window has passed there is no reference and the rate is
    // not judged, so a slow start is allowed.
    for (auto sample = transfer->Samples.begin(); sample != transfer->Samples.end() && sample->first <= windowStart; ++sample)
        reference = sample;
    if (reference != transfer->Samples.end()) {
        const qint64 spanMs = reference->first.msecsTo(now);
        const qint64 bytes = transfer->Received - reference->second;
        // Compares without dividing: 60000 bytes over 30000 ms pass a least rate of 2000, since
        // 60000000 is not less than 60000000. The test for a positive span also protects the
        // division in the message.
        if (spanMs > 0 && bytes * 1000 < limits.LeastBytesPerSecond * spanMs) {
            transfer->Stop(PdfDownloadFailure::TooSlow,
                           QStringLiteral("The download came at %1 bytes a second over %2 seconds, less than the %3 it must reach.")
                               .arg(bytes * 1000 / spanMs)
                               .arg(spanMs / 1000.0)
                               .arg(limits.LeastBytesPerSecond));
            return;
        }
        // Drops only what is older than the reference, which the next look may still need.
        transfer->Samples.erase(transfer->Samples.begin(), reference);
    }
    // Six looks fit in the shorter of the two limits, 5 seconds apart for a 30 second window. The
    // next look is moved forward to the total limit if that comes sooner, and the 1 ms floor keeps
    // tiny limits from scheduling with no delay.
    const std::chrono::milliseconds step = std::max(std::chrono::milliseconds(1), std::min(limits.RateWindow, limits.Total) / 6);
    const std::chrono::milliseconds next = std::max(std::chrono::milliseconds(1), std::min(step, limits.Total - elapsed));
    clock->Schedule(next, [weak, downloaderAlive, clock, limits] { CheckPace(weak, downloaderAlive, clock, limits); });
}

// On every way out of a download: the body is no longer taken, a reply still running is left and
// goes soon after.
class TransferRelease
{
public:
    explicit TransferRelease(std::shared_ptr<PdfDownloadTransfer> transfer)
        : m_transfer(std::move(transfer))
    {
    }
    ~TransferRelease()
    {
        // The sink is detached before the abort, as signals sent by the abort must not write to
        // it.
        m_transfer->Sink = nullptr;
        if (QNetworkReply* reply = m_transfer->Reply.data()) {
            if (!reply->isFinished())
                reply->abort();
            // Deleted later rather than now, because this can run inside one of the reply's own
            // signals.
            reply->deleteLater();
        }
    }
    TransferRelease(const TransferRelease&) = delete;
    TransferRelease& operator=(const TransferRelease&) = delete;

private:
    std::shared_ptr<PdfDownloadTransfer> m_transfer;
};

} // namespace

std::unique_ptr<QNetworkAccessManager> PdfDownloader::CreatePdfDownloadHttpClient()
{
    auto client = std::make_unique<QNetworkAccessManager>();
    // Follows redirects from http to https, but not from https down to http.
    client->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return client;
}

// A given clock is borrowed and must stay valid as long as the downloader uses it; without one,
// the downloader makes and owns its own.
PdfDownloader::PdfDownloader(QString localDirectory, PdfDownloadLimits limits, IHostClock* clock)
    : m_localDirectory(std::move(localDirectory))
    , m_limits(limits)
    , m_ownClock(clock ? nullptr : std::make_unique<QtHostClock>())
    , m_clock(clock ? clock : m_ownClock.get())
    , m_client(CreatePdfDownloadHttpClient())
{
}

// The alive flag falls first, so coroutines that end during the teardown leave the member lists
// alone. Files still on the list of finished downloads are deleted, so a caller must not count on
// a path after this.
PdfDownloader::~PdfDownloader()
{
    *m_alive = false;
    // A download still waiting for its reply ends now, its partial file removed, while all it
    // uses is still here.
    m_waits.Abandon();
    for (const QString& path : std::as_const(m_downloaded))
        QFile::remove(path);
}

QString PdfDownloader::DownloadFolder() const
{
    return QDir(m_localDirectory).filePath(FolderName);
}

// Counts running downloads only, so the sum drops when one ends.
qint64 PdfDownloader::ReceivedBytes() const
{
    qint64 received = 0;
    for (const auto& transfer : m_transfers)
        received += transfer->Received;
    return received;
}

void PdfDownloader::CancelDownloads()
{
    // Works on a copy, because stopping a transfer can end its coroutine, which removes it from
    // the member list during the loop.
    const auto transfers = m_transfers;
    for (const auto& transfer : transfers)
        transfer->Stop(PdfDownloadFailure::Cancelled, QStringLiteral("The download was called off."));
}

void PdfDownloader::Discard(const QString& path)
{
    // Acts only on paths this downloader delivered and still lists, so a foreign path or a second
    // call does nothing.
    if (m_downloaded.remove(path))
        QFile::remove(path);
}

QCoro::Task<std::optional<QString>> PdfDownloader::DownloadRemotePdfAsync(QString address)
{
    const PdfDownloadResult result = co_await DownloadAsync(std::move(address));
    co_return result.Path;
}

QCoro::Task<PdfDownloadResult> PdfDownloader::DownloadAsync(QString address)
{
    // Read before the wait: the downloader may be gone when the download ends.
    const QString localDirectory = m_localDirectory;
    const std::shared_ptr<bool> alive = m_alive;
    auto transfer = std::make_shared<PdfDownloadTransfer>();
    m_transfers.push_back(transfer);
    QString errorText;
    PdfDownloadFailure kind = PdfDownloadFailure::Failed;
    std::optional<QString> path;
    try {
        path = co_await DownloadOrThrowAsync(address, transfer);
    } catch (const WindowClosedError&) {
        // Kept apart from the failures below: a cancelled download is not logged. Errors with no
        // kind of their own stay Failed, as set at the start.
        kind = PdfDownloadFailure::Cancelled;
    } catch (const PdfDownloadError& error) {
        errorText = QString::fromUtf8(error.what());
        kind = error.Kind();
    } catch (const std::exception& error) {
        errorText = QString::fromUtf8(error.what());
    } catch (...) {
        errorText = QStringLiteral("Unknown error.");
    }
    // After the wait only locals and shared objects are certain to exist, so members are used
    // behind this test.
    if (*alive)
        m_transfers.remove(transfer);
    if (path) {
        if (*alive)
            m_downloaded.insert(*path);
        // Falls back to the name on disk, with its hash, when neither header nor address gives
        // one.
        const QString name = PdfDocumentName::Choose(transfer->ContentDisposition, QUrl(address))
                                 .value_or(QFileInfo(*path).fileName());
        co_return PdfDownloadResult{path, PdfDownloadFailure::None, name};
    }
    if (kind != PdfDownloadFailure::Cancelled)
        PdfLexoraConversionLog(localDirectory).AppendFailure(QStringLiteral("download"), address, errorText);
    co_return PdfDownloadResult{std::nullopt, kind, {}};
}

QCoro::Task<QString> PdfDownloader::DownloadOrThrowAsync(QString address, std::shared_ptr<PdfDownloadTransfer> transfer)
{
    const QString folder = DownloadFolder();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("The download folder could not be created.");
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        throw std::invalid_argument("The address is not a web address.");

    QString name = QFileInfo(url.path()).fileName();
    // A path such as "/get" names no PDF, so its file becomes "document-", 16 hex digits and
    // ".pdf".
    if (name.trimmed().isEmpty() || name.size() < 4 || !name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name = QStringLiteral("document.pdf");
    const QString target = QDir(folder).filePath(PdfAddressResolver::BuildSafeDownloadedPdfFileName(name, address));
    if (QFileInfo(target).absolutePath() != QFileInfo(folder).absoluteFilePath())
        throw std::runtime_error("The download's file name leaves the download folder.");

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("QzoLexora/1.0"));
    request.setRawHeader("Accept", "application/pdf");
    // Covers silence, when no bytes pass at all; a reply that trickles is left to CheckPace.
    request.setTransferTimeout(static_cast<int>(m_limits.Silence.count()));

    BodySink sink(target);
    sink.Open();
    const qint64 maxBytes = m_limits.MaxBytes;
    const QString tooLarge = QStringLiteral("The document is larger than %1 bytes, the most that is downloaded.").arg(maxBytes);
    QNetworkReply* const reply = m_client->get(request);
    transfer->Reply = reply;
    transfer->Sink = &sink;
    // Declared after the sink and so destroyed before it, on exceptions too: the record's pointer
    // is cleared while the sink still exists.
    const TransferRelease release(transfer);
    // Never more than a few pieces wait in memory: each is written out as it comes.
    reply->setReadBufferSize(256 * 1024);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [transfer, maxBytes, tooLarge] {
        const QVariant announced = transfer->Reply ? transfer->Reply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        // Ends an oversized download before its body is fetched. A reply without an announced
        // length passes here and is held by the count of received bytes.
        if (announced.isValid() && announced.toLongLong() > maxBytes)
            transfer->Stop(PdfDownloadFailure::TooLarge, tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [transfer, maxBytes, tooLarge] {
        QNetworkReply* const reply = transfer->Reply.data();
        // Only 2xx bodies are taken. The HTML page of a 404 would otherwise fail the signature
        // test and be reported as "not a PDF" instead of as the server's refusal.
        if (!transfer->Sink || !reply || transfer->StoppedFor != PdfDownloadFailure::None
            || reply->error() != QNetworkReply::NoError
            || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 != 2)
            return;
        const bool pdf = transfer->Sink->Take(*reply);
        transfer->Received = transfer->Sink->Received();
        if (!pdf)
            transfer->Stop(PdfDownloadFailure::NotPdf, kNotPdf);
        else if (transfer->Received > maxBytes)
            transfer->Stop(PdfDownloadFailure::TooLarge, tooLarge);
    });
    // Must precede the first look, which measures from it and records the sample of zero bytes.
    transfer->Started = m_clock->UtcNow();
    CheckPace(transfer, m_alive, m_clock, m_limits);

    // Ends when the reply finished or went; when this downloader goes, at once, by an error.
    co_await ReplyEndAwaiter(reply, m_waits, m_alive);
    // Comes first because the raw reply pointer used below is dangling once the reply is deleted.
    if (!transfer->Reply)
        Fail(PdfDownloadFailure::Failed, QStringLiteral("The download was cut off."));
    // Asked before status and network error, since the abort leaves an error of its own that would
    // hide the real reason.
    if (transfer->StoppedFor != PdfDownloadFailure::None)
        Fail(transfer->StoppedFor, transfer->StopText);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Also ahead of the general error test, because Qt reports a 404 as an error too. Status 0
    // means no HTTP answer came, and the next test handles it.
    if (status != 0 && (status < 200 || status > 299))
        Fail(PdfDownloadFailure::Refused, QStringLiteral("The server answered with status %1.").arg(status));
    if (reply->error() != QNetworkReply::NoError || status == 0)
        Fail(PdfDownloadFailure::Failed, QStringLiteral("The download failed: ") + reply->errorString());
    // Collects what arrived since the last readyRead, so the size and signature tests are repeated
    // on the complete body.
    if (!sink.Take(*reply))
        Fail(PdfDownloadFailure::NotPdf, kNotPdf);
    if (sink.Received() > maxBytes)
        Fail(PdfDownloadFailure::TooLarge, tooLarge);
    if (!sink.IsPdf())
        Fail(PdfDownloadFailure::NotPdf, kNotPdf);
    // Copied now, because the reply is released on return and DownloadAsync needs the header for
    // the name.
    transfer->ContentDisposition = reply->rawHeader("Content-Disposition");
    // Last of all, so that each failure above leaves the target untouched.
    sink.Commit();
    co_return target;
}

} // namespace qzo
