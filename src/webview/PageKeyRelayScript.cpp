/*
 * Joins the two relay scripts into one source and wraps it as a named script for the top document,
 * in the world where the message channel is published.
 */
#include "webview/PageKeyRelayScript.h"

#include "webview/RelayMessagePrefixes.h"
#include "webview/RuntimeWebViewScripts.h"
#include "webview/WebMessageChannelScript.h"

namespace qzo {

QString PageKeyRelayScript::Source()
{
    // The newline keeps a line comment at the end of the first script from swallowing the second.
    return RuntimeWebViewScripts::PageKeyRelay(RelayMessagePrefixes::Keyboard()) + QLatin1Char('\n')
        + RuntimeWebViewScripts::KeyboardShortcutBridge(RelayMessagePrefixes::Keyboard(), RelayMessagePrefixes::AddressBar());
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
