#include "webview/WebMessageChannelScript.h"

#include "webview/RuntimeWebViewScripts.h"

#include <QFile>
#include <stdexcept>

namespace qzo {

QString WebMessageChannelScript::DefaultObjectName()
{
    return QStringLiteral("qzoWebMessages");
}

QWebEngineScript WebMessageChannelScript::Create(const QString& objectName)
{
    QFile client(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!client.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Qt's web-channel client script is missing from the resources.");
    }
    QWebEngineScript script;
    script.setName(QStringLiteral("qzo-web-message-channel"));
    script.setSourceCode(QString::fromUtf8(client.readAll()) + QLatin1Char('\n')
        + RuntimeWebViewScripts::WebMessageChannel(objectName));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

} // namespace qzo
