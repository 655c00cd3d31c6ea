#pragma once

#include "core/Color.h"
#include "webview/IWebView2Handler.h"

#include <QColor>
#include <QString>
#include <QCoro/QCoroTask>
#include <optional>

namespace qzo {

// Turns one browser setting into one script for the current page. Applying makes sure the page
// engine is installed, then runs the script; a manipulator without a script does nothing at all.
class ScriptManipulator
{
public:
    explicit ScriptManipulator(IWebView2Handler& handler) : m_handler(handler) {}
    virtual ~ScriptManipulator() = default;
    ScriptManipulator(const ScriptManipulator&) = delete;
    ScriptManipulator& operator=(const ScriptManipulator&) = delete;

    // The script to run, or none. An empty text is a script (the engine is still installed).
    virtual std::optional<QString> GetScript() const = 0;

    QCoro::Task<> ApplyScriptAsync();

    // "rgba(r, g, b, a)" with the alpha as a fraction of 255, at most three decimals, "." always.
    static QString CssColor(const Color& color);
    static QString CssColor(const QColor& color) { return CssColor(Color::FromQColor(color)); }
    // The page engine's script text, read once.
    static const QString& EngineScript();

protected:
    IWebView2Handler& Handler() const { return m_handler; }

private:
    IWebView2Handler& m_handler;
};

} // namespace qzo
