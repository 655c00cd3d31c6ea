#include "webview/manipulators/ScriptManipulator.h"

#include "webview/WebViewScriptResources.h"

#include <QLocale>
#include <cmath>

namespace qzo {

QCoro::Task<> ScriptManipulator::ApplyScriptAsync()
{
    std::optional<QString> script = GetScript();
    if (!script)
        co_return;
    co_await m_handler.EnsureQzoEngineAsync(EngineScript());
    co_await m_handler.ExecuteScriptAsync(std::move(*script));
}

QString ScriptManipulator::CssColor(const Color& color)
{
    const double alpha = std::round(color.A / 255.0 * 1000.0) / 1000.0;
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(int(color.R))
        .arg(int(color.G))
        .arg(int(color.B))
        .arg(QString::number(alpha, 'g', QLocale::FloatingPointShortest));
}

const QString& ScriptManipulator::EngineScript()
{
    static const QString script = WebViewScriptResources::Load(QStringLiteral("QzoEngine.js"));
    return script;
}

} // namespace qzo
