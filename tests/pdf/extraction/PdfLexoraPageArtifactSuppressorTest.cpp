/*
 * Checks the removal of running heads, footers and page numbers from lists of text lines, given
 * one list and one height per page. A line is a candidate if it lies in the band at the top or
 * bottom of its page; it goes if its normalised text recurs on enough pages or if it reads as a
 * page number. The builders place lines inside or outside the bands of a page 1000 high, and the
 * tests look at what is left.
 */
#include "pdf/extraction/PdfLexoraPageArtifactSuppressor.h"
#include "support/PdfRecordBuilders.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::Texts;

using test::Line;

constexpr double kHeight = 1000.0; // header band from 880, footer band up to 120

// At kHeight, 900 lies above 880, 50 below 120 and 500 between the bands, so the builder chosen
// decides whether a line can be a candidate.
PdfLexoraTextLinePtr Header(const QString& text) { return Line(text, 72, 900); }
PdfLexoraTextLinePtr Footer(const QString& text) { return Line(text, 72, 50); }
PdfLexoraTextLinePtr Body(const QString& text) { return Line(text, 72, 500); }

// `pages` pages of body text; the running head appears on the first `withHead` of them.
std::vector<PdfLexoraTextLineList> Document(int pages, int withHead, const QString& head = QStringLiteral("Annual Report"))
{
    std::vector<PdfLexoraTextLineList> result;
    for (int i = 0; i < pages; ++i) {
        PdfLexoraTextLineList lines;
        if (i < withHead) {
            lines.push_back(Header(head));
        }
        // The page index makes the body texts differ, so nothing but the head can recur.
        lines.push_back(Body(QStringLiteral("body %1").arg(i)));
        result.push_back(lines);
    }
    return result;
}

bool HeadSuppressed(int pages, int withHead)
{
    PdfLexoraPageArtifactSuppressor suppressor;
    // The heights must match the pages in number; otherwise the lists come back unchanged and the
    // head would seem to be kept.
    const auto result = suppressor.Suppress(Document(pages, withHead), std::vector<double>(size_t(pages), kHeight));
    // Page 0 has the head whenever withHead is at least 1, so one text left means it went and two
    // mean it stayed.
    return Texts(result[0]).size() == 1;
}

TEST(PdfLexoraPageArtifactSuppressorTest, RunningHeadMustRecurOnEnoughPages)
{
    struct Case { int pages; int withHead; bool suppressed; };
    // The cases fit a threshold of half the pages but no fewer than two: 5 of 10 is enough and 4
    // is not, while 1 of 2 is half yet too few.
    const Case cases[] = {
        {2, 1, false}, {2, 2, true},
        {3, 1, false}, {3, 2, true},
        {4, 2, true},
        {10, 4, false}, {10, 5, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeadSuppressed(c.pages, c.withHead), c.suppressed) << c.pages << " pages, head on " << c.withHead;
    }
}

TEST(PdfLexoraPageArtifactSuppressorTest, OnePageDocumentKeepsEverything)
{
    PdfLexoraPageArtifactSuppressor suppressor;
    const std::vector<PdfLexoraTextLineList> one = {{Footer(QStringLiteral("1")), Body(QStringLiteral("text"))}};
    // In a document of two pages or more the footer "1" would go as a page number.
    EXPECT_EQ(Texts(suppressor.Suppress(one, {kHeight})[0]), QStringList({"1", "text"}));
    // Mismatched lists are handed back unchanged too.
    const auto two = Document(2, 2);
    EXPECT_EQ(suppressor.Suppress(two, {kHeight}).at(0).size(), 2u);
}

TEST(PdfLexoraPageArtifactSuppressorTest, PageNumbersGoInTheBandsEvenOnce)
{
    PdfLexoraPageArtifactSuppressor suppressor;
    const std::vector<PdfLexoraTextLineList> pages = {
        {Footer(QStringLiteral("Page 7")), Footer(QStringLiteral("page 7 of 12")), Header(QStringLiteral("7 / 12")),
         Footer(QStringLiteral("12")), Footer(QStringLiteral("Page 12345")), Body(QStringLiteral("Page 7"))},
        {Body(QStringLiteral("other"))},
    };
    const auto result = suppressor.Suppress(pages, {kHeight, kHeight});
    // Four forms go after a single appearance. The five-digit number is not taken for a page
    // number, and "Page 7" in the body stays because it is outside the bands.
    EXPECT_EQ(Texts(result[0]), QStringList({"Page 12345", "Page 7"}));
}

TEST(PdfLexoraPageArtifactSuppressorTest, SpacingAndCaseDifferencesCountAsOneText)
{
    PdfLexoraPageArtifactSuppressor suppressor;
    // Both heads normalise to "annual report": runs of space, the no-break space included, become
    // one space, the ends are trimmed and case is dropped.
    const std::vector<PdfLexoraTextLineList> pages = {
        {Header(QStringLiteral("Annual  Report")), Body(QStringLiteral("a"))},
        {Header(QStringLiteral(" annual\u00A0REPORT")), Body(QStringLiteral("b"))},
    };
    const auto result = suppressor.Suppress(pages, {kHeight, kHeight});
    EXPECT_EQ(Texts(result[0]), QStringList({"a"}));
    EXPECT_EQ(Texts(result[1]), QStringList({"b"}));
    EXPECT_EQ(PdfLexoraPageArtifactSuppressor::NormalizeText(QStringLiteral("\tA\u2003 B ")), QStringLiteral("a b"));
}

TEST(PdfLexoraPageArtifactSuppressorTest, LinesThatAreNeverCandidates)
{
    const QString longText(141, QLatin1Char('x'));
    struct Case
    {
        const char* name;
        PdfLexoraTextLinePtr line;
        double height;
    };
    const Case cases[] = {
        {"141 characters", Header(longText), kHeight},
        {"no position", PdfLexoraTextLine::FromText(QStringLiteral("Annual Report")), kHeight},
        {"page height 0", Header(QStringLiteral("Annual Report")), 0.0},
        {"middle of the page", Body(QStringLiteral("Annual Report")), kHeight},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(PdfLexoraPageArtifactSuppressor::IsHeaderFooterCandidate(*c.line, c.height)) << c.name;
        PdfLexoraPageArtifactSuppressor suppressor;
        // A line on three pages out of three recurs often enough, so it can survive here only by
        // not being a candidate.
        const std::vector<PdfLexoraTextLineList> pages = {{c.line}, {c.line}, {c.line}};
        const auto result = suppressor.Suppress(pages, {c.height, c.height, c.height});
        EXPECT_EQ(result[2].size(), 1u) << c.name;
    }
    // The length limit is inclusive: 140 characters still qualify, 141 above do not.
    EXPECT_TRUE(PdfLexoraPageArtifactSuppressor::IsHeaderFooterCandidate(*Header(QString(140, QLatin1Char('x'))), kHeight));
}

TEST(PdfLexoraPageArtifactSuppressorTest, PageOfHeightZeroAddsNothingToTheRepeatedSet)
{
    const std::vector<PdfLexoraTextLineList> pages = {{Header(QStringLiteral("Head"))}, {Header(QStringLiteral("Head"))}};
    // Without a height the second page has no bands, so "head" is counted once, short of the two
    // pages needed. With both heights it is counted twice and enters the set in its normalised,
    // lower-case form.
    EXPECT_TRUE(PdfLexoraPageArtifactSuppressor::BuildRepeatedArtifactTextSet(pages, {kHeight, 0.0}).isEmpty());
    EXPECT_TRUE(PdfLexoraPageArtifactSuppressor::BuildRepeatedArtifactTextSet(pages, {kHeight, kHeight}).contains(QStringLiteral("head")));
}

TEST(PdfLexoraPageArtifactSuppressorTest, KeptLinesAreTheSameObjects)
{
    PdfLexoraPageArtifactSuppressor suppressor;
    const auto pages = Document(2, 2);
    const auto result = suppressor.Suppress(pages, {kHeight, kHeight});
    ASSERT_EQ(result[1].size(), 1u);
    // pages[1] holds the head and then the body, so the survivor at index 0 was at index 1.
    // Comparing pointers shows that the line is shared, not rebuilt.
    EXPECT_EQ(result[1][0].get(), pages[1][1].get());
}

} // namespace
} // namespace qzo
