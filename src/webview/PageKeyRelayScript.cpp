#include "webview/PageKeyRelayScript.h"

#include "webview/RuntimeWebViewScripts.h"
#include "webview/WebMessageChannelScript.h"
#include "webview/WebViewScriptResources.h"

namespace qzo {

QString PageKeyRelayScript::Source()
{
    return RuntimeWebViewScripts::PageKeyRelay(KeyboardPrefix) + QLatin1Char('\n')
        + WebViewScriptResources::Load(QStringLiteral("KeyboardShortcutBridge.js"));
}

QWebEngineScript PageKeyRelayScript::Create()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("qzo-page-key-relay"));
    script.setSourceCode(Source());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(WebMessageChannelScript::RelayWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

} // namespace qzo
