/*
 * Runs the engine's colour functions in a real page and checks the styles that the browser then
 * computes. A page can be recoloured in two ways: setColors gives it one text and one background
 * colour, and the colour mappings replace chosen colours by rules. Each way removes the other, and
 * both must follow later changes of the page and leave its own styles as they were once withdrawn.
 * The recolouring is partly queued, so a test has to flush the queue, wait for a mark or a
 * computed colour, or let some time pass before it reads a result. The restore tests compare a
 * snapshot taken before the first change with one taken at the end.
 */
#include "QzoEngineTestSupport.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::LoadWithEngine;
using test::PageScriptHarness;

// These are the properties that the restore tests compare; a change left behind in any other
// property would go unnoticed there.
const QStringList kColourProperties = { QStringLiteral("color"), QStringLiteral("background-color"),
    QStringLiteral("background-image"), QStringLiteral("border-top-color"), QStringLiteral("box-shadow"),
    QStringLiteral("text-shadow"), QStringLiteral("fill") };

// The engine's measuring element is created on its first use of the browser's colour reader and
// stays; the snapshot before any change is taken after it exists.
const QString kWarmColourReader = QStringLiteral("Qzo.__qzoParseCssColor('rebeccapurple');");

// Computed property `property` of the element `id` (in the document, in the shadow root of #host or
// in the frame #frame).
QString Computed(PageScriptHarness& page, const QString& id, const QString& property)
{
    // The places are searched in the order document, shadow root, frame, so an id must be unique
    // across all three. The style is asked from the window that owns the element, which matters
    // for the frame. An unknown id gives 'missing', which no case expects, so a typing error shows
    // up as a failed comparison.
    return page.RunText(QStringLiteral(
        "(function () {"
        "  var e = document.getElementById('%1')"
        "    || (document.getElementById('host') && document.getElementById('host').shadowRoot.getElementById('%1'))"
        "    || (document.getElementById('frame') && document.getElementById('frame').contentDocument.getElementById('%1'));"
        "  return e ? e.ownerDocument.defaultView.getComputedStyle(e).getPropertyValue('%2') : 'missing';"
        "})()")
                            .arg(id, property));
}

TEST(QzoEngineColour, ReadsColourNotations)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral("<p>x</p>")));
    // Channels outside the range are clamped: 300 becomes 255, -5 becomes 0 and an alpha of 2
    // becomes 1. A percentage channel keeps its fraction, 50% being 127.5, while the hsl green of
    // the same strength is rounded to 128. The short form #fff8 doubles its digits, so alpha is
    // 0x88, or 136 of 255, which is 0.533.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        { "hsl(120, 100%, 25%)", "0,128,0,1" },
        { "hsl(120deg 100% 25% / 0.5)", "0,128,0,0.5" },
        { "#fff8", "255,255,255,0.533" },
        { "#102030", "16,32,48,1" },
        { "rgba(300, -5, 50%, 2)", "255,0,127.5,1" },
        { "rgb(10 20 30 / 40%)", "10,20,30,0.4" },
        { "  transparent ", "0,0,0,0" },
        { "rebeccapurple", "102,51,153,1" },
        { "WhiteSmoke", "245,245,245,1" },
        { "no colour", "null" },
    };
    for (const auto& c : cases) {
        // Alpha is rounded to three decimals here so that it can be compared as text; the channels
        // are printed as the parser returns them. Text that is not a colour gives null.
        EXPECT_EQ(page.RunText(QStringLiteral("var c = Qzo.__qzoParseCssColor(%1); c ? [c.r, c.g, c.b,"
                                              " Math.round(c.a * 1000) / 1000].join(',') : 'null'")
                                   .arg(QStringLiteral("'") + QLatin1String(c.text) + QStringLiteral("'"))),
            QLatin1String(c.expected))
            << c.text;
    }
}

TEST(QzoEngineColour, SchemeLightOrDarkAndInvalidArguments)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral("<p>x</p>")));
    // The last two rows are the same dark blue, 0x40 being 64, but in the # notation it is
    // expected to count as light.
    const struct {
        const char* background;
        const char* scheme;
    } cases[] = {
        { "rgba(255, 255, 0, 1)", "light" },
        { "rgba(0, 0, 64, 1)", "dark" },
        { "#000040", "light" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(page.RunText(QStringLiteral("Qzo.setColors('rgba(0, 0, 0, 1)', '%1'); Qzo.settings.color.scheme")
                                   .arg(QLatin1String(c.background))),
            QLatin1String(c.scheme))
            << c.background;
    }
    // A missing, blank or non-text colour is refused and the settings stay untouched. The
    // background is therefore still the one from the last pass of the loop above, so this check
    // depends on the order of the cases.
    EXPECT_EQ(page.RunText(QStringLiteral(
                  "[Qzo.setColors('black', null), Qzo.setColors('  ', 'white'), Qzo.setColors(1, 2),"
                  " Qzo.settings.color.bg].join('|')")),
        QStringLiteral("false|false|false|#000040"));
}

// Each element stands for one situation: a gradient panel, page rules marked !important, a colour
// taken from a variable, an image, a part marked as internal, a see-through layer over the whole
// window, a custom element with its own variables, a shadow root and a frame. The ids are the ones
// that the test looks up.
const QString kSchemePage = QStringLiteral(R"html(
<style>
  .panel { background: linear-gradient(red, blue); color: rgb(200, 0, 0); border: 2px solid green; }
  .loud { color: orange !important; background-color: pink !important; }
  .cover { position: fixed; left: 0; top: 0; width: 100vw; height: 100vh; background: rgba(0, 0, 0, 0.4); }
  :root { --page-text: purple; }
  p.vars { color: var(--page-text); }
</style>
<div id=panel class=panel><p id=text>Words</p><span id=inline style="color: rgb(0, 128, 0); background-color: yellow">inline</span></div>
<p id=loud class=loud>Loud</p>
<p id=vars class=vars>Var</p>
<img id=img src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" style="background-color: red">
<div data-qzo-internal="true"><p id=internal style="color: red">internal</p></div>
<div id=cover class=cover></div>
<x-card id=card style="--card-bg: white; --bg: white; --card-gap: 4px; --text-ink: #ff0000"><b id=cardtext style="background: var(--card-bg)">c</b></x-card>
<div id=host></div>
<iframe id=frame srcdoc="<p id=framed style='color: red'>in frame</p>"></iframe>
<script>
  document.getElementById('host').attachShadow({ mode: 'open' }).innerHTML =
    '<style>p { color: blue; background: yellow; }</style><p id=shadowed>shadow</p>';
</script>)html");

TEST(QzoEngineColour, SchemeRecoloursTheWholePageAndRestoresIt)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, kSchemePage));
    // The frame loads on its own after the page; a snapshot taken before that would lack its
    // element and could not match the final one.
    ASSERT_TRUE(page.WaitFor(QStringLiteral("document.getElementById('frame').contentDocument.getElementById('framed')")));
    page.Run(kWarmColourReader);
    const QString original = page.Snapshot(kColourProperties);
    const QString fg = QStringLiteral("rgb(255, 255, 0)");
    const QString bg = QStringLiteral("rgb(0, 0, 139)");

    ASSERT_TRUE(page.RunBool(QStringLiteral("Qzo.setColors('rgba(255, 255, 0, 1)', 'rgba(0, 0, 139, 1)')")));
    // Works off the queued recolouring at once. The marks inside the frame are still waited for
    // separately.
    page.Run(QStringLiteral("Qzo.__qzoFlushColorQueueNow()"));
    ASSERT_TRUE(page.WaitFor(QStringLiteral(
        "document.getElementById('frame').contentDocument.querySelector('[data-qzo-color-text]')")));
    // This element joins the page after the scheme was set, and has to be recoloured without
    // another call.
    page.Run(QStringLiteral("var late = document.createElement('div'); late.id = 'late';"
                            " late.style.cssText = 'color: red; background: white'; late.textContent = 'late';"
                            " document.body.appendChild(late);"));
    // An element with a background of its own carries this mark, so its arrival shows that the new
    // element has been sorted.
    ASSERT_TRUE(page.WaitFor(QStringLiteral("document.getElementById('late').hasAttribute('data-qzo-color-surface')")));

    // Surfaces get the background colour and lose their gradient, and the page's own !important
    // does not prevent it. The full-window layer turns transparent, since a solid colour there
    // would cover the page. The image and the internal part keep their red.
    const struct {
        const char* id;
        const char* property;
        QString expected;
    } cases[] = {
        { "text", "color", fg },
        { "panel", "background-color", bg },
        { "panel", "background-image", QStringLiteral("none") },
        { "panel", "border-top-color", fg },
        { "inline", "color", fg },
        { "inline", "background-color", bg },
        { "loud", "color", fg },
        { "loud", "background-color", bg },
        { "vars", "color", fg },
        { "shadowed", "color", fg },
        { "shadowed", "background-color", bg },
        { "framed", "color", fg },
        { "late", "color", fg },
        { "late", "background-color", bg },
        { "cover", "background-color", QStringLiteral("rgba(0, 0, 0, 0)") },
        { "cardtext", "background-color", bg },
        { "img", "background-color", QStringLiteral("rgb(255, 0, 0)") },
        { "internal", "color", QStringLiteral("rgb(255, 0, 0)") },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Computed(page, QLatin1String(c.id), QLatin1String(c.property)), c.expected) << c.id << " " << c.property;
    }
    // Prints each variable as value/priority. The card's background and text variables take the
    // scheme's colours as important values, while --bg and --card-gap keep their own values and
    // have no priority.
    EXPECT_EQ(page.RunText(QStringLiteral(
                  "var card = document.getElementById('card').style;"
                  "['--card-bg', '--bg', '--card-gap', '--text-ink'].map(function (n) {"
                  "  return card.getPropertyValue(n).trim() + '/' + card.getPropertyPriority(n); }).join(' ')")),
        QStringLiteral("rgba(0, 0, 139, 1)/important white/ 4px/ rgba(255, 255, 0, 1)/important"));
    EXPECT_FALSE(page.RunBool(QStringLiteral(
        "document.getElementById('img').hasAttribute('data-qzo-color')"
        " || document.getElementById('internal').hasAttribute('data-qzo-color')")));

    // Another scheme keeps the sorting and only changes the colours.
    page.Run(QStringLiteral("window.sorted = document.querySelectorAll('[data-qzo-color]').length;"
                            " Qzo.setColors('rgba(0, 0, 0, 1)', 'rgba(255, 255, 255, 1)');"));
    // The expression gives the scheme's name only when the number of marked elements is unchanged;
    // otherwise it gives "false" and the comparison fails.
    EXPECT_EQ(page.RunText(QStringLiteral("document.querySelectorAll('[data-qzo-color]').length === sorted"
                                          " && Qzo.settings.color.scheme")),
        QStringLiteral("light"));
    // No flush or wait is needed before this read: the elements are already sorted, so the new
    // colours hold at once.
    EXPECT_EQ(Computed(page, QStringLiteral("text"), QStringLiteral("color")), QStringLiteral("rgb(0, 0, 0)"));
    EXPECT_EQ(Computed(page, QStringLiteral("shadowed"), QStringLiteral("background-color")),
        QStringLiteral("rgb(255, 255, 255)"));

    // The late element was not there when the first snapshot was taken, so it has to go before the
    // two are compared.
    page.Run(QStringLiteral("document.getElementById('late').remove()"));
    // Two nulls together switch the scheme off and count as success, whereas a null for one colour
    // alone is refused.
    EXPECT_TRUE(page.RunBool(QStringLiteral("Qzo.setColors(null, null)")));
    EXPECT_EQ(page.Snapshot(kColourProperties), original);
}

// Nearly every element carries the same blue, reached by a different route: sheet rule,
// !important, inline style, gradient, shadow, border, text, pseudo-element, variable, shadow root
// or frame. The exceptions test the limits of a match: one is a single step away, one is clearly
// darker and one is half transparent.
const QString kRulesPage = QStringLiteral(R"html(
<style>
  body { background: black; color: white; }
  #sheet { background-color: rgb(0, 0, 255); }
  #important { background-color: rgb(0, 0, 255) !important; }
  #gradient { background-image: linear-gradient(rgb(0, 0, 255), rgb(0, 128, 0)); }
  #shadow { box-shadow: 2px 2px 4px rgb(0, 0, 255), 1px 1px rgb(255, 0, 0); }
  #border { border: 3px solid rgb(0, 0, 255); }
  #pseudo::before { content: "*"; color: rgb(0, 0, 255); }
  :root { --accent-colour: rgb(0, 0, 255); }
  #viavar { background-color: var(--accent-colour); }
</style>
<div id=sheet>sheet</div>
<div id=important>important</div>
<div id=inline style="background-color: rgb(0, 0, 255)">inline</div>
<div id=inlineimportant style="background-color: rgb(0, 0, 255) !important">inline important</div>
<div id=near style="background-color: rgb(1, 0, 255)">near</div>
<div id=far style="background-color: rgb(0, 0, 200)">far</div>
<div id=half style="background-color: rgba(0, 0, 255, 0.5)">half</div>
<div id=gradient>gradient</div>
<div id=shadow>shadow</div>
<div id=border>border</div>
<p id=text style="color: rgb(0, 0, 255)">text</p>
<p id=pseudo class=p>pseudo</p>
<div id=viavar>var</div>
<div id=own style="--panel-tone: rgb(0, 0, 255); --blue-ish: navy">own</div>
<div id=host></div>
<iframe id=frame srcdoc="<div id=framed style='background-color: rgb(0, 0, 255)'>in frame</div>"></iframe>
<script>
  document.getElementById('host').attachShadow({ mode: 'open' }).innerHTML =
    '<style>div { background-color: rgb(0, 0, 255); }</style><div><div id=shadowed>shadow</div></div>';
</script>)html");

// One rule for all kinds of property with tolerance 0, shared by several tests below.
const QString kBlueToRed = QStringLiteral(
    "[{ source: 'rgb(0, 0, 255)', target: 'rgb(255, 0, 0)', tolerance: 0, property: 'all' }]");

TEST(QzoEngineColour, RulesChangeExactlyTheMatchingColoursEverywhereAndRestoreIsExact)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, kRulesPage));
    ASSERT_TRUE(page.WaitFor(QStringLiteral("document.getElementById('frame').contentDocument.getElementById('framed')")));
    page.Run(kWarmColourReader);
    const QString original = page.Snapshot(kColourProperties);

    // Applies the rules during the call, so the queue need not be flushed; the element added next
    // still has to be found by the engine itself.
    EXPECT_TRUE(page.RunBool(QStringLiteral("Qzo.setColorMappingsImmediate(%1)").arg(kBlueToRed)));
    page.Run(QStringLiteral("var late = document.createElement('span'); late.id = 'late';"
                            " late.style.color = 'rgb(0, 0, 255)'; late.textContent = 'late';"
                            " document.body.appendChild(late);"));
    const QString red = QStringLiteral("rgb(255, 0, 0)");
    ASSERT_TRUE(page.WaitFor(QStringLiteral("getComputedStyle(document.getElementById('late')).color === '%1'").arg(red)));
    // The shadow root is waited for by its result, since it can be recoloured later than the
    // document.
    ASSERT_TRUE(page.WaitFor(QStringLiteral(
        "getComputedStyle(document.getElementById('host').shadowRoot.getElementById('shadowed')).backgroundColor"
        " === '%1'").arg(red)));

    // Tolerance 0 still accepts a colour one step away, so rgb(1, 0, 255) changes while rgb(0, 0,
    // 200) stays. A match replaces the colour and keeps its surroundings: the alpha of 0.5, the
    // other stop of the gradient and the offsets of the shadow. The second shadow was red from the
    // start.
    const struct {
        const char* id;
        const char* property;
        QString expected;
    } cases[] = {
        { "sheet", "background-color", red },
        { "important", "background-color", red },
        { "inline", "background-color", red },
        { "inlineimportant", "background-color", red },
        { "near", "background-color", red },
        { "far", "background-color", QStringLiteral("rgb(0, 0, 200)") },
        { "half", "background-color", QStringLiteral("rgba(255, 0, 0, 0.5)") },
        { "gradient", "background-image", QStringLiteral("linear-gradient(rgb(255, 0, 0), rgb(0, 128, 0))") },
        { "shadow", "box-shadow", QStringLiteral("rgb(255, 0, 0) 2px 2px 4px 0px, rgb(255, 0, 0) 1px 1px 0px 0px") },
        { "border", "border-top-color", red },
        { "text", "color", red },
        { "viavar", "background-color", red },
        { "framed", "background-color", red },
        { "shadowed", "background-color", red },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Computed(page, QLatin1String(c.id), QLatin1String(c.property)), c.expected) << c.id << " " << c.property;
    }
    // A pseudo-element has no id to look up, so it is read through the element that it belongs to.
    EXPECT_EQ(page.RunText(QStringLiteral("getComputedStyle(document.getElementById('pseudo'), '::before').color")), red);
    // The variable that holds the blue is overridden as important. Navy is rgb(0, 0, 128), too far
    // from the source, so its variable keeps the page's own text.
    EXPECT_EQ(page.RunText(QStringLiteral(
                  "var s = document.getElementById('own').style;"
                  "s.getPropertyValue('--panel-tone') + '|' + s.getPropertyPriority('--panel-tone') + '|'"
                  " + s.getPropertyValue('--blue-ish').trim()")),
        QStringLiteral("rgb(255, 0, 0)|important|navy"));

    // The page changes an overridden inline value while the rules hold: that value comes back.
    page.Run(QStringLiteral("document.getElementById('own').style.setProperty('--panel-tone', 'rgb(0, 0, 254)')"));
    // Gives the engine time to notice the page's new value before the rules are withdrawn. At one
    // step from the source that value matches the rule again, so the engine has to remember 254,
    // not the old 255, as the value to return.
    page.Pump(100);
    page.Run(QStringLiteral("document.getElementById('late').remove()"));
    // An empty list withdraws all rules and counts as success.
    EXPECT_TRUE(page.RunBool(QStringLiteral("Qzo.setColorMappingsImmediate([])")));
    EXPECT_EQ(page.RunText(QStringLiteral("document.getElementById('own').style.getPropertyValue('--panel-tone')")),
        QStringLiteral("rgb(0, 0, 254)"));
    // The page's own change to this variable is undone by hand, so that the snapshot below
    // compares only what the engine may have left behind.
    page.Run(QStringLiteral(
        "document.getElementById('own').setAttribute('style', '--panel-tone: rgb(0, 0, 255); --blue-ish: navy')"));
    EXPECT_EQ(page.Snapshot(kColourProperties), original);
}

TEST(QzoEngineColour, RuleToleranceGroupsOrderAndLegibility)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral(R"html(
<div id=grey style="background-color: rgb(150, 150, 150)">g</div>
<div id=satgrey style="background-color: rgb(200, 100, 100)">s</div>
<div id=teal style="background-color: rgb(0, 128, 128)">t</div>
<div id=tealwhite style="background-color: rgb(240, 250, 250)">w</div>
<div id=tealblack style="background-color: rgb(0, 20, 20)">b</div>
<div id=bordered style="border: 1px solid rgb(0, 128, 128); color: rgb(0, 128, 128); background-color: white">x</div>
<p id=legible style="color: rgb(0, 0, 0); background: white">text</p>
<div id=names style="background-image: linear-gradient(to right, red, blue); border: 1px solid dark-red">n</div>)html")));
    // The list mixes valid rules with entries that must be skipped without spoiling the rest: a
    // source that is no colour, and a target that is blank. Both have a tolerance of 100 and would
    // reach widely if they were used. The first rule names no property and still applies to a
    // background.
    page.Run(QStringLiteral(
        "Qzo.setColorMappingsImmediate(["
        " { source: 'rgb(128, 128, 128)', target: 'rgb(1, 2, 3)', tolerance: 50 },"
        " { source: 'rgb(0, 128, 128)', target: 'rgb(10, 10, 10)', tolerance: 20, property: 'Background' },"
        " { source: 'rgb(0, 128, 128)', target: 'rgb(20, 20, 20)', tolerance: 20, property: 'border' },"
        " { source: 'rgb(0, 128, 128)', target: 'rgb(30, 30, 30)', tolerance: 20, property: 'all' },"
        " { source: 'rgb(0, 0, 0)', target: 'rgb(250, 250, 250)', tolerance: 0, property: 'text' },"
        " { source: 'red', target: 'rgb(0, 255, 0)', tolerance: '5', property: 'background' },"
        " { source: 'not a colour', target: 'rgb(9, 9, 9)', tolerance: 100, property: 'all' },"
        " { source: 'blue', target: '  ', tolerance: 100, property: 'all' } ])"));
    // The reddish (200, 100, 100) is not taken for grey even at tolerance 50. The pale and the
    // very dark teal share the hue of the source, but at tolerance 20 they are too far from it and
    // stay. In the gradient the blue survives because the rule for it has a blank target.
    const struct {
        const char* id;
        const char* property;
        const char* expected;
    } cases[] = {
        { "grey", "background-color", "rgb(1, 2, 3)" },
        { "satgrey", "background-color", "rgb(200, 100, 100)" },
        // Background and border rules both match; the later one in the list decides.
        { "teal", "background-color", "rgb(30, 30, 30)" },
        { "tealwhite", "background-color", "rgb(240, 250, 250)" },
        { "tealblack", "background-color", "rgb(0, 20, 20)" },
        { "bordered", "border-top-color", "rgb(30, 30, 30)" },
        { "bordered", "color", "rgb(30, 30, 30)" },
        // Near white on white reads worse than black did: the text keeps its colour.
        { "legible", "color", "rgb(0, 0, 0)" },
        // A tolerance that is not a number counts as 0; only the exact red matches.
        { "names", "background-image", "linear-gradient(to right, rgb(0, 255, 0), rgb(0, 0, 255))" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Computed(page, QLatin1String(c.id), QLatin1String(c.property)), QLatin1String(c.expected))
            << c.id << " " << c.property;
    }
}

TEST(QzoEngineColour, OnlyTheLastRuleListOfAFrameAppliesAndSchemesVoidIt)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral("<div id=box style='background-color: rgb(0, 0, 255)'>b</div>")));
    // Nothing changes before the next frame.
    EXPECT_FALSE(page.RunBool(QStringLiteral(
        "Qzo.setColorMappings([{ source: 'rgb(0, 0, 255)', target: 'rgb(1, 1, 1)', tolerance: 0 }]);"
        "Qzo.setColorMappings([{ source: 'rgb(0, 0, 255)', target: 'rgb(2, 2, 2)', tolerance: 0 }]);"
        "!!Qzo.settings.colorMappings")));
    // The box goes straight to the colour of the second list: the first was replaced before the
    // frame came, so its rgb(1, 1, 1) is not applied.
    ASSERT_TRUE(page.WaitFor(QStringLiteral("getComputedStyle(document.getElementById('box')).backgroundColor"
                                            " === 'rgb(2, 2, 2)'")));

    // The rules are still waiting for their frame when the scheme call follows in the same script,
    // and that call discards them.
    page.Run(QStringLiteral(
        "Qzo.setColorMappings([{ source: 'rgb(0, 0, 255)', target: 'rgb(3, 3, 3)', tolerance: 0 }]);"
        "Qzo.setColors(null, null);"));
    // There is no event that shows that nothing happened, so the test lets enough time pass for a
    // waiting list to have been applied.
    page.Pump(200);
    // The original blue shows two things at once: the new list was dropped, and the earlier one
    // that had made the box rgb(2, 2, 2) was withdrawn as well.
    EXPECT_EQ(Computed(page, QStringLiteral("box"), QStringLiteral("background-color")), QStringLiteral("rgb(0, 0, 255)"));
    EXPECT_TRUE(page.RunBool(QStringLiteral("Qzo.settings.colorMappings === null"
                                            " && !document.querySelector('[data-qzo-advanced-color]')")));
}

TEST(QzoEngineColour, SchemeReplacesRulesAndRulesReplaceTheScheme)
{
    PageScriptHarness page;
    // The background comes from a variable in the element's own style attribute, so both ways of
    // recolouring have to override the same inline value in turn.
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral(
        "<x-box id=box style='--panel-bg: rgb(0, 0, 255); background: var(--panel-bg)'>b</x-box>")));
    page.Run(QStringLiteral("Qzo.setColorMappingsImmediate(%1)").arg(kBlueToRed));
    EXPECT_EQ(Computed(page, QStringLiteral("box"), QStringLiteral("background-color")), QStringLiteral("rgb(255, 0, 0)"));
    page.Run(QStringLiteral("Qzo.setColors('rgba(0, 0, 0, 1)', 'rgba(255, 255, 224, 1)'); Qzo.__qzoFlushColorQueueNow();"));
    // Setting a scheme must clear the rule settings and the marks on the elements; marks left
    // behind would let the old rules go on colouring.
    EXPECT_TRUE(page.RunBool(QStringLiteral("Qzo.settings.colorMappings === null"
                                            " && !document.querySelector('[data-qzo-advanced-color]')")));
    // Red here would mean that the rules still held, and blue that the scheme had missed the
    // variable.
    EXPECT_EQ(Computed(page, QStringLiteral("box"), QStringLiteral("background-color")), QStringLiteral("rgb(255, 255, 224)"));
    page.Run(QStringLiteral("Qzo.setColorMappingsImmediate(%1)").arg(kBlueToRed));
    // The same the other way round: applying rules ends the scheme and removes its marks.
    EXPECT_TRUE(page.RunBool(QStringLiteral("Qzo.settings.color === null && !document.querySelector('[data-qzo-color]')")));
    EXPECT_EQ(Computed(page, QStringLiteral("box"), QStringLiteral("background-color")), QStringLiteral("rgb(255, 0, 0)"));
    page.Run(QStringLiteral("Qzo.restore()"));
    // After three changes of mode the attribute must match the page's text character for
    // character, even without a semicolon at its end.
    EXPECT_EQ(page.RunText(QStringLiteral("document.getElementById('box').getAttribute('style')")),
        QStringLiteral("--panel-bg: rgb(0, 0, 255); background: var(--panel-bg)"));
}

TEST(QzoEngineColour, ColoursFollowThePagesOwnChanges)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral(
        "<style>.filled { background: rgb(0, 0, 255); }</style><div id=box>text</div><div id=other>other</div>")));
    page.Run(QStringLiteral("Qzo.setColors('rgba(0, 0, 0, 1)', 'rgba(255, 255, 224, 1)'); Qzo.__qzoFlushColorQueueNow();"));
    // The box has no background yet, so it is not marked as a surface; the class set next gives it
    // one.
    EXPECT_FALSE(page.RunBool(QStringLiteral("document.getElementById('box').hasAttribute('data-qzo-color-surface')")));
    page.Run(QStringLiteral("document.getElementById('box').className = 'filled'"));
    // The class change alone has to bring the mark, without another call to the engine.
    EXPECT_TRUE(page.WaitFor(QStringLiteral("document.getElementById('box').hasAttribute('data-qzo-color-surface')")));
    EXPECT_EQ(Computed(page, QStringLiteral("box"), QStringLiteral("background-color")), QStringLiteral("rgb(255, 255, 224)"));

    // With rules: a class change, a rewritten style attribute and a new stylesheet are all recoloured.
    page.Run(QStringLiteral("Qzo.setColorMappingsImmediate(%1); document.getElementById('box').className = '';").arg(kBlueToRed));
    // Three kinds of change arrive in one script after the rules are in place. The class was
    // cleared just before, so the box has to be matched anew and cannot pass on its earlier state.
    page.Run(QStringLiteral("document.getElementById('box').className = 'filled';"
                            " document.getElementById('other').style.cssText = 'border: 1px solid rgb(0, 0, 255)';"
                            " var sheet = document.createElement('style'); sheet.textContent = 'body { background-color: rgb(0, 0, 255); }';"
                            " document.head.appendChild(sheet);"));
    const QString red = QStringLiteral("rgb(255, 0, 0)");
    // All three colours have to be right at the same moment; arg() fills each %1 with the same
    // red.
    EXPECT_TRUE(page.WaitFor(QStringLiteral("getComputedStyle(document.getElementById('box')).backgroundColor === '%1'"
                                            " && getComputedStyle(document.getElementById('other')).borderTopColor === '%1'"
                                            " && getComputedStyle(document.body).backgroundColor === '%1'")
                                 .arg(red)));
    page.Run(QStringLiteral("Qzo.restore()"));
    // The semicolon at the end comes from the browser, which writes the attribute anew when a
    // script sets cssText.
    EXPECT_EQ(page.RunText(QStringLiteral("document.getElementById('other').getAttribute('style')")),
        QStringLiteral("border: 1px solid rgb(0, 0, 255);"));
    // After the restore no mark and no style element of the engine may remain. The sheet that the
    // test added lacks the engine's attribute and does not count.
    EXPECT_FALSE(page.RunBool(QStringLiteral(
        "!!document.querySelector('[data-qzo-advanced-color], [data-qzo-color], style[data-qzo-engine]')")));
}

} // namespace
} // namespace qzo
