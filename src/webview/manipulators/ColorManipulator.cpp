/*
 * Builds the setColors call that recolours or resets the page. The constructor decides the form:
 * one stores both colours, the other sets m_reset and leaves them empty, and GetScript turns that
 * state into script text.
 */
#include "webview/manipulators/ColorManipulator.h"

#include "core/json/AotJsonUtilities.h"

namespace qzo {

namespace {
const QLatin1String FlushNow(" window.Qzo.__qzoFlushColorQueueNow();");
}

ColorManipulator::ColorManipulator(IWebView2Handler& handler, const Color& foreground, const Color& background,
                                   bool immediate)
    : ScriptManipulator(handler), m_foreground(foreground), m_background(background), m_immediate(immediate)
{
}

ColorManipulator::ColorManipulator(IWebView2Handler& handler, bool immediate)
    : ScriptManipulator(handler), m_reset(true), m_immediate(immediate)
{
}

std::optional<QString> ColorManipulator::GetScript() const
{
    QString script;
    if (m_reset) {
        script = QStringLiteral("window.Qzo.setColors(null, null);");
    } else {
        // Neither constructor leads here; the check keeps the dereferences below valid.
        if (!m_foreground || !m_background)
            return std::nullopt;
        script = QStringLiteral("window.Qzo.setColors(") + AotJsonUtilities::Serialize(CssColor(*m_foreground))
                 + QStringLiteral(", ") + AotJsonUtilities::Serialize(CssColor(*m_background)) + QStringLiteral(");");
    }
    // Appended last, so the flush runs after setColors within the same script.
    if (m_immediate)
        script += FlushNow;
    return script;
}

} // namespace qzo
