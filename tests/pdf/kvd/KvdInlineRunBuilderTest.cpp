/*
 * Checks how plain text is cut into text runs and link runs, and how a link's target is made from
 * the address as written. Two of the tests turn the run list into one line with Describe and
 * compare that line, so text, target, label, order and run borders are tested at once. The last
 * test calls the static BuildHref directly, with no splitting before it.
 */
#include "pdf/kvd/KvdInlineRunBuilder.h"

#include "KvdTestRuns.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::Describe;

TEST(KvdInlineRunBuilderTest, SplitsTextIntoTextAndLinkRuns)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"no addresses here", R"x("no addresses here")x"},
        {"", R"x("")x"},
        {"Read https://example.org/a.", R"x("Read "[https://example.org/a|https://example.org/a|https://example.org/a]".")x"},
        {"(see http://example.org/x):", R"x("(see "[http://example.org/x|http://example.org/x|http://example.org/x]"):")x"},
        {"http://example.org/a]), next", R"x([http://example.org/a|http://example.org/a|http://example.org/a]"]""), next")x"},
        {"HTTPS://EXAMPLE.ORG/Path", R"x([HTTPS://EXAMPLE.ORG/Path|https://EXAMPLE.ORG/Path|HTTPS://EXAMPLE.ORG/Path (https://EXAMPLE.ORG/Path)])x"},
        {"Http://x.example.org", R"x([Http://x.example.org|http://x.example.org|Http://x.example.org (http://x.example.org)])x"},
        {"www.example.com", R"x([www.example.com|https://www.example.com|www.example.com (https://www.example.com)])x"},
        {"mail jan.de-vries+pdf@example.co.uk;", R"x("mail "[jan.de-vries+pdf@example.co.uk|mailto:jan.de-vries+pdf@example.co.uk|jan.de-vries+pdf@example.co.uk (mailto:jan.de-vries+pdf@example.co.uk)]";")x"},
        {"docs.example.com/go?to=https://other.org",
         R"x([docs.example.com/go?to=https://other.org|https://docs.example.com/go?to=https://other.org|docs.example.com/go?to=https://other.org (https://docs.example.com/go?to=https://other.org)])x"},
        // A bare domain needs at least three labels.
        {"example.com", R"x("example.com")x"},
        {"web.archive.org/web/20200101/https://example.org/",
         R"x([web.archive.org/web/20200101/https://example.org/|https://web.archive.org/web/20200101/https://example.org/|web.archive.org/web/20200101/https://example.org/ (https://web.archive.org/web/20200101/https://example.org/)])x"},
        {"https://a.example https://b.example",
         R"x([https://a.example|https://a.example|https://a.example]" "[https://b.example|https://b.example|https://b.example])x"},
        {"a<https://example.org/x>b", R"x("a<"[https://example.org/x|https://example.org/x|https://example.org/x]">b")x"},
        // Labels of one character, a digit top-level part and prose abbreviations are no addresses.
        {"e.g. 3.14 and a.b.c", R"x("e.g. 3.14 and a.b.c")x"},
        {"javascript:alert(1)", R"x("javascript:alert(1)")x"},
        {"file:///etc/passwd", R"x("file:///etc/passwd")x"},
    };
    const KvdInlineRunBuilder builder;
    // The input is printed on failure, because all rows share this one expectation.
    for (const auto& c : cases)
        EXPECT_EQ(Describe(builder.Build(QString::fromUtf8(c.text))), QString::fromUtf8(c.expected)) << c.text;
}

// QString::fromUtf8("") in the table above gives an empty string that is not null, so the null
// string needs its own check.
TEST(KvdInlineRunBuilderTest, NullTextGivesOneEmptyTextRun)
{
    const auto runs = KvdInlineRunBuilder().Build(QString());
    // ASSERT ends the test here, because front() on an empty list is undefined.
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.front()->RunKind(), KvdInlineRunKind::Text);
    EXPECT_TRUE(runs.front()->Text.isEmpty());
}

TEST(KvdInlineRunBuilderTest, AddressEndsAtUnicodeWhiteSpace)
{
    // U+00A0 is a no-break space, which a check for ASCII blanks alone would miss. It belongs to
    // the text run after the link.
    const QString text = QStringLiteral("https://example.org/a") + QChar(0x00A0) + QStringLiteral("next");
    EXPECT_EQ(Describe(KvdInlineRunBuilder().Build(text)),
              QStringLiteral("[https://example.org/a|https://example.org/a|https://example.org/a]\"")
                  + QChar(0x00A0) + QStringLiteral("next\""));
}

TEST(KvdInlineRunBuilderTest, BuildHrefGivesUsableTargets)
{
    const struct
    {
        const char* address;
        const char* href;
    } cases[] = {
        {"info@example.com", "mailto:info@example.com"},
        {"https://user@example.com/", "https://user@example.com/"},
        {"WWW.Example.com", "https://WWW.Example.com"},
        {"HTTP://example.com", "http://example.com"},
        {"hTTpS://example.com", "https://example.com"},
        {"example.com/path", "https://example.com/path"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvdInlineRunBuilder::BuildHref(QString::fromLatin1(c.address)), QString::fromLatin1(c.href));
}

} // namespace
} // namespace qzo
