/*
 * Pins down the rules of the visited-address list: when a visit adds an entry, how the current
 * position moves, and when two spellings count as one address. The list tests drive a fresh
 * history through NavigateTo, Previous, Next and ReplaceCurrent, then compare its entries and
 * position. The spelling table feeds one parameterized test that holds both the recorded list and
 * the static AreSameUrl to the same verdict, so the two cannot drift apart.
 */
#include "webview/NavigationHistory.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

TEST(NavigationHistoryTest, NewListHasNoEntries)
{
    NavigationHistory history;
    EXPECT_FALSE(history.Current());
    EXPECT_FALSE(history.Previous());
    EXPECT_FALSE(history.Next());
    // -1 stands for no position, since 0 would name the first entry.
    EXPECT_EQ(history.Index(), -1);
}

struct SpellingCase
{
    const char* First;
    const char* Second;
    bool Same;
};

class NavigationHistorySpellingTest : public ::testing::TestWithParam<SpellingCase>
{
};

TEST_P(NavigationHistorySpellingTest, RecordsOneEntryOnlyForTheSameAddress)
{
    const SpellingCase& c = GetParam();
    NavigationHistory history;
    history.NavigateTo(QString::fromUtf8(c.First));
    history.NavigateTo(QString::fromUtf8(c.Second));
    EXPECT_EQ(history.Entries().size(), c.Same ? 1 : 2);
    EXPECT_EQ(history.Entries().first(), QString::fromUtf8(c.First)) << "entries keep their first spelling";
    EXPECT_EQ(NavigationHistory::AreSameUrl(QString::fromUtf8(c.First), QString::fromUtf8(c.Second)), c.Same);
}

// The true rows cover the case of scheme and host, trailing slashes, default ports (443 for https,
// 80 for http) and a local path against its file URL. The false rows show that another port, the
// query, the fragment and the case of the path still tell addresses apart.
INSTANTIATE_TEST_SUITE_P(
    Spellings, NavigationHistorySpellingTest,
    ::testing::Values(SpellingCase{"https://Example.COM/a", "HTTPS://example.com/a", true},
                      SpellingCase{"https://example.com/a/", "https://example.com/a", true},
                      SpellingCase{"https://example.com/a///", "https://example.com/a", true},
                      SpellingCase{"https://example.com:443/a", "https://example.com/a", true},
                      SpellingCase{"http://example.com:80/", "http://example.com", true},
                      SpellingCase{"http://example.com:8080/a", "http://example.com/a", false},
                      SpellingCase{"https://example.com/a?x=1", "https://example.com/a?x=2", false},
                      SpellingCase{"https://example.com/a#one", "https://example.com/a#two", false},
                      SpellingCase{"https://example.com/A", "https://example.com/a", false},
                      SpellingCase{"docs/readme//", "docs/readme", true},
                      SpellingCase{"/home/user/file.html", "file:///home/user/file.html", true}));

TEST(NavigationHistoryTest, RecordingAfterGoingBackDropsTheForwardEntries)
{
    NavigationHistory history;
    history.NavigateTo("https://a.test/");
    history.NavigateTo("https://b.test/");
    history.NavigateTo("https://c.test/");
    EXPECT_EQ(history.Previous(), QString("https://b.test/"));
    // Previous has moved the position from c back to b, so this visit cuts c off and puts d right
    // after b.
    history.NavigateTo("https://d.test/");
    EXPECT_EQ(history.Entries(), QStringList({"https://a.test/", "https://b.test/", "https://d.test/"}));
    EXPECT_EQ(history.Current(), QString("https://d.test/"));
    EXPECT_FALSE(history.Next());
}

TEST(NavigationHistoryTest, PreviousAtTheFirstEntryKeepsItCurrent)
{
    NavigationHistory history;
    history.NavigateTo("https://a.test/");
    history.NavigateTo("https://b.test/");
    EXPECT_EQ(history.Previous(), QString("https://a.test/"));
    // A refused step back must leave the position alone. If it slipped in front of the first
    // entry, the Next below would give a again instead of b.
    EXPECT_FALSE(history.Previous());
    EXPECT_EQ(history.Current(), QString("https://a.test/"));
    EXPECT_EQ(history.Next(), QString("https://b.test/"));
}

TEST(NavigationHistoryTest, ReplaceCurrentAppendsOnEmptyListAndIgnoresOtherSpellings)
{
    NavigationHistory history;
    history.ReplaceCurrent("https://a.test/x");
    EXPECT_EQ(history.Entries(), QStringList({"https://a.test/x"}));
    // Differs only in case and a trailing slash, so the stored spelling stays. Another path, as in
    // the next call, overwrites the entry in place and the list keeps its length of 1.
    history.ReplaceCurrent("HTTPS://A.TEST/x/");
    EXPECT_EQ(history.Entries(), QStringList({"https://a.test/x"}));
    history.ReplaceCurrent("https://a.test/y");
    EXPECT_EQ(history.Entries(), QStringList({"https://a.test/y"}));
}

TEST(NavigationHistoryTest, NormalizeUrlOfBlankIsEmpty)
{
    EXPECT_EQ(NavigationHistory::NormalizeUrl("   "), QString());
    // A missing address and an empty one both count as no address, so they compare equal.
    EXPECT_TRUE(NavigationHistory::AreSameUrl(std::nullopt, std::nullopt));
    EXPECT_TRUE(NavigationHistory::AreSameUrl(std::nullopt, QString("")));
}

} // namespace
} // namespace qzo
