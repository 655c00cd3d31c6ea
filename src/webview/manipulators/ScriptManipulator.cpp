#include "webview/manipulators/ScriptManipulator.h"

#include "webview/WebViewScriptResources.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <cmath>

namespace qzo {

QCoro::Task<> ScriptManipulator::ApplyScriptAsync()
{
    std::optional<QString> script = GetScript();
    if (!script)
        co_return;
    // A host that is a Qt object may be destroyed while the engine installs: then nothing more is asked of it.
    const QPointer<QObject> host = dynamic_cast<QObject*>(&m_handler);
    const bool tracked = !host.isNull();
    IWebView2Handler& handler = m_handler;
    co_await handler.EnsureQzoEngineAsync(EngineScript());
    if (tracked && host.isNull())
        co_return;
    co_await handler.ExecuteScriptAsync(std::move(*script));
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
