/*
 * Checks how plain text is escaped for HTML, including characters that are replaced or dropped.
 */
#include "pdf/kvd/html/KvdHtmlEncoder.h"

#include "KvdTestRuns.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

TEST(KvdHtmlEncoderTest, EncodesMarkupLatin1AndAstralCharacters)
{
    // U+00A0 and U+00FF become decimal references, but U+0100 stays. A surrogate pair gives one
    // reference, a lone surrogate U+FFFD. Tab, CR and LF survive, while the other control
    // characters here and U+FDD0 vanish.
    const struct
    {
        QString text;
        QString encoded;
    } cases[] = {
        {QStringLiteral("<a href=\"x\">R&D's</a>"), QStringLiteral("&lt;a href=&quot;x&quot;&gt;R&amp;D&#39;s&lt;/a&gt;")},
        {QStringLiteral("\u00a0caf\u00e9 \u00ff\u0100\u2013"), QStringLiteral("&#160;caf&#233; &#255;\u0100\u2013")},
        {QString::fromUcs4(U"a\U0001F600b"), QStringLiteral("a&#128512;b")},
        {QStringLiteral("x") + QChar(0xDC00) + QStringLiteral("y"), QStringLiteral("x\uFFFDy")},
        {QStringLiteral("tab\tline\r\nbell") + QChar(0x07) + QChar(0x00) + QChar(0x85) + QChar(0xFDD0) + QStringLiteral("!"),
         QStringLiteral("tab\tline\r\nbell!")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvdHtmlEncoder::Encode(c.text), c.encoded);
}

} // namespace
} // namespace qzo
