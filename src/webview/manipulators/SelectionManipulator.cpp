/*
 * Carries the selection colours into the page script and the page's base64 reports back out as
 * SelectionChanged. Both directions share MessagePrefix, which GetScript hands to the script and
 * OnJavascriptMessage strips again.
 */
#include "webview/manipulators/SelectionManipulator.h"

#include "webview/RuntimeWebViewScripts.h"
#include "webview/manipulators/Base64Text.h"

namespace qzo {

SelectionManipulator::SelectionManipulator(IWebView2Handler& handler, bool useCustomColors, Color foreground,
                                           Color background, QObject* parent)
    : QObject(parent)
    , ScriptManipulator(handler)
    , m_useCustomColors(useCustomColors)
    , m_foreground(foreground)
    , m_background(background)
{
}

// Only stores the values; the page sees them once the script is applied again.
void SelectionManipulator::SetColors(bool useCustomColors, Color foreground, Color background)
{
    m_useCustomColors = useCustomColors;
    m_foreground = foreground;
    m_background = background;
}

std::optional<QString> SelectionManipulator::GetScript() const
{
    return RuntimeWebViewScripts::Selection(QString::fromLatin1(MessagePrefix), m_useCustomColors,
                                            CssColor(m_foreground), CssColor(m_background));
}

void SelectionManipulator::OnJavascriptMessage(const QString& message)
{
    const QLatin1String prefix(MessagePrefix);
    if (message.size() < prefix.size() || !message.startsWith(prefix, Qt::CaseSensitive))
        return;
    // "QZO_Selection_aGk=" emits "hi". A bare prefix or an undecodable payload still emits, with
    // the empty text.
    Q_EMIT SelectionChanged(this, Base64Text::Decode(message.mid(prefix.size())));
}

} // namespace qzo
