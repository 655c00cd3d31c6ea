/*
 * Tests how the page engine behaves as a whole: running its script twice, its low-level style
 * writer, its pause during route changes, and its reach into roots that appear after a setting was
 * made. Each test loads its own small page, installs the engine, calls it through `window.Qzo` and
 * reads the result back by script. Several checks look at members whose names start with `__qzo`,
 * so renaming those in the engine script breaks these tests even when pages look the same.
 */
#include "QzoEngineTestSupport.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::EngineScript;
using test::LoadWithEngine;
using test::PageScriptHarness;

// The page's own `Qzo` object exists before the engine runs, so the engine has to add its members
// to that object. Replacing it would lose the page's `requestPageText`.
TEST(QzoEngine, RunningAgainKeepsSettingsStateAndThePagesOwnMembers)
{
    PageScriptHarness page;
    ASSERT_TRUE(page.LoadHtml(QStringLiteral(
        "<p>text</p><script>window.Qzo = { requestPageText: function () { return 'mine'; } };</script>")));
    page.Run(EngineScript());
    EXPECT_EQ(page.RunText(QStringLiteral("Qzo.requestPageText()")), QStringLiteral("mine"));
    // The filter keeps the names that are not functions, so a failure prints exactly which members
    // are absent. The empty result expected here means that none is.
    EXPECT_EQ(page.RunText(QStringLiteral(
                  "['init','setColors','setColorMappings','setColorMappingsImmediate','setFont','setWeight','setZoom',"
                  " 'beginRouteChange','endRouteChange','restore','sync','__qzoFlushColorQueueNow','__qzoSetStyleProperty']"
                  ".filter(function (n) { return typeof Qzo[n] !== 'function'; }).join(',')")),
        QString());

    // Keeps references to the engine's own objects, because only an identity check can tell
    // whether the second run reused them or built equal new ones.
    page.Run(QStringLiteral("Qzo.setFont('OpenDyslexic'); window.firstRoots = Qzo.__qzoRoots;"
                            " window.firstSetFont = Qzo.setFont; Qzo.setZoom(3);"));
    page.Run(EngineScript());
    // The font survives the second run while the zoom reads null after `setZoom(3)`. A stylesheet
    // count of one shows that the second run did not add another.
    EXPECT_TRUE(page.RunBool(QStringLiteral(
        "Qzo.settings.font === 'OpenDyslexic' && Qzo.settings.zoom === null && Qzo.__qzoRoots === firstRoots"
        " && Qzo.setFont === firstSetFont && Qzo.requestPageText() === 'mine'"
        " && document.querySelectorAll('style[data-qzo-engine]').length === 1")));
}

TEST(QzoEngine, SetStylePropertyChangesOnlyWhatDiffers)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral("<p id=p>x</p><p id=q style='color: red'>y</p>")));
    // The calls with a null element and an empty property name must not throw, since an exception
    // would end the script before it returns the joined result. The element that is already red
    // gets no mutation mark; the one that really changes gets its value, its priority and a mark.
    EXPECT_EQ(page.RunText(QStringLiteral(
                  "var p = document.getElementById('p'), q = document.getElementById('q');"
                  "Qzo.__qzoSetStyleProperty(null, 'color', 'red'); Qzo.__qzoSetStyleProperty(p, '', 'red');"
                  "Qzo.__qzoSetStyleProperty(q, 'color', 'red');"
                  "var untouched = !Qzo.__qzoStyleMutationMarks.get(q);"
                  "Qzo.__qzoSetStyleProperty(p, 'color', 'blue', 'important');"
                  "[untouched, p.style.getPropertyValue('color'), p.style.getPropertyPriority('color'),"
                  " !!Qzo.__qzoStyleMutationMarks.get(p)].join('|')")),
        QStringLiteral("true|blue|important|true"));
}

TEST(QzoEngine, RouteChangeShowsThePagesOwnLookUntilItEnds)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral("<p>x</p>")));
    const QString original = page.Snapshot();
    // Asks for both the root mark and exactly one engine stylesheet, so it is false while the
    // engine is suspended and also if resuming left a second sheet.
    const QString styled = QStringLiteral(
        "document.documentElement.getAttribute('data-qzo-root') === 'true'"
        " && document.querySelectorAll('style[data-qzo-engine]').length === 1");

    // Nothing is set: nothing to suspend.
    page.Run(QStringLiteral("Qzo.beginRouteChange()"));
    // With no setting there is nothing to bring back, so neither the suspended flag nor the resume
    // timer may be left on.
    EXPECT_FALSE(page.RunBool(QStringLiteral("Qzo.__qzoRouteSuspended || !!Qzo.__qzoRouteResumeTimer")));

    page.Run(QStringLiteral("Qzo.setFont('OpenDyslexic')"));
    EXPECT_TRUE(page.RunBool(styled));
    page.Run(QStringLiteral("Qzo.beginRouteChange()"));
    EXPECT_EQ(page.Snapshot(), original);
    // The page changes meanwhile; the engine keeps out of it until the route has settled.
    page.Run(QStringLiteral("var s = document.createElement('section'); s.textContent = 'new route';"
                            " document.body.appendChild(s); Qzo.sync = Qzo.sync;"));
    // Gives observers and short timers a chance to run. Without it the next check could pass just
    // because the engine had not yet reacted to the new section.
    page.Pump(50);
    EXPECT_FALSE(page.RunBool(styled));
    page.Run(QStringLiteral("Qzo.endRouteChange()"));
    // Read straight after the call with no wait, so ending the route change has to bring the
    // styling back promptly and not leave it to the resume timer.
    EXPECT_TRUE(page.RunBool(styled));
    EXPECT_TRUE(page.RunBool(QStringLiteral("!!Qzo.__qzoHeartbeatTimer && Qzo.settings.font === 'OpenDyslexic'")));

    // Without an end, the engine comes back on its own 3.5 s later.
    page.Run(QStringLiteral("Qzo.beginRouteChange()"));
    EXPECT_FALSE(page.RunBool(styled));
    // Stops short of the 3.5 s, so an engine that resumes too early fails the next check. The wait
    // after it allows up to 2 s more, about 5 s in all, which leaves room for a slow timer.
    page.Pump(3000);
    EXPECT_FALSE(page.RunBool(styled));
    EXPECT_TRUE(page.WaitFor(styled, 2000));
}

TEST(QzoEngine, ReachesShadowRootsAndFramesThatAppearLater)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, QStringLiteral("<p>top</p>")));
    // The font is set before any of the roots exist, so the engine has to find them by itself; no
    // further setting is made that would make it look again.
    page.Run(QStringLiteral("Qzo.setFont('OpenDyslexic')"));
    // A closed root cannot be reached through its host's `shadowRoot`, which is null, so the
    // script keeps the value that `attachShadow` returns.
    page.Run(QStringLiteral(
        "var openHost = document.createElement('div'); document.body.appendChild(openHost);"
        "openHost.attachShadow({ mode: 'open' }).innerHTML = '<i>open</i>';"
        "var closedHost = document.createElement('div'); document.body.appendChild(closedHost);"
        "window.closedRoot = closedHost.attachShadow({ mode: 'closed' }); closedRoot.innerHTML = '<i>closed</i>';"
        "window.openRoot = openHost.shadowRoot;"
        "var frame = document.createElement('iframe'); frame.id = 'later';"
        "frame.srcdoc = '<p>framed</p>'; document.body.appendChild(frame);"));
    const QString fontOf = QStringLiteral("getComputedStyle(%1).fontFamily");
    // The root mark is looked for on the host because a shadow root has no attributes. The
    // stylesheet has to be inside the root, since ordinary rules of the outer document do not
    // match elements in there.
    EXPECT_TRUE(page.RunBool(QStringLiteral(
        "[openRoot, closedRoot].every(function (root) { return root.querySelectorAll('style[data-qzo-engine]').length === 1"
        " && root.host.getAttribute('data-qzo-root') === 'true' && Qzo.__qzoObservedRoots.has(root); })")));
    EXPECT_TRUE(page.RunText(fontOf.arg(QStringLiteral("closedRoot.querySelector('i')"))).startsWith(QStringLiteral("OpenDyslexic")));
    // The shadow roots are checked at once, but the frame's document loads later, so its mark
    // needs a wait.
    EXPECT_TRUE(page.WaitFor(QStringLiteral(
        "document.getElementById('later').contentDocument.documentElement.getAttribute('data-qzo-root') === 'true'")));
    EXPECT_TRUE(page.RunText(fontOf.arg(QStringLiteral("document.getElementById('later').contentDocument.querySelector('p')")))
                    .startsWith(QStringLiteral("OpenDyslexic")));
}

} // namespace
} // namespace qzo
