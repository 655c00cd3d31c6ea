/*
 * Tests the selection and page-text drivers, and the object that owns them, against a fake page
 * and a clock that the test moves by hand. The fake page records scripts instead of running them,
 * and the tests play the page's part by handing back messages made of a prefix, sometimes a
 * request id, and Base64 text. A request usually goes through the same steps: start it, advance
 * the clock by 0ms so that the script goes out, take the id from the last recorded script, answer
 * under that id and advance again so that the result arrives. Skipping the first advance would
 * leave no id to read.
 */
#include "webview/PageMessageDispatcher.h"
#include "webview/PageReadingDrivers.h"
#include "webview/RuntimeWebViewScripts.h"
#include "webview/manipulators/Base64Text.h"
#include "webview/manipulators/PageTextManipulator.h"
#include "webview/manipulators/SelectionManipulator.h"

#include "ManualHostClock.h"
#include "TaskProbe.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace qzo {
namespace {

using test::ManualHostClock;
using test::TaskProbe;

// Builds a payload the way the decoder expects it, as UTF-8 bytes and then Base64, so "Hello"
// becomes "SGVsbG8=".
QString Encode(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// A page that records the scripts it is given and answers nothing by itself.
struct ScriptLog : IWebView2Handler
{
    QStringList Scripts;
    // While this is set, a script fails before it is recorded, so Scripts holds delivered scripts
    // alone.
    bool Throws = false;
    QCoro::Task<> ExecuteScriptAsync(QString script) override
    {
        // Thrown inside a coroutine, the exception is kept in the task and comes out where the
        // caller awaits it, not at the call itself.
        if (Throws)
            throw std::runtime_error("the page is gone");
        Scripts.append(script);
        co_return;
    }
    QCoro::Task<> EnsureQzoEngineAsync(QString) override
    {
        // A marker in the same list as the scripts lets a test check that the engine was asked for
        // before a driver's script was sent.
        Scripts.append(QStringLiteral("engine"));
        co_return;
    }
    QCoro::Task<QString> EvaluateScriptAsync(QString, std::optional<std::chrono::milliseconds>) override
    {
        co_return QString();
    }

    // The id that the last request script asked the page to answer.
    QString LastRequestId() const
    {
        // Matches a call that ends the script and has one quoted argument of 32 lowercase hex
        // digits. With no script yet, or a last script of another form, the result is an empty
        // string.
        static const QRegularExpression id(QStringLiteral("\\(\"([0-9a-f]{32})\"\\);$"));
        return Scripts.isEmpty() ? QString() : id.match(Scripts.last()).captured(1);
    }
};

TEST(Base64Text, DecodesUtf8AndGivesEmptyTextForAnythingMalformed)
{
    // The last two payloads are valid Base64 whose bytes are not valid UTF-8. In the cut sequence
    // two good letters come before the first two bytes of a three-byte character, and the whole
    // text is given up rather than "ab" being kept.
    const struct
    {
        const char* name;
        QString payload;
        QString expected;
    } cases[] = {
        {"empty payload", QString(), QString()},
        {"plain text", Encode(QStringLiteral("Hello")), QStringLiteral("Hello")},
        {"non-Latin text", Encode(QStringLiteral("Grüße, 読書 \U0001F600")), QStringLiteral("Grüße, 読書 \U0001F600")},
        {"character outside the alphabet", QStringLiteral("SGVsbG8*"), QString()},
        {"non-ASCII character", QStringLiteral("SGVsbG8\u00E9"), QString()},
        {"bytes that are not UTF-8", QString::fromLatin1(QByteArray("\xff\xfe\x80").toBase64()), QString()},
        {"cut UTF-8 sequence", QString::fromLatin1(QByteArray("ab\xe2\x82").toBase64()), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64Text::Decode(c.payload), c.expected) << c.name;
}

TEST(SelectionManipulator, ScriptCarriesPrefixAndColoursAndNoPlaceholder)
{
    ScriptLog page;
    // The third argument is the text colour and the fourth the background. Color takes alpha
    // first, so 128 of 255 appears in the style rule as 0.502.
    SelectionManipulator manipulator(page, true, Color::FromRgb(255, 255, 255), Color(128, 0, 0, 0));
    const QString script = manipulator.GetScript().value();
    EXPECT_TRUE(script.contains(QStringLiteral("var prefix = 'QZO_Selection_';")));
    EXPECT_TRUE(script.contains(QStringLiteral("var useCustomColors = true;")));
    EXPECT_TRUE(script.contains(QStringLiteral(
        "::selection { background: rgba(0, 0, 0, 0.502) !important; color: rgba(255, 255, 255, 1) !important; }")));
    // The search is case-sensitive, so the real prefix QZO_Selection_ does not count as a leftover
    // placeholder.
    EXPECT_FALSE(script.contains(QStringLiteral("QZO_SELECTION_")));
    EXPECT_FALSE(script.contains(QStringLiteral("QZO_USE_CUSTOM")));

    // New colours show up in the next script that is built; nothing has to be sent to the page for
    // that.
    manipulator.SetColors(false, Color(), Color());
    EXPECT_TRUE(manipulator.GetScript()->contains(QStringLiteral("var useCustomColors = false;")));
}

TEST(SelectionManipulator, RaisesEveryReportOfItsOwnPrefixOnly)
{
    ScriptLog page;
    SelectionManipulator manipulator(page, false, Color(), Color());
    // The spy has to be connected before the first message, because it records just what is
    // emitted after that.
    QSignalSpy changed(&manipulator, &SelectionManipulator::SelectionChanged);
    manipulator.OnJavascriptMessage(QStringLiteral("QZO_Selection_") + Encode(QStringLiteral("Zwölf Wörter")));
    manipulator.OnJavascriptMessage(QStringLiteral("QZO_Selection_"));
    manipulator.OnJavascriptMessage(QStringLiteral("QZO_Selection_%%%"));
    // From here on the messages must be ignored: a prefix cut short, the prefix in another letter
    // case, and the prefix of the other driver.
    manipulator.OnJavascriptMessage(QStringLiteral("QZO_Selectio"));
    manipulator.OnJavascriptMessage(QStringLiteral("qzo_selection_") + Encode(QStringLiteral("x")));
    manipulator.OnJavascriptMessage(QStringLiteral("QZO_PageText_") + Encode(QStringLiteral("x")));
    // The first three of the six messages count. An empty or unreadable payload is still a report,
    // since listeners have to learn that the selection is gone.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).at(1).toString(), QStringLiteral("Zwölf Wörter"));
    EXPECT_EQ(changed.at(1).at(1).toString(), QString()) << "a vanished selection";
    EXPECT_EQ(changed.at(2).at(1).toString(), QString()) << "an undecodable report";
}

// The manipulator is built from the page and the clock, so both are declared before it and outlive
// it.
class PageTextManipulatorTest : public ::testing::Test
{
protected:
    ScriptLog page;
    ManualHostClock clock;
    PageTextManipulator manipulator{page, clock};

    // Answers as the page would, with prefix, id, underscore and payload. The standard Base64
    // alphabet has no underscore, so the separator cannot be mistaken for part of the text.
    void Answer(const QString& id, const QString& text)
    {
        manipulator.OnJavascriptMessage(QStringLiteral("QZO_PageText_") + id + u'_' + Encode(text));
    }
};

TEST_F(PageTextManipulatorTest, AbandonEndsTheWaitingRequestsNowAndLaterOnesAtOnce)
{
    // The string stays empty while its request waits and receives a word that tells how the
    // request ended.
    const auto first = std::make_shared<QString>();
    const auto second = std::make_shared<QString>();
    test::RecordEnd(manipulator.RequestPageTextAsync(1000ms), first);
    test::RecordEnd(manipulator.RequestPageTextContentAsync(1000ms), second);
    clock.Advance(0ms);
    ASSERT_TRUE(first->isEmpty() && second->isEmpty());

    // The second request has already taken over the pending id, but the first still waits for its
    // time-out. Abandon has to end both, and does so without the clock moving.
    manipulator.Abandon();
    EXPECT_EQ(*first, "closed");
    EXPECT_EQ(*second, "closed");
    EXPECT_FALSE(manipulator.PendingRequestId());
    const auto later = std::make_shared<QString>();
    // Abandoning is final for this object: a request made afterwards ends during the call, before
    // any clock step.
    test::RecordEnd(manipulator.RequestPageTextAsync(1000ms), later);
    EXPECT_EQ(*later, "closed");
    clock.Advance(2000ms);  // the time-outs find nothing left to end
    EXPECT_EQ(*first, "closed");
}

TEST_F(PageTextManipulatorTest, InstallsTheOperationsThenAsksForTheTextUnderAFreshId)
{
    TaskProbe<QString> request(manipulator.RequestPageTextAsync(1000ms));
    clock.Advance(0ms);
    // The first script installs the page operations and the second calls one of them; in the other
    // order the call would find nothing to run.
    ASSERT_EQ(page.Scripts.size(), 2);
    EXPECT_EQ(page.Scripts[0], manipulator.GetScript().value());
    EXPECT_TRUE(page.Scripts[0].contains(QStringLiteral("var prefix = 'QZO_PageText_';")));
    EXPECT_FALSE(page.Scripts[0].contains(QStringLiteral("QZO_PAGE_TEXT_PREFIX")));
    const QString id = page.LastRequestId();
    ASSERT_EQ(id.size(), 32);
    EXPECT_EQ(page.Scripts[1], QStringLiteral("if (window.Qzo && window.Qzo.requestPageText) window.Qzo.requestPageText(\"%1\");").arg(id));
    EXPECT_EQ(manipulator.PendingRequestId(), id);

    Answer(id, QStringLiteral("Die Seite"));
    clock.Advance(0ms);
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), QStringLiteral("Die Seite"));
    // The pending id is cleared with the answer, which is why a repeat of that answer has no
    // request left to match.
    EXPECT_FALSE(manipulator.PendingRequestId());

    // A second answer with the same id is ignored.
    TaskProbe<QString> next(manipulator.RequestPageTextAsync(1000ms));
    clock.Advance(0ms);
    EXPECT_NE(page.LastRequestId(), id);
    Answer(id, QStringLiteral("late"));
    EXPECT_TRUE(manipulator.PendingRequestId());
}

TEST_F(PageTextManipulatorTest, AnswersThatAreNotForThePendingRequestChangeNothing)
{
    TaskProbe<QString> request(manipulator.RequestPageTextAsync(1000ms));
    clock.Advance(0ms);
    const QString id = page.LastRequestId();
    // This id has the right form, 32 lowercase hex digits, so it can be refused only by comparing
    // it with the pending one.
    const QString forged = QStringLiteral("0123456789abcdef0123456789abcdef");
    // Each message is wrong in one respect: another id, the id in upper case, no separator after
    // the id, an empty id, a cut prefix, or the other driver's prefix.
    for (const QString& message : {QStringLiteral("QZO_PageText_") + forged + u'_' + Encode(QStringLiteral("forged")),
                                   QStringLiteral("QZO_PageText_") + id.toUpper() + u'_' + Encode(QStringLiteral("case")),
                                   QStringLiteral("QZO_PageText_") + id,
                                   QStringLiteral("QZO_PageText__") + Encode(QStringLiteral("no id")),
                                   QStringLiteral("QZO_PageTex"),
                                   QStringLiteral("QZO_Selection_") + id + u'_'}) {
        manipulator.OnJavascriptMessage(message);
        clock.Advance(0ms);
        EXPECT_FALSE(request.IsDone()) << message.toStdString();
        // A refused message must also leave the pending id in place, or the real answer could no
        // longer be matched.
        EXPECT_EQ(manipulator.PendingRequestId(), id);
    }
    // Undecodable text for the right id ends the request with the empty text.
    manipulator.OnJavascriptMessage(QStringLiteral("QZO_PageText_") + id + QStringLiteral("_not base64!"));
    clock.Advance(0ms);
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), QString());
}

TEST_F(PageTextManipulatorTest, ANewerRequestReplacesTheWaitingOneWhichEndsEmptyAtItsTimeout)
{
    // The first request starts at 0ms and is due at 1000ms; the second starts at 400ms and is due
    // at 1400ms.
    TaskProbe<QString> first(manipulator.RequestPageTextAsync(1000ms));
    clock.Advance(0ms);
    const QString firstId = page.LastRequestId();
    clock.Advance(400ms);
    TaskProbe<QString> second(manipulator.RequestPageTextAsync(1000ms));
    clock.Advance(0ms);
    const QString secondId = page.LastRequestId();

    // The second request owns the pending id by now, so the answer to the first is dropped
    // although the first is still waiting.
    Answer(firstId, QStringLiteral("old page"));
    // This brings the clock to 999ms, one short of the first time-out; the next step reaches
    // 1000ms exactly.
    clock.Advance(599ms);
    EXPECT_FALSE(first.IsDone());
    clock.Advance(1ms);
    ASSERT_TRUE(first.IsDone());
    EXPECT_EQ(first.Result(), QString());
    EXPECT_EQ(manipulator.PendingRequestId(), secondId) << "the old time-out leaves the newer request alone";

    Answer(secondId, QStringLiteral("new page"));
    clock.Advance(0ms);
    ASSERT_TRUE(second.IsDone());
    EXPECT_EQ(second.Result(), QStringLiteral("new page"));
}

TEST_F(PageTextManipulatorTest, NoAnswerOrAFailingPageGivesTheEmptyText)
{
    TaskProbe<QString> silent(manipulator.RequestPageTextAsync(2500ms));
    // One millisecond short of the limit the request must still be open, which pins the time-out
    // to the value passed in.
    clock.Advance(2499ms);
    EXPECT_FALSE(silent.IsDone());
    clock.Advance(1ms);
    ASSERT_TRUE(silent.IsDone());
    EXPECT_EQ(silent.Result(), QString());
    EXPECT_FALSE(manipulator.PendingRequestId());
    // No newer script has been sent, so this is still the id of the request that timed out.
    const QString lateId = page.LastRequestId();
    Answer(lateId, QStringLiteral("too late"));
    EXPECT_FALSE(manipulator.PendingRequestId());

    page.Throws = true;
    TaskProbe<ReadingTextContent> failing(manipulator.RequestPageTextContentAsync(2500ms));
    clock.Advance(0ms);
    ASSERT_TRUE(failing.IsDone()) << "a failing script ends the request at once";
    // The script's exception stays inside the request; the caller sees empty content, just as
    // after a time-out.
    EXPECT_EQ(failing.Result().Text, QString());
    EXPECT_FALSE(manipulator.PendingRequestId());
}

TEST_F(PageTextManipulatorTest, ContentAnswersAreReadWithTheirLinks)
{
    TaskProbe<ReadingTextContent> request(manipulator.RequestPageTextContentAsync(1000ms));
    clock.Advance(0ms);
    EXPECT_TRUE(page.Scripts.last().startsWith(
        QStringLiteral("if (window.Qzo && window.Qzo.requestPageTextContent) window.Qzo.requestPageTextContent(\"")));
    // "Read " takes five characters, so the nine characters of "the guide" start at index 5, which
    // is the range given in the link.
    Answer(page.LastRequestId(),
           QStringLiteral(R"({"Text":"Read the guide","Links":[{"StartIndex":5,"Length":9,"Url":"https://example.org/"}]})"));
    clock.Advance(0ms);
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result().Text, QStringLiteral("Read the guide"));
    ASSERT_EQ(request.Result().Links->size(), 1);
    EXPECT_EQ(request.Result().Links->at(0).StartIndex, 5);
    EXPECT_EQ(request.Result().Links->at(0).Length, 9);
    EXPECT_EQ(request.Result().Links->at(0).Url, QStringLiteral("https://example.org/"));
}

TEST(PageTextManipulatorContent, BadAnswersGiveTheEmptyContentAndStrayLinksAreDropped)
{
    // The text "abc" has three characters. A link at 2 with length 2 would end at 4 and is
    // dropped, as are a negative start, a zero length and a blank address, which leaves one of the
    // five links.
    const struct
    {
        const char* name;
        QString json;
        QString text;
        int links;
    } cases[] = {
        {"blank answer", QStringLiteral("  "), QString(), 0},
        {"not JSON", QStringLiteral("Text: hello"), QString(), 0},
        {"wrong kind of value", QStringLiteral(R"({"Text":5})"), QString(), 0},
        {"JSON null", QStringLiteral("null"), QString(), 0},
        {"names in another letter case", QStringLiteral(R"({"text":"abc","links":[]})"), QStringLiteral("abc"), 0},
        {"missing links", QStringLiteral(R"({"Text":"abc"})"), QStringLiteral("abc"), 0},
        {"links outside the text, empty or without address",
         QStringLiteral(R"({"Text":"abc","Links":[{"StartIndex":2,"Length":2,"Url":"u"},{"StartIndex":-1,"Length":1,"Url":"u"},)"
                        R"({"StartIndex":0,"Length":0,"Url":"u"},{"StartIndex":0,"Length":3,"Url":" "},)"
                        R"({"StartIndex":0,"Length":3,"Url":"u"}]})"),
         QStringLiteral("abc"), 1},
    };
    for (const auto& c : cases) {
        const ReadingTextContent content = PageTextManipulator::ParseContent(c.json);
        EXPECT_EQ(content.Text, c.text) << c.name;
        // Links must exist even for an unreadable answer, because callers use the list without
        // checking; the assertion also protects the next line.
        ASSERT_TRUE(content.Links) << c.name;
        EXPECT_EQ(content.Links->size(), c.links) << c.name;
    }
}

TEST(PageReadingDrivers, MessagesReachTheCurrentDriversOnlyUntilTheyAreDropped)
{
    ScriptLog page;
    ManualHostClock clock;
    PageMessageDispatcher messages;
    QStringList reports;
    // The drivers object is declared last, so it is destroyed before the page, clock, dispatcher
    // and list that it was given.
    PageReadingDrivers drivers(page, clock, messages, [&](const QString& text) { reports.append(text); });

    // Without a listener the selection colours have nothing to change.
    TaskProbe<void> nothing(drivers.UpdateTextSelectionAppearance(true, Color(), Color()));
    clock.Advance(0ms);
    EXPECT_TRUE(page.Scripts.isEmpty());

    TaskProbe<void> added(drivers.AddTextSelectionListener(false, Color(), Color()));
    clock.Advance(0ms);
    EXPECT_EQ(page.Scripts, QStringList({QStringLiteral("engine"), drivers.CurrentSelectionManipulator()->GetScript().value()}));
    // A weak pointer lets the replaced driver be destroyed if nobody else holds it, so the test
    // covers both a freed and a surviving driver.
    const std::weak_ptr<SelectionManipulator> first = drivers.CurrentSelectionManipulator();
    TaskProbe<void> replaced(drivers.AddTextSelectionListener(true, Color(), Color()));
    clock.Advance(0ms);
    // The replaced listener's reports go nowhere.
    if (const auto old = first.lock())
        old->OnJavascriptMessage(QStringLiteral("QZO_Selection_") + Encode(QStringLiteral("old")));
    messages.Dispatch(QStringLiteral("QZO_Selection_") + Encode(QStringLiteral("new")));
    EXPECT_EQ(reports, QStringList({QStringLiteral("new")}));

    // Clearing the record makes the following count cover the recolouring alone.
    page.Scripts.clear();
    TaskProbe<void> recoloured(drivers.UpdateTextSelectionAppearance(false, Color(), Color()));
    clock.Advance(0ms);
    ASSERT_EQ(page.Scripts.size(), 2);
    EXPECT_TRUE(page.Scripts[1].contains(QStringLiteral("var useCustomColors = false;")));

    TaskProbe<QString> text(drivers.RequestPageTextAsync(1000ms));
    clock.Advance(0ms);
    const QString id = page.LastRequestId();
    messages.Dispatch(QStringLiteral("QZO_PageText_") + id + u'_' + Encode(QStringLiteral("page")));
    clock.Advance(0ms);
    ASSERT_TRUE(text.IsDone());
    EXPECT_EQ(text.Result(), QStringLiteral("page"));

    TaskProbe<QString> dropped(drivers.RequestPageTextAsync(1000ms));
    clock.Advance(0ms);
    // Holding the dropped driver keeps its address in use, so the later comparison with the fresh
    // driver cannot fail through a reused address.
    const std::shared_ptr<PageTextManipulator> driver = drivers.CurrentPageTextManipulator();
    drivers.Drop();
    EXPECT_FALSE(drivers.CurrentSelectionManipulator());
    EXPECT_FALSE(drivers.CurrentPageTextManipulator());
    messages.Dispatch(QStringLiteral("QZO_PageText_") + page.LastRequestId() + u'_' + Encode(QStringLiteral("gone")));
    messages.Dispatch(QStringLiteral("QZO_Selection_") + Encode(QStringLiteral("gone")));
    // Runs the full time-out of the dropped request. By then it must have ended with empty text,
    // whatever was dispatched after the drop.
    clock.Advance(1000ms);
    ASSERT_TRUE(dropped.IsDone());
    EXPECT_EQ(dropped.Result(), QString());
    EXPECT_EQ(reports, QStringList({QStringLiteral("new")}));

    // The next page gets a fresh driver.
    TaskProbe<QString> fresh(drivers.RequestPageTextAsync(1000ms));
    clock.Advance(0ms);
    EXPECT_NE(drivers.CurrentPageTextManipulator(), driver);
    // Nobody answers this request, so the clock is moved to its time-out to let it end before the
    // local objects go away.
    clock.Advance(1000ms);
}

} // namespace
} // namespace qzo
