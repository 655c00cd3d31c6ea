#pragma once

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkReply;

namespace qzo {

struct FaviconCacheOptions
{
    // Base address of the public favicon service that is asked when a site has no usable
    // "/favicon.ico"; its path "/s2/favicons" and query are added.
    QString ServiceBaseUrl = QStringLiteral("https://www.google.com");
    // Covers sending one request and reading its whole body.
    std::chrono::milliseconds RequestTimeout{2000};
    // A longer body is not an icon; the download stops and yields no image.
    qint64 MaxBodyBytes = 1024 * 1024;
};

// Fetches the small site icon of an address's origin once per origin and keeps the result, with
// or without an image, for the life of the object. Every caller for one origin shares one download.
// Call from the owning (UI) thread; the image is decoded on a pool thread.
class FaviconCache : public QObject
{
    Q_OBJECT

public:
    using Favicon = std::optional<QImage>;

    explicit FaviconCache(FaviconCacheOptions options = {}, QObject* parent = nullptr);
    ~FaviconCache() override;

    // The process-wide cache, created on first use with the application object as its parent.
    static FaviconCache& Shared();

    // A finished future without image for a missing address, one that is not absolute, or a
    // scheme other than http and https; otherwise the origin's download, started on first call.
    QFuture<Favicon> GetFaviconForOriginAsync(const QString& address);

    // Scheme "://" user information "@" host and, when it is not the scheme's default, ":" port,
    // in canonical form; none for an address that is not absolute http or https.
    static std::optional<QString> TryGetOrigin(const QString& address);

    int EntryCount() const;

private:
    QCoro::Task<Favicon> DownloadFaviconAsync(QString origin);
    // Decodes the body on a pool thread by its content; none for an empty or undecodable body.
    static QFuture<Favicon> TryDecodeBitmapAsync(const QByteArray& body);
    // Sends one GET and waits for the whole body, within the time-out and the size cap.
    // Answers the status (0 for none) and the body; none on any transport failure.
    struct Response
    {
        int Status = 0;
        QByteArray Body;
    };
    QCoro::Task<std::optional<Response>> GetAsync(QUrl url);
    void StartDownload(const QString& origin, QPromise<Favicon>* promise);
    static void Fulfil(QPromise<Favicon>& promise, const Favicon& favicon);

    FaviconCacheOptions m_options;
    QNetworkAccessManager m_network;
    mutable QMutex m_lock;
    QHash<QString, QFuture<Favicon>> m_favicons;  // key: origin, lower-cased
    QSet<QNetworkReply*> m_activeReplies;
    QList<std::shared_ptr<QPromise<Favicon>>> m_pending;
    bool m_closing = false;
};

} // namespace qzo
