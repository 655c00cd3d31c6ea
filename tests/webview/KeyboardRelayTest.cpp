#include "webengine/PageScriptHarness.h"
#include "webview/PageKeyRelayScript.h"
#include "webview/RelayMessagePrefixes.h"
#include "webview/RuntimeWebViewScripts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::PageScriptHarness;

const QString KeyboardPrefix = RelayMessagePrefixes::Keyboard();

// A page that counts the key presses and pastes that reach its own handlers.
const QString KeyFixture = QStringLiteral(
    "<input id=field><script>window.pageKeys = []; window.pastes = 0;"
    "document.body.addEventListener('keydown', function (e) { pageKeys.push(e.key); });"
    "document.addEventListener('paste', function () { pastes++; });</script>");

class KeyboardRelayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(page.LoadHtml(KeyFixture));
        page.Focus();
        page.Run(QStringLiteral("document.getElementById('field').focus(); pageKeys = [];"));
    }

    // The page's bridge in its own world, both key relays in the browser's.
    void InstallBoth()
    {
        page.Run(RuntimeWebViewScripts::Bridge(QStringLiteral("QZO_ROUTE_")));
        page.RunInRelayWorld(PageKeyRelayScript::Source());
        ASSERT_TRUE(page.WaitForMessageStartingWith(QStringLiteral("QZO_ROUTE_")));
        page.ClearMessages();
    }

    // Presses a key and waits until the page has seen its release.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        page.Run(QStringLiteral("window.released = false; window.addEventListener('keyup', function () {"
                                " window.released = true; }, { capture: true, once: true });"));
        page.KeyClick(key, modifiers, text);
        EXPECT_TRUE(page.WaitFor(QStringLiteral("window.released === true")));
        page.Pump(50);
    }

    QStringList PageKeys() { return page.Run(QStringLiteral("pageKeys")).toStringList(); }

    PageScriptHarness page;
};

TEST_F(KeyboardRelayTest, ShortcutIsRelayedTwiceAndKeptFromThePage)
{
    InstallBoth();
    Press(Qt::Key_C, Qt::AltModifier, QStringLiteral("c"));
    const QString down = QStringLiteral(
        "QZO_KEYBOARD_{\"type\":\"down\",\"key\":\"c\",\"code\":\"KeyC\",\"alt\":true,\"ctrl\":false,\"shift\":false,\"repeat\":false}");
    EXPECT_EQ(page.RelayMessages().count(down), 2) << page.Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(page.RelayMessages().contains(QString(down).replace(QStringLiteral("down"), QStringLiteral("up"))));
    EXPECT_FALSE(PageKeys().contains(QStringLiteral("c")));
    EXPECT_EQ(page.RunText(QStringLiteral("document.getElementById('field').value")), QString());
}

TEST_F(KeyboardRelayTest, PlainKeysReachThePageUnlessControlModeLocksThem)
{
    InstallBoth();
    Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(PageKeys(), (QStringList { QStringLiteral("Enter"), QStringLiteral("a") }));
    // Enter is a shortcut (both relays), a letter only goes through the all-keys relay.
    EXPECT_EQ(page.RelayMessages().filter(QStringLiteral("\"type\":\"down\",\"key\":\"Enter\"")).size(), 2);
    EXPECT_EQ(page.RelayMessages().filter(QStringLiteral("\"type\":\"down\",\"key\":\"a\"")).size(), 1);

    page.RunInRelayWorld(RuntimeWebViewScripts::ControlModeState(true));
    page.Run(QStringLiteral("pageKeys = [];"));
    Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Press(Qt::Key_Down);
    Press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(PageKeys(), (QStringList { QStringLiteral("a") }));
}

TEST_F(KeyboardRelayTest, AddressBarCaptureTurnsTypingIntoAddressBarMessages)
{
    // The shortcut bridge alone: its messages are the only keyboard ones.
    const QString bridge =
        RuntimeWebViewScripts::KeyboardShortcutBridge(RelayMessagePrefixes::Keyboard(), RelayMessagePrefixes::AddressBar());
    page.RunInRelayWorld(bridge);
    page.RunInRelayWorld(bridge);

    Press(Qt::Key_L, Qt::ControlModifier, QStringLiteral("l"));
    EXPECT_TRUE(page.RunInRelayWorld(QStringLiteral("window.__qzoAddressBarCapture === true")).toBool());
    EXPECT_EQ(page.MessagesStartingWith(KeyboardPrefix).size(), 2) << "one down and one up, not twice";
    page.ClearMessages();

    Press(Qt::Key_Q, Qt::ShiftModifier, QStringLiteral("Q"));
    Press(Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"));
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(page.RelayMessages().filter(QRegularExpression(QStringLiteral("^QZO_ADDRBAR_"))),
        (QStringList {
            QStringLiteral("QZO_ADDRBAR_{\"type\":\"text\",\"text\":\"Q\",\"shift\":true,\"repeat\":false}"),
            QStringLiteral("QZO_ADDRBAR_{\"type\":\"command\",\"command\":\"backspace\",\"key\":\"Backspace\","
                           "\"code\":\"Backspace\",\"shift\":false,\"repeat\":false}"),
            QStringLiteral("QZO_ADDRBAR_{\"type\":\"command\",\"command\":\"enter\",\"key\":\"Enter\","
                           "\"code\":\"Enter\",\"shift\":false,\"repeat\":false}"),
        }));
    // No shortcut message while typing into the address bar; nothing reached the page.
    EXPECT_TRUE(page.MessagesStartingWith(KeyboardPrefix).filter(QStringLiteral("\"down\"")).isEmpty());
    // Only the lone modifier presses pass.
    for (const QString& key : PageKeys()) {
        EXPECT_TRUE(key == QStringLiteral("Shift") || key == QStringLiteral("Control")) << key.toStdString();
    }
    EXPECT_EQ(page.Run(QStringLiteral("pastes")).toInt(), 0);
    EXPECT_EQ(page.RunText(QStringLiteral("document.getElementById('field').value")), QString());
    EXPECT_TRUE(page.RunInRelayWorld(QStringLiteral("window.__qzoAddressBarCapture === false")).toBool());

    // With the capture over, typing belongs to the page again.
    Press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    EXPECT_EQ(page.RunText(QStringLiteral("document.getElementById('field').value")), QStringLiteral("b"));
}

// Everything a page's own script can do to pass for the reader's keyboard: post key and address-bar
// messages through every send function it can find, make up key events (on the document, the
// window and its input), and turn the relays' flags on in its own world. None of it is relayed;
// what it posted arrives only as its own page messages, which the browser's channel does not
// believe. The reader's real key press still is relayed.
TEST_F(KeyboardRelayTest, APageCannotPassForTheReadersKeyboard)
{
    InstallBoth();
    page.Run(QStringLiteral(R"((function () {
      window.__qzoAddressBarCapture = true;
      var key = 'QZO_KEYBOARD_{"type":"down","key":"F11","code":"F11","alt":false,"ctrl":false,"shift":false,"repeat":false}';
      var typed = 'QZO_ADDRBAR_{"type":"text","text":"f","shift":false,"repeat":false}';
      [window.chrome.webview.postMessage, window.QzoBridge.PostMessage, window.Accessibility.postMessage].forEach(
        function (send) { send(key); send(typed); });
      document.dispatchEvent(new CustomEvent('qzo-page-message', { detail: key }));
      window.relayReachable = typeof window.__qzoRelayPost;
      [document, window, document.getElementById('field')].forEach(function (target) {
        ['keydown', 'keyup'].forEach(function (type) {
          target.dispatchEvent(new KeyboardEvent(type, { key: 's', code: 'KeyS', altKey: true, bubbles: true }));
          target.dispatchEvent(new KeyboardEvent(type, { key: 'F11', code: 'F11', bubbles: true }));
        });
      });
    })())"));
    page.Pump(300);
    EXPECT_EQ(page.RunText(QStringLiteral("window.relayReachable")), QStringLiteral("undefined"));
    EXPECT_TRUE(page.RelayMessages().isEmpty()) << page.RelayMessages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(page.MessagesStartingWith(KeyboardPrefix).size(), 4) << "the page's own posts, as page messages";
    EXPECT_TRUE(page.RunInRelayWorld(QStringLiteral("window.__qzoAddressBarCapture !== true")).toBool());

    Press(Qt::Key_F11);
    EXPECT_EQ(page.RelayMessages().filter(QStringLiteral("\"key\":\"F11\"")).size(), 4) << "down and up, by both relays";
}

} // namespace
} // namespace qzo
