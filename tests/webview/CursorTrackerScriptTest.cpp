/*
 * Checks the script that reports what lies under the pointer. SetUp loads a page of links, text,
 * controls, a shadow root and a frame, lets the page work out where to aim, and gives it the
 * focus. Each test then calls Install and moves the mouse with MoveTo, which returns the matching
 * report. A report consists of the prefix, the kind, x, y, the viewport's width and height, and
 * "inside" or "outside".
 */
#include "webengine/PageScriptHarness.h"
#include "webview/RuntimeWebViewScripts.h"
#include "webview/WebViewScriptResources.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::PageScriptHarness;

const QString CursorPrefix = QStringLiteral("QZO_Cursor_");

// Fixed positions keep the targets apart. The 40px word spacing leaves a gap wide enough to aim
// at, and the paragraph spans x from 10 to 710, so the "blank" point at 650 is inside its box but
// past its words. PointsScript adds the frame's 2px border back in, so the two must change
// together.
const QString CursorFixture = QStringLiteral(R"(
<style>
  body { margin: 0; font: 20px/30px sans-serif; }
  .at { position: absolute; left: 10px; margin: 0; }
</style>
<a id=link class=at style="top: 10px" href="/elsewhere">A link to elsewhere</a>
<p id=text class=at style="top: 100px; width: 700px; word-spacing: 40px">Hello world</p>
<input id=field class=at style="top: 200px; width: 200px; height: 30px">
<button id=button class=at style="left: 300px; top: 200px; width: 100px; height: 30px">Press</button>
<p id=noselect class=at style="top: 300px; user-select: none">Not selectable</p>
<div id=host class=at style="top: 400px"></div>
<iframe id=frame class=at style="left: 400px; top: 300px; width: 300px; height: 100px; border: 2px solid"
  srcdoc="<p style='margin: 0; font: 20px sans-serif'>framed words</p>"></iframe>
<script>
  document.getElementById('host').attachShadow({ mode: 'open' }).innerHTML = '<a href="/shadow">shadow link</a>';
</script>
)");

// The points of the fixture, worked out in the page: name -> [x, y] in the top window.
const QString PointsScript = QStringLiteral(R"((function () {
  var centre = function (r) { return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; };
  var charBox = function (node, i) { var r = document.createRange(); r.setStart(node, i); r.setEnd(node, i + 1); return r.getBoundingClientRect(); };
  var text = document.getElementById('text').firstChild;
  var o = charBox(text, 4), w = charBox(text, 6), d = charBox(text, 10);
  var frame = document.getElementById('frame').getBoundingClientRect();
  var framed = document.getElementById('frame').contentDocument.querySelector('p').firstChild;
  var fr = document.getElementById('frame').contentDocument.createRange(); fr.setStart(framed, 0); fr.setEnd(framed, 1);
  var fb = fr.getBoundingClientRect();
  return JSON.stringify({
    link: centre(document.getElementById('link').getBoundingClientRect()),
    linkAgain: [centre(document.getElementById('link').getBoundingClientRect())[0] + 7, centre(document.getElementById('link').getBoundingClientRect())[1]],
    letter: centre(charBox(text, 0)),
    besideLetter: [Math.round(d.right + 4), Math.round(d.top + d.height / 2)],
    gap: [Math.round((o.right + w.left) / 2), Math.round(o.top + o.height / 2)],
    blank: [650, Math.round(o.top + o.height / 2)],
    field: centre(document.getElementById('field').getBoundingClientRect()),
    button: centre(document.getElementById('button').getBoundingClientRect()),
    noselect: centre(document.getElementById('noselect').getBoundingClientRect()),
    shadowLink: centre(document.getElementById('host').getBoundingClientRect()),
    framedText: [Math.round(frame.left + 2 + fb.left + fb.width / 2), Math.round(frame.top + 2 + fb.top + fb.height / 2)],
    nothing: [780, 580]
  });
})())");

class CursorTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a page that
        // did not load.
        ASSERT_TRUE(page.LoadHtml(CursorFixture));
        // The frame loads its srcdoc on its own schedule, and PointsScript reads the paragraph
        // inside it.
        ASSERT_TRUE(page.WaitFor(QStringLiteral("document.getElementById('frame').contentDocument.querySelector('p')")));
        points = QJsonDocument::fromJson(page.RunText(PointsScript).toUtf8()).object();
        page.Focus();
    }

    // Not part of SetUp, because the tests differ in how often they install the tracker and one
    // checks the very first report.
    void Install() { page.Run(RuntimeWebViewScripts::CursorTracker(CursorPrefix)); }

    // A name that is not in the table gives (0, 0), as missing JSON values read as zero.
    QPoint Point(const QString& name) const
    {
        const QJsonArray xy = points.value(name).toArray();
        return { xy.at(0).toInt(), xy.at(1).toInt() };
    }

    // Moves the pointer to a named point and waits for the report of that position.
    QString MoveTo(const QString& name)
    {
        const QPoint at = Point(name);
        // The underscores on both sides keep numbers whole: "_12_30_" is not found in "_112_30_"
        // or "_12_305_".
        const QString position = QStringLiteral("_%1_%2_").arg(at.x()).arg(at.y());
        page.MouseMove(at);
        // Messages already recorded count too, so a second visit to a point needs ClearMessages
        // first, or the old report ends the wait.
        if (!page.WaitForMessage([&](const QString& m) { return m.startsWith(CursorPrefix) && m.contains(position); })) {
            // Returned in place of a report, so the caller's comparison fails and shows which
            // point stayed silent.
            return QStringLiteral("no report at ") + name;
        }
        return page.MessagesStartingWith(CursorPrefix).last();
    }

    PageScriptHarness page;
    QJsonObject points;
};

TEST_F(CursorTrackerTest, ReportsWhatLiesUnderThePointer)
{
    Install();
    ASSERT_TRUE(page.WaitForMessageStartingWith(CursorPrefix));
    // Installing sends one report before any movement: default kind, position 0,0 and "outside".
    // The 800 by 600 is the harness's default viewport.
    EXPECT_EQ(page.MessagesStartingWith(CursorPrefix), QStringList { QStringLiteral("QZO_Cursor_default_0_0_800_600_outside") });

    // Text is judged by the characters, not by the element's box: 4 pixels past the last letter
    // still counts as text, but the middle of the word gap and the empty end of the line do not.
    // "linkAgain" lies 7 pixels further along the same link and needs a report of its own, as the
    // position changed.
    const QList<QPair<QString, QString>> cases {
        { QStringLiteral("link"), QStringLiteral("link") },
        { QStringLiteral("linkAgain"), QStringLiteral("link") },
        { QStringLiteral("letter"), QStringLiteral("text") },
        { QStringLiteral("besideLetter"), QStringLiteral("text") },
        { QStringLiteral("gap"), QStringLiteral("default") },
        { QStringLiteral("blank"), QStringLiteral("default") },
        { QStringLiteral("field"), QStringLiteral("text") },
        { QStringLiteral("button"), QStringLiteral("default") },
        { QStringLiteral("noselect"), QStringLiteral("default") },
        { QStringLiteral("shadowLink"), QStringLiteral("link") },
        { QStringLiteral("nothing"), QStringLiteral("default") },
    };
    for (const auto& [name, kind] : cases) {
        const QPoint at = Point(name);
        EXPECT_EQ(MoveTo(name), QStringLiteral("QZO_Cursor_%1_%2_%3_800_600_inside").arg(kind).arg(at.x()).arg(at.y()))
            << name.toStdString();
    }

    // A still pointer sends nothing more.
    const qsizetype reports = page.MessagesStartingWith(CursorPrefix).size();
    // The last case above ended on this same point, so neither position nor kind changes.
    page.MouseMove(Point(QStringLiteral("nothing")));
    page.Pump(200);
    EXPECT_EQ(page.MessagesStartingWith(CursorPrefix).size(), reports);

    // Pointer events over a frame go to the frame's own document; a point over a same-origin frame that
    // reaches the tracker is looked up inside the frame.
    const QPoint framed = Point(QStringLiteral("framedText"));
    page.Run(QStringLiteral("document.dispatchEvent(new MouseEvent('mousemove', { clientX: %1, clientY: %2 }));")
                 .arg(framed.x()).arg(framed.y()));
    EXPECT_TRUE(page.WaitForMessage([&](const QString& m) {
        return m == QStringLiteral("QZO_Cursor_text_%1_%2_800_600_inside").arg(framed.x()).arg(framed.y());
    }));

    // Losing the window's focus has to send the same report as the one after installation,
    // whatever the pointer was last over.
    page.Run(QStringLiteral("window.dispatchEvent(new Event('blur'));"));
    EXPECT_TRUE(page.WaitForMessage([](const QString& m) { return m == QStringLiteral("QZO_Cursor_default_0_0_800_600_outside"); }));
}

TEST_F(CursorTrackerTest, CrossingElementsInsideThePageIsNotLeavingIt)
{
    Install();
    MoveTo(QStringLiteral("link"));
    MoveTo(QStringLiteral("letter"));
    MoveTo(QStringLiteral("button"));
    // The one "outside" report is the one sent on installation. Treating a move from one element
    // to the next as leaving the page would add more.
    EXPECT_EQ(page.MessagesStartingWith(CursorPrefix).filter(QStringLiteral("outside")).size(), 1)
        << page.MessagesStartingWith(CursorPrefix).join(QLatin1Char('\n')).toStdString();
}

TEST_F(CursorTrackerTest, ANewTrackerReplacesTheOldOneAndDisablingStopsIt)
{
    Install();
    Install();
    ASSERT_TRUE(page.WaitFor(QStringLiteral("window.__qzoCursorHooked === true")));
    page.ClearMessages();
    MoveTo(QStringLiteral("link"));
    // Leaves time for a second report, which a leftover first tracker would send for the same
    // move.
    page.Pump(150);
    EXPECT_EQ(page.MessagesStartingWith(CursorPrefix).size(), 1) << "one set of listeners";

    page.RunResource(QStringLiteral("CursorDisable.js"));
    EXPECT_TRUE(page.RunBool(QStringLiteral("window.__qzoCursor === null && window.__qzoCursorHooked === false")));
    page.ClearMessages();
    page.MouseMove(Point(QStringLiteral("letter")));
    // Both a move and a blur made an active tracker report, so both are tried once it is disabled.
    page.Run(QStringLiteral("window.dispatchEvent(new Event('blur'));"));
    page.Pump(200);
    EXPECT_TRUE(page.MessagesStartingWith(CursorPrefix).isEmpty());
}

} // namespace
} // namespace qzo
