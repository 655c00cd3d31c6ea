#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

class QTcpServer;

namespace qzo::test {

// A tiny HTTP server on 127.0.0.1 for web view tests: fixed pages and redirects.
class LocalHttpServer : public QObject
{
public:
    LocalHttpServer();

    void AddPage(const QString& path, const QByteArray& html);
    void AddRedirect(const QString& path, const QString& target);
    QUrl Url(const QString& path) const;
    int RequestCount(const QString& path) const { return m_requests.value(path); }

private:
    void HandleConnection();

    QTcpServer* m_server;
    QHash<QString, QByteArray> m_pages;
    QHash<QString, QString> m_redirects;
    QHash<QString, int> m_requests;
};

} // namespace qzo::test
