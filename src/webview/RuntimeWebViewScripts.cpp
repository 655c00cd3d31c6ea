/*
 * Builds page scripts by loading a script file and replacing its placeholders with values written
 * as JavaScript. The public builders pass Fill a file name and an ordered list of pairs, and the
 * Script... helpers turn each C++ value into script text. A placeholder that stands bare in the
 * file takes ScriptString, which brings its own quotes; one that already stands inside quotes
 * takes QuotedContent. Shared script parts are inserted as plain source through the same list.
 */
#include "webview/RuntimeWebViewScripts.h"

#include "webview/WebViewScriptResources.h"

#include "core/json/AotJsonUtilities.h"

#include <QList>
#include <QLocale>
#include <QPair>
#include <cmath>

namespace qzo {

namespace {

using Replacements = QList<QPair<QString, QString>>;

// Pairs are applied in list order, each to the whole text so far, so text inserted by an earlier
// pair is searched again for later placeholders. The order of a list is therefore part of its
// meaning.
QString Fill(const QString& fileName, const Replacements& replacements)
{
    QString text = WebViewScriptResources::Load(fileName);
    for (const auto& [placeholder, value] : replacements) {
        text.replace(placeholder, value, Qt::CaseSensitive);
    }
    return text;
}

// For a placeholder that stands inside a quoted string: the literal without its own quotes,
// escaped so that it can never end that string.
QString QuotedContent(const QString& text)
{
    // The literal always has at least its two quotes: ab is written as "ab", four characters, and
    // mid(1, 2) gives ab back. A null or empty text gives "" and so leaves nothing.
    const QString literal = RuntimeWebViewScripts::ScriptString(text);
    return literal.mid(1, literal.size() - 2);
}

} // namespace

QString RuntimeWebViewScripts::ScriptBoolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString RuntimeWebViewScripts::ScriptInteger(int value)
{
    return QString::number(value);
}

QString RuntimeWebViewScripts::ScriptNumber(double value)
{
    // NaN and infinity would be written as nan and inf, which a script reads as unknown names, so
    // they become 0.
    if (!std::isfinite(value)) {
        return QStringLiteral("0");
    }
    // Shortest text that reads back to the same double, always with "." (QString::number is invariant).
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString RuntimeWebViewScripts::ScriptString(const QString& text)
{
    // A missing text is written as the empty one, so that a script always receives a string.
    return AotJsonUtilities::Serialize<QString>(text.isNull() ? QStringLiteral("") : text);
}

QString RuntimeWebViewScripts::Bridge(const QString& routePrefix)
{
    return Fill(QStringLiteral("Bridge.js"),
        { { QStringLiteral("__QZO_ROUTE_CHANGED_PREFIX__"), ScriptString(routePrefix) } });
}

QString RuntimeWebViewScripts::PageKeyRelay(const QString& keyboardPrefix)
{
    return Fill(QStringLiteral("PageKeyRelay.js"),
        { { QStringLiteral("__QZO_KEYBOARD_PREFIX__"), ScriptString(keyboardPrefix) } });
}

// The prefixes have to be those of RelayMessagePrefixes, because IsRelayMessage compares the start
// of a message with letter case and would not recognise another spelling.
QString RuntimeWebViewScripts::KeyboardShortcutBridge(const QString& keyboardPrefix, const QString& addressBarPrefix)
{
    return Fill(QStringLiteral("KeyboardShortcutBridge.js"),
        { { QStringLiteral("__QZO_KEYBOARD_PREFIX__"), ScriptString(keyboardPrefix) },
            { QStringLiteral("__QZO_ADDRBAR_PREFIX__"), ScriptString(addressBarPrefix) } });
}

QString RuntimeWebViewScripts::ContextMenuSuppression(bool suppressed)
{
    return Fill(QStringLiteral("ContextMenuSuppression.js"),
        { { QStringLiteral("__QZO_CONTEXT_MENU_SUPPRESSED__"), ScriptBoolean(suppressed) } });
}

QString RuntimeWebViewScripts::NativeCursorSuppression(const QString& styleId)
{
    return Fill(QStringLiteral("NativeCursorSuppress.js"),
        { { QStringLiteral("__QZO_NATIVE_CURSOR_STYLE_ID__"), ScriptString(styleId) } });
}

// Fills the same placeholder as NativeCursorSuppression, so one styleId given to both reaches both
// scripts as the same literal.
QString RuntimeWebViewScripts::NativeCursorRestore(const QString& styleId)
{
    return Fill(QStringLiteral("NativeCursorRestore.js"),
        { { QStringLiteral("__QZO_NATIVE_CURSOR_STYLE_ID__"), ScriptString(styleId) } });
}

// The kind goes in as a quoted literal and the direction as a bare number, for example "line" and
// -1. Neither is checked here; other values reach the script as they are.
QString RuntimeWebViewScripts::BrowserScroll(const QString& kind, int direction)
{
    return Fill(QStringLiteral("BrowserScroll.js"),
        { { QStringLiteral("__QZO_SCROLL_KIND__"), ScriptString(kind) },
            { QStringLiteral("__QZO_SCROLL_DIRECTION__"), ScriptInteger(direction) } });
}

QString RuntimeWebViewScripts::FocusNextElement(bool reverse)
{
    return Fill(QStringLiteral("FocusNextElement.js"),
        { { QStringLiteral("__QZO_FOCUS_REVERSE__"), ScriptBoolean(reverse) } });
}

// The code goes in as one string literal, not as source, so quotes or line breaks in it cannot end
// the literal or change the script around it.
QString RuntimeWebViewScripts::Evaluate(const QString& code)
{
    return Fill(QStringLiteral("EvaluateScript.js"),
        { { QStringLiteral("__QZO_EVALUATE_SCRIPT__"), ScriptString(code) } });
}

QString RuntimeWebViewScripts::ControlModeState(bool locked)
{
    return Fill(QStringLiteral("ControlModeState.js"),
        { { QStringLiteral("__QZO_CONTROL_MODE_LOCKED__"), ScriptBoolean(locked) } });
}

QString RuntimeWebViewScripts::AddressBarCaptureState(bool capture)
{
    return Fill(QStringLiteral("AddressBarCaptureState.js"),
        { { QStringLiteral("__QZO_ADDRESS_BAR_CAPTURE__"), ScriptBoolean(capture) } });
}

QString RuntimeWebViewScripts::RestoreScroll(double x, double y)
{
    return Fill(QStringLiteral("RestoreScroll.js"),
        { { QStringLiteral("__QZO_SCROLL_X__"), ScriptNumber(x) },
            { QStringLiteral("__QZO_SCROLL_Y__"), ScriptNumber(y) } });
}

// The shared part goes in unescaped because it is source code. The prefix loses its quotes, since
// a second pair would close the string that its placeholder stands in.
QString RuntimeWebViewScripts::CursorTracker(const QString& prefix)
{
    return Fill(QStringLiteral("CursorTracker.js"),
        { { QStringLiteral("__QZO_PAGE_POST__"), WebViewScriptResources::Load(QStringLiteral("PagePost.js")) },
            { QStringLiteral("__QZO_CURSOR_PREFIX__"), QuotedContent(prefix) } });
}

// The scripts share their posting and selection-reading parts, inserted before the script's
// own placeholders are filled.
QString RuntimeWebViewScripts::PageText(const QString& prefix)
{
    // The placeholder QZO_PAGE_TEXT_PREFIX has no underscores around it and matches anywhere, also
    // within a longer name, so new names in the script must not contain it.
    return Fill(QStringLiteral("PageText.js"),
        { { QStringLiteral("__QZO_PAGE_POST__"), WebViewScriptResources::Load(QStringLiteral("PagePost.js")) },
            { QStringLiteral("QZO_PAGE_TEXT_PREFIX"), QuotedContent(prefix) } });
}

QString RuntimeWebViewScripts::Selection(const QString& prefix, bool useCustomColors, const QString& foreground,
                                         const QString& background)
{
    // Both shared parts come first, so the later pairs also fill placeholders inside them. The
    // colours are filled even when useCustomColors is false, which leaves no open placeholder in
    // the script.
    return Fill(QStringLiteral("Selection.js"),
        { { QStringLiteral("__QZO_PAGE_POST__"), WebViewScriptResources::Load(QStringLiteral("PagePost.js")) },
            { QStringLiteral("__QZO_SELECTION_READ__"), WebViewScriptResources::Load(QStringLiteral("SelectionRead.js")) },
            { QStringLiteral("QZO_SELECTION_PREFIX"), QuotedContent(prefix) },
            { QStringLiteral("QZO_USE_CUSTOM_SELECTION"), ScriptBoolean(useCustomColors) },
            { QStringLiteral("QZO_SELECTION_FOREGROUND"), QuotedContent(foreground) },
            { QStringLiteral("QZO_SELECTION_BACKGROUND"), QuotedContent(background) } });
}

// Inserts the same SelectionRead.js as Selection, so a change to that part affects both the
// watcher and this one-time read.
QString RuntimeWebViewScripts::SelectionText()
{
    return Fill(QStringLiteral("SelectionText.js"),
        { { QStringLiteral("__QZO_SELECTION_READ__"), WebViewScriptResources::Load(QStringLiteral("SelectionRead.js")) } });
}

QString RuntimeWebViewScripts::WebMessageChannel(const QString& objectName, const QString& pageEvent)
{
    return Fill(QStringLiteral("WebMessageChannel.js"),
        { { QStringLiteral("__QZO_CHANNEL_OBJECT__"), ScriptString(objectName) },
            { QStringLiteral("__QZO_PAGE_MESSAGE_EVENT__"), ScriptString(pageEvent) } });
}

// The pageEvent must equal the one given to WebMessageChannel, or the channel does not hear what
// this function posts.
QString RuntimeWebViewScripts::PageMessagePost(const QString& pageEvent)
{
    return Fill(QStringLiteral("PageMessagePost.js"),
        { { QStringLiteral("__QZO_PAGE_MESSAGE_EVENT__"), ScriptString(pageEvent) } });
}

} // namespace qzo
