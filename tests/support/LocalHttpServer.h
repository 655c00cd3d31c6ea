#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace qzo::test {

// A tiny HTTP/1.1 server on 127.0.0.1 for tests of every layer: pages, redirects and canned
// responses (any status, optionally after a delay) and bodies without end, with the request lines
// and headers it got.
// Connections are kept open between requests, as browsers expect.
class LocalHttpServer : public QObject
{
public:
    struct Route
    {
        int Status = 200;
        QByteArray Body;
        int DelayMs = 0;
        QByteArray ContentType;  // no header when empty
        QByteArray CacheControl = QByteArrayLiteral("no-store");
        QByteArray ExtraHeaders;  // further header lines, each ending in CR LF
    };
    struct Request
    {
        QString Target;  // path and query
        QHash<QByteArray, QByteArray> Headers;  // names lower-cased
    };

    LocalHttpServer();

    // Answers requests whose target (path and query) equals the key; unknown targets get 404.
    void SetRoute(const QString& target, Route route) { m_routes.insert(target, std::move(route)); }
    // An HTML page (UTF-8) at the target.
    void AddPage(const QString& target, const QByteArray& html);
    // A "302 Found" to the location.
    void AddRedirect(const QString& target, const QString& location);
    // A "200 OK" whose body is `head` followed by filler without end, written as fast as the
    // client reads it until the client goes. Without a length, or announcing `announcedLength`.
    void AddEndlessStream(const QString& target, const QByteArray& head, const QByteArray& contentType = {},
                          qint64 announcedLength = -1);
    // A "200 OK" whose body is `head` followed by one byte every `intervalMs`, without end.
    void AddTrickle(const QString& target, const QByteArray& head, int intervalMs, const QByteArray& contentType = {});
    // Body bytes written by the endless streams so far, and how many of them are still open.
    qint64 StreamedBytes() const { return m_streamedBytes; }
    int OpenStreams() const { return m_openStreams; }

    QString BaseUrl() const;
    QUrl Url(const QString& target) const { return QUrl(BaseUrl() + target); }
    quint16 Port() const { return m_server.serverPort(); }
    const QList<Request>& Requests() const { return m_requests; }
    // Connections that began with a TLS handshake (answered with "400 Bad Request" and closed).
    int SecureAttempts() const { return m_secureAttempts; }
    int RequestCount(const QString& target) const;

private:
    void Serve(QTcpSocket* socket);
    void StartStream(QTcpSocket* socket, const QString& target);
    QByteArray Answer(const QString& target, int& delayMs) const;

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QHash<QString, QString> m_redirects;
    struct Stream
    {
        QByteArray Head;
        QByteArray ContentType;
        qint64 AnnouncedLength = -1;
        int TrickleIntervalMs = 0;  // 0: as fast as the client reads
    };
    QHash<QString, Stream> m_streams;
    qint64 m_streamedBytes = 0;
    int m_openStreams = 0;
    QList<Request> m_requests;
    int m_secureAttempts = 0;
};

} // namespace qzo::test
