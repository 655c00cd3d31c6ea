/*
 * Tests a request by its target and its initiator and blocks it when content from outside qrc asks
 * for a qrc address. The scheme test is the one navigations use, so both agree on what counts as
 * internal.
 */
#include "webview/InternalResourceRequestInterceptor.h"

#include "webview/InternalResourceNavigation.h"

#include <QLoggingCategory>

namespace qzo {

namespace {

Q_LOGGING_CATEGORY(lcInternalResources, "qzo.webview.resources")

} // namespace

bool InternalResourceRequestInterceptor::IsBlocked(const QUrl& requestUrl, const QUrl& initiator)
{
    return InternalResourceNavigation::IsInternalResource(requestUrl) && !initiator.isEmpty()
        && !InternalResourceNavigation::IsInternalResource(initiator);
}

void InternalResourceRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (IsBlocked(info.requestUrl(), info.initiator())) {
        qCWarning(lcInternalResources) << "blocked a page's request for a resource of the program";
        info.block(true);
    }
}

} // namespace qzo
