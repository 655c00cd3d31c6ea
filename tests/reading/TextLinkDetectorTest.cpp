/*
 * Feeds texts and given links to the link detector and compares the ranges it returns, one table
 * entry per case. A given link is checked against the text and normalized first; addresses found
 * in the text are then added where they do not overlap one. The last test calls the trimming and
 * normalizing steps on their own.
 */
#include "reading/TextLinkDetector.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace qzo::test {
namespace {

struct LinkCase
{
    // Also becomes the name of the test, so it must be unique and consist of letters and digits.
    const char* Name;
    QString Text;
    QList<ReadingTextLink> Explicit;
    QList<LinkRange> Expected;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TextLinkDetectionTest : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(TextLinkDetectionTest, FindsTheLinks)
{
    const LinkCase& c = GetParam();
    const QList<LinkRange> links = TextLinkDetector::UpdateDetectedLinks(c.Text, c.Explicit);
    // Stops here on a wrong count, because the loop indexes both lists. The order of the links is
    // part of the check.
    ASSERT_EQ(links.size(), c.Expected.size());
    for (qsizetype i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i].Url, c.Expected[i].Url) << i;
        EXPECT_EQ(links[i].Start, c.Expected[i].Start) << i;
        EXPECT_EQ(links[i].Length, c.Expected[i].Length) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextLinkDetectionTest,
    ::testing::Values(
        LinkCase{"WwwAddressEndingASentence", "See www.example.org.", {},
            {{"https://www.example.org", 4, 15}}},
        LinkCase{"HttpsAddressInBrackets", "(https://a.b/c?d=1) next", {}, {{"https://a.b/c?d=1", 1, 17}}},
        LinkCase{"UpperCaseScheme", "go HTTP://X.ORG/Path!", {}, {{"HTTP://X.ORG/Path", 3, 17}}},
        LinkCase{"TrailingPunctuationRun", "at https://x.org/a]}.;", {}, {{"https://x.org/a", 3, 15}}},
        LinkCase{"AngleBracketsEndTheAddress", "<https://x.org>", {}, {{"https://x.org", 1, 13}}},
        LinkCase{"TwoAddresses", "www.a.com and http://b.net", {},
            {{"https://www.a.com", 0, 9}, {"http://b.net", 14, 12}}},
        LinkCase{"NothingButPunctuationAfterTheScheme", "see www.", {}, {}},
        LinkCase{"NoAddress", "ftp://x.org and mailto:me@x.org", {}, {}},
        LinkCase{"BlankText", " \n ", {{0, 2, QStringLiteral("https://x")}}, {}},
        LinkCase{"ExplicitLinkFirstAndDetectedOverlapSkipped", "Read www.example.org now",
            {{5, 15, QStringLiteral(" www.example.org ")}}, {{"https://www.example.org", 5, 15}}},
        LinkCase{"ExplicitLinkClippedToTheText", "abc", {{1, 10, QStringLiteral("https://x")}},
            {{"https://x", 1, 2}}},
        LinkCase{"ExplicitLinksOutsideTheTextOrBlankDropped", "abc",
            {{5, 2, QStringLiteral("https://x")}, {-4, 2, QStringLiteral("https://y")},
                {0, 2, QStringLiteral("  ")}, {0, 2, std::nullopt}},
            {}},
        LinkCase{"ExplicitLinksMayOverlapEachOther", "abcdef",
            {{0, 4, QStringLiteral("https://a")}, {2, 4, QStringLiteral("https://b")}},
            {{"https://a", 0, 4}, {"https://b", 2, 4}}},
        LinkCase{"AddressAfterALineBreakKeepsItsPosition", "one\r\ntwo www.x.org", {},
            {{"https://www.x.org", 9, 9}}}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.Name); });

TEST(TextLinkDetectorTest, TrimsAndNormalizesAddresses)
{
    EXPECT_EQ(TextLinkDetector::TrimUrl(QStringLiteral("  https://x.org/a).  ")), "https://x.org/a");
    // Only closing characters are cut from the end, with no matching of brackets, so the opening
    // one stays.
    EXPECT_EQ(TextLinkDetector::TrimUrl(QStringLiteral("x.org/(a)")), "x.org/(a");
    EXPECT_EQ(TextLinkDetector::TrimUrl(QStringLiteral(".,;:!?)]}")), "");
    // The prefix is recognized in either case, and the address keeps its own spelling.
    EXPECT_EQ(TextLinkDetector::NormalizeUrl(QStringLiteral("WWW.X.ORG")), "https://WWW.X.ORG");
    // Normalizing does not ask whether a host follows; the detector leaves such an address out, as
    // the table shows.
    EXPECT_EQ(TextLinkDetector::NormalizeUrl(QStringLiteral("www.")), "https://www.");
    EXPECT_EQ(TextLinkDetector::NormalizeUrl(QStringLiteral("ww.")), "ww.");
    EXPECT_EQ(TextLinkDetector::NormalizeUrl(QStringLiteral("http://www.x.org")), "http://www.x.org");
}

} // namespace
} // namespace qzo::test
