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
            throw std::runtime_error(("The download could not be written: " + m_file.errorString()).toStdString());
    }

    // False when the content turned out not to be a PDF.
    bool Take(QNetworkReply& reply)
    {
        const QByteArray chunk = reply.readAll();
        if (chunk.isEmpty())
            return true;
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
    QString WriteError() const { return m_writeError; }

    void Commit()
    {
        if (!m_writeError.isEmpty() || !m_file.commit())
            throw std::runtime_error(("The download could not be written: " + m_file.errorString()).toStdString());
    }

private:
    void Write(const QByteArray& bytes)
    {
        if (m_writeError.isEmpty() && m_file.write(bytes) != bytes.size())
            m_writeError = m_file.errorString();
    }

    QSaveFile m_file;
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

PdfDownloader::PdfDownloader(QString localDirectory, std::chrono::milliseconds timeout)
    : m_localDirectory(std::move(localDirectory))
    , m_timeout(timeout)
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
    QString errorText;
    try {
        co_return co_await DownloadOrThrowAsync(address);
    } catch (const std::exception& error) {
        errorText = QString::fromUtf8(error.what());
    } catch (...) {
        errorText = QStringLiteral("Unknown error.");
    }
    PdfLexoraConversionLog(m_localDirectory).AppendFailure(QStringLiteral("download"), address, errorText);
    co_return std::nullopt;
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
    bool notPdf = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&sink, &notPdf, reply] {
        if (!notPdf && reply && reply->error() == QNetworkReply::NoError
            && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2 && !sink.Take(*reply)) {
            notPdf = true;
            reply->abort();
        }
    });
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    if (!reply)
        throw std::runtime_error("The download was cut off.");
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> release(reply.get(), [](QNetworkReply* r) { r->deleteLater(); });
    if (notPdf)
        throw std::runtime_error(kNotPdf.toStdString());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && (status < 200 || status > 299))
        throw std::runtime_error(("The server answered with status " + QString::number(status) + ".").toStdString());
    if (reply->error() != QNetworkReply::NoError || status == 0)
        throw std::runtime_error(("The download failed: " + reply->errorString()).toStdString());
    if (!sink.Take(*reply))
        throw std::runtime_error(kNotPdf.toStdString());
    if (!sink.IsPdf())
        throw std::runtime_error(kNotPdf.toStdString());
    sink.Commit();
    co_return target;
}

} // namespace qzo
