// The colour queue sorts elements a slice at a time in phases (take-backs, reads, writes,
// pseudo-elements, inline declarations): these cases hold the results that the phases must not change.

#include "QzoEngineTestSupport.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::LoadWithEngine;
using test::PageScriptHarness;

std::string ComputedOf(PageScriptHarness& page, const QString& id, const QString& property, const QString& pseudo = {})
{
    return page.RunText(QStringLiteral("getComputedStyle(document.getElementById('%1')%3).getPropertyValue('%2')")
                            .arg(id, property, pseudo.isEmpty() ? QString() : QStringLiteral(", '%1'").arg(pseudo)))
        .toStdString();
}

// Counts the scheme marks that the page's elements gain or lose, other than the surface and
// overlay marks, from now on.
const QString kCountMarkChanges = QStringLiteral(
    "window.__markChanges = 0; new MutationObserver(function (records) {"
    "  records.forEach(function (r) { if (!/surface|transparent/.test(r.attributeName)) { window.__markChanges += 1; } });"
    "}).observe(document.documentElement, { subtree: true, attributes: true, attributeFilter: ['data-qzo-color',"
    "  'data-qzo-color-text', 'data-qzo-color-surface', 'data-qzo-color-transparent', 'data-qzo-color-control'] });");

TEST(QzoEngineColourSlices, ResortingChangesOnlyTheMarksWhoseDecisionChanged)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral(
        "<style>.panel { background: rgb(200, 200, 200); }</style>"
        "<div id=panel class=panel>panel</div><div id=plain>plain</div><p id=text>text</p>"
        "<button id=button>press</button><div id=cover style='position: fixed; inset: 0; background: white'></div>")));
    page.Run(QStringLiteral("Qzo.setColors('rgba(0, 0, 0, 1)', 'rgba(255, 255, 224, 1)'); Qzo.__qzoFlushColorQueueNow();"));
    const QString marks = QStringLiteral(
        "Array.prototype.map.call(document.querySelectorAll('body *'), function (e) {"
        "  return e.id + ':' + Array.prototype.filter.call(e.attributes, function (a) {"
        "    return a.name.indexOf('data-qzo-color-') === 0; }).map(function (a) { return a.name.slice(15); }).sort().join(',');"
        "}).join(' ')");
    const QString sorted = page.RunText(marks);
    EXPECT_EQ(sorted.toStdString(), "panel:surface,text plain:text text:text button:control,text cover:transparent");

    // Sorting the settled page again writes none of the marks that stay.
    page.Run(kCountMarkChanges);
    page.Run(QStringLiteral("Qzo.__qzoRefreshAllColorTrees(); Qzo.__qzoFlushColorQueueNow();"));
    page.Pump(50);
    EXPECT_EQ(page.RunText(QStringLiteral("String(window.__markChanges)")).toStdString(), "0");
    EXPECT_EQ(page.RunText(marks).toStdString(), sorted.toStdString());

    // Stylesheet changes that no observer sees still reach the marks at the next sorting: the
    // page's own background is read from under the surface mark.
    page.Run(QStringLiteral("var sheet = document.styleSheets[0]; sheet.deleteRule(0);"
                            " sheet.insertRule('#plain { background: rgb(1, 2, 3); }', 0);"
                            " Qzo.__qzoRefreshAllColorTrees(); Qzo.__qzoFlushColorQueueNow();"));
    EXPECT_FALSE(page.RunBool(QStringLiteral("document.getElementById('panel').hasAttribute('data-qzo-color-surface')")));
    EXPECT_TRUE(page.RunBool(QStringLiteral("document.getElementById('plain').hasAttribute('data-qzo-color-surface')")));
    EXPECT_EQ(ComputedOf(page, QStringLiteral("panel"), QStringLiteral("background-color")), "rgba(0, 0, 0, 0)");
    EXPECT_EQ(ComputedOf(page, QStringLiteral("plain"), QStringLiteral("background-color")), "rgb(255, 255, 224)");
    EXPECT_EQ(ComputedOf(page, QStringLiteral("cover"), QStringLiteral("background-color")), "rgba(0, 0, 0, 0)");
}

TEST(QzoEngineColourSlices, StopFloodAndLightingColoursAreRecolouredOnSvgOnly)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral(
        "<p id=para>text</p><svg><defs><linearGradient id=g><stop id=stop offset=0 stop-color='#000000'/>"
        "</linearGradient><filter id=f><feFlood id=flood flood-color='#000000'/></filter></defs>"
        "<rect width=10 height=10 fill='url(#g)'/></svg>")));
    page.Run(QStringLiteral("Qzo.setColorMappingsImmediate([{ source: 'rgb(0, 0, 0)', target: 'rgb(0, 0, 200)',"
                            " tolerance: 0, property: 'text' }])"));
    EXPECT_EQ(ComputedOf(page, QStringLiteral("para"), QStringLiteral("color")), "rgb(0, 0, 200)");
    EXPECT_EQ(ComputedOf(page, QStringLiteral("para"), QStringLiteral("stop-color")), "rgb(0, 0, 0)");
    EXPECT_FALSE(page.RunBool(QStringLiteral(
        "document.getElementById('para').hasAttribute('data-qzo-advanced-prop-stop-color')")));
    EXPECT_EQ(ComputedOf(page, QStringLiteral("stop"), QStringLiteral("stop-color")), "rgb(0, 0, 200)");
    EXPECT_EQ(ComputedOf(page, QStringLiteral("flood"), QStringLiteral("flood-color")), "rgb(0, 0, 200)");
    page.Run(QStringLiteral("Qzo.restore()"));
    EXPECT_EQ(ComputedOf(page, QStringLiteral("stop"), QStringLiteral("stop-color")), "rgb(0, 0, 0)");
}

// Light text reads only on the recoloured (dark) background of its grandparent seen through a tinted
// parent, not on the page's white: the child must be decided after its grandparent's overrides are
// written, even when both were queued together (its border override would otherwise keep it from
// being worked out again).
TEST(QzoEngineColourSlices, RulesDecideChildrenAfterTheirRecolouredAncestors)
{
    PageScriptHarness page;
    const QString markup = QStringLiteral(
        "<div id=\"parent\" style=\"background: rgb(255, 255, 255)\"><div id=\"tint\" style=\"background: rgba(0, 0, 255, 0.3)\">"
        "<p id=\"child\" style=\"color: rgb(20, 20, 20); border: 1px solid rgb(0, 0, 255)\">light</p></div>"
        "<ul id=\"list\"><li id=\"item\">item</li></ul><span id=\"note\" class=\"note\">note</span></div>");
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral(
        "<style>#list li::marker { color: rgb(20, 20, 20); } .note::before { content: '!'; color: rgb(20, 20, 20); }</style>")
        + markup));
    const QString rules = QStringLiteral(
        "[{ source: 'rgb(255, 255, 255)', target: 'rgb(10, 10, 10)', tolerance: 0, property: 'background' },"
        " { source: 'rgb(20, 20, 20)', target: 'rgb(240, 240, 240)', tolerance: 0, property: 'text' },"
        " { source: 'rgb(0, 0, 255)', target: 'rgb(255, 0, 0)', tolerance: 0, property: 'border' }]");
    page.Run(QStringLiteral("Qzo.setColorMappingsImmediate(%1)").arg(rules));
    const std::string dark = "rgb(10, 10, 10)";
    const std::string light = "rgb(240, 240, 240)";
    const auto expectRecoloured = [&](const char* when) {
        EXPECT_EQ(ComputedOf(page, QStringLiteral("parent"), QStringLiteral("background-color")), dark) << when;
        EXPECT_EQ(ComputedOf(page, QStringLiteral("child"), QStringLiteral("color")), light) << when;
        EXPECT_EQ(ComputedOf(page, QStringLiteral("child"), QStringLiteral("border-top-color")), "rgb(255, 0, 0)") << when;
        EXPECT_EQ(ComputedOf(page, QStringLiteral("item"), QStringLiteral("color"), QStringLiteral("::marker")), light) << when;
        EXPECT_EQ(ComputedOf(page, QStringLiteral("note"), QStringLiteral("color"), QStringLiteral("::before")), light) << when;
    };
    expectRecoloured("first application");

    // Both elements queued at once, the ancestor first, each to be worked out again.
    page.Run(QStringLiteral("var parent = document.getElementById('parent'), child = document.getElementById('child');"
                            " parent.__qzoRecompute = true; child.__qzoRecompute = true;"
                            " Qzo.__qzoQueueColorTree(parent); Qzo.__qzoQueueColorTree(child); Qzo.__qzoFlushColorQueueNow();"));
    expectRecoloured("ancestor and child queued together");

    page.Run(QStringLiteral("Qzo.restore()"));
    EXPECT_EQ(ComputedOf(page, QStringLiteral("child"), QStringLiteral("color")), "rgb(20, 20, 20)");
    EXPECT_EQ(page.RunText(QStringLiteral("document.getElementById('parent').outerHTML")).toStdString(), markup.toStdString());
}

// The root stylesheet reaches the body and everything inside it, never the html element: rules
// recolour the body's text on the mapped canvas and leave the html element without overrides,
// which would only make every element's styles be worked out again.
TEST(QzoEngineColourSlices, RulesLeaveTheDocumentElementWithoutOverrides)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral("<p id=text>text</p>")));
    const QString markup = page.RunText(QStringLiteral("document.documentElement.outerHTML"));
    page.Run(QStringLiteral("Qzo.setColorMappingsImmediate([{ source: 'rgb(255, 255, 255)', target: 'rgb(20, 20, 20)',"
                            " tolerance: 30, property: 'background' }, { source: 'rgb(0, 0, 0)',"
                            " target: 'rgb(235, 235, 235)', tolerance: 40, property: 'text' }])"));
    EXPECT_EQ(page.RunText(QStringLiteral("getComputedStyle(document.body).color")).toStdString(), "rgb(235, 235, 235)");
    EXPECT_EQ(ComputedOf(page, QStringLiteral("text"), QStringLiteral("color")), "rgb(235, 235, 235)");
    EXPECT_EQ(page.RunText(QStringLiteral("getComputedStyle(document.documentElement).color")).toStdString(), "rgb(0, 0, 0)");
    EXPECT_FALSE(page.RunBool(QStringLiteral("document.documentElement.hasAttribute('data-qzo-advanced-color')"
                                             " || document.documentElement.hasAttribute('style')")));
    page.Run(QStringLiteral("Qzo.restore()"));
    EXPECT_EQ(page.RunText(QStringLiteral("document.documentElement.outerHTML")).toStdString(), markup.toStdString());
}

// A scheme pass too large for one turn goes on in plain tasks after its first frame; a new scheme
// set between two turns drops the rest of the old pass, and the new pass still sorts every element.
TEST(QzoEngineColourSlices, SchemePassGoesOnInTasksAndANewSchemeBetweenTurnsWins)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral(
        "<div id=box></div><script>var box = document.getElementById('box');"
        " for (var i = 0; i < 6000; i++) { var p = document.createElement('p'); p.textContent = 'line ' + i;"
        " box.appendChild(p); }</script>")));
    page.Run(QStringLiteral(
        "window.__turnKinds = []; var flush = Qzo.__qzoFlushColorQueue;"
        " Qzo.__qzoFlushColorQueue = function () { var result = flush.apply(this, arguments);"
        "   var handle = Qzo.__qzoColorFlushHandle; window.__turnKinds.push(handle ? handle.kind : 'none');"
        "   if (handle && handle.kind === 'task' && !window.__switched) { window.__switched = true;"
        "     Qzo.setColors('rgba(0, 0, 255, 1)', 'rgba(255, 255, 255, 1)'); }"
        "   return result; };"
        " Qzo.setColors('rgba(255, 255, 0, 1)', 'rgba(0, 0, 0, 1)');"));
    ASSERT_TRUE(page.WaitFor(QStringLiteral("window.__switched === true && !Qzo.__qzoColorFlushHandle"
                                            " && Qzo.__qzoColorQueueIndex >= Qzo.__qzoColorQueue.length"), 20000));
    EXPECT_EQ(page.RunText(QStringLiteral("window.__turnKinds[0]")).toStdString(), "task");
    EXPECT_EQ(page.RunText(QStringLiteral(
        "String(document.querySelectorAll('#box p:not([data-qzo-color-text=\"true\"])').length)")).toStdString(), "0");
    EXPECT_EQ(page.RunText(QStringLiteral("getComputedStyle(document.querySelector('#box p:last-child')).color"))
                  .toStdString(), "rgb(0, 0, 255)");
}

// Adding the engine's own style element is no change of the page: it must not sort the whole page
// again once the page has settled, while the page's own additions still do.
TEST(QzoEngineColourSlices, OwnStyleElementStartsNoSettledResort)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral("<div id=box><p>one</p><p>two</p></div>")));
    page.Run(QStringLiteral("window.__resorts = 0; var schedule = Qzo.__qzoScheduleSettledColorRefresh;"
                            " Qzo.__qzoScheduleSettledColorRefresh = function (root) { window.__resorts += 1;"
                            "   return schedule.apply(this, arguments); };"
                            " Qzo.setColors('rgba(0, 0, 0, 1)', 'rgba(255, 255, 224, 1)'); Qzo.__qzoFlushColorQueueNow();"));
    page.Pump(400);
    EXPECT_TRUE(page.RunBool(QStringLiteral("document.querySelector('style[data-qzo-engine]') !== null")));
    EXPECT_EQ(page.RunText(QStringLiteral("String(window.__resorts)")).toStdString(), "0");

    page.Run(QStringLiteral("var added = document.createElement('p'); added.id = 'added'; added.textContent = 'three';"
                            " document.getElementById('box').appendChild(added);"));
    page.Pump(400);
    EXPECT_EQ(page.RunText(QStringLiteral("String(window.__resorts)")).toStdString(), "1");
    EXPECT_TRUE(page.RunBool(QStringLiteral("document.getElementById('added').hasAttribute('data-qzo-color-text')")));
}

// The heartbeat's re-sort runs in idle time when no other colour work waits, and still catches a
// stylesheet change that no observer sees; a page change while it waits goes at the next frame.
TEST(QzoEngineColourSlices, HeartbeatResortsInIdleTimeAndStillCatchesUnobservedChanges)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral(
        "<style>.panel { background: rgb(200, 200, 200); }</style>"
        "<div id=panel class=panel>panel</div><div id=plain>plain</div><p id=text>text</p>")));
    page.Run(QStringLiteral("Qzo.setColors('rgba(0, 0, 0, 1)', 'rgba(255, 255, 224, 1)'); Qzo.__qzoFlushColorQueueNow();"));
    const QString settled = QStringLiteral("!Qzo.__qzoColorFlushHandle && Qzo.__qzoColorQueueIndex >= Qzo.__qzoColorQueue.length");
    ASSERT_TRUE(page.WaitFor(settled));
    const QString idleBeat = QStringLiteral(
        "!!Qzo.__qzoColorFlushHandle && Qzo.__qzoColorFlushHandle.kind === 'idle' && !!Qzo.__qzoColorFlushHandle.background");

    page.Run(QStringLiteral("var sheet = document.styleSheets[0]; sheet.deleteRule(0);"
                            " sheet.insertRule('#plain { background: rgb(1, 2, 3); }', 0);"));
    EXPECT_TRUE(page.RunBool(QStringLiteral("Qzo.__qzoHeartbeat(); %1").arg(idleBeat)));
    ASSERT_TRUE(page.WaitFor(settled));
    EXPECT_FALSE(page.RunBool(QStringLiteral("document.getElementById('panel').hasAttribute('data-qzo-color-surface')")));
    EXPECT_TRUE(page.RunBool(QStringLiteral("document.getElementById('plain').hasAttribute('data-qzo-color-surface')")));
    EXPECT_EQ(ComputedOf(page, QStringLiteral("plain"), QStringLiteral("background-color")), "rgb(255, 255, 224)");
    EXPECT_EQ(ComputedOf(page, QStringLiteral("panel"), QStringLiteral("background-color")), "rgba(0, 0, 0, 0)");

    // A page change while the beat waits for idle time takes the waiting work to the next frame
    // (this observer runs after the engine's, which was made first).
    EXPECT_TRUE(page.RunBool(QStringLiteral(
        "window.__kindAfterChange = 'none'; new MutationObserver(function () {"
        "  var handle = Qzo.__qzoColorFlushHandle; window.__kindAfterChange = handle ? handle.kind : 'none';"
        "}).observe(document.body, { childList: true });"
        " Qzo.__qzoHeartbeat(); var waiting = %1;"
        " var added = document.createElement('div'); added.id = 'added'; added.textContent = 'four';"
        " added.style.background = 'rgb(9, 9, 9)'; document.body.appendChild(added); waiting").arg(idleBeat)));
    ASSERT_TRUE(page.WaitFor(settled));
    EXPECT_EQ(page.RunText(QStringLiteral("window.__kindAfterChange")).toStdString(), "frame");
    EXPECT_TRUE(page.RunBool(QStringLiteral("document.getElementById('added').hasAttribute('data-qzo-color-surface')")));
    EXPECT_FALSE(page.RunBool(QStringLiteral("Qzo.__qzoColorWorkInIdle")));
}

} // namespace
} // namespace qzo
