#include "webview/manipulators/ScriptManipulator.h"

#include "core/WindowWaits.h"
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
    // The engine installation can finish after the web view is gone (its window closed meanwhile);
    // the script then has nowhere to run and the chain above ends instead of going on.
    QObject* const view = dynamic_cast<QObject*>(&m_handler);
    const QPointer<QObject> alive(view);
    co_await m_handler.EnsureQzoEngineAsync(EngineScript());
    if (view && !alive)
        throw WindowClosedError();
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
