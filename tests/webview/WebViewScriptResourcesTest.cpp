/*
 * Checks how page scripts are found by file name and how their placeholders are filled.
 * WebViewScriptResources::Load gives the raw text with its placeholders still in it, while the
 * RuntimeWebViewScripts functions return script text with the arguments written in as literals.
 * The tests only search and compare the resulting strings; no web page runs them. Names() drives
 * the two loops over the carried scripts, so a newly added script is covered by them without being
 * listed in the loops.
 */
#include "webview/PageKeyRelayScript.h"
#include "webview/RelayMessagePrefixes.h"
#include "webview/RuntimeWebViewScripts.h"
#include "webview/WebViewScriptResources.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace qzo {
namespace {

// Finding the placeholder in the loaded text shows that Load returns the script unfilled. The
// other spellings must give exactly the same text, so letter case and leading folders play no part
// in the lookup.
TEST(WebViewScriptResources, LoadFindsAScriptIgnoringLetterCaseAndFolders)
{
    const QString exact = WebViewScriptResources::Load(QStringLiteral("Bridge.js"));
    EXPECT_TRUE(exact.contains(QStringLiteral("__QZO_ROUTE_CHANGED_PREFIX__")));
    EXPECT_EQ(WebViewScriptResources::Load(QStringLiteral("bridge.JS")), exact);
    EXPECT_EQ(WebViewScriptResources::Load(QStringLiteral("Core/Webview/Scripts/Bridge.js")), exact);
    // A longer file name that merely ends the same way is another script.
    EXPECT_NE(WebViewScriptResources::Load(QStringLiteral("KeyboardShortcutBridge.js")), exact);
}

// An unknown name throws instead of giving an empty script. The name "ridge.js" is the tail of
// "Bridge.js", so it shows that a match has to cover the whole file name; a plain ends-with
// comparison would wrongly accept it.
TEST(WebViewScriptResources, MissingScriptIsAnError)
{
    EXPECT_THROW(WebViewScriptResources::Load(QStringLiteral("NoSuchScript.js")), ScriptResourceMissingError);
    EXPECT_THROW(WebViewScriptResources::Load(QString()), ScriptResourceMissingError);
    EXPECT_THROW(WebViewScriptResources::Load(QStringLiteral("ridge.js")), ScriptResourceMissingError);
}

// Every script the program carries, filled as it is run; none may keep a placeholder.
TEST(RuntimeWebViewScripts, EveryPlaceholderOfEveryScriptIsFilled)
{
    // The keys must be spelled exactly as Names() reports them, because the map lookup is
    // case-sensitive. The argument values hardly matter here; they only have to replace the
    // placeholders.
    const QMap<QString, QString> filled {
        { QStringLiteral("AddressBarCaptureState.js"), RuntimeWebViewScripts::AddressBarCaptureState(true) },
        { QStringLiteral("Bridge.js"), RuntimeWebViewScripts::Bridge(QStringLiteral("QZO_ROUTE_")) },
        { QStringLiteral("BrowserScroll.js"), RuntimeWebViewScripts::BrowserScroll(QStringLiteral("line"), 1) },
        { QStringLiteral("ContextMenuSuppression.js"), RuntimeWebViewScripts::ContextMenuSuppression(true) },
        { QStringLiteral("ControlModeState.js"), RuntimeWebViewScripts::ControlModeState(false) },
        { QStringLiteral("CursorTracker.js"), RuntimeWebViewScripts::CursorTracker(QStringLiteral("QZO_Cursor_")) },
        { QStringLiteral("EvaluateScript.js"), RuntimeWebViewScripts::Evaluate(QStringLiteral("1 + 1")) },
        { QStringLiteral("FocusNextElement.js"), RuntimeWebViewScripts::FocusNextElement(false) },
        { QStringLiteral("KeyboardShortcutBridge.js"),
            RuntimeWebViewScripts::KeyboardShortcutBridge(QStringLiteral("QZO_KEYBOARD_"), QStringLiteral("QZO_ADDRBAR_")) },
        { QStringLiteral("PageKeyRelay.js"), RuntimeWebViewScripts::PageKeyRelay(QStringLiteral("QZO_KEYBOARD_")) },
        { QStringLiteral("PageMessagePost.js"), RuntimeWebViewScripts::PageMessagePost(QStringLiteral("e")) },
        { QStringLiteral("NativeCursorRestore.js"), RuntimeWebViewScripts::NativeCursorRestore(QStringLiteral("id")) },
        { QStringLiteral("NativeCursorSuppress.js"), RuntimeWebViewScripts::NativeCursorSuppression(QStringLiteral("id")) },
        { QStringLiteral("PageText.js"), RuntimeWebViewScripts::PageText(QStringLiteral("QZO_PageText_")) },
        { QStringLiteral("RestoreScroll.js"), RuntimeWebViewScripts::RestoreScroll(1, 2) },
        { QStringLiteral("SelectionText.js"), RuntimeWebViewScripts::SelectionText() },
        { QStringLiteral("Selection.js"), RuntimeWebViewScripts::Selection(QStringLiteral("QZO_Selection_"), true,
                                              QStringLiteral("rgba(0, 0, 0, 1)"), QStringLiteral("rgba(1, 1, 1, 1)")) },
        { QStringLiteral("WebMessageChannel.js"), RuntimeWebViewScripts::WebMessageChannel(QStringLiteral("o"), QStringLiteral("e")) },
    };
    // A placeholder: two underscores, "QZO_", a name in capitals, two underscores.
    const QRegularExpression placeholder(QStringLiteral("__QZO_[A-Z0-9_]*[A-Z0-9]__"));
    // A script with no entry in the map is checked in its raw form. One without placeholders
    // passes that way, but one that has a placeholder fails until an entry with its filled text is
    // added above.
    for (const QString& name : WebViewScriptResources::Names()) {
        // The fallback argument is evaluated for each name, even when the map has an entry, so
        // this also proves that Load accepts each name that Names() lists.
        const QString text = filled.value(name, WebViewScriptResources::Load(name));
        EXPECT_FALSE(text.isEmpty()) << name.toStdString();
        EXPECT_FALSE(placeholder.match(text).hasMatch()) << name.toStdString() << " keeps "
            << placeholder.match(text).captured().toStdString();
    }
}

// The key relays' prefixes live in one place: no page script spells them out, the relays are filled
// with them when loaded, and the channel's filter goes by the same ones. Renaming them there
// renames them everywhere.
TEST(RuntimeWebViewScripts, TheKeyRelaysTakeTheirPrefixesFromOnePlace)
{
    const QRegularExpression placeholder(QStringLiteral("__QZO_[A-Z0-9_]*[A-Z0-9]__"));
    for (const QString& name : WebViewScriptResources::Names()) {
        // Placeholders are removed before the search because their names may contain a prefix: a
        // placeholder like __QZO_KEYBOARD_PREFIX__ includes the text QZO_KEYBOARD_ and would be
        // reported although nothing is spelled out.
        const QString text = WebViewScriptResources::Load(name).remove(placeholder);
        for (const QString& prefix : {RelayMessagePrefixes::Keyboard(), RelayMessagePrefixes::AddressBar()})
            EXPECT_FALSE(text.contains(prefix)) << name.toStdString() << " spells out " << prefix.toStdString();
    }
    // The combined relay source is searched for each prefix in its quoted literal form, so a
    // prefix that is only part of a longer string is not counted. The keyboard prefix must occur
    // twice and the address bar prefix once; adding or dropping a relay changes these counts.
    const QString relays = PageKeyRelayScript::Source();
    EXPECT_EQ(relays.count(RuntimeWebViewScripts::ScriptString(RelayMessagePrefixes::Keyboard())), 2) << "both relays";
    EXPECT_EQ(relays.count(RuntimeWebViewScripts::ScriptString(RelayMessagePrefixes::AddressBar())), 1);
    EXPECT_TRUE(RelayMessagePrefixes::IsRelayMessage(RelayMessagePrefixes::Keyboard() + QStringLiteral("{}")));
    EXPECT_TRUE(RelayMessagePrefixes::IsRelayMessage(RelayMessagePrefixes::AddressBar() + QStringLiteral("{}")));
    // The prefix comparison is case-sensitive: a lower-case copy of the keyboard prefix is not
    // taken for a relay message.
    EXPECT_FALSE(RelayMessagePrefixes::IsRelayMessage(RelayMessagePrefixes::Keyboard().toLower() + QStringLiteral("{}")));
}

TEST(RuntimeWebViewScripts, ArgumentsAreWrittenAsScriptLiterals)
{
    // A missing text becomes the empty string literal.
    EXPECT_TRUE(RuntimeWebViewScripts::Evaluate(QString()).contains(QStringLiteral("eval(\"\")")));
    EXPECT_TRUE(RuntimeWebViewScripts::PageKeyRelay(QString()).contains(QStringLiteral("keyboardPrefix = \"\";")));
    EXPECT_TRUE(RuntimeWebViewScripts::NativeCursorSuppression(QString()).contains(QStringLiteral("styleId = \"\";")));

    // Texts can never end their literal or the script around it.
    EXPECT_EQ(RuntimeWebViewScripts::ScriptString(QStringLiteral("a\"b'c</script>\\\n\u2028+&`é")),
        QStringLiteral("\"a\\u0022b\\u0027c\\u003C/script\\u003E\\\\\\n\\u2028\\u002B\\u0026\\u0060\\u00E9\""));
    const QString cursor = RuntimeWebViewScripts::CursorTracker(QStringLiteral("QZO_Cursor_"));
    EXPECT_TRUE(cursor.contains(QStringLiteral("var prefix = 'QZO_Cursor_';")));
    EXPECT_TRUE(RuntimeWebViewScripts::CursorTracker(QStringLiteral("x'y")).contains(QStringLiteral("'x\\u0027y'")));

    // Numbers and booleans are written bare, without quotes, so the script receives a real number
    // or boolean and not a string.
    EXPECT_TRUE(RuntimeWebViewScripts::BrowserScroll(QStringLiteral("line"), -1).contains(QStringLiteral("direction = -1;")));
    EXPECT_TRUE(RuntimeWebViewScripts::FocusNextElement(true).contains(QStringLiteral("reverse = true;")));
}

// A decimal comma would change the meaning of a script: 12.5 written as 12,5 would turn
// scrollTo(12.5, 300) into a call with three arguments.
TEST(RuntimeWebViewScripts, NumbersAreInvariantWhateverTheLocale)
{
    // A default-constructed QLocale takes on the current default, which is what makes the restore
    // below possible.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString script = RuntimeWebViewScripts::RestoreScroll(12.5, 300);
    // The default locale is shared by the whole process, so it is put back before the expectations
    // run and later tests do not inherit the German one.
    QLocale::setDefault(previous);
    EXPECT_TRUE(script.contains(QStringLiteral("window.scrollTo(12.5, 300);"))) << script.toStdString();
    // The sum is not exactly 0.3, and the 17 digits are needed to read the same double back. Whole
    // numbers get no decimal point, and NaN is written as 0.
    EXPECT_EQ(RuntimeWebViewScripts::ScriptNumber(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(RuntimeWebViewScripts::ScriptNumber(-4), QStringLiteral("-4"));
    EXPECT_EQ(RuntimeWebViewScripts::ScriptNumber(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0"));
}

} // namespace
} // namespace qzo
