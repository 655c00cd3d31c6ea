/*
 * Refuses a navigation to a qrc address unless it happens in the main frame and its type is typed,
 * reload or back/forward; an address of another scheme passes before frame and type are looked at.
 */
#include "webview/InternalResourceNavigation.h"

namespace qzo {

bool InternalResourceNavigation::IsInternalResource(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0;
}

bool InternalResourceNavigation::IsAllowed(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame)
{
    if (!IsInternalResource(url))
        return true;
    if (!isMainFrame)
        return false;
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
    case QWebEnginePage::NavigationTypeReload:
    case QWebEnginePage::NavigationTypeBackForward:
        return true;
    case QWebEnginePage::NavigationTypeLinkClicked:
    case QWebEnginePage::NavigationTypeFormSubmitted:
    case QWebEnginePage::NavigationTypeRedirect:
    case QWebEnginePage::NavigationTypeOther:
        return false;
    }
    // A type value that the switch does not name ends here and is refused.
    return false;
}

} // namespace qzo
