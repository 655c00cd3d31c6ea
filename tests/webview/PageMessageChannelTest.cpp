#include "webview/KeyRelayRateLimit.h"
#include "webview/PageMessageChannel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace qzo {
namespace {

const QString Key = QStringLiteral(
    "QZO_KEYBOARD_{\"type\":\"down\",\"key\":\"F11\",\"code\":\"F11\",\"alt\":false,\"ctrl\":false,\"shift\":false,\"repeat\":false}");
const QString Typed = QStringLiteral("QZO_ADDRBAR_{\"type\":\"text\",\"text\":\"f\",\"shift\":false,\"repeat\":false}");
const QString Route = QStringLiteral("QZO_ROUTE_{\"url\":\"https://a.test/b\",\"title\":\"\",\"reason\":\"pushState\"}");

struct ChannelCase
{
    const char* Name;
    bool FromRelay;
    QString Message;
    bool Passes;
};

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
        channel.postMessage(c.Message);
    EXPECT_EQ(received.size(), c.Passes ? 1 : 0);
}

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
    qint64 now = 5000;
    PageMessageChannel channel(nullptr, [&now] { return now; });
    QSignalSpy received(&channel, &PageMessageChannel::MessageReceived);
    for (int i = 0; i < KeyRelayRateLimit::DefaultMaxPerSecond + 20; ++i)
        channel.postRelayMessage(Key);
    EXPECT_EQ(received.size(), KeyRelayRateLimit::DefaultMaxPerSecond);
    // The page's own messages are not counted against the keyboard.
    channel.postMessage(Route);
    EXPECT_EQ(received.size(), KeyRelayRateLimit::DefaultMaxPerSecond + 1);
    now += 1000;
    channel.postRelayMessage(Key);
    EXPECT_EQ(received.size(), KeyRelayRateLimit::DefaultMaxPerSecond + 2);
}

TEST(KeyRelayRateLimit, AtMostTheRateWithinAnySecond)
{
    KeyRelayRateLimit limit(3);
    EXPECT_TRUE(limit.TryTake(0));
    EXPECT_TRUE(limit.TryTake(400));
    EXPECT_TRUE(limit.TryTake(900));
    EXPECT_FALSE(limit.TryTake(999));
    // The first one has left the second; the refused one never counted.
    EXPECT_TRUE(limit.TryTake(1000));
    EXPECT_FALSE(limit.TryTake(1399));
    EXPECT_TRUE(limit.TryTake(1400));
}

} // namespace
} // namespace qzo
