/*
 * Builds the pair of document-creation scripts that carry page text across to the browser's script
 * world. The sending script and the channel script are generated with the same event name, so
 * changing that name for one of them alone breaks the link.
 */
#include "webview/WebMessageChannelScript.h"

#include "webview/RuntimeWebViewScripts.h"

#include <QFile>
#include <stdexcept>

namespace qzo {

QString WebMessageChannelScript::DefaultObjectName()
{
    return QStringLiteral("qzoWebMessages");
}

QString WebMessageChannelScript::PageMessageEventName()
{
    return QStringLiteral("qzo-page-message");
}

QList<QWebEngineScript> WebMessageChannelScript::Create(const QString& objectName)
{
    QFile client(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!client.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Qt's web-channel client script is missing from the resources.");
    }
    QWebEngineScript channel;
    channel.setName(QStringLiteral("qzo-web-message-channel"));
    // The client source goes first because the code after it relies on the client. The newline
    // keeps a closing line comment in the client from swallowing the first statement that follows.
    channel.setSourceCode(QString::fromUtf8(client.readAll()) + QLatin1Char('\n')
        + RuntimeWebViewScripts::WebMessageChannel(objectName, PageMessageEventName()));
    channel.setInjectionPoint(QWebEngineScript::DocumentCreation);
    channel.setWorldId(RelayWorld);
    channel.setRunsOnSubFrames(false);

    QWebEngineScript post;
    post.setName(QStringLiteral("qzo-page-message-post"));
    post.setSourceCode(RuntimeWebViewScripts::PageMessagePost(PageMessageEventName()));
    post.setInjectionPoint(QWebEngineScript::DocumentCreation);
    post.setWorldId(QWebEngineScript::MainWorld);
    post.setRunsOnSubFrames(false);
    return { channel, post };
}

} // namespace qzo
