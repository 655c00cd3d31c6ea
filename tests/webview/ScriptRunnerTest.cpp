/*
 * Checks how scripts are posted to a page, waited for and turned into text, with a fake page and a
 * manual clock in place of a browser. A call goes through the clock's queue to the fake, which
 * stores the script and its callback until the test answers. The answer goes back through the
 * queue before the caller resumes, so many tests advance the clock by 0 ms once to send and once
 * to receive. Further tests cover time limits, abandoning and the conversion between raw results
 * and plain text.
 */
#include "webview/ScriptRunner.h"

#include "webview/RuntimeWebViewScripts.h"

#include "ManualHostClock.h"
#include "TaskProbe.h"

#include <gtest/gtest.h>

#include <map>

using namespace std::chrono_literals;

namespace qzo {
namespace {

using test::ManualHostClock;
using test::TaskProbe;

// A page whose scripts answer when the test says so.
struct FakePage
{
    bool Loaded = true;
    bool Missing = false;
    QStringList Scripts;
    // Callbacks stay here after they are answered or timed out, so an index counts through all
    // scripts sent in a test and a late answer can still be given.
    std::vector<std::function<void(QString)>> Pending;

    // The returned function keeps a pointer to this page, so the page must stay in place and
    // outlive the runner that holds the function.
    ScriptRunner::ScriptCall Call()
    {
        return [this](const QString& script, std::function<void(QString)> done) {
            // Throws before anything is recorded, which stands for a call made with no view to run
            // it.
            if (Missing)
                throw std::runtime_error("no web view");
            Scripts.append(script);
            Pending.push_back(std::move(done));
        };
    }
    // Uses at(), so answering a script that was never sent throws instead of reading past the end.
    void Answer(const QString& raw, std::size_t index = 0) { Pending.at(index)(raw); }
};

class ScriptRunnerTest : public ::testing::Test
{
protected:
    ManualHostClock clock;
    FakePage page;
    // Must come after the clock and the page, since it refers to both. The WRAP marker stands in
    // for the real wrapping and lets a test see from the recorded script whether an expression
    // went through it.
    ScriptRunner runner{clock, page.Call(), [this] { return page.Loaded; },
                        [](const QString& expression) { return QStringLiteral("WRAP(%1)").arg(expression); }};
};

TEST_F(ScriptRunnerTest, InvokeIsPostedAndAnswersTheRawResult)
{
    TaskProbe<QString> probe(runner.InvokeScriptOnUiThreadAsync("1+1"));
    EXPECT_TRUE(page.Scripts.isEmpty()) << "the call must not run inline";
    clock.Advance(0ms);
    ASSERT_EQ(page.Scripts, QStringList({"1+1"}));
    page.Answer("\"two\"");
    EXPECT_FALSE(probe.IsDone()) << "the caller resumes from the event loop";
    clock.Advance(0ms);
    ASSERT_TRUE(probe.IsDone());
    EXPECT_EQ(probe.Result(), "\"two\"");
}

TEST_F(ScriptRunnerTest, InvokeGivesEmptyTextAfterItsTimeOutAndDropsTheLateAnswer)
{
    TaskProbe<QString> probe(runner.InvokeScriptOnUiThreadAsync("busy()"));
    clock.Advance(1999ms);
    EXPECT_FALSE(probe.IsDone());
    clock.Advance(1ms);
    ASSERT_TRUE(probe.IsDone());
    EXPECT_EQ(probe.Result(), "");
    // The callback is still held by the page after the caller got its empty text; calling it must
    // neither crash nor replace that result.
    page.Answer("\"late\"");
    clock.Advance(0ms);
    EXPECT_EQ(probe.Result(), "");
}

TEST_F(ScriptRunnerTest, AbandonEndsEveryWaitingCallNowAndLaterCallsAtOnce)
{
    // The ends are shared strings because the recorder writes to them when a call finishes, which
    // may happen after the statement that started it. An empty string means that the call is still
    // waiting.
    std::map<QString, std::shared_ptr<QString>> ends;
    for (const char* name : {"waiting", "answered", "evaluated", "later"})
        ends[QString::fromLatin1(name)] = std::make_shared<QString>();
    test::RecordEnd(runner.InvokeScriptOnUiThreadAsync("never()"), ends["waiting"]);
    test::RecordEnd(runner.InvokeScriptOnUiThreadAsync("quick()"), ends["answered"]);
    test::RecordEnd(runner.EvaluateStringAsync("slow()"), ends["evaluated"]);
    clock.Advance(0ms);
    ASSERT_EQ(page.Pending.size(), 3u);
    // Index 1 is quick(), the second script sent. Without a further advance its resumption is
    // still queued, which is the state the abandoning has to catch.
    page.Answer("1", 1);  // answered, but its caller is not resumed yet

    runner.Abandon();
    EXPECT_EQ(*ends["waiting"], "closed");
    EXPECT_EQ(*ends["answered"], "closed") << "an answer not yet taken no longer resumes its caller";
    EXPECT_EQ(*ends["evaluated"], "closed") << "an evaluation does not turn the closing into empty text";
    test::RecordEnd(runner.InvokeScriptOnUiThreadAsync("after()"), ends["later"]);
    EXPECT_EQ(*ends["later"], "closed");

    // Time-outs, late answers and queued resumptions find nothing left to resume.
    page.Answer("2", 0);
    // Six seconds go past both the two-second limit and the five-second limit of debug scripts, so
    // timers left behind would have fired by now.
    clock.Advance(6000ms);
    for (const auto& [name, end] : ends)
        EXPECT_EQ(*end, "closed") << name.toStdString();
}

TEST_F(ScriptRunnerTest, InvokeWithoutWebViewGivesEmptyText)
{
    page.Missing = true;
    TaskProbe<QString> probe(runner.InvokeScriptOnUiThreadAsync("x"));
    clock.Advance(0ms);
    ASSERT_TRUE(probe.IsDone());
    EXPECT_EQ(probe.Result(), "");
}

// With no page loaded the three calls finish without the clock moving: execution just ends,
// evaluation gives empty text and the debug call gives a message to read. The last check shows
// that nothing was posted for later either.
TEST_F(ScriptRunnerTest, NothingRunsWhileNoPageIsLoaded)
{
    page.Loaded = false;
    TaskProbe<void> execute(runner.ExecuteScriptAsync("x()"));
    TaskProbe<QString> evaluate(runner.EvaluateScriptAsync("document.title"));
    TaskProbe<QString> debug(runner.RunDebugJavaScriptAsync(QString("1")));
    EXPECT_TRUE(execute.IsDone());
    ASSERT_TRUE(evaluate.IsDone());
    EXPECT_EQ(evaluate.Result(), "");
    ASSERT_TRUE(debug.IsDone());
    EXPECT_EQ(debug.Result(), "No document is available.");
    clock.Advance(0ms);
    EXPECT_TRUE(page.Scripts.isEmpty());
}

TEST_F(ScriptRunnerTest, EvaluationRunsWrappedAndNormalisesTheAnswer)
{
    TaskProbe<QString> probe(runner.EvaluateScriptAsync("document.title"));
    clock.Advance(0ms);
    ASSERT_EQ(page.Scripts, QStringList({"WRAP(document.title)"}));
    // The raw answer is a JSON string with its quotes and escapes, and the normalising has to
    // remove one layer of both.
    page.Answer("\"A \\\"quoted\\\" title\"");
    clock.Advance(0ms);
    ASSERT_TRUE(probe.IsDone());
    EXPECT_EQ(probe.Result(), "A \"quoted\" title");
}

// Two limits are nested here, the fixed two seconds of the inner call and the limit passed by the
// caller, and the earlier one ends the evaluation.
TEST_F(ScriptRunnerTest, EvaluationTakesTheShorterOfTwoSecondsAndTheCallersLimit)
{
    // The inner call gives up at 2 s even when 10 s were asked for.
    TaskProbe<QString> longLimit(runner.EvaluateScriptAsync("busy()", 10s));
    clock.Advance(1999ms);
    EXPECT_FALSE(longLimit.IsDone());
    clock.Advance(1ms);
    ASSERT_TRUE(longLimit.IsDone());
    EXPECT_EQ(longLimit.Result(), "");

    // A shorter limit of the caller wins, and an answer after it changes nothing.
    TaskProbe<QString> shortLimit(runner.EvaluateStringAsync("busy()", 500ms));
    clock.Advance(500ms);
    ASSERT_TRUE(shortLimit.IsDone());
    // Index 1 is the second busy(), as the first still occupies index 0. Only 500 ms have passed
    // for it, so the inner call is still within its own two seconds when this answer comes.
    page.Answer("\"late\"", 1);
    clock.Advance(0ms);
    EXPECT_EQ(shortLimit.Result(), "");
}

TEST_F(ScriptRunnerTest, ExecuteWaitsForTheScriptAtMostTwoSeconds)
{
    TaskProbe<void> probe(runner.ExecuteScriptAsync("busy()"));
    clock.Advance(1999ms);
    EXPECT_FALSE(probe.IsDone());
    clock.Advance(1ms);
    EXPECT_TRUE(probe.IsDone());
}

TEST_F(ScriptRunnerTest, DebugScriptUsesFiveSecondsAndQuotesTheCode)
{
    TaskProbe<QString> probe(runner.RunDebugJavaScriptAsync(QString("alert(\"x\")")));
    clock.Advance(0ms);
    ASSERT_EQ(page.Scripts.size(), 1);
    EXPECT_TRUE(page.Scripts.first().contains(
        QStringLiteral("eval(%1)").arg(RuntimeWebViewScripts::ScriptString("alert(\"x\")"))))
        << "the code is placed as a string literal, never as script text";
    clock.Advance(4999ms);
    EXPECT_FALSE(probe.IsDone());
    clock.Advance(1ms);
    EXPECT_TRUE(probe.IsDone());
}

// Only a single complete JSON string is unquoted. The bare words null and undefined give empty
// text in any case and with blanks around them, whereas the quoted "null" is real text and stays.
// Everything else comes back unchanged, blanks included; "abc" + "def" starts and ends with a
// quote but is not one string, so it is left alone.
TEST(ScriptResultTest, NormalizeScriptResult)
{
    const std::vector<std::pair<std::optional<QString>, QString>> cases = {
        {std::nullopt, ""},
        {QString(""), ""},
        {QString("\"abc\""), "abc"},
        {QString("\"null\""), "null"},
        {QString("null"), ""},
        {QString("NULL"), ""},
        {QString(" UnDeFiNeD "), ""},
        {QString(" 42 "), " 42 "},
        {QString("\"abc\" + \"def\""), "\"abc\" + \"def\""},
        {QString("\""), "\""},
        {QString("\"\\u00e9\\n\""), QString::fromUtf8("é\n")},
        {QString("{\"a\":1}"), "{\"a\":1}"},
    };
    for (const auto& [raw, expected] : cases)
        EXPECT_EQ(ScriptRunner::NormalizeScriptResult(raw), expected) << raw.value_or("<none>").toStdString();
}

// The reverse direction: a native value becomes JSON text, so an invalid variant gives null, a
// quote inside a string is escaped, and the double 42.0 is written without a fraction.
TEST(ScriptResultTest, EncodeNativeResultGivesTheJsonFormOfTheValue)
{
    EXPECT_EQ(ScriptRunner::EncodeNativeResult(QVariant()), "null");
    EXPECT_EQ(ScriptRunner::EncodeNativeResult(QVariant(QString("a\"b"))), "\"a\\\"b\"");
    EXPECT_EQ(ScriptRunner::EncodeNativeResult(QVariant(42.0)), "42");
    EXPECT_EQ(ScriptRunner::EncodeNativeResult(QVariant(true)), "true");
    EXPECT_EQ(ScriptRunner::EncodeNativeResult(QVariantMap{{"a", 1}}), "{\"a\":1}");
}

} // namespace
} // namespace qzo
