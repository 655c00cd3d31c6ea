/*
 * Answers the web view's requests from tables of pages and redirects filled by the tests. Each
 * connection gathers its bytes in a buffer of its own, and each complete request head is counted
 * by path and answered at once. Everything runs through socket signals, so the thread that owns
 * the server must keep its event loop turning.
 */
#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace qzo::test {

LocalHttpServer::LocalHttpServer()
    : m_server(new QTcpServer(this))
{
    // Port 0 lets the system pick a free port, which Url reads back through serverPort.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &LocalHttpServer::HandleConnection);
}

void LocalHttpServer::AddPage(const QString& path, const QByteArray& html)
{
    m_pages.insert(path, html);
}

void LocalHttpServer::AddRedirect(const QString& path, const QString& target)
{
    m_redirects.insert(path, target);
}

QUrl LocalHttpServer::Url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path));
}

void LocalHttpServer::HandleConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // A head may arrive in pieces or several may arrive together, so the loop answers the
            // complete ones and leaves the rest buffered.
            for (qsizetype end = buffer->indexOf("\r\n\r\n"); end >= 0; end = buffer->indexOf("\r\n\r\n")) {
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->remove(0, end + 4);
            const QString path = requestLine.size() > 1 ? QString::fromUtf8(requestLine.at(1)) : QString();
            // Counted before the lookup, so unknown paths that get a 404 count too.
            m_requests[path] += 1;
            QByteArray response;
            if (m_redirects.contains(path)) {
                response = "HTTP/1.1 302 Found\r\nLocation: " + m_redirects.value(path).toUtf8()
                    + "\r\nContent-Length: 0\r\nCache-Control: no-store\r\n\r\n";
            } else if (m_pages.contains(path)) {
                const QByteArray body = m_pages.value(path);
                response = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                           "Content-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body;
            } else {
                response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            }
            socket->write(response);
            }
        });
    }
}

} // namespace qzo::test
