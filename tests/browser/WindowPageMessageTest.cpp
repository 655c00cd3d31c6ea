/*
 * Checks how a text message from a web page becomes a typed result. The prefix picks the kind, the
 * JSON after it fills the payload, and the context decides whether some kinds are accepted at all.
 * Parse returns a variant, and whatever does not fit comes back as Ignored.
 */
#include "browser/WindowPageMessage.h"

#include <gtest/gtest.h>

using namespace qzo;

namespace {

// Both flags are false here. The first stands for address bar typing being captured, the second
// for the page being the start page.
const WindowPageMessage::Context kPlainPage{};
const WindowPageMessage::Context kStartPage{false, true};
const WindowPageMessage::Context kTyping{true, false};

// Asserted before std::get, which throws when the variant holds another type.
template <typename T>
bool Is(const WindowPageMessage::Parsed& parsed)
{
    return std::holds_alternative<T>(parsed);
}

} // namespace

TEST(WindowPageMessage, ReadsRoutePayloadsWithAnyLetterCaseInNames)
{
    // Letter case is free only in the JSON names; the prefix itself must match exactly, as the
    // lower-case qzo_route_ case in the next test shows.
    const auto parsed = WindowPageMessage::Parse(
        QStringLiteral("QZO_ROUTE_{\"url\":\"https://a.org/b\",\"TITLE\":\"B\",\"reason\":\"pushState\"}"), kPlainPage);
    ASSERT_TRUE(Is<WebRouteChangedPayload>(parsed));
    const auto& route = std::get<WebRouteChangedPayload>(parsed);
    EXPECT_EQ(route.Url, QStringLiteral("https://a.org/b"));
    EXPECT_EQ(route.Title, QStringLiteral("B"));
    EXPECT_EQ(route.Reason, QStringLiteral("pushState"));
}

TEST(WindowPageMessage, DropsWhatDoesNotFit)
{
    // Parsed as the start page, so the focus message is dropped for its trailing space and not for
    // its context. The value null is valid JSON but no object, and neither is the array.
    for (const char* message : {"QZO_ROUTE_", "QZO_ROUTE_{not json", "QZO_ROUTE_null", "qzo_route_{\"Url\":\"https://a.org/\"}",
             "QZO_KEYBOARD_[1,2]", "QZO_START_FOCUS_ADDRESS ", "QZO_Cursor_link_1_2_3_4_inside", "anything"})
        EXPECT_TRUE(Is<WindowPageMessage::Ignored>(WindowPageMessage::Parse(QString::fromUtf8(message), kStartPage))) << message;
}

TEST(WindowPageMessage, KeyboardMessagesAreRead)
{
    const auto parsed = WindowPageMessage::Parse(
        QStringLiteral("QZO_KEYBOARD_{\"Type\":\"down\",\"Key\":\"c\",\"Code\":\"KeyC\",\"Alt\":true}"), kPlainPage);
    ASSERT_TRUE(Is<WebKeyboardShortcutPayload>(parsed));
    EXPECT_TRUE(std::get<WebKeyboardShortcutPayload>(parsed).Alt);
}

TEST(WindowPageMessage, AddressBarTypingCountsOnlyWhileTheBrowserCapturesIt)
{
    // The same text is parsed twice, so the context alone makes the difference.
    const QString typing = QStringLiteral("QZO_ADDRBAR_{\"Type\":\"text\",\"Text\":\"a\"}");
    EXPECT_TRUE(Is<WindowPageMessage::Ignored>(WindowPageMessage::Parse(typing, kPlainPage)));
    const auto parsed = WindowPageMessage::Parse(typing, kTyping);
    ASSERT_TRUE(Is<WebAddressBarPayload>(parsed));
    EXPECT_EQ(std::get<WebAddressBarPayload>(parsed).Text, QStringLiteral("a"));
}

TEST(WindowPageMessage, OnlyTheStartPageMayAskForTheAddressBar)
{
    EXPECT_TRUE(Is<WindowPageMessage::FocusAddress>(WindowPageMessage::Parse(QStringLiteral("QZO_START_FOCUS_ADDRESS"), kStartPage)));
    EXPECT_TRUE(Is<WindowPageMessage::Ignored>(WindowPageMessage::Parse(QStringLiteral("QZO_START_FOCUS_ADDRESS"), kPlainPage)));
}
