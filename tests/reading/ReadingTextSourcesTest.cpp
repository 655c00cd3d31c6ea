/*
 * Tests where reading text comes from: a remembered selection, a live query to the page, or the
 * whole page's text with or without retries. A fake page supplies the answers and records the
 * requests, while a manual clock decides when time passes, so expiry and pauses are checked to the
 * millisecond without real waiting. Tests start a coroutine in a probe, advance the clock, and
 * read the result only once the probe is done.
 */
#include "reading/ReadingTextSources.h"

#include "webview/CompletionSource.h"
#include "webview/ManualHostClock.h"
#include "webview/RuntimeWebViewScripts.h"
#include "webview/TaskProbe.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace qzo {
namespace {

using test::ManualHostClock;
using test::TaskProbe;

// A page whose answers the test chooses; a live selection query can be held open.
struct FakePage : IReadingTextPage
{
    QString LiveSelection;
    // When set, a selection query waits on this source instead of returning LiveSelection, so a
    // test can act while the query is still running.
    std::optional<CompletionSource<QString>> HeldSelection;
    QString PageText;
    ReadingTextContent PageContent;
    int SelectionQueries = 0;
    // Plain text and content requests share this list, so its size counts attempts of either kind
    // and its order shows which came first.
    QList<std::chrono::milliseconds> TextRequests;
    QString LastExpression;
    std::chrono::milliseconds LastExpressionTimeout{0};

    QCoro::Task<QString> EvaluateStringAsync(QString expression, std::chrono::milliseconds timeout) override
    {
        // Counted before any wait, so a query that is still held open already shows up in the
        // count.
        ++SelectionQueries;
        LastExpression = expression;
        LastExpressionTimeout = timeout;
        if (HeldSelection)
            co_return co_await *HeldSelection;
        co_return LiveSelection;
    }
    QCoro::Task<QString> RequestPageTextAsync(std::chrono::milliseconds timeout) override
    {
        TextRequests.append(timeout);
        co_return PageText;
    }
    QCoro::Task<ReadingTextContent> RequestPageTextContentAsync(std::chrono::milliseconds timeout) override
    {
        TextRequests.append(timeout);
        co_return PageContent;
    }
};

class ReadingTextSourcesTest : public ::testing::Test
{
protected:
    FakePage page;
    ManualHostClock clock;
    // Declared after page and clock because members are initialised in declaration order and this
    // one is built from both.
    ReadingTextSources sources{page, clock};

    QString SelectionOrCached()
    {
        TaskProbe<QString> probe(sources.GetSelectionOrCachedReadingTextAsync());
        // Advancing by zero passes no time, so a lookup that needed a pause would fail the check
        // below.
        clock.Advance(0ms);
        EXPECT_TRUE(probe.IsDone());
        // ASSERT_TRUE can't be used in a function that returns a value, so an unfinished task
        // yields a marker text that matches no expected selection.
        return probe.IsDone() ? probe.Result() : QStringLiteral("<not done>");
    }
};

TEST_F(ReadingTextSourcesTest, AReportedSelectionIsUsedForFifteenSecondsAfterItWasLastSeen)
{
    sources.UpdateReadingSelectionCache(QStringLiteral("  selected words \n"));
    EXPECT_EQ(sources.CachedSelection(), QStringLiteral("selected words"));
    clock.Advance(15s);
    EXPECT_EQ(sources.GetCachedSelectionText(), QStringLiteral("selected words"));
    // The limit is inclusive: at exactly 15 s the text is still returned, at 15.001 s it is not.
    clock.Advance(1ms);
    EXPECT_EQ(sources.GetCachedSelectionText(), QString());

    // A newer report refreshes it.
    sources.UpdateReadingSelectionCache(QStringLiteral("selected words"));
    clock.Advance(10s);
    EXPECT_EQ(sources.GetCachedSelectionText(), QStringLiteral("selected words"));
}

TEST_F(ReadingTextSourcesTest, AVanishedSelectionIsUsedForThreeSecondsAndNotAfterClearing)
{
    const struct
    {
        std::chrono::milliseconds sinceVanished;
        bool used;
    } cases[] = {{0ms, true}, {2s, true}, {3s, true}, {3001ms, false}, {4s, false}};
    for (const auto& c : cases) {
        // Clears what the previous case left behind, so each case starts with no cached selection.
        sources.ClearReadingSelection();
        sources.UpdateReadingSelectionCache(QStringLiteral("gone soon"));
        // Five seconds pass before the selection vanishes, so the 3001 ms case is only 8.001 s
        // after the last sighting. That is within the 15 s limit, which shows that the shorter
        // limit counts from the vanishing.
        clock.Advance(5s);
        sources.UpdateReadingSelectionCache(QStringLiteral("   "));
        EXPECT_FALSE(sources.IsSelectionPresent());
        EXPECT_EQ(sources.CachedSelection(), QStringLiteral("gone soon")) << "the text stays";
        clock.Advance(c.sinceVanished);
        EXPECT_EQ(sources.GetCachedSelectionText(), c.used ? QStringLiteral("gone soon") : QString())
            << c.sinceVanished.count() << " ms after vanishing";
    }

    // No time passes here, so the vanished text would still be usable; only the clearing can make
    // the result empty.
    sources.UpdateReadingSelectionCache(QStringLiteral("gone soon"));
    sources.UpdateReadingSelectionCache(QString());
    sources.ClearReadingSelection();
    EXPECT_EQ(sources.GetCachedSelectionText(), QString());
    EXPECT_FALSE(sources.CachedSelection());
}

TEST_F(ReadingTextSourcesTest, TheCacheAnswersFirstThenTheLiveSelectionWhichIsCached)
{
    page.LiveSelection = QStringLiteral("live words");
    sources.UpdateReadingSelectionCache(QStringLiteral("cached words"));
    EXPECT_EQ(SelectionOrCached(), QStringLiteral("cached words"));
    EXPECT_EQ(page.SelectionQueries, 0);

    // 16 s is past the 15 s limit, so the cached words no longer answer and the page has to be
    // asked.
    clock.Advance(16s);
    page.LiveSelection = QStringLiteral("  live words ");
    EXPECT_EQ(SelectionOrCached(), QStringLiteral("live words"));
    EXPECT_EQ(page.SelectionQueries, 1);
    EXPECT_EQ(page.LastExpression, RuntimeWebViewScripts::SelectionText());
    EXPECT_EQ(page.LastExpressionTimeout, 1500ms);
    EXPECT_EQ(sources.GetCachedSelectionText(), QStringLiteral("live words"));

    // Without this the "live words" cached just above would still answer and the blank live
    // selection would never be queried.
    sources.ClearReadingSelection();
    page.LiveSelection = QStringLiteral(" \n ");
    EXPECT_EQ(SelectionOrCached(), QString());
    EXPECT_FALSE(sources.CachedSelection()) << "a blank live selection is not cached";
}

TEST_F(ReadingTextSourcesTest, AnOpeningWaitsForTheRunningSnapshotInsteadOfAskingAgain)
{
    // Holds the query open, so the snapshot is still running when the opening starts.
    page.HeldSelection = CompletionSource<QString>();
    TaskProbe<void> snapshot(sources.SnapshotSelectionForReadingAsync());
    clock.Advance(0ms);
    EXPECT_EQ(page.SelectionQueries, 1);
    TaskProbe<QString> opening(sources.GetSelectionOrCachedReadingTextAsync());
    clock.Advance(0ms);
    EXPECT_FALSE(opening.IsDone());

    // One answer completes both tasks: the snapshot finishes and the opening returns its words,
    // with the query count still at 1.
    page.HeldSelection->TrySetResult(QStringLiteral("snapshot words"));
    clock.Advance(0ms);
    ASSERT_TRUE(snapshot.IsDone());
    ASSERT_TRUE(opening.IsDone());
    EXPECT_EQ(opening.Result(), QStringLiteral("snapshot words"));
    EXPECT_EQ(page.SelectionQueries, 1);

    // With a usable cached selection a snapshot asks nothing.
    TaskProbe<void> cached(sources.SnapshotSelectionForReadingAsync());
    clock.Advance(0ms);
    EXPECT_TRUE(cached.IsDone());
    EXPECT_EQ(page.SelectionQueries, 1);
}

TEST_F(ReadingTextSourcesTest, PageTextUsesItsTimeoutsAndABlankContentBecomesEmpty)
{
    page.PageText = QStringLiteral("page text");
    TaskProbe<QString> text(sources.GetFullPageReadingTextAsync());
    page.PageContent.Text = QStringLiteral(" \n ");
    // A link is supplied along with the blank text to show that the links are emptied too, not
    // just the text.
    page.PageContent.Links = QList<ReadingTextLink>{ReadingTextLink{0, 1, QStringLiteral("u")}};
    TaskProbe<ReadingTextContent> content(sources.GetFullPageReadingTextContentAsync(1234ms));
    clock.Advance(0ms);
    ASSERT_TRUE(text.IsDone() && content.IsDone());
    EXPECT_EQ(text.Result(), QStringLiteral("page text"));
    EXPECT_EQ(content.Result().Text, QString());
    EXPECT_TRUE(content.Result().Links->isEmpty());
    // The plain text request came first with a default timeout of 5000 ms; the content request
    // passes on the caller's 1234 ms.
    EXPECT_EQ(page.TextRequests, QList<std::chrono::milliseconds>({5000ms, 1234ms}));
}

TEST_F(ReadingTextSourcesTest, RetryingMakesFourAttemptsWithThreePausesWhileTheRestoreIsCurrent)
{
    // PageText is empty by default, so every attempt fails and the retries run to their end.
    TaskProbe<QString> empty(sources.GetFullPageReadingTextWithRetryAsync([] { return true; }));
    clock.Advance(10s);
    ASSERT_TRUE(empty.IsDone());
    EXPECT_EQ(empty.Result(), QString());
    EXPECT_EQ(page.TextRequests, QList<std::chrono::milliseconds>(4, 2500ms));

    // The pauses: 0.5 s after each of the first three empty attempts and none after the last.
    page.TextRequests.clear();
    TaskProbe<QString> timed(sources.GetFullPageReadingTextWithRetryAsync([] { return true; }));
    // Attempts fall at 0, 500, 1000 and 1500 ms, so at 1499 ms three have been made. The last
    // millisecond brings the fourth, and the task ends with it because no pause follows.
    clock.Advance(1499ms);
    EXPECT_FALSE(timed.IsDone());
    EXPECT_EQ(page.TextRequests.size(), 3);
    clock.Advance(1ms);
    EXPECT_TRUE(timed.IsDone());
    EXPECT_EQ(page.TextRequests.size(), 4);

    // The restore stops being current after two attempts.
    page.TextRequests.clear();
    // The condition is asked before each attempt: calls 1 and 2 return true and allow two
    // requests, call 3 returns false and ends the retrying. The counter is declared before the
    // probe, so it outlives the lambda's reference to it.
    int checks = 0;
    TaskProbe<ReadingTextContent> stopped(
        sources.GetFullPageReadingTextContentWithRetryAsync([&checks] { return ++checks <= 2; }));
    clock.Advance(10s);
    ASSERT_TRUE(stopped.IsDone());
    EXPECT_EQ(page.TextRequests.size(), 2);

    // Text on an attempt ends the retrying at once.
    page.TextRequests.clear();
    page.PageContent.Text = QStringLiteral("Clean text");
    TaskProbe<ReadingTextContent> found(sources.GetFullPageReadingTextContentWithRetryAsync([] { return true; }));
    // No time passes, so the task can only be done if a successful attempt is followed by no
    // pause.
    clock.Advance(0ms);
    ASSERT_TRUE(found.IsDone());
    EXPECT_EQ(found.Result().Text, QStringLiteral("Clean text"));
    EXPECT_EQ(page.TextRequests.size(), 1);

    // No current restore: no attempt at all.
    page.TextRequests.clear();
    TaskProbe<QString> none(sources.GetFullPageReadingTextWithRetryAsync([] { return false; }));
    clock.Advance(0ms);
    ASSERT_TRUE(none.IsDone());
    EXPECT_TRUE(page.TextRequests.isEmpty());
}

} // namespace
} // namespace qzo
