#pragma once

#include <QString>
#include <QWebEngineScript>

namespace qzo {

// The document-creation script that gives every page of a web view its message channel to the
// browser: Qt's web-channel client plus window.chrome.webview.postMessage, which hands each text
// to the `postMessage(QString)` slot of the channel object registered under `objectName`.
class WebMessageChannelScript
{
public:
    static QString DefaultObjectName();

    // Throws when the web-channel client is missing from Qt's resources.
    static QWebEngineScript Create(const QString& objectName = DefaultObjectName());
};

} // namespace qzo
