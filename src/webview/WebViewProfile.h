#pragma once

#include <QString>

class QObject;
class QWebEngineProfile;

namespace qzo {

// Builds the web engine profile every web view of the host shares.
class WebViewProfile
{
public:
    // The profile folder name inside the local folder.
    static constexpr const char* FolderName = "WebView2";

    // A persistent profile whose storage and cache live in `storageFolder` (created
    // when missing), configured by Configure.
    static QWebEngineProfile* CreatePersistent(const QString& storageFolder, QObject* parent);
    // A profile that keeps nothing on disk, configured the same way.
    static QWebEngineProfile* CreateOffTheRecord(QObject* parent);

    // Page settings and the page-message bootstrap script. Local pages may reach the
    // files beside them but no remote address; the built-in PDF viewer is on; web content
    // cannot load the program's own resources.
    static void Configure(QWebEngineProfile* profile);
};

} // namespace qzo
