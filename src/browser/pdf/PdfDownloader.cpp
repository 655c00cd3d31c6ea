#include "browser/pdf/PdfDownloader.h"

#include "browser/pdf/PdfAddressResolver.h"
#include "pdf/convert/PdfLexoraConversionLog.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>
#include <QCoro/QCoroSignal>

#include <stdexcept>

namespace qzo {

namespace {

const QString kNotPdf = QStringLiteral("The downloaded content is not a PDF document.");

// A failed download with the reason the reader is told.
class PdfDownloadError : public std::runtime_error
{
public:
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
        m_received += chunk.size();
        if (!m_signatureChecked) {
            m_head += chunk;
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

    bool IsPdf() const { return m_signatureChecked; }
    // Bytes received so far, written or not.
    qint64 Received() const { return m_received; }
    QString WriteError() const { return m_writeError; }

    void Commit()
    {
        if (!m_writeError.isEmpty() || !m_file.commit())
            Fail(PdfDownloadFailure::Failed, QStringLiteral("The download could not be written: ") + m_file.errorString());
    }

private:
    void Write(const QByteArray& bytes)
    {
        if (m_writeError.isEmpty() && m_file.write(bytes) != bytes.size())
            m_writeError = m_file.errorString();
    }

    QSaveFile m_file;
    qint64 m_received = 0;
    QByteArray m_head;
    bool m_signatureChecked = false;
    QString m_writeError;
};

} // namespace

std::unique_ptr<QNetworkAccessManager> PdfDownloader::CreatePdfDownloadHttpClient()
{
    auto client = std::make_unique<QNetworkAccessManager>();
    client->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return client;
}

PdfDownloader::PdfDownloader(QString localDirectory, std::chrono::milliseconds timeout, qint64 maxBytes)
    : m_localDirectory(std::move(localDirectory))
    , m_timeout(timeout)
    , m_maxBytes(maxBytes)
    , m_client(CreatePdfDownloadHttpClient())
{
}

PdfDownloader::~PdfDownloader() = default;

QString PdfDownloader::DownloadFolder() const
{
    return QDir(m_localDirectory).filePath(FolderName);
}

QCoro::Task<std::optional<QString>> PdfDownloader::DownloadRemotePdfAsync(QString address)
{
    const PdfDownloadResult result = co_await DownloadAsync(std::move(address));
    co_return result.Path;
}

QCoro::Task<PdfDownloadResult> PdfDownloader::DownloadAsync(QString address)
{
    QString errorText;
    PdfDownloadFailure kind = PdfDownloadFailure::Failed;
    try {
        co_return PdfDownloadResult{co_await DownloadOrThrowAsync(address), PdfDownloadFailure::None};
    } catch (const PdfDownloadError& error) {
        errorText = QString::fromUtf8(error.what());
        kind = error.Kind();
    } catch (const std::exception& error) {
        errorText = QString::fromUtf8(error.what());
    } catch (...) {
        errorText = QStringLiteral("Unknown error.");
    }
    PdfLexoraConversionLog(m_localDirectory).AppendFailure(QStringLiteral("download"), address, errorText);
    co_return PdfDownloadResult{std::nullopt, kind};
}

QCoro::Task<QString> PdfDownloader::DownloadOrThrowAsync(QString address)
{
    const QString folder = DownloadFolder();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("The download folder could not be created.");
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        throw std::invalid_argument("The address is not a web address.");

    QString name = QFileInfo(url.path()).fileName();
    if (name.trimmed().isEmpty() || name.size() < 4 || !name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name = QStringLiteral("document.pdf");
    const QString target = QDir(folder).filePath(PdfAddressResolver::BuildSafeDownloadedPdfFileName(name, address));
    if (QFileInfo(target).absolutePath() != QFileInfo(folder).absoluteFilePath())
        throw std::runtime_error("The download's file name leaves the download folder.");

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("QzoLexora/1.0"));
    request.setRawHeader("Accept", "application/pdf");
    request.setTransferTimeout(static_cast<int>(m_timeout.count()));

    BodySink sink(target);
    sink.Open();
    QPointer<QNetworkReply> reply = m_client->get(request);
    // Never more than a few pieces wait in memory: each is written out as it comes.
    reply->setReadBufferSize(256 * 1024);
    bool notPdf = false;
    bool tooLarge = false;
    const qint64 maxBytes = m_maxBytes;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&tooLarge, reply, maxBytes] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!tooLarge && announced.isValid() && announced.toLongLong() > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&sink, &notPdf, &tooLarge, reply, maxBytes] {
        if (notPdf || tooLarge || !reply || reply->error() != QNetworkReply::NoError
            || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 != 2)
            return;
        if (!sink.Take(*reply)) {
            notPdf = true;
            reply->abort();
        } else if (sink.Received() > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    if (!reply)
        Fail(PdfDownloadFailure::Failed, QStringLiteral("The download was cut off."));
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> release(reply.get(), [](QNetworkReply* r) { r->deleteLater(); });
    if (tooLarge) {
        Fail(PdfDownloadFailure::TooLarge,
             QStringLiteral("The document is larger than %1 bytes, the most that is downloaded.").arg(maxBytes));
    }
    if (notPdf)
        Fail(PdfDownloadFailure::NotPdf, kNotPdf);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && (status < 200 || status > 299))
        Fail(PdfDownloadFailure::Refused, QStringLiteral("The server answered with status %1.").arg(status));
    if (reply->error() != QNetworkReply::NoError || status == 0)
        Fail(PdfDownloadFailure::Failed, QStringLiteral("The download failed: ") + reply->errorString());
    if (!sink.Take(*reply))
        Fail(PdfDownloadFailure::NotPdf, kNotPdf);
    if (sink.Received() > maxBytes) {
        Fail(PdfDownloadFailure::TooLarge,
             QStringLiteral("The document is larger than %1 bytes, the most that is downloaded.").arg(maxBytes));
    }
    if (!sink.IsPdf())
        Fail(PdfDownloadFailure::NotPdf, kNotPdf);
    sink.Commit();
    co_return target;
}

} // namespace qzo
