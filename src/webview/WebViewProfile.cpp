/*
 * Creates web engine profiles and brings them to one common setup. Both creators end in Configure,
 * which adds the request interceptor, the page settings and the start-up scripts, so a persistent
 * and an off-the-record profile differ only in storage. Configure can run again on the same
 * profile without doubling the interceptor or the scripts.
 */
#include "webview/WebViewProfile.h"

#include "webview/InternalResourceRequestInterceptor.h"
#include "webview/PageKeyRelayScript.h"
#include "webview/PageMessageChannel.h"
#include "webview/WebMessageChannelScript.h"

#include <QDir>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace qzo {

QWebEngineProfile* WebViewProfile::CreatePersistent(const QString& storageFolder, QObject* parent)
{
    QDir().mkpath(storageFolder);
    auto* profile = new QWebEngineProfile(QStringLiteral("QzoLexora"), parent);
    profile->setPersistentStoragePath(storageFolder);
    profile->setCachePath(QDir(storageFolder).filePath(QStringLiteral("Cache")));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    Configure(profile);
    return profile;
}

QWebEngineProfile* WebViewProfile::CreateOffTheRecord(QObject* parent)
{
    // A profile built without a storage name is off the record in Qt, so no paths or cookie policy
    // are set here.
    auto* profile = new QWebEngineProfile(parent);
    Configure(profile);
    return profile;
}

void WebViewProfile::Configure(QWebEngineProfile* profile)
{
    // The interceptor is looked up among the profile's direct children, so a repeated call keeps
    // the one already in place.
    if (!profile->findChild<InternalResourceRequestInterceptor*>(QString(), Qt::FindDirectChildrenOnly))
        profile->setUrlRequestInterceptor(new InternalResourceRequestInterceptor(profile));
    QWebEngineSettings* settings = profile->settings();
    // Converted documents and the built-in pages show images and follow links to files
    // beside them, which the engine allows a local page only with file access on.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);

    QWebEngineScriptCollection* scripts = profile->scripts();
    QList<QWebEngineScript> bootstrap =
        WebMessageChannelScript::Create(QString::fromLatin1(PageMessageChannel::PublishedName));
    bootstrap.append(PageKeyRelayScript::Create());
    // Scripts of the same name are removed before the insert, because the collection accepts
    // duplicates and each copy would run in every page.
    for (const QWebEngineScript& script : bootstrap) {
        for (const QWebEngineScript& existing : scripts->find(script.name()))
            scripts->remove(existing);
        scripts->insert(script);
    }
}

} // namespace qzo
