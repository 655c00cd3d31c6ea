#include "webview/HostWebPage.h"

#include "webview/InternalResourceNavigation.h"

#include <QLoggingCategory>

namespace qzo {

namespace {

Q_LOGGING_CATEGORY(lcHostPage, "qzo.webview.page")

// Stands in for the window a page asked for; the first address it is sent to is
// handed to the host, and nothing is ever shown in it.
class NewWindowCatcher : public QWebEnginePage
{
public:
    NewWindowCatcher(QWebEngineProfile* profile, HostWebPage* opener)
        : QWebEnginePage(profile, opener)
        , m_opener(opener)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame)
            return false;
        if (!url.isEmpty() && url.toString() != QLatin1String("about:blank") && !m_handled) {
            m_handled = true;
            // The program's own resources are never opened for a page.
            if (InternalResourceNavigation::IsInternalResource(url))
                qCWarning(lcHostPage) << "refused a new window on a resource of the program";
            else
                Q_EMIT m_opener->NewWindowRequested(url);
            deleteLater();
        }
        return false;
    }

private:
    HostWebPage* m_opener;
    bool m_handled = false;
};

} // namespace

HostWebPage::HostWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
}

bool HostWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!InternalResourceNavigation::IsAllowed(url, type, isMainFrame)) {
        qCWarning(lcHostPage) << "refused a navigation of web content to a resource of the program";
        return false;
    }
    if (isMainFrame)
        Q_EMIT NavigationStarting(url);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage* HostWebPage::createWindow(WebWindowType)
{
    return new NewWindowCatcher(profile(), this);
}

} // namespace qzo
