/*
 * Fetches one picture over http or https as a coroutine and gives it back decoded, or nothing.
 * While the coroutine waits, signal handlers drain the reply into a shared buffer, and the byte
 * limit, the announced length or the timer can raise a shared stop flag and abort. Once resumed,
 * it drains the rest, checks flag, status and picture size, and only then decodes.
 */
#include "browser/chrome/FaviconDownloader.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace qzo {

FaviconDownloader::FaviconDownloader(QNetworkAccessManager& network, qint64 maxBytes,
                                     std::chrono::milliseconds timeLimit)
    : m_network(network)
    , m_maxBytes(maxBytes)
    , m_timeLimit(timeLimit)
{
}

QCoro::Task<std::optional<QImage>> FaviconDownloader::DownloadAsync(QUrl url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        co_return std::nullopt;
    // Nothing of this object is used once the download has started.
    const qint64 maxBytes = m_maxBytes;
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "QzoLexora");
    const QPointer<QNetworkReply> reply = m_network.get(request);
    // With a bounded buffer the reply can't pile up the whole body before take() has counted it.
    reply->setReadBufferSize(64 * 1024);

    struct State
    {
        QByteArray Body;
        bool Stopped = false;
    };
    // The handlers live as long as the reply, which can outlast this coroutine, so they share
    // ownership of the state.
    const auto state = std::make_shared<State>();
    const auto stop = [state, reply] {
        // Set before abort(), which may signal on the spot: a take() run from there then returns
        // at once.
        state->Stopped = true;
        if (reply)
            reply->abort();
    };
    const auto take = [state, reply, maxBytes, stop] {
        if (state->Stopped || !reply)
            return;
        // At most one byte past the limit is ever kept, which tells that the limit was passed.
        state->Body.append(reply->read(maxBytes + 1 - state->Body.size()));
        if (state->Body.size() > maxBytes)
            stop();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, stop] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > maxBytes)
            stop();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QTimer::singleShot(m_timeLimit, reply, stop);

    co_await reply.data();
    if (!reply)
        co_return std::nullopt;  // the network client went with the window
    reply->deleteLater();
    take();
    if (state->Stopped)
        co_return std::nullopt;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299 || state->Body.isEmpty())
        co_return std::nullopt;
    QBuffer buffer(&state->Body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader decoder(&buffer);
    // The toolkit's own allocation limit is the process's; this one only asks the picture's size.
    const QSize size = decoder.size();
    // 2048 x 2048 pixels at 4 bytes make exactly 16 MB and still pass. A picture that can't tell
    // its size goes on to the decoder.
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > qint64(MaxDecodedMegabytes) * 1024 * 1024)
        co_return std::nullopt;
    QImage image;
    if (!decoder.read(&image))
        co_return std::nullopt;
    co_return image;
}

} // namespace qzo
