#pragma once

#include <QString>

namespace qzo {

// The page scripts that take parameters, loaded by name and with their placeholders filled.
// Texts are placed as JSON string literals, booleans as true/false, numbers in invariant form.
class RuntimeWebViewScripts
{
public:
    static QString Bridge(const QString& routePrefix);
    // The all-keys relay of the browser's own script world.
    static QString PageKeyRelay(const QString& keyboardPrefix);
    // The keyboard-shortcut bridge of the browser's own script world.
    static QString KeyboardShortcutBridge(const QString& keyboardPrefix, const QString& addressBarPrefix);
    static QString ContextMenuSuppression(bool suppressed);
    static QString NativeCursorSuppression(const QString& styleId);
    static QString NativeCursorRestore(const QString& styleId);
    // kind: "line", "horizontalLine", "home", "end" or "page"; direction: -1, 0 or 1.
    static QString BrowserScroll(const QString& kind, int direction);
    static QString FocusNextElement(bool reverse);
    // Evaluates `code` in the page and answers its value as text (empty for none or an error).
    static QString Evaluate(const QString& code);
    static QString ControlModeState(bool locked);
    static QString AddressBarCaptureState(bool capture);
    static QString RestoreScroll(double x, double y);
    // The cursor tracker reporting with `prefix` (its placeholder sits inside a quoted string).
    static QString CursorTracker(const QString& prefix);
    // The page-text operations of the page engine object, answering with `prefix`.
    static QString PageText(const QString& prefix);
    // The selection watcher posting with `prefix`; the colours are CSS colour texts.
    static QString Selection(const QString& prefix, bool useCustomColors, const QString& foreground,
                             const QString& background);
    // An expression whose value is the text selected in the page now.
    static QString SelectionText();
    // The web view's message channel in the browser's own script world, talking to the channel
    // object `objectName`; texts of the page's world come as the document event `pageEvent`.
    static QString WebMessageChannel(const QString& objectName, const QString& pageEvent);
    // The page world's send function, which posts each text as the document event `pageEvent`.
    static QString PageMessagePost(const QString& pageEvent);

    // The invariant text forms placed into scripts.
    static QString ScriptBoolean(bool value);
    static QString ScriptInteger(int value);
    static QString ScriptNumber(double value);
    static QString ScriptString(const QString& text);
};

} // namespace qzo
