/*
 * Addresses broken by the layout are put together again in two ways: PdfLexoraUrlLineRepairer
 * joins neighbouring lines, and PdfLexoraUrlTextRepairer removes stray spaces within one text. For
 * lines, TryMerge decides on a single pair and returns the joined line or null,
 * ScoreMergeCandidate rates a possible join, and Repair works through a whole list. The cases that
 * must stay unchanged matter as much as the joins, because a wrong join would swallow ordinary
 * words into a link.
 */
#include "blocks/BlockFixtures.h"
#include "kvd/KvdTestRuns.h"
#include "pdf/blocks/PdfLexoraUrlLineRepairer.h"
#include "pdf/blocks/PdfLexoraUrlTextRepairer.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::LineStyle;
using test::PlacedLine;

TEST(PdfLexoraUrlLineRepairerTest, MergesLinesThatBreakAnAddress)
{
    // Used by the last two cases to fix the length limit: with the same upper line, a lower line
    // of 220 characters is joined and one of 221 is not.
    const QString longPath = QString(u'p').repeated(220);
    struct Case
    {
        QString Upper;
        QString Lower;
        QString Merged; // empty: the lines stay apart
    };
    const std::vector<Case> cases = {
        {"See https://", "example.org/docs for more", "See https://example.org/docs for more"},
        {"See HTTP:", "//example.org/docs", "See HTTP://example.org/docs"},
        {"at https://my-long-", "host.example.org/path today", "at https://my-longhost.example.org/path today"},
        {"mail us at info@", "example.org please", "mail us at info@example.org please"},
        {"go to www.example.", "org/start", "go to www.example.org/start"},
        {"visit example.", "org", ""},
        // A line that opens with a whole address starts it; the word before is no part of it.
        {"The budget is at", "www.example.org/budget for all", ""},
        {"The budget is at", "https://example.org/budget", ""},
        {"plain words here", "and more words", ""},
        {"the end.", "Next sentence", ""},
        // Both token tests hold but the joined text is not an address and there is no bare scheme.
        {"a/b", "c/d", ""},
        {"", "example.org/docs", ""},
        {"see https://example.org/", longPath, "see https://example.org/" + longPath},
        {"see https://example.org/", longPath + u'p', ""},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE((c.Upper + u'|' + c.Lower).toStdString());
        // Lines made by FromText have no position, so the decision rests on the text alone.
        const PdfLexoraTextLinePtr merged =
            PdfLexoraUrlLineRepairer::TryMerge(*PdfLexoraTextLine::FromText(c.Upper), *PdfLexoraTextLine::FromText(c.Lower));
        // A refused merge is null and is compared as an empty string; Qt treats a null QString and
        // an empty one as equal.
        EXPECT_EQ(merged ? merged->Text() : QString(), c.Merged);
    }
}

TEST(PdfLexoraUrlLineRepairerTest, ScoresCandidates)
{
    // Bare scheme, tail and head bonuses without an address: 0.35 + 0.18 + 0.08 + 0.12.
    EXPECT_NEAR(PdfLexoraUrlLineRepairer::ScoreMergeCandidate("https://", "a/b", "https://a/b"), 0.73, 1e-9);
    // The tokens "x" and "y" earn nothing by themselves, as the score of 0 in the last check
    // shows. The values therefore come from the joined text: 0.7 when it holds a web address and
    // 0.78 when it holds a mail address.
    EXPECT_NEAR(PdfLexoraUrlLineRepairer::ScoreMergeCandidate("x", "y", "x.org"), 0.7, 1e-9);
    EXPECT_NEAR(PdfLexoraUrlLineRepairer::ScoreMergeCandidate("x", "y", "a@b.org"), 0.78, 1e-9);
    EXPECT_NEAR(PdfLexoraUrlLineRepairer::ScoreMergeCandidate("x", "y", "no address"), 0.0, 1e-9);
}

TEST(PdfLexoraUrlLineRepairerTest, MergedPositionedLineCoversBothWithoutWords)
{
    LineStyle boldSmall;
    boldSmall.Bold = true;
    LineStyle boldLarge;
    boldLarge.Bold = true;
    boldLarge.Height = 12.0;
    boldLarge.Left = 60.0;
    const PdfLexoraTextLinePtr upper = PlacedLine("Read https://", 500, boldSmall);
    const PdfLexoraTextLinePtr lower = PlacedLine("example.org/a now", 488, boldLarge);

    const PdfLexoraTextLinePtr merged = PdfLexoraUrlLineRepairer::TryMerge(*upper, *lower);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->Text(), "Read https://example.org/a now");
    EXPECT_TRUE(merged->HasPosition());
    EXPECT_TRUE(merged->Words().empty());
    // The merged box spans both lines: the smaller left of 72 and 60, the top of the upper line,
    // and the bottom of the lower one at 488 - 12 = 476. The height is the larger of 10 and 12,
    // not the 24 between top and bottom, so that later size comparisons still see one line of
    // type.
    EXPECT_DOUBLE_EQ(merged->Left(), 60.0);
    EXPECT_DOUBLE_EQ(merged->Top(), 500.0);
    EXPECT_DOUBLE_EQ(merged->Bottom(), 476.0);
    EXPECT_DOUBLE_EQ(merged->Height(), 12.0);
    EXPECT_DOUBLE_EQ(merged->FontSize(), 9.6);
    // The sum of both lines, 2 + 2, although the joined text reads as three words. The count
    // cannot be taken from Words(), which is empty after a merge.
    EXPECT_EQ(merged->WordCount(), 4);
    EXPECT_TRUE(merged->IsBold());

    // The second line has the default style here, and one line that is not bold is enough to make
    // the result not bold.
    const PdfLexoraTextLinePtr mixed = PdfLexoraUrlLineRepairer::TryMerge(*upper, *PlacedLine("example.org/a", 488));
    ASSERT_TRUE(mixed);
    EXPECT_FALSE(mixed->IsBold());

    // A box cannot be built from one position, so the result has none, while the text is joined
    // just the same.
    const PdfLexoraTextLinePtr unpositioned =
        PdfLexoraUrlLineRepairer::TryMerge(*upper, *PdfLexoraTextLine::FromText("example.org/a"));
    ASSERT_TRUE(unpositioned);
    EXPECT_FALSE(unpositioned->HasPosition());
    EXPECT_EQ(unpositioned->Text(), "Read https://example.org/a");
}

TEST(PdfLexoraUrlLineRepairerTest, RepairJoinsStepByStepAndKeepsTheInput)
{
    const PdfLexoraTextLineList input =
        test::TextOnlyLines({"Source: https://", "data.example.org/", "tables/2024 and", "", "https://", "other"});
    const PdfLexoraTextLineList repaired = PdfLexoraUrlLineRepairer().Repair(input);

    QStringList texts;
    for (const PdfLexoraTextLinePtr& line : repaired)
        texts << line->Text();
    EXPECT_EQ(texts, QStringList({"Source: https://data.example.org/tables/2024 and", "", "https://", "other"}));
    // Six lines went in and four came out, yet the caller's list and its first line must be
    // untouched: a merge makes a new line instead of changing an old one.
    EXPECT_EQ(input.size(), 6u);
    EXPECT_EQ(input[0]->Text(), "Source: https://");
    // Compares pointers, not texts, so both lists must share the same line object. Index 3 moves
    // to 1 because three lines became one.
    EXPECT_EQ(repaired[1], input[3]); // blank lines are copied as they are
}

TEST(PdfLexoraUrlTextRepairerTest, RemovesSpacesInsideAddresses)
{
    struct Case
    {
        QString Text;
        QString Expected;
    };
    // Spaces around address punctuation go, and so does one inside a host name, as in "exam
    // ple.org". After a slash the next word decides: "docs/b?x=1" has address characters and is
    // drawn in, the plain "a" is not. A bracket after a space stays outside, an address nested in
    // another is repaired along with it, and a text of blanks comes back untrimmed.
    const std::vector<Case> cases = {
        {"Read https : // www.exam ple.org/docs now", "Read https://www.example.org/docs now"},
        {"Read HTTP :/ / example.org / docs/b?x=1 & y=2 today", "Read HTTP://example.org/docs/b?x=1&y=2 today"},
        // A plain word after white space ends the address.
        {"at https://example.org / a page", "at https://example.org/ a page"},
        {"see www . example.org for more", "see www.example.org for more"},
        {"see https://a.org (mirror b.org/x)", "see https://a.org (mirror b.org/x)"},
        {"see https://a.org/x(y) z", "see https://a.org/x(y) z"},
        {"ends with https:// example.org", "ends with https://example.org"},
        {"web.archive.org / web / 2020 / https : // example.org / a/page done",
         "web.archive.org/web/2020/https://example.org/a/page done"},
        {"two https://a.org and https : // b.org", "two https://a.org and https://b.org"},
        {"no address here", "no address here"},
        // A sentence's full stop does not make the next word part of the address.
        {"see https://example.org/a today. Then", "see https://example.org/a today. Then"},
        {"   ", "   "},
    };

    const PdfLexoraUrlTextRepairer repairer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(repairer.Repair(c.Text), c.Expected);
    }
}

} // namespace
} // namespace qzo
