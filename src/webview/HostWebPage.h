#pragma once

#include <QUrl>
#include <QWebEnginePage>

namespace qzo {

// The page of one native web view. Reports every main-frame navigation as it
// starts (redirects included) and turns requests for a new window into the
// address that window was asked to show, so that the host can open it in place.
// Web content never reaches the program's own resources (InternalResourceNavigation).
class HostWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit HostWebPage(QWebEngineProfile* profile, QObject* parent = nullptr);

Q_SIGNALS:
    void NavigationStarting(const QUrl& url);
    void NewWindowRequested(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

} // namespace qzo
