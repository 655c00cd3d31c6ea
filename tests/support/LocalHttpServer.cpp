/*
 * Answers HTTP requests on a loopback port from tables the test fills in beforehand. Serve gathers
 * the bytes of one connection, cuts them into requests and records each before looking up its
 * target: streams first, then redirects, then routes, and 404 if nothing matches. A stream keeps
 * its connection to itself, while other answers leave it open for the next request. Everything
 * runs in the event loop, so a test that blocks without processing events gets no answer.
 */
#include "support/LocalHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace qzo::test {

namespace {

// Clients go by the number, so a status without its own phrase gets a filler word.
QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

LocalHttpServer::LocalHttpServer()
{
    // Port 0 lets the system pick a free port, so test programs running side by side do not
    // collide; BaseUrl reads the chosen one back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            Serve(socket);
    });
}

void LocalHttpServer::AddPage(const QString& target, const QByteArray& html)
{
    // CacheControl keeps its "no-store" default, so a page loaded twice is requested twice.
    SetRoute(target, Route{200, html, 0, QByteArrayLiteral("text/html; charset=utf-8")});
}

void LocalHttpServer::AddRedirect(const QString& target, const QString& location)
{
    // Redirects have their own table, which Answer reads first: a redirect hides a route with the
    // same target, whichever was added last.
    m_redirects.insert(target, location);
}

void LocalHttpServer::AddEndlessStream(const QString& target, const QByteArray& head, const QByteArray& contentType,
                                       qint64 announcedLength)
{
    m_streams.insert(target, Stream{head, contentType, announcedLength});
}

void LocalHttpServer::AddTrickle(const QString& target, const QByteArray& head, int intervalMs,
                                 const QByteArray& contentType)
{
    // The interval is raised to at least 1 because StartStream takes 0 to mean a stream at full
    // speed. The -1 leaves the length unannounced.
    m_streams.insert(target, Stream{head, contentType, -1, std::max(intervalMs, 1)});
}

void LocalHttpServer::StartStream(QTcpSocket* socket, const QString& target)
{
    const Stream stream = m_streams.value(target);
    QByteArray response = "HTTP/1.1 200 OK\r\nCache-Control: no-store\r\n";
    if (!stream.ContentType.isEmpty())
        response += "Content-Type: " + stream.ContentType + "\r\n";
    // Without a length only the end of the connection can end the body, so the client is told to
    // expect that. A length of 0 still counts as announced.
    if (stream.AnnouncedLength >= 0)
        response += "Content-Length: " + QByteArray::number(stream.AnnouncedLength) + "\r\n";
    else
        response += "Connection: close\r\n";
    socket->write(response + "\r\n" + stream.Head);
    m_streamedBytes += stream.Head.size();
    ++m_openStreams;
    // The socket is deleted through deleteLater after it disconnects, so the count drops an event
    // loop turn after the client has gone.
    connect(socket, &QObject::destroyed, this, [this] { --m_openStreams; });
    if (stream.TrickleIntervalMs > 0) {
        // As a child of the socket the timer dies with it, which ends the trickle.
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [this, socket] {
            if (socket->state() == QAbstractSocket::ConnectedState) {
                socket->write("x");
                ++m_streamedBytes;
            }
        });
        timer->start(stream.TrickleIntervalMs);
        return;
    }
    // Blocks are added only while fewer than 4 * 65,536 = 262,144 bytes wait in the socket, so a
    // client that stops reading cannot make the queue grow without limit. With 100 bytes waiting,
    // four blocks are added and the queue stops at 262,244. Each bytesWritten signal then fills it
    // up again.
    const QByteArray filler(64 * 1024, 'x');
    const auto topUp = [this, socket, filler] {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * filler.size()) {
            socket->write(filler);
            m_streamedBytes += filler.size();
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    topUp();
}

QString LocalHttpServer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

int LocalHttpServer::RequestCount(const QString& target) const
{
    int count = 0;
    // The whole target must match, so "/a" and "/a?x=1" are counted apart.
    for (const Request& request : m_requests)
        count += request.Target == target ? 1 : 0;
    return count;
}

QByteArray LocalHttpServer::Answer(const QString& target, int& delayMs) const
{
    delayMs = 0;
    if (m_redirects.contains(target)) {
        return "HTTP/1.1 302 Found\r\nLocation: " + m_redirects.value(target).toUtf8()
            + "\r\nContent-Length: 0\r\nCache-Control: no-store\r\n\r\n";
    }
    // An unknown target falls back to a 404 route without delay or content type.
    const Route route = m_routes.value(target, Route{404, QByteArrayLiteral("not found"), 0, {}});
    delayMs = route.DelayMs;
    QByteArray response = "HTTP/1.1 " + QByteArray::number(route.Status) + ' ' + ReasonPhrase(route.Status) + "\r\n";
    if (!route.ContentType.isEmpty())
        response += "Content-Type: " + route.ContentType + "\r\n";
    response += route.ExtraHeaders;
    response += "Cache-Control: " + route.CacheControl + "\r\nContent-Length: " + QByteArray::number(route.Body.size())
        + "\r\n\r\n";
    return response + route.Body;
}

void LocalHttpServer::Serve(QTcpSocket* socket)
{
    // A request may arrive in pieces; the handler's shared buffer keeps the unfinished part until
    // the next readyRead.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        // A TLS handshake (a record of type 22): answered as a plain HTTP server answers it, which
        // the client takes for a failed secure connection.
        if (buffer->startsWith('\x16')) {
            ++m_secureAttempts;
            buffer->clear();
            socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        // Requests without a body: each ends at its blank line.
        for (qsizetype end = buffer->indexOf("\r\n\r\n"); end >= 0; end = buffer->indexOf("\r\n\r\n")) {
            // Splitting at LF leaves a CR on each line, which trimmed() removes. "GET /a?b=1
            // HTTP/1.1" gives the target "/a?b=1"; a line without a second word gives an empty
            // one.
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            buffer->remove(0, end + 4);
            Request request;
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            request.Target = QString::fromUtf8(requestLine.value(1));
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.Headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            m_requests.append(request);
            if (m_streams.contains(request.Target)) {
                StartStream(socket, request.Target);
                return;
            }
            int delayMs = 0;
            const QByteArray response = Answer(request.Target, delayMs);
            // The socket is the timer's context, so a delayed answer is dropped if the connection
            // is deleted first.
            if (delayMs > 0)
                QTimer::singleShot(delayMs, socket, [socket, response] { socket->write(response); });
            else
                socket->write(response);
        }
    });
}

} // namespace qzo::test
