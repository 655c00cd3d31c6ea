/*
 * Checks what the page script tests rely on: the harness loads HTML under its default address,
 * returns script results as text and keeps page messages in the order posted. Waiting for the
 * second message ensures that both are in the list.
 */
#include "webengine/PageScriptHarness.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

TEST(PageScriptHarness, RunsScriptsAndRecordsPageMessages)
{
    test::PageScriptHarness page;
    ASSERT_TRUE(page.LoadHtml(QStringLiteral("<p id=t>Hello</p>")));
    EXPECT_EQ(page.RunText(QStringLiteral("document.getElementById('t').textContent")), QStringLiteral("Hello"));
    EXPECT_EQ(page.RunText(QStringLiteral("location.href")), test::PageScriptHarness::DefaultBaseUrl().toString());
    page.Run(QStringLiteral("window.chrome.webview.postMessage('one'); window.chrome.webview.postMessage('two');"));
    ASSERT_TRUE(page.WaitForMessage([](const QString& m) { return m == QStringLiteral("two"); }));
    EXPECT_EQ(page.Messages(), (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
}

} // namespace
} // namespace qzo
