#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: answers each path from a table of canned
// responses (optionally after a delay) and records the request lines and headers it received.
class LocalHttpServer : public QObject
{
public:
    struct Route
    {
        int Status = 200;
        QByteArray Body;
        int DelayMs = 0;
    };
    struct Request
    {
        QString Target;  // path and query
        QHash<QByteArray, QByteArray> Headers;  // names lower-cased
    };

    LocalHttpServer();

    // Answers requests whose target (path and query) equals the key; unknown targets get 404.
    void SetRoute(const QString& target, Route route) { m_routes.insert(target, std::move(route)); }

    QString BaseUrl() const;
    quint16 Port() const { return m_server.serverPort(); }
    const QList<Request>& Requests() const { return m_requests; }
    int RequestCount(const QString& target) const;

private:
    void Serve(class QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QList<Request> m_requests;
};
