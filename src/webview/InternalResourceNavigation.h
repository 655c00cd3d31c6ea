#pragma once

#include <QUrl>
#include <QWebEnginePage>

namespace qzo {

// The program's own resources ("qrc:") stay the program's: the view shows one only when the
// program itself opens it (and when it is reloaded or reached again through the history, which
// holds only what was opened). Navigations that web content starts - links, forms, scripts,
// redirects, frames, new windows - never reach them.
class InternalResourceNavigation
{
public:
    static bool IsInternalResource(const QUrl& url);

    static bool IsAllowed(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame);
};

} // namespace qzo
