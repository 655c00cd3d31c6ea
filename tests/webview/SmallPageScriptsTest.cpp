/*
 * Runs the small page scripts in a real page and checks what they return and what they leave
 * behind. Each test loads a short document, runs a script one or more times and then reads the
 * page with a second script. Several scripts keep state on the window or in a marker or style
 * element, so the tests also repeat them, disturb them or undo them. Within a test the runs build
 * on each other, and their order is part of the expected values.
 */
#include "webengine/PageScriptHarness.h"
#include "webview/RuntimeWebViewScripts.h"
#include "webview/WebViewScriptResources.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::PageScriptHarness;

TEST(EvaluateScript, AnswersTheValueAsTextAndNothingOnUndefinedOrError)
{
    PageScriptHarness page;
    ASSERT_TRUE(page.LoadHtml(QStringLiteral("<title>T</title><p>x</p>")));
    // The code runs as a whole program whose last expression is the answer, as in the case that
    // declares a variable first. That case also carries both kinds of quotes and a closing script
    // tag, which must survive being placed inside another script. Errors at run time and in the
    // syntax give empty text alike, and an object is answered by its ordinary string conversion.
    const QList<QPair<QString, QString>> cases {
        { QStringLiteral("6 * 7"), QStringLiteral("42") },
        { QStringLiteral("document.title"), QStringLiteral("T") },
        { QStringLiteral("var a = 'quote \" and \\' and </script>'; a"), QStringLiteral("quote \" and ' and </script>") },
        { QStringLiteral("undefined"), QString() },
        { QStringLiteral("null"), QString() },
        { QStringLiteral("throw new Error('x')"), QString() },
        { QStringLiteral("this is not javascript"), QString() },
        { QStringLiteral("({ a: 1 })"), QStringLiteral("[object Object]") },
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(page.RunText(RuntimeWebViewScripts::Evaluate(code)), expected) << code.toStdString();
    }
}

// The candidates are a, b and c. Left out are the button with display none, the disabled one, the
// span with a negative tabindex and the button with zero opacity; if one of them were taken, the
// sequence of ids below would shift.
TEST(FocusNextElement, CyclesThroughVisibleCandidatesAndWraps)
{
    PageScriptHarness page;
    ASSERT_TRUE(page.LoadHtml(QStringLiteral(
        "<button id=a>a</button><button id=hidden style='display:none'>h</button>"
        "<input id=b><button id=off disabled>d</button><a id=c href='#x'>c</a>"
        "<span id=neg tabindex=-1>n</span><div><button id=faded style='opacity:0'>f</button></div>")));
    const QString forward = RuntimeWebViewScripts::FocusNextElement(false);
    const QString backward = RuntimeWebViewScripts::FocusNextElement(true);
    // Asks the page which element has the focus, so a script that returned true without moving it
    // would be noticed.
    const auto focused = [&] { return page.RunText(QStringLiteral("document.activeElement.id")); };

    EXPECT_TRUE(page.RunBool(forward));
    EXPECT_EQ(focused(), QStringLiteral("a"));
    EXPECT_TRUE(page.RunBool(forward));
    EXPECT_EQ(focused(), QStringLiteral("b"));
    EXPECT_TRUE(page.RunBool(forward));
    EXPECT_EQ(focused(), QStringLiteral("c"));
    EXPECT_TRUE(page.RunBool(forward));
    EXPECT_EQ(focused(), QStringLiteral("a")) << "from the last candidate forward wraps to the first";
    EXPECT_TRUE(page.RunBool(backward));
    EXPECT_EQ(focused(), QStringLiteral("c"));

    ASSERT_TRUE(page.LoadHtml(QStringLiteral("<p>text only</p><button style='visibility:hidden'>x</button>")));
    // With no candidate at all the script answers false, which tells its caller that the focus did
    // not move inside the page.
    EXPECT_FALSE(page.RunBool(forward));
}

TEST(ContextMenuSuppression, LeavesAtMostOneListenerAndCanBeUndone)
{
    PageScriptHarness page;
    ASSERT_TRUE(page.LoadHtml(QStringLiteral("<p id=p>x</p>")));
    // A counting handler in the place of the script's own one.
    page.Run(QStringLiteral("window.calls = 0; window.__qzoContextMenuSuppressionHandler = "
                            "function (e) { window.calls++; e.preventDefault(); };"));
    // The event has to be cancelable, or defaultPrevented would stay false whatever a handler did,
    // and it bubbles so that a listener above the paragraph receives it.
    const QString open = QStringLiteral(
        "(function () { var e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });"
        "  document.getElementById('p').dispatchEvent(e); return e.defaultPrevented; })()");

    page.Run(RuntimeWebViewScripts::ContextMenuSuppression(true));
    page.Run(RuntimeWebViewScripts::ContextMenuSuppression(true));
    EXPECT_TRUE(page.RunBool(open));
    // Suppression was switched on twice but the handler ran once, so there is a single listener to
    // take away again.
    EXPECT_EQ(page.Run(QStringLiteral("window.calls")).toInt(), 1);

    page.Run(RuntimeWebViewScripts::ContextMenuSuppression(false));
    EXPECT_FALSE(page.RunBool(open));
    // The count staying at 1 proves that the handler was removed, not merely that it stopped
    // preventing the menu.
    EXPECT_EQ(page.Run(QStringLiteral("window.calls")).toInt(), 1);
}

// Each tick advances a sequence number and answers its parity: 1, 0, 1 for the first three ticks.
// The fourth, after the disturbance, answers 0 and leaves the sequence at 4, so repairing the
// marker does not disturb the alternation.
TEST(RuntimeVisualWatchdogTick, AlternatesAndRestoresItsMarker)
{
    PageScriptHarness page;
    ASSERT_TRUE(page.LoadHtml(QStringLiteral("<p>x</p>")));
    const QString tick = QStringLiteral("RuntimeVisualWatchdogTick.js");
    QStringList positions;
    for (int i = 0; i < 3; ++i) {
        positions << page.RunResource(tick).toString();
    }
    EXPECT_EQ(positions, (QStringList { QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1") }));

    // The page or the engine disturbs the marker; the next tick puts its look back.
    page.Run(QStringLiteral("var m = document.getElementById('__qzo_visual_watchdog_marker');"
                            "m.style.setProperty('background-color', 'red', 'important'); m.style.display = 'none';"
                            "m.setAttribute('data-qzo-color-text', 'true'); m.setAttribute('aria-hidden', 'false');"));
    EXPECT_EQ(page.RunResource(tick).toString(), QStringLiteral("0"));
    // Position 0 is the green marker. The display, the colour attribute and aria-hidden were all
    // changed above and are back, and the final 1 shows that the marker was repaired and not added
    // a second time.
    EXPECT_EQ(page.RunText(QStringLiteral(
                  "var m = document.getElementById('__qzo_visual_watchdog_marker'); var s = getComputedStyle(m);"
                  "[s.backgroundColor, s.display, s.position, s.zIndex, m.hasAttribute('data-qzo-color-text'),"
                  " m.getAttribute('aria-hidden'), m.getAttribute('data-qzo-internal'),"
                  " document.querySelectorAll('#__qzo_visual_watchdog_marker').length].join('|')")),
        QStringLiteral("rgb(0, 255, 0)|block|fixed|2147483647|false|true|visual-watchdog|1"));
    EXPECT_EQ(page.Run(QStringLiteral("window.__qzoRuntimeVisualSequence")).toInt(), 4);
}

// Styles of the document do not reach into a shadow tree, so hiding the pointer has to deal with
// existing trees and with those attached later. Restoring must undo both and also stop acting on
// new trees.
TEST(NativeCursorScripts, HideThePointerInShadowTreesAttachedLaterUntilRestored)
{
    PageScriptHarness page;
    ASSERT_TRUE(page.LoadHtml(QStringLiteral(
        "<div id=early></div><script>document.getElementById('early').attachShadow({mode:'open'}).innerHTML"
        " = '<span>in shadow</span>';</script>")));
    const QString id = QStringLiteral("qzo-native-cursor-hidden-style");
    page.Run(RuntimeWebViewScripts::NativeCursorSuppression(id));
    page.Run(RuntimeWebViewScripts::NativeCursorSuppression(id)); // harmless twice

    // Creates a host and its shadow tree and reads the cursor in the same script run. A
    // suppression that waited for a later task would be too late for this reading.
    const QString attachLater = QStringLiteral(
        "(function (id) { var host = document.createElement('div'); host.id = id; document.body.appendChild(host);"
        "  var root = host.attachShadow({ mode: 'open' }); root.innerHTML = '<b>late</b>';"
        "  return getComputedStyle(root.querySelector('b')).cursor; })");
    EXPECT_EQ(page.RunText(attachLater + QStringLiteral("('late1')")), QStringLiteral("none"));
    EXPECT_EQ(page.RunText(QStringLiteral(
                  "[getComputedStyle(document.body).cursor, document.body.style.getPropertyPriority('cursor'),"
                  " getComputedStyle(document.getElementById('early').shadowRoot.querySelector('span')).cursor,"
                  " document.querySelectorAll('style[data-qzo-native-cursor]').length].join('|')")),
        QStringLiteral("none|important|none|1"));

    page.Run(RuntimeWebViewScripts::NativeCursorRestore(id));
    // A tree attached after the restoration keeps its normal cursor, so the handling of new trees
    // has ended too. The check below covers the trees that had been hidden, including late1.
    EXPECT_EQ(page.RunText(attachLater + QStringLiteral("('late2')")), QStringLiteral("auto"));
    EXPECT_EQ(page.RunText(QStringLiteral(
                  "[getComputedStyle(document.body).cursor,"
                  " getComputedStyle(document.getElementById('early').shadowRoot.querySelector('span')).cursor,"
                  " getComputedStyle(document.getElementById('late1').shadowRoot.querySelector('b')).cursor,"
                  " document.querySelectorAll('style[data-qzo-native-cursor]').length].join('|')")),
        QStringLiteral("auto|auto|auto|0"));
}

TEST(ScrollScripts, ScrollByLinePageAndToEitherEndAtOnce)
{
    PageScriptHarness page; // 800 x 600: a line is 72 px, a page 516 px
    // The smooth scrolling asked for by the page would still be under way when the offset is read,
    // so exact offsets show that the scripts jump.
    ASSERT_TRUE(page.LoadHtml(QStringLiteral(
        "<style>html { scroll-behavior: smooth; }</style><div style='height:5000px;width:3000px'></div>")));
    const auto scrolled = [&](const QString& script) {
        page.Run(script);
        return page.RunText(QStringLiteral("window.scrollX + ',' + window.scrollY"));
    };
    // The calls add up: 72 for a line, 72 + 516 = 588 after a page, and 588 - 72 = 516 after a
    // line back. The horizontal line moves only x by 96, and home then resets y while keeping x.
    EXPECT_EQ(scrolled(RuntimeWebViewScripts::BrowserScroll(QStringLiteral("line"), 1)), QStringLiteral("0,72"));
    EXPECT_EQ(scrolled(RuntimeWebViewScripts::BrowserScroll(QStringLiteral("page"), 1)), QStringLiteral("0,588"));
    EXPECT_EQ(scrolled(RuntimeWebViewScripts::BrowserScroll(QStringLiteral("line"), -1)), QStringLiteral("0,516"));
    EXPECT_EQ(scrolled(RuntimeWebViewScripts::BrowserScroll(QStringLiteral("horizontalLine"), 1)), QStringLiteral("96,516"));
    EXPECT_EQ(scrolled(RuntimeWebViewScripts::BrowserScroll(QStringLiteral("home"), 1)), QStringLiteral("96,0"));
    const QString atEnd = scrolled(RuntimeWebViewScripts::BrowserScroll(QStringLiteral("end"), 0));
    // The exact end depends on margins and scroll bars, so it is compared with the point where the
    // browser itself stops a scroll that goes too far. Content of 5000 px less the 600 px view
    // leaves a little over 4400, hence the beginning with 44.
    EXPECT_EQ(atEnd, scrolled(QStringLiteral("window.scrollTo(window.scrollX, 1e9)")));
    EXPECT_TRUE(atEnd.startsWith(QStringLiteral("96,44"))) << atEnd.toStdString();
    // Six scroll scripts ran and each raised the input sequence by one; the plain scrollTo above
    // does not count.
    EXPECT_EQ(page.Run(QStringLiteral("window.__qzoRuntimeInputSequence")).toInt(), 6);

    EXPECT_EQ(scrolled(RuntimeWebViewScripts::RestoreScroll(40, 300)), QStringLiteral("40,300"));
    // The probe answers a number too large for 32 bits as text, hence the conversion to a 64-bit
    // value.
    EXPECT_GT(page.RunResource(QStringLiteral("RuntimeHealthProbe.js")).toString().toLongLong(), 1700000000000LL);
}

} // namespace
} // namespace qzo
