#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace qzo {

// Keeps the program's own resources ("qrc:") from being loaded into web content: a script, image,
// style or frame that a page asks for from them is blocked. What the program itself opens (a request
// no document started) and what its own resources ask for among themselves still load. Navigations
// are judged by InternalResourceNavigation.
class InternalResourceRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // requestUrl: the address asked for; initiator: the origin of the document that asked (empty
    // when the program itself did).
    static bool IsBlocked(const QUrl& requestUrl, const QUrl& initiator);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

} // namespace qzo
