/*
 * Checks which messages from a page reach the host, and with which sender address.
 * PageMessageChannel has one entrance for the key relays and one for the page; what it accepts
 * from either leaves through MessageReceived, which the tests watch with a spy. The rate tests
 * hand the channel a clock that reads a local variable, so time moves only when a test moves it.
 * The address test runs scripts in a page harness instead, and KeyRelayRateLimit is also tested
 * alone with explicit times.
 */
#include "webengine/PageScriptHarness.h"
#include "webview/KeyRelayRateLimit.h"
#include "webview/PageMessageChannel.h"
#include "webview/RelayMessagePrefixes.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace qzo {
namespace {

const QString Key = QStringLiteral(
    "QZO_KEYBOARD_{\"type\":\"down\",\"key\":\"F11\",\"code\":\"F11\",\"alt\":false,\"ctrl\":false,\"shift\":false,\"repeat\":false}");
const QString PageAddress = QStringLiteral("https://a.test/b");
const QString Typed = QStringLiteral("QZO_ADDRBAR_{\"type\":\"text\",\"text\":\"f\",\"shift\":false,\"repeat\":false}");
const QString Route = QStringLiteral("QZO_ROUTE_{\"url\":\"https://a.test/b\",\"title\":\"\",\"reason\":\"pushState\"}");

struct ChannelCase
{
    const char* Name;
    // Picks the entrance: true posts as a key relay, false as the page.
    bool FromRelay;
    QString Message;
    bool Passes;
};

// GoogleTest finds this by overload and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.Name; }

class PageMessageChannelPaths : public ::testing::TestWithParam<ChannelCase>
{
};

// Key presses and address-bar typing count only from the key relays; the relays send nothing else.
TEST_P(PageMessageChannelPaths, OnlyTheRelaysSpeakForTheKeyboard)
{
    const ChannelCase& c = GetParam();
    PageMessageChannel channel;
    QSignalSpy received(&channel, &PageMessageChannel::MessageReceived);
    if (c.FromRelay)
        channel.postRelayMessage(c.Message);
    else
        channel.postPageMessage(c.Message, PageAddress);
    // Fatal on a mismatch, because first() below needs a signal to read. A relay message carries
    // an empty address.
    ASSERT_EQ(received.size(), c.Passes ? 1 : 0);
    if (c.Passes)
        EXPECT_EQ(received.first().at(1).toString(), c.FromRelay ? QString() : PageAddress) << "the sender's address";
}

// Route is accepted from the page and refused from a relay; for Key and Typed it is the other way
// round. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Messages, PageMessageChannelPaths,
    ::testing::Values(ChannelCase{"PageKey", false, Key, false},
                      ChannelCase{"PageTyping", false, Typed, false},
                      ChannelCase{"PageRoute", false, Route, true},
                      ChannelCase{"PageOther", false, QStringLiteral("QZO_Selection_x"), true},
                      ChannelCase{"RelayKey", true, Key, true},
                      ChannelCase{"RelayTyping", true, Typed, true},
                      ChannelCase{"RelayRoute", true, Route, false},
                      ChannelCase{"RelayEmpty", true, QString(), false}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) { return std::string(info.param.Name); });

TEST(PageMessageChannel, RelayMessagesBeyondAPersonsRateAreDropped)
{
    // Declared before the channel, whose clock reads it by reference, so it outlives the channel.
    qint64 now = 5000;
    PageMessageChannel channel(nullptr, [&now] { return now; });
    QSignalSpy received(&channel, &PageMessageChannel::MessageReceived);
    // The clock stands still, so all the presses fall into one second and exactly the 20 beyond
    // the limit are dropped.
    for (int i = 0; i < KeyRelayRateLimit::DefaultMaxPerSecond + 20; ++i)
        channel.postRelayMessage(Key);
    EXPECT_EQ(received.size(), KeyRelayRateLimit::DefaultMaxPerSecond);
    // The page's own messages are not counted against the keyboard.
    channel.postPageMessage(Route, PageAddress);
    EXPECT_EQ(received.size(), KeyRelayRateLimit::DefaultMaxPerSecond + 1);
    // A full second later the earlier presses no longer count, so the next one passes. The total
    // is then the limit plus one page message and one press.
    now += 1000;
    channel.postRelayMessage(Key);
    EXPECT_EQ(received.size(), KeyRelayRateLimit::DefaultMaxPerSecond + 2);
}

// A held key repeats its press far beyond the rate: its presses are cut, its release still arrives
// (so a modifier such as Alt is never left down).
TEST(PageMessageChannel, AHeldKeysReleaseArrivesAfterItsRepeatsSpentTheRate)
{
    qint64 now = 5000;
    PageMessageChannel channel(nullptr, [&now] { return now; });
    QSignalSpy received(&channel, &PageMessageChannel::MessageReceived);
    const QString press = RelayMessagePrefixes::Keyboard()
        + QStringLiteral("{\"type\":\"down\",\"key\":\"Alt\",\"code\":\"AltLeft\",\"alt\":true,\"ctrl\":false,"
                         "\"shift\":false,\"repeat\":true}");
    // Only the type differs from the press. The text still says that alt and repeat are true, so
    // the type alone must mark it as a release.
    const QString release = QString(press).replace(QStringLiteral("\"down\""), QStringLiteral("\"up\""));
    // Presses come 2 ms apart, so with a limit of N the last one comes 6N - 2 ms after the first.
    // That has to stay under 1000, or early presses would leave the window and more than N would
    // pass.
    for (int i = 0; i < 3 * KeyRelayRateLimit::DefaultMaxPerSecond; ++i, now += 2)
        channel.postRelayMessage(press);
    ASSERT_EQ(received.size(), KeyRelayRateLimit::DefaultMaxPerSecond);
    channel.postRelayMessage(release);
    ASSERT_EQ(received.size(), KeyRelayRateLimit::DefaultMaxPerSecond + 1);
    EXPECT_EQ(received.last().at(0).toString(), release);
    // A release never spends the rate of the presses either.
    now += 1000;
    // The releases go first on purpose of order: if they were counted, 10 fewer presses would pass
    // in the loop below.
    for (int i = 0; i < 10; ++i)
        channel.postRelayMessage(release);
    for (int i = 0; i < KeyRelayRateLimit::DefaultMaxPerSecond + 5; ++i)
        channel.postRelayMessage(press);
    // The first round gave N presses and 1 release, this one 10 releases and N presses, which
    // makes 2N + 11. The 5 extra presses are dropped.
    EXPECT_EQ(received.size(), 2 * KeyRelayRateLimit::DefaultMaxPerSecond + 11);
}

TEST(PageMessageChannel, OnlyAKeyboardReportOfTypeUpIsARelease)
{
    const QString keyboard = RelayMessagePrefixes::Keyboard();
    EXPECT_TRUE(PageMessageChannel::IsKeyRelease(keyboard + QStringLiteral("{\"type\":\"up\",\"key\":\"a\"}")));
    // Neither the member's name nor its value depends on case.
    EXPECT_TRUE(PageMessageChannel::IsKeyRelease(keyboard + QStringLiteral("{\"Type\":\"UP\"}")));
    // Covers another type, a missing type, broken JSON, null, a number as type, the address-bar
    // prefix and no prefix at all. None may count as a release, because releases are not held to
    // the rate.
    for (const QString& other : {keyboard + QStringLiteral("{\"type\":\"down\"}"), keyboard + QStringLiteral("{}"),
             keyboard + QStringLiteral("{not json"), keyboard + QStringLiteral("null"), keyboard + QStringLiteral("{\"type\":5}"),
             RelayMessagePrefixes::AddressBar() + QStringLiteral("{\"type\":\"up\"}"), QStringLiteral("{\"type\":\"up\"}")})
        EXPECT_FALSE(PageMessageChannel::IsKeyRelease(other)) << other.toStdString();
}

// Each page message comes with the address of the document that sent it, read in the browser's own
// script world: whatever the page does to its own world's view of its address, only a real change
// of its address (in its own origin) shows.
TEST(PageMessageChannel, APageMessageCarriesItsDocumentsOwnAddress)
{
    test::PageScriptHarness page;
    ASSERT_TRUE(page.LoadHtml(QStringLiteral("<p>page</p>")));
    // Tries four ways of showing a false address. Each has its own try, since browsers refuse to
    // redefine some of these properties and one refusal must not skip the rest or the message at
    // the end.
    page.Run(QStringLiteral(R"((function () {
      var other = 'https://bank.test/account/login';
      try { Object.defineProperty(document, 'URL', { get: function () { return other; } }); } catch (e) {}
      try { Object.defineProperty(document, 'location', { get: function () { return { href: other }; } }); } catch (e) {}
      try { Object.defineProperty(Location.prototype, 'href', { get: function () { return other; } }); } catch (e) {}
      try { Object.defineProperty(window, 'location', { get: function () { return { href: other }; } }); } catch (e) {}
      window.chrome.webview.postMessage('first');
    })())"));
    ASSERT_TRUE(page.WaitForMessage([](const QString& m) { return m == QStringLiteral("first"); }));
    EXPECT_EQ(page.DocumentAddresses().last(), test::PageScriptHarness::DefaultBaseUrl().toString());

    // pushState changes the address without loading a new document, so the address has to be read
    // for each message, not once for each page.
    page.Run(QStringLiteral("history.pushState({}, '', '/inbox'); window.chrome.webview.postMessage('second');"));
    ASSERT_TRUE(page.WaitForMessage([](const QString& m) { return m == QStringLiteral("second"); }));
    EXPECT_EQ(page.DocumentAddresses().last(), QStringLiteral("https://fixture.qzo.test/inbox"));
}

TEST(KeyRelayRateLimit, AtMostTheRateWithinAnySecond)
{
    KeyRelayRateLimit limit(3);
    EXPECT_TRUE(limit.TryTake(0));
    EXPECT_TRUE(limit.TryTake(400));
    EXPECT_TRUE(limit.TryTake(900));
    // The takes at 0, 400 and 900 are all less than 1000 ms old, so the limit of 3 is used up.
    EXPECT_FALSE(limit.TryTake(999));
    // The first one has left the second; the refused one never counted.
    EXPECT_TRUE(limit.TryTake(1000));
    // The window now holds 400, 900 and 1000. The oldest is 999 ms old here and leaves at 1400,
    // when the next take succeeds.
    EXPECT_FALSE(limit.TryTake(1399));
    EXPECT_TRUE(limit.TryTake(1400));
}

} // namespace
} // namespace qzo
