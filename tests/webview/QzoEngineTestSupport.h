#pragma once

#include "webengine/PageScriptHarness.h"
#include "webview/WebViewScriptResources.h"

namespace qzo::test {

inline QString EngineScript()
{
    return WebViewScriptResources::Load(QStringLiteral("QzoEngine.js"));
}

// Loads `html` and installs the engine; answers whether both worked.
inline bool LoadWithEngine(PageScriptHarness& page, const QString& html)
{
    return page.LoadHtml(html) && page.Run(EngineScript()).isNull()
        && page.RunBool(QStringLiteral("window.Qzo.__qzoBootstrapInstalled === true"));
}

} // namespace qzo::test
