/*
 * Collects each connection's bytes up to the blank line that ends the headers, records the
 * request, then writes the canned response and closes. Everything runs from signals, so requests
 * are served only while the event loop of the server's thread runs.
 */
#include "support/LocalHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

LocalHttpServer::LocalHttpServer()
{
    // Port 0 lets the system pick a free one, so several servers can run side by side.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            Serve(socket);
    });
}

QString LocalHttpServer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

int LocalHttpServer::RequestCount(const QString& target) const
{
    int count = 0;
    for (const Request& request : m_requests)
        count += request.Target == target ? 1 : 0;
    return count;
}

void LocalHttpServer::Serve(QTcpSocket* socket)
{
    // Shared with the handler because a request may arrive in several pieces, and the bytes must
    // last between its calls.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        buffer->clear();
        Request request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.Target = QString::fromLatin1(requestLine.value(1));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.Headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // Recorded before any delay, so a request counts even if the client gives up waiting.
        m_requests.append(request);

        const Route route = m_routes.value(request.Target, Route{404, QByteArray("not found"), 0});
        const QByteArray response = "HTTP/1.1 " + QByteArray::number(route.Status) + " X\r\nContent-Length: "
            + QByteArray::number(route.Body.size()) + "\r\nConnection: close\r\n\r\n" + route.Body;
        const auto send = [socket, response] {
            socket->write(response);
            socket->disconnectFromHost();
        };
        // The socket is the timer's context, so a delayed answer is dropped if the socket has been
        // deleted meanwhile.
        if (route.DelayMs > 0)
            QTimer::singleShot(route.DelayMs, socket, send);
        else
            send();
    });
}
