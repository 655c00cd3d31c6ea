/*
 * Drives the page engine's `setFont`, `setWeight` and `restore` calls from C++ on one fixture page
 * and reads the outcome back through computed styles, markup and text nodes. The fixture class
 * records the page before the engine script runs, so a test can change settings and then compare
 * the page with that record. Nearly all checks are JavaScript expressions run through the harness.
 * Elements are named by locator expressions rather than ids, because some of them live in a shadow
 * root or in a frame's own document. Where the engine reacts to a change made by the page, the
 * tests wait for the result instead of reading it at once.
 */
#include "QzoEngineTestSupport.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::LoadWithEngine;
using test::PageScriptHarness;

// Plain text, emphasis, a shadow root, a same-origin frame, form fields, editable content, a script
// and SVG text: everything the font and weight styling must reach or leave alone.
const QString Fixture = QStringLiteral(R"(<!doctype html>
<html lang=en><head><title>Fixture</title>
<style>h1 { font-weight: 900; } .spaced { letter-spacing: 3px; } p::before { content: "\00BB "; }</style>
</head><body>
<h1 id=heading>Big <em id=em>title</em></h1>
<p id=plain>Reading is a <strong id=strong>don't</strong> l’homme, 42 x-ray!</p>
<p id=spaced class=spaced>Spaced words</p>
<div id=host></div>
<iframe id=frame srcdoc="<p id=framed>Framed text here</p>"></iframe>
<input id=field value="typed value">
<textarea id=area>Area text</textarea>
<div id=editable contenteditable=true>Editable text</div>
<svg width=200 height=30><text id=svgtext x=0 y=20>Vector text</text></svg>
<script>
  document.getElementById('host').attachShadow({ mode: 'open' }).innerHTML = '<span id=inner>Shadow words</span>';
  window.keptNode = document.getElementById('plain').firstChild;
</script>
</body></html>)");

// GoogleTest builds a new fixture object for each test, so settings and page edits never carry
// over from one test to the next. A failed ASSERT in `SetUp` keeps the test body from running, so
// no body starts without a loaded page and an installed engine.
class QzoEngineFontWeightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(page.LoadHtml(Fixture));
        // A `srcdoc` frame loads on its own schedule, so the framed paragraph can still be absent
        // once the outer page is loaded. Without this wait the recorded state could miss the
        // frame's content.
        ASSERT_TRUE(page.WaitFor(QStringLiteral("document.getElementById('frame').contentDocument.getElementById('framed')")));
        // Both records have to be taken before the engine script runs. Taken later, they would
        // include whatever the engine had already changed, and the comparisons after a restore
        // would prove less.
        before = page.Snapshot();
        beforeHtml = page.RunText(QStringLiteral("document.documentElement.outerHTML"));
        page.Run(test::EngineScript());
        ASSERT_TRUE(page.RunBool(QStringLiteral("window.Qzo.__qzoBootstrapInstalled === true")));
    }

    // A computed value of the element found by `locator` (a JavaScript expression).
    QString Computed(const QString& locator, const QString& property)
    {
        // The locator goes in as code and the property as a quoted name, so the property must be
        // in its hyphenated CSS form. The value comes back resolved, so a bold weight reads "700"
        // and not "bold". Passing both to one `arg` call fills the two places in a single pass, so
        // a percent sign inside the locator is left alone.
        return page.RunText(QStringLiteral("getComputedStyle(%1).getPropertyValue('%2')").arg(locator, property));
    }

    // Writes the first split text under an element as a string, with element children in brackets
    // and plain text nodes as they are: "[Read]ing" means that "Read" sits in a span of its own.
    // Gives "none" when nothing below the element is split. Later split texts in the same element
    // are not reported. The locator may also be a shadow root, since only `querySelector` is
    // called on it.
    QString BionicForm(const QString& locator)
    {
        return page.RunText(QStringLiteral(
            "(function (e) { var span = e.querySelector('[data-qzo-bionic-node]'); if (!span) return 'none';"
            "  return Array.prototype.map.call(span.childNodes, function (n) {"
            "    return n.nodeType === 1 ? '[' + n.textContent + ']' : n.nodeValue; }).join(''); })(%1)")
                                .arg(locator));
    }

    PageScriptHarness page;
    // The harness's snapshot of the untouched page, compared with a fresh one after settings are
    // cleared.
    QString before;
    // The top document's markup. `outerHTML` leaves out shadow roots and the documents inside
    // frames, so those need checks of their own.
    QString beforeHtml;
};

// Evaluated anew at each use, so the expression finds the element that is in the frame's document
// at that moment.
const QString Frame = QStringLiteral("document.getElementById('frame').contentDocument.getElementById('framed')");
const QString Shadow = QStringLiteral("document.getElementById('host').shadowRoot.getElementById('inner')");

TEST_F(QzoEngineFontWeightTest, FontReachesEveryRootAndRestoreGivesThePageBack)
{
    // The dyslexia font is installed and usable as a family.
    EXPECT_TRUE(page.RunBool(QStringLiteral(
        "var c = document.createElement('canvas').getContext('2d'); c.font = '20px OpenDyslexic';"
        "var d = c.measureText('Reading is a pleasure').width; c.font = '20px sans-serif';"
        "d !== c.measureText('Reading is a pleasure').width")));
    // A range around the contents measures the text itself. The paragraph's own box is as wide as
    // its container whatever the font, so its width would not show a change.
    const int plainWidth = page.Run(QStringLiteral("(function () { var r = document.createRange(); r.selectNodeContents(document.getElementById('plain')); return Math.round(r.getBoundingClientRect().width); })()")).toInt();

    page.Run(QStringLiteral("Qzo.setFont('OpenDyslexic')"));
    const QStringList everywhere { QStringLiteral("document.getElementById('heading')"),
        QStringLiteral("document.getElementById('em')"), QStringLiteral("document.getElementById('plain')"),
        Shadow, Frame, QStringLiteral("document.getElementById('field')"), QStringLiteral("document.getElementById('area')"),
        QStringLiteral("document.getElementById('editable')") };
    for (const QString& locator : everywhere) {
        EXPECT_EQ(Computed(locator, QStringLiteral("font-family")), QStringLiteral("OpenDyslexic, sans-serif"))
            << locator.toStdString();
    }
    // Generated content is no element and cannot be named by a locator, so the pseudo-element is
    // passed to `getComputedStyle` directly.
    EXPECT_EQ(page.RunText(QStringLiteral("getComputedStyle(document.getElementById('plain'), '::before').fontFamily")),
        QStringLiteral("OpenDyslexic, sans-serif"));
    // The computed family only repeats the name that was asked for. A different text width shows
    // that other glyphs are really drawn.
    EXPECT_NE(page.Run(QStringLiteral("(function () { var r = document.createRange(); r.selectNodeContents(document.getElementById('plain')); return Math.round(r.getBoundingClientRect().width); })()")).toInt(), plainWidth);
    EXPECT_EQ(Computed(QStringLiteral("document.getElementById('heading')"), QStringLiteral("font-weight")),
        QStringLiteral("900")) << "a font alone keeps the page's weights";

    // Text added later takes the font; the fields still take typing.
    page.Run(QStringLiteral("var late = document.createElement('p'); late.id = 'late'; late.textContent = 'Later';"
                            " document.body.appendChild(late);"));
    EXPECT_EQ(Computed(QStringLiteral("document.getElementById('late')"), QStringLiteral("font-family")),
        QStringLiteral("OpenDyslexic, sans-serif"));
    // The test added this paragraph itself, so it has to go before the markup is compared with the
    // record from before.
    page.Run(QStringLiteral("document.getElementById('late').remove()"));

    page.Run(QStringLiteral("Qzo.restore()"));
    EXPECT_EQ(page.RunText(QStringLiteral("document.documentElement.outerHTML")), beforeHtml);
    EXPECT_EQ(page.Snapshot(), before);
}

TEST_F(QzoEngineFontWeightTest, FontNameIsWrittenAsACssStringAndEmptyMeansNone)
{
    // The empty object stands in when there is no engine stylesheet, so the expression yields an
    // empty string instead of throwing.
    const QString styleText = QStringLiteral("(document.querySelector('style[data-qzo-engine]') || {}).textContent || ''");
    // After C++ and JavaScript unescaping the name is My "Odd\Font. In the stylesheet the quote
    // and the backslash each gain a backslash, giving "My \"Odd\\Font"; unescaped, the quote would
    // end the CSS string early and break the rule.
    page.Run(QStringLiteral("Qzo.setFont('My \"Odd\\\\Font')"));
    EXPECT_TRUE(page.RunText(styleText).contains(QStringLiteral("font-family: \"My \\\"Odd\\\\Font\", sans-serif !important;")))
        << page.RunText(styleText).toStdString();
    for (const QString& none : { QStringLiteral("''"), QStringLiteral("null"), QStringLiteral("undefined") }) {
        // A real font is set first in each round, so the empty value has something to clear.
        // Otherwise the second and third rounds would pass on a page that was already plain.
        page.Run(QStringLiteral("Qzo.setFont('OpenDyslexic'); Qzo.setFont(%1)").arg(none));
        // Clearing the last setting has to remove the stylesheet, the root mark and the heartbeat
        // timer, not just empty the stored font.
        EXPECT_TRUE(page.RunBool(QStringLiteral(
            "Qzo.settings.font === null && !document.querySelector('style[data-qzo-engine]')"
            " && !document.documentElement.hasAttribute('data-qzo-root') && !Qzo.__qzoHeartbeatTimer")))
            << none.toStdString();
    }
    EXPECT_EQ(page.Snapshot(), before);
}

// Bold and italic each set both weight and style: bold makes the `em` upright, and italic brings
// the `strong` down to 400. Bioniq also makes the `em` upright but leaves the heading at the
// page's own 900.
TEST_F(QzoEngineFontWeightTest, BoldAndItalicOverrideThePagesOwnWeightsAndStyles)
{
    struct Case
    {
        QString weight;
        QString locator;
        QString property;
        QString expected;
    };
    // The order matters. The cases run on one page without a reset, so each also shows that the
    // previous weight's rules are gone: the `em` is upright under bioniq and italic again under
    // "wide".
    const QList<Case> cases {
        { QStringLiteral("bold"), QStringLiteral("document.getElementById('plain')"), QStringLiteral("font-weight"), QStringLiteral("700") },
        { QStringLiteral("bold"), QStringLiteral("document.getElementById('heading')"), QStringLiteral("font-weight"), QStringLiteral("700") },
        { QStringLiteral("bold"), QStringLiteral("document.getElementById('em')"), QStringLiteral("font-style"), QStringLiteral("normal") },
        { QStringLiteral("bold"), QStringLiteral("document.getElementById('spaced')"), QStringLiteral("letter-spacing"), QStringLiteral("normal") },
        { QStringLiteral("bold"), Shadow, QStringLiteral("font-weight"), QStringLiteral("700") },
        { QStringLiteral("bold"), Frame, QStringLiteral("font-weight"), QStringLiteral("700") },
        { QStringLiteral("italic"), QStringLiteral("document.getElementById('plain')"), QStringLiteral("font-style"), QStringLiteral("italic") },
        { QStringLiteral("italic"), QStringLiteral("document.getElementById('strong')"), QStringLiteral("font-weight"), QStringLiteral("400") },
        { QStringLiteral("italic"), Frame, QStringLiteral("font-style"), QStringLiteral("italic") },
        { QStringLiteral("bioniq"), QStringLiteral("document.getElementById('em')"), QStringLiteral("font-style"), QStringLiteral("normal") },
        { QStringLiteral("bioniq"), QStringLiteral("document.getElementById('heading')"), QStringLiteral("font-weight"), QStringLiteral("900") },
        // Another text sets no rule but keeps the page marked and the heartbeat going.
        { QStringLiteral("wide"), QStringLiteral("document.getElementById('em')"), QStringLiteral("font-style"), QStringLiteral("italic") },
    };
    for (const Case& c : cases) {
        page.Run(QStringLiteral("Qzo.setWeight('%1')").arg(c.weight));
        EXPECT_EQ(Computed(c.locator, c.property), c.expected) << c.weight.toStdString() << " " << c.locator.toStdString();
    }
    // Relies on "wide" being the last case and still in force. The mark and the heartbeat are
    // there although no stylesheet is.
    EXPECT_TRUE(page.RunBool(QStringLiteral(
        "document.body.getAttribute('data-qzo-root') === 'true' && !!Qzo.__qzoHeartbeatTimer"
        " && !document.querySelector('style[data-qzo-engine]')")));
    page.Run(QStringLiteral("Qzo.setWeight(null)"));
    EXPECT_EQ(page.Snapshot(), before);
}

// The bold part is half the word's length, rounded up: "Reading" has 7 characters and gets 4, "is"
// gets 1. A word of one character, such as "a", stays plain.
TEST_F(QzoEngineFontWeightTest, BioniqBoldsTheFirstHalfOfEveryWord)
{
    page.Run(QStringLiteral("Qzo.setWeight('bioniq')"));
    EXPECT_EQ(BionicForm(QStringLiteral("document.getElementById('plain')")), QStringLiteral("[Read]ing [i]s a "));
    // Apostrophes count as part of the word: "don't" has 5 characters, so the first 3 are bold.
    EXPECT_EQ(BionicForm(QStringLiteral("document.getElementById('strong')")), QStringLiteral("[don]'t"));
    // `BionicForm` would stop at the first span, so this joins all those directly under the
    // paragraph. The child selector leaves out the one inside `strong`. The curly apostrophe and
    // the hyphen count as characters too: "l’homme" has 7 and gets 4, "x-ray" has 5 and gets 3.
    // Digits are split like letters, while the comma and the exclamation mark stay outside the
    // words.
    EXPECT_EQ(page.RunText(QStringLiteral(
                  "Array.prototype.map.call(document.querySelectorAll('#plain > [data-qzo-bionic-node]'), function (s) {"
                  "  return Array.prototype.map.call(s.childNodes, function (n) {"
                  "    return n.nodeType === 1 ? '[' + n.textContent + ']' : n.nodeValue; }).join(''); }).join('|')")),
        QStringLiteral("[Read]ing [i]s a | [l’ho]mme, [4]2 [x-r]ay!"));
    EXPECT_EQ(Computed(QStringLiteral("document.querySelector('#plain [data-qzo-bionic-node] > span')"), QStringLiteral("font-weight")),
        QStringLiteral("800"));
    // Readers of the page's text get the text as it was.
    EXPECT_EQ(page.RunText(QStringLiteral(
                  "var s = document.querySelector('#plain > [data-qzo-bionic-node]');"
                  "s.__qzoOriginalText + '|' + s.getAttribute('data-qzo-original-text') + '|' + s.textContent")),
        QStringLiteral("Reading is a |Reading is a |Reading is a "));
}

TEST_F(QzoEngineFontWeightTest, BioniqLeavesFieldsScriptsAndVectorTextAloneAndFollowsNewText)
{
    page.Run(QStringLiteral("Qzo.setWeight('bioniq')"));
    EXPECT_EQ(BionicForm(QStringLiteral("document.getElementById('host').shadowRoot")), QStringLiteral("[Sha]dow [wor]ds")) << "the shadow root";
    EXPECT_EQ(BionicForm(QStringLiteral("document.getElementById('frame').contentDocument.body")),
        QStringLiteral("[Fra]med [te]xt [he]re"));
    for (const QString& id : { QStringLiteral("area"), QStringLiteral("editable"), QStringLiteral("svgtext") }) {
        EXPECT_EQ(BionicForm(QStringLiteral("document.getElementById('%1')").arg(id)), QStringLiteral("none"))
            << id.toStdString();
    }
    EXPECT_FALSE(page.RunBool(QStringLiteral("!!document.querySelector('script [data-qzo-bionic-node], head [data-qzo-bionic-node]')")));

    // Text the page adds is split as it arrives; text typed into fields is not.
    page.Run(QStringLiteral("var late = document.createElement('p'); late.id = 'late'; late.textContent = 'Arrived later';"
                            " document.body.appendChild(late);"
                            " document.getElementById('area').appendChild(document.createTextNode(' more'));"
                            " document.getElementById('editable').appendChild(document.createTextNode(' more'));"));
    // New text is split some time after the script that adds it. The field and the editable block
    // got their text in that same script, so once the paragraph is split, finding them unsplit
    // means more than that the engine had not got to them yet.
    EXPECT_TRUE(page.WaitFor(QStringLiteral("!!document.querySelector('#late [data-qzo-bionic-node]')")));
    EXPECT_EQ(BionicForm(QStringLiteral("document.getElementById('late')")), QStringLiteral("[Arri]ved [lat]er"));
    // A textarea's `value` follows its child text only until a user or script sets the value,
    // which nothing has done here.
    EXPECT_EQ(page.RunText(QStringLiteral("document.getElementById('area').value + '|' + document.getElementById('editable').innerHTML")),
        QStringLiteral("Area text more|Editable text more"));

    page.Focus();
    // Selecting the old value makes the first key replace it, so the field ends as "ok" and not as
    // "typed value" with letters added.
    page.Run(QStringLiteral("var f = document.getElementById('field'); f.focus(); f.select();"));
    page.KeyClick(Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
    page.KeyClick(Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    EXPECT_TRUE(page.WaitFor(QStringLiteral("document.getElementById('field').value === 'ok'")));
}

TEST_F(QzoEngineFontWeightTest, LeavingBioniqPutsThePagesOwnTextNodesBack)
{
    page.Run(QStringLiteral("Qzo.setWeight('bioniq')"));
    // While split, the page's original text node is out of the document and a span stands in its
    // place. If it were still connected, the check below that it comes back would prove nothing.
    ASSERT_FALSE(page.RunBool(QStringLiteral("keptNode.isConnected")));
    // The page's own script keeps working on its text while the words are split.
    page.Run(QStringLiteral("document.getElementById('spaced').textContent = 'Changed by the page';"));
    EXPECT_TRUE(page.WaitFor(QStringLiteral("!!document.querySelector('#spaced [data-qzo-bionic-node]')")));

    page.Run(QStringLiteral("Qzo.setWeight('bold')"));
    // Compares the node object itself and not just its text, because a page script may hold a
    // reference to it, as `keptNode` does. The frame and the shadow root are asked separately,
    // since a query on the top document does not look into them.
    EXPECT_TRUE(page.RunBool(QStringLiteral(
        "keptNode.isConnected && keptNode.parentNode === document.getElementById('plain')"
        " && keptNode.nodeValue === 'Reading is a ' && !document.querySelector('[data-qzo-bionic-node]')"
        " && !document.getElementById('frame').contentDocument.querySelector('[data-qzo-bionic-node]')"
        " && !document.getElementById('host').shadowRoot.querySelector('[data-qzo-bionic-node]')")));
    // The page replaced this text during the split, so the newer text has to survive; putting the
    // earlier node back would undo the page's own change.
    EXPECT_EQ(page.RunText(QStringLiteral("document.getElementById('spaced').innerHTML")), QStringLiteral("Changed by the page"));
    // Undoes the test's own edit, so that the markup can match the record again.
    page.Run(QStringLiteral("document.getElementById('spaced').textContent = 'Spaced words'"));

    // Every setting at once, then restore: the page as it was, node for node.
    page.Run(QStringLiteral("Qzo.setFont('OpenDyslexic'); Qzo.setWeight('bioniq'); Qzo.restore();"));
    EXPECT_EQ(page.RunText(QStringLiteral("document.documentElement.outerHTML")), beforeHtml);
    EXPECT_EQ(page.Snapshot(), before);
    EXPECT_TRUE(page.RunBool(QStringLiteral("keptNode.parentNode === document.getElementById('plain') && !Qzo.__qzoHeartbeatTimer")));
}

} // namespace
} // namespace qzo
