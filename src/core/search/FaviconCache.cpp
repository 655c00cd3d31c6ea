/*
 * GetFaviconForOriginAsync turns an address into an origin key and returns the future stored under
 * it, starting a download when the key is new. StartDownload launches a coroutine that asks the
 * site and then the icon service through GetAsync, and has the body decoded on a pool thread. The
 * cache can be destroyed while a coroutine is suspended, so the coroutines check a QPointer and
 * m_closing before they use members again. For the destructor, m_activeReplies lists the requests
 * to abort and m_pending the promises still to be answered.
 */
#include "core/search/FaviconCache.h"

#include "core/search/SearchEngineUtilities.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QScopeGuard>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <coroutine>
#include <memory>

namespace qzo {

namespace {

int DefaultPort(const QString& scheme)
{
    return scheme == u"https" ? 443 : 80;
}

bool IsSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// co_await: resumes as soon as the reply finishes, inside its finished signal, or when the time-out
// passes; answers whether the reply finished. Because it resumes at once rather than through the
// event loop, a reply aborted by the cache's destructor ends its download before the cache is gone.
class ReplyFinished
{
public:
    ReplyFinished(QNetworkReply* reply, std::chrono::milliseconds timeout) : m_reply(reply), m_timeout(timeout) {}

    // A reply that has already finished does not emit its signal again; suspending on it would
    // last until the time-out.
    bool await_ready() const { return m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        m_timer->setSingleShot(true);
        // The timer is the context object of both connections, so they end with this awaiter and
        // neither lambda can run on a destroyed one.
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this, waiting] { Resume(waiting, true); });
        m_finished = QObject::connect(m_reply, &QNetworkReply::finished, m_timer.get(),
                                      [this, waiting] { Resume(waiting, false); });
        m_timer->start(m_timeout);
    }
    bool await_resume() const { return !m_timedOut; }

private:
    void Resume(std::coroutine_handle<> waiting, bool timedOut)
    {
        m_timer->stop();
        // Both sources are silenced before resuming, so the coroutine is resumed once. The resumed
        // coroutine may destroy this awaiter, so nothing may follow resume() here.
        QObject::disconnect(m_finished);
        m_timedOut = timedOut;
        waiting.resume();
    }

    QNetworkReply* m_reply;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<QTimer> m_timer = std::make_unique<QTimer>();
    QMetaObject::Connection m_finished;
    bool m_timedOut = false;
};

} // namespace

FaviconCache::FaviconCache(FaviconCacheOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
    // Redirects are followed, except from https to http.
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

FaviconCache::~FaviconCache()
{
    // Running downloads end now without image; their callers' futures finish. Aborting a reply
    // finishes it at once, so a download waiting on it runs to its end here.
    m_closing = true;
    // Iterates over a copy, because abort() resumes GetAsync at once and its guard removes the
    // reply from m_activeReplies.
    const QSet<QNetworkReply*> active = m_activeReplies;
    for (QNetworkReply* reply : active)
        reply->abort();
    // A download still decoding resumes later on its own and finds the cache gone: answer its
    // callers now.
    const auto pending = m_pending;
    for (const auto& promise : pending)
        Fulfil(*promise, std::nullopt);
}

FaviconCache& FaviconCache::Shared()
{
    // The application object deletes the cache as its child, so the reference must not be used
    // after that.
    static FaviconCache* shared = new FaviconCache({}, QCoreApplication::instance());
    return *shared;
}

std::optional<QString> FaviconCache::TryGetOrigin(const QString& address)
{
    if (address.trimmed().isEmpty())
        return std::nullopt;
    // Strict parsing rejects a malformed address instead of repairing it.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    QString origin = scheme + QStringLiteral("://");
    const QString userInfo = url.userInfo(QUrl::FullyEncoded);
    if (!userInfo.isEmpty())
        origin += userInfo + u'@';
    origin += url.host(QUrl::FullyEncoded).toLower();
    const int port = url.port();
    // A port of -1 means that none was given. Port 443 on https is dropped and 8443 is kept, so an
    // address with the default port spelled out shares its origin with one that leaves it out.
    if (port != -1 && port != DefaultPort(scheme))
        origin += u':' + QString::number(port);
    return origin;
}

QFuture<FaviconCache::Favicon> FaviconCache::GetFaviconForOriginAsync(const QString& address)
{
    const std::optional<QString> origin = TryGetOrigin(address);
    if (!origin)
        return QtFuture::makeReadyFuture(Favicon());

    const QString key = origin->toLower();
    QPromise<Favicon>* promise = nullptr;
    QFuture<Favicon> future;
    {
        QMutexLocker lock(&m_lock);
        const auto found = m_favicons.constFind(key);
        if (found != m_favicons.constEnd())
            return *found;
        promise = new QPromise<Favicon>();
        future = promise->future();
        // The future is stored before the download starts, so a later call for this key gets the
        // same one, whether it is running, done or ended without an image. The lock is released
        // before StartDownload runs the first part of the coroutine on this stack.
        m_favicons.insert(key, future);
    }
    StartDownload(*origin, promise);
    return future;
}

void FaviconCache::StartDownload(const QString& origin, QPromise<Favicon>* promise)
{
    // Takes ownership of the raw promise. The coroutine and m_pending share it, so either the
    // download or the destructor can finish it.
    const auto shared = std::shared_ptr<QPromise<Favicon>>(promise);
    shared->start();
    m_pending.append(shared);
    // The coroutine runs on by itself and fulfils the promise, unless the cache was destroyed first
    // and fulfilled it already.
    [](QPointer<FaviconCache> self, QString origin, std::shared_ptr<QPromise<Favicon>> promise) -> QCoro::Task<> {
        // Everything needed here arrives as a parameter, since parameters live in the coroutine
        // frame while captures would go with the temporary lambda. The cache still exists at this
        // point because the coroutine starts running at once; after the co_await it may not.
        QCoro::Task<Favicon> download = self->DownloadFaviconAsync(origin);
        const Favicon favicon = co_await download;
        if (self)
            self->m_pending.removeOne(promise);
        Fulfil(*promise, favicon);
    }(QPointer<FaviconCache>(this), origin, shared);
}

void FaviconCache::Fulfil(QPromise<Favicon>& promise, const Favicon& favicon)
{
    // The destructor and the coroutine may both get here for one promise; the first answer counts
    // and the second call does nothing.
    if (promise.future().isFinished())
        return;
    promise.addResult(favicon);
    promise.finish();
}

int FaviconCache::EntryCount() const
{
    QMutexLocker lock(&m_lock);
    // Counts running downloads and those that ended without an image as well.
    return m_favicons.size();
}

// Tries the site's own icon first and turns to the service when the status is not 2xx or the body
// does not decode. An exception becomes an empty result, so the caller's promise is still
// fulfilled.
QCoro::Task<FaviconCache::Favicon> FaviconCache::DownloadFaviconAsync(QString origin)
{
    const QPointer<FaviconCache> alive(this);
    // The QPointer is still set while the cache's destructor body runs, which is the span
    // m_closing covers. It is tested first because m_closing cannot be read once the object is
    // gone.
    const auto closed = [&] { return !alive || m_closing; };
    try {
        QString base = origin;
        while (base.endsWith(u'/'))
            base.chop(1);
        const std::optional<Response> first = co_await GetAsync(QUrl(base + QStringLiteral("/favicon.ico")));
        if (!first || closed())
            co_return std::nullopt;  // a transport failure or time-out skips the favicon service
        if (IsSuccess(first->Status)) {
            const QFuture<Favicon> decoding = TryDecodeBitmapAsync(first->Body);
            Favicon image = co_await decoding;
            if (image)
                co_return image;
            // The cache may have gone during the decoding, and the fallback needs m_options and
            // m_network.
            if (closed())
                co_return std::nullopt;
        }

        const QUrl originUrl(origin, QUrl::StrictMode);
        if (!originUrl.isValid() || originUrl.isRelative() || originUrl.host().isEmpty())
            co_return std::nullopt;
        QString service = m_options.ServiceBaseUrl;
        while (service.endsWith(u'/'))
            service.chop(1);
        // Just the host is sent, without user information or port: for example.com on port 8443
        // the query is "domain=example.com&sz=64".
        const QUrl second(service + QStringLiteral("/s2/favicons?domain=") + SearchEngineUtilities::EscapeDataString(originUrl.host())
                          + QStringLiteral("&sz=64"));
        const std::optional<Response> fallback = co_await GetAsync(second);
        if (!fallback || closed() || !IsSuccess(fallback->Status))
            co_return std::nullopt;
        const QFuture<Favicon> decoding = TryDecodeBitmapAsync(fallback->Body);
        Favicon image = co_await decoding;
        co_return image;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<FaviconCache::Response>> FaviconCache::GetAsync(QUrl url)
{
    if (!url.isValid())
        co_return std::nullopt;
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "QzoLexora");
    // The manager owns its replies; when the cache goes first the reply goes with it.
    const QPointer<QNetworkReply> reply = m_network.get(request);
    QNetworkReply* const raw = reply.data();
    const QPointer<FaviconCache> alive(this);
    m_activeReplies.insert(raw);
    // Runs on every way out of the coroutine. It captures alive by value so that m_activeReplies
    // is touched only while the cache exists, and uses deleteLater because this code may be
    // running inside one of the reply's own signals.
    const auto release = qScopeGuard([this, alive, reply, raw] {
        if (alive)
            m_activeReplies.remove(raw);
        if (reply)
            reply->deleteLater();
    });

    bool tooLarge = false;
    const qint64 cap = m_options.MaxBodyBytes;
    // The total is -1 while the length is unknown, so the received count is checked too. An
    // announced length of 2000000 with the default cap of 1048576 stops the download at the first
    // report. The flag is set before abort(), which resumes the coroutine below immediately.
    const QMetaObject::Connection capWatch = QObject::connect(
        raw, &QNetworkReply::downloadProgress, raw, [raw, cap, &tooLarge](qint64 received, qint64 total) {
            if (received > cap || total > cap) {
                tooLarge = true;
                raw->abort();
            }
        });

    const bool finished = co_await ReplyFinished(raw, m_options.RequestTimeout);
    // The handler writes to tooLarge in this coroutine's frame, so it must not stay connected past
    // the wait.
    QObject::disconnect(capWatch);
    // Comes before any further use of raw or of members, as either object may have been deleted
    // during the wait.
    if (!alive || !reply || m_closing)
        co_return std::nullopt;
    if (!finished) {
        raw->abort();
        co_return std::nullopt;
    }
    if (tooLarge)
        co_return std::nullopt;
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        co_return std::nullopt;  // no HTTP answer at all: refused, unreachable, cancelled
    Response response;
    response.Status = status.toInt();
    response.Body = raw->readAll();
    // Checks the bytes actually read, whatever the progress reports said; a body of exactly the
    // cap passes.
    if (response.Body.size() > cap)
        co_return std::nullopt;
    co_return response;
}

QFuture<FaviconCache::Favicon> FaviconCache::TryDecodeBitmapAsync(const QByteArray& body)
{
    if (body.isEmpty())
        return QtFuture::makeReadyFuture(Favicon());
    // The lambda holds its own QByteArray and no pointer to the cache, so decoding may outlast
    // both the cache and the caller's response.
    return QtConcurrent::run([body]() -> Favicon {
        try {
            QImage image;
            if (!image.loadFromData(body) || image.isNull())
                return std::nullopt;
            return image;
        } catch (...) {
            return std::nullopt;
        }
    });
}

} // namespace qzo
