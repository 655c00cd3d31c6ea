/*
 * Checks, without a browser, the scripts that manipulators send to a page, the cursor reports that
 * come back and the installation of the engine. A RecordingHandler takes the place of the web
 * view, so engine requests and script runs show up as strings in order. The installer tests supply
 * its three callbacks themselves: a script call waits for an answer the test gives by hand, while
 * the loaded flag and the page generation are plain fields. This lets a test choose the exact
 * order of answers, page changes and shutdown.
 */
#include "core/json/AotJsonUtilities.h"
#include "webview/QzoEngineInstaller.h"
#include "webview/CompletionSource.h"
#include "webview/WebCursorPointerState.h"
#include "webview/manipulators/AdvancedColorManipulator.h"
#include "webview/manipulators/ColorManipulator.h"
#include "webview/manipulators/CursorManipulator.h"
#include "webview/manipulators/FontFamilyManipulator.h"
#include "webview/manipulators/ZoomManipulator.h"

#include "TaskProbe.h"

#include <QLocale>
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::SpinUntil;
using test::TaskProbe;

// Records what a manipulator asks of the page.
struct RecordingHandler : IWebView2Handler
{
    // Holds requests in the order they arrive, so a test can check that the engine is asked for
    // before a script runs.
    QStringList Calls;
    QCoro::Task<> ExecuteScriptAsync(QString script) override
    {
        Calls.append("run:" + script);
        // Nothing is awaited, so the task is already finished when the caller gets it.
        co_return;
    }
    QCoro::Task<> EnsureQzoEngineAsync(QString engineScript) override
    {
        // An engine text that lacks its global is recorded with a question mark, so a wrong script
        // fails the comparison.
        Calls.append(engineScript.contains("window.Qzo") ? "engine" : "engine?");
        co_return;
    }
    // Left out of Calls on purpose of comparison: it answers at once with an empty string.
    QCoro::Task<QString> EvaluateScriptAsync(QString, std::optional<std::chrono::milliseconds>) override
    {
        co_return QString();
    }
};

// A manipulator whose script the test chooses.
struct FixedManipulator : ScriptManipulator
{
    FixedManipulator(IWebView2Handler& handler, std::optional<QString> script)
        : ScriptManipulator(handler), Script(std::move(script))
    {
    }
    std::optional<QString> GetScript() const override { return Script; }
    // Null means there is nothing to apply, while an empty string is still a script.
    std::optional<QString> Script;
};

TEST(ScriptManipulatorTest, CssColorIsInvariantWithAtMostThreeAlphaDecimals)
{
    const struct
    {
        // Color takes alpha first, but the CSS text puts it last as a fraction: 128 / 255 =
        // 0.50196 is rounded to 0.502, and 51 / 255 gives 0.2 without padding zeros.
        Color color;
        const char* expected;
    } cases[] = {
        {Color(255, 255, 255, 255), "rgba(255, 255, 255, 1)"},
        {Color(0, 1, 2, 3), "rgba(1, 2, 3, 0)"},
        {Color(128, 10, 20, 30), "rgba(10, 20, 30, 0.502)"},
        {Color(51, 0, 0, 0), "rgba(0, 0, 0, 0.2)"},
    };
    // German writes a decimal comma, so a conversion that followed the locale would give 0,502 and
    // break the CSS value.
    QLocale::setDefault(QLocale(QLocale::German));
    for (const auto& c : cases)
        EXPECT_EQ(ScriptManipulator::CssColor(c.color), QString::fromLatin1(c.expected));
    // The default locale belongs to the whole process, so German must not stay set for the tests
    // that run later.
    QLocale::setDefault(QLocale::c());
}

TEST(ScriptManipulatorTest, NoScriptTouchesNothingButAnEmptyScriptInstallsTheEngineAndRuns)
{
    RecordingHandler handler;
    // The temporary manipulator lives until the end of this statement, and waitFor returns only
    // once the task is done, so the coroutine does not outlive its object.
    QCoro::waitFor(FixedManipulator(handler, std::nullopt).ApplyScriptAsync());
    QCoro::waitFor(ZoomManipulator(handler).ApplyScriptAsync());
    EXPECT_TRUE(handler.Calls.isEmpty());

    // The engine must come first, because a manipulator's script may call into window.Qzo, which
    // the engine provides.
    QCoro::waitFor(FixedManipulator(handler, QString("")).ApplyScriptAsync());
    EXPECT_EQ(handler.Calls, QStringList({"engine", "run:"}));
}

TEST(ScriptManipulatorTest, ColourAndFontScriptsPlaceTheirTextsAsJsonStrings)
{
    RecordingHandler handler;
    const Color black = Color::FromRgb(0, 0, 0);
    const Color white = Color::FromRgb(255, 255, 255);
    // The last argument decides whether a flush call follows setColors; the colours themselves are
    // sent the same way in both cases.
    EXPECT_EQ(ColorManipulator(handler, black, white, true).GetScript(),
              "window.Qzo.setColors(\"rgba(0, 0, 0, 1)\", \"rgba(255, 255, 255, 1)\"); "
              "window.Qzo.__qzoFlushColorQueueNow();");
    EXPECT_EQ(ColorManipulator(handler, black, white, false).GetScript(),
              "window.Qzo.setColors(\"rgba(0, 0, 0, 1)\", \"rgba(255, 255, 255, 1)\");");
    // Without colours both arguments become null, and the flag keeps its meaning.
    EXPECT_EQ(ColorManipulator(handler, false).GetScript(), "window.Qzo.setColors(null, null);");
    EXPECT_EQ(ColorManipulator(handler, true).GetScript(),
              "window.Qzo.setColors(null, null); window.Qzo.__qzoFlushColorQueueNow();");

    // Holds a quote, a closing bracket, a comment start and a closing script tag. Placed
    // unescaped, they would end the string or the script early.
    const QString name("a\");alert(1);//</script>");
    const QString hostile = FontFamilyManipulator(handler, name).GetScript().value();
    const QString prefix("if (window.Qzo) window.Qzo.setFont(");
    ASSERT_TRUE(hostile.startsWith(prefix) && hostile.endsWith(");"));
    // Cuts off the call's opening and the final bracket and semicolon, which leaves the JSON
    // string with its outer quotes.
    const QString literal = hostile.mid(prefix.size(), hostile.size() - prefix.size() - 2);
    // Reading the literal back must give the same name, so escaping loses nothing.
    EXPECT_EQ(AotJsonUtilities::Deserialize<QString>(literal), name);
    // Leaves out the two outer quotes. No raw quote may remain between them, not even one behind a
    // backslash.
    EXPECT_FALSE(literal.mid(1, literal.size() - 2).contains(u'"')) << "the name cannot end its string";
    EXPECT_FALSE(hostile.contains("</script>"));
    EXPECT_EQ(FontFamilyManipulator(handler, std::nullopt).GetScript(), "if (window.Qzo) window.Qzo.setFont(\"\");");
}

TEST(ScriptManipulatorTest, RulesKeepEnabledOnesAndLimitTheTolerance)
{
    RecordingHandler handler;
    ColorRangeMapping first;
    first.Source = Color::FromRgb(255, 255, 255);
    first.Target = Color(128, 1, 2, 3);
    // Above the upper limit, so it is sent as 100.
    first.Tolerance = 150;
    first.TargetProperty = ColorRangeTarget::Text;
    ColorRangeMapping disabled;
    // A disabled rule is left out, and the rules around it keep their order.
    disabled.IsEnabled = false;
    // Source and target keep their defaults, which the expected text shows as white and (240, 240,
    // 240).
    ColorRangeMapping last;
    // Below zero, so it is raised to 0.
    last.Tolerance = -3;
    // A number that names no known property is sent as background.
    last.TargetProperty = static_cast<ColorRangeTarget>(42);
    ColorRangeMapping fractional;
    // A fraction within the limits passes unchanged, while whole numbers are written without
    // decimals.
    fractional.Tolerance = 12.5;
    fractional.TargetProperty = ColorRangeTarget::All;

    const AdvancedColorManipulator rules(handler, QList<ColorRangeMapping>{first, disabled, last, fractional}, false);
    EXPECT_EQ(rules.GetScript(),
              "window.Qzo.setColorMappings(["
              "{\"source\":\"rgba(255, 255, 255, 1)\",\"target\":\"rgba(1, 2, 3, 0.502)\",\"tolerance\":100,\"property\":\"text\"},"
              "{\"source\":\"rgba(255, 255, 255, 1)\",\"target\":\"rgba(240, 240, 240, 1)\",\"tolerance\":0,\"property\":\"background\"},"
              "{\"source\":\"rgba(255, 255, 255, 1)\",\"target\":\"rgba(240, 240, 240, 1)\",\"tolerance\":12.5,\"property\":\"all\"}]);");
    // No list at all and a list with nothing enabled both give an empty array. The last argument
    // picks the immediate call.
    EXPECT_EQ(AdvancedColorManipulator(handler, std::nullopt, true).GetScript(),
              "window.Qzo.setColorMappingsImmediate([]);");
    EXPECT_EQ(AdvancedColorManipulator(handler, QList<ColorRangeMapping>{disabled}, false).GetScript(),
              "window.Qzo.setColorMappings([]);");
}

TEST(CursorManipulatorTest, ReadsTrackerReportsAndIgnoresMalformedOnes)
{
    // After the prefix come the kind, x, y, and the viewport's width and height; a sixth part may
    // say inside or outside.
    const auto text = CursorManipulator::ParseMessage("QZO_Cursor_text_10_20_800_600");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->IsText);
    EXPECT_FALSE(text->IsLink);
    EXPECT_TRUE(text->IsInside) << "five parts count as inside";
    EXPECT_EQ(text->X, 10);
    EXPECT_EQ(text->Y, 20);
    EXPECT_EQ(text->ViewportWidth, 800);
    EXPECT_EQ(text->ViewportHeight, 600);

    const auto outside = CursorManipulator::ParseMessage("QZO_Cursor_default_0_0_0_0_outside");
    ASSERT_TRUE(outside);
    EXPECT_FALSE(outside->IsText || outside->IsLink || outside->IsInside);
    // A viewport size below 1 is raised to 1, here from 0 and in the link report from -4, so
    // scaling by it never meets a zero or negative size.
    EXPECT_EQ(outside->ViewportWidth, 1);
    EXPECT_EQ(outside->ViewportHeight, 1);

    // The first number has a leading space and an exponent and is still read: 1.5e1 gives 15.
    const auto link = CursorManipulator::ParseMessage("QZO_Cursor_link_ 1.5e1_x_100_-4_inside");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->IsLink && link->IsInside);
    EXPECT_EQ(link->X, 15);
    EXPECT_EQ(link->Y, 0) << "not a number: the default";
    EXPECT_EQ(link->ViewportHeight, 1);

    // Rejected in turn: too few numbers, the prefix in lower case, the prefix alone, an empty
    // text, and the prefix not at the start.
    for (const char* malformed : {"QZO_Cursor_text_1_2", "qzo_cursor_text_1_2_3_4", "QZO_Cursor", "", "X_QZO_Cursor_text_1_2_3_4"})
        EXPECT_FALSE(CursorManipulator::ParseMessage(QString::fromLatin1(malformed))) << malformed;

    RecordingHandler handler;
    CursorManipulator manipulator(handler);
    int raised = 0;
    QObject::connect(&manipulator, &CursorManipulator::CursorModeChanged, [&] { ++raised; });
    manipulator.OnJavascriptMessage("QZO_Cursor_text_1_2_3_4");
    // A message of another kind must pass by without raising the signal, so the count stays at 1.
    manipulator.OnJavascriptMessage("QZO_ROUTE_{}");
    EXPECT_EQ(raised, 1);
    // The tracker script has to write the same prefix that ParseMessage looks for.
    EXPECT_TRUE(manipulator.GetScript()->contains("QZO_Cursor_"));
}

TEST(WebCursorPointerStateTest, MapsPagePositionsOntoTheHostAndClampsThem)
{
    WebCursorPointerState state;
    EXPECT_TRUE(state.Update({true, false, true, 400, 300, 800, 600}));
    EXPECT_FALSE(state.Update({true, false, true, 10, 10, 800, 600})) << "same flags, new position";
    // An 800 by 600 viewport is scaled onto a 400 by 300 host, so both values are halved.
    EXPECT_EQ(state.MapToTarget({400, 300}, {400, 300}), QPointF(200, 150));
    // The -5 ends at 0. The 900 would scale to 450 and is held at the host's height of 300.
    EXPECT_EQ(state.MapToTarget({-5, 900}, {400, 300}), QPointF(0, 300));
    // A negative host width counts as 0, so x becomes 0, while y still scales: 5 * 300 / 600 =
    // 2.5.
    EXPECT_EQ(state.MapToTarget({5, 5}, {-10, 300}), QPointF(0, 2.5));
}

// Runs the installer against a page the test answers by hand.
class EngineInstallerTest : public ::testing::Test
{
protected:
    // Records the script, then suspends on a new answer. The copy in Answers and the local one
    // must share their state, because completing the listed copy is what resumes this coroutine.
    QCoro::Task<QString> Run(QString script)
    {
        Scripts.append(script);
        CompletionSource<QString> answer;
        Answers.append(answer);
        co_return co_await answer;
    }

    bool loaded = true;
    // To change the page, a test raises this number first and then calls StartNewGeneration, so
    // the callback already gives the new number during that call.
    int generation = 1;
    QStringList Scripts;
    QList<CompletionSource<QString>> Answers;
    // Declared last, so the fields its callbacks use are built before it and destroyed after it.
    QzoEngineInstaller installer{[this](QString script) { return Run(std::move(script)); }, [this] { return loaded; },
                                 [this] { return generation; }};
};

TEST_F(EngineInstallerTest, CallersOfOneGenerationShareOneInstallation)
{
    TaskProbe<void> first(installer.EnsureQzoEngineAsync("engine"));
    // Comes in while the first script is still unanswered, so it joins that attempt instead of
    // sending its own script.
    TaskProbe<void> second(installer.EnsureQzoEngineAsync("engine"));
    ASSERT_EQ(Scripts.size(), 1);
    // The probe is appended to the engine text, so one script call both installs the engine and
    // reports whether it is there.
    EXPECT_EQ(Scripts[0], QString("engine\n") + QzoEngineInstaller::BootstrapProbe);
    EXPECT_FALSE(first.IsDone() || second.IsDone());

    // Counts as true although it is in capitals and still wrapped in JSON quotes.
    Answers[0].TrySetResult("\"TRUE\"");
    ASSERT_TRUE(SpinUntil([&] { return first.IsDone() && second.IsDone(); }));
    EXPECT_EQ(installer.InstalledGeneration(), 1);
    // -1 means that no attempt is under way.
    EXPECT_EQ(installer.InstallingGeneration(), -1);

    TaskProbe<void> later(installer.EnsureQzoEngineAsync("engine"));
    EXPECT_TRUE(later.IsDone());
    EXPECT_EQ(Scripts.size(), 1) << "a confirmed generation is never installed twice";
}

TEST_F(EngineInstallerTest, AFailedAttemptIsRepeatedAndNothingRunsWithoutAPage)
{
    // Each of these answers counts as a failed attempt. Its caller is released, the generation
    // stays unconfirmed, and the next round has to send the script again.
    for (const char* answer : {"false", "", "null"}) {
        const qsizetype before = Scripts.size();
        TaskProbe<void> probe(installer.EnsureQzoEngineAsync("engine"));
        ASSERT_EQ(Scripts.size(), before + 1);
        Answers.last().TrySetResult(QString::fromLatin1(answer));
        ASSERT_TRUE(SpinUntil([&] { return probe.IsDone(); }));
        EXPECT_EQ(installer.InstalledGeneration(), -1) << answer;
    }
    TaskProbe<void> blank(installer.EnsureQzoEngineAsync("  "));
    EXPECT_TRUE(blank.IsDone());
    loaded = false;
    TaskProbe<void> unloaded(installer.EnsureQzoEngineAsync("engine"));
    EXPECT_TRUE(unloaded.IsDone());
    // The three scripts are those of the loop; neither the blank engine text nor the unloaded page
    // added one.
    EXPECT_EQ(Scripts.size(), 3);
}

TEST_F(EngineInstallerTest, AbandonEndsTheWaitingCallersOfEveryGeneration)
{
    // RecordEnd notes here how a caller ended: the text is empty while the caller waits and
    // "closed" once its task was cut off.
    const auto old = std::make_shared<QString>();
    const auto first = std::make_shared<QString>();
    const auto second = std::make_shared<QString>();
    test::RecordEnd(installer.EnsureQzoEngineAsync("engine"), old);
    ++generation;
    installer.StartNewGeneration();
    test::RecordEnd(installer.EnsureQzoEngineAsync("engine"), first);
    test::RecordEnd(installer.EnsureQzoEngineAsync("engine"), second);
    // Three callers but two scripts, one for each generation.
    ASSERT_EQ(Scripts.size(), 2);

    // Ends both callers of the current generation before it returns, although their script call
    // has no answer yet.
    installer.Abandon();
    EXPECT_EQ(*first, "closed");
    EXPECT_EQ(*second, "closed");
    EXPECT_TRUE(old->isEmpty()) << "an earlier generation's callers wait for their own attempt";
    // The host's script calls end as it goes: so does the earlier attempt, with its callers.
    for (const CompletionSource<QString>& answer : Answers)
        answer.Cancel();
    EXPECT_EQ(*old, "closed");

    // A caller may still arrive after Abandon. It must end with its script call rather than wait
    // for an answer that will not come.
    const auto after = std::make_shared<QString>();
    test::RecordEnd(installer.EnsureQzoEngineAsync("engine"), after);
    Answers.last().Cancel();
    EXPECT_EQ(*after, "closed") << "a caller after the end fails as soon as its script call does";
}

TEST_F(EngineInstallerTest, AnAnswerFromAPassedGenerationIsIgnored)
{
    TaskProbe<void> old(installer.EnsureQzoEngineAsync("engine"));
    ++generation;
    installer.StartNewGeneration();
    TaskProbe<void> current(installer.EnsureQzoEngineAsync("engine"));
    ASSERT_EQ(Scripts.size(), 2) << "the new page installs again";

    // This answer belongs to generation 1 while 2 is being installed. It ends the old caller, but
    // taking it as a confirmation would mark the new page as ready before its own script had
    // answered.
    Answers[0].TrySetResult("true");
    ASSERT_TRUE(SpinUntil([&] { return old.IsDone(); }));
    EXPECT_EQ(installer.InstalledGeneration(), -1);
    EXPECT_EQ(installer.InstallingGeneration(), 2) << "the old attempt leaves the new one alone";
    EXPECT_FALSE(current.IsDone());

    Answers[1].TrySetResult("true");
    ASSERT_TRUE(SpinUntil([&] { return current.IsDone(); }));
    EXPECT_EQ(installer.InstalledGeneration(), 2);
}

} // namespace
} // namespace qzo
