/*
 * Checks how positioned words are gathered into lines and how a single line is summed up from its
 * words. The builder takes words in any order, groups those that can share a baseline and returns
 * the lines from top to bottom; y grows upwards, so a larger baseline stands higher on the page.
 * The line factory drops blank words, sorts the rest from left to right and derives text, box,
 * font size and boldness from them. The coordinates sit close to the tolerances, so a changed
 * tolerance shows up as a line split or joined.
 */
#include "pdf/extraction/PdfLexoraTextLineFactory.h"
#include "pdf/extraction/PdfLexoraTextPageBuilder.h"
#include "support/PdfRecordBuilders.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::Texts;

using test::Word;

// Works on its own copy, so a test can go on using the plain word beside the bold one.
PdfLexoraWord Bold(PdfLexoraWord word)
{
    word.IsBold = true;
    return word;
}

class PdfLexoraTextPageBuilderTest : public ::testing::Test
{
protected:
    PdfLexoraTextPageBuilder m_builder;
};

TEST_F(PdfLexoraTextPageBuilderTest, NoWordsOrBlankWordsGiveNoLines)
{
    EXPECT_TRUE(m_builder.BuildLines({}).empty());
    // Both a space and a null string are dropped, and no empty line is left in their place.
    EXPECT_TRUE(m_builder.BuildLines({Word(QStringLiteral(" "), 0, 0, 5, 10), Word(QString(), 10, 0, 15, 10)}).empty());
}

TEST_F(PdfLexoraTextPageBuilderTest, WordsOnOneBaselineJoinHoweverFarApart)
{
    // The gap of 200 points, from 100 to 300, doesn't split the line. The words come in reverse
    // order, so the text also shows the sorting.
    const auto lines = m_builder.BuildLines({Word(QStringLiteral("right"), 300, 100, 330, 110, 1),
                                             Word(QStringLiteral("left"), 72, 100, 100, 110, 0)});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->Text(), QStringLiteral("left right"));
    EXPECT_EQ(lines[0]->WordCount(), 2);
    EXPECT_DOUBLE_EQ(lines[0]->Left(), 72);
    EXPECT_DOUBLE_EQ(lines[0]->RightEdge(), 330);
}

// Rows of a table running on past the page's bottom edge stand on baselines under 0: each is a
// line of its own, with its own words.
TEST_F(PdfLexoraTextPageBuilderTest, LinesBelowThePageBottomKeepTheirOwnBaselines)
{
    std::vector<PdfLexoraWord> words;
    for (int row = 0; row < 3; ++row) {
        // The bottoms are -10, -30 and -50. If baselines under 0 were all treated as 0, the six
        // words would fall together into one line.
        const double bottom = -10.0 - 20.0 * row;
        words.push_back(Word(QStringLiteral("month%1").arg(row), 72, bottom, 120, bottom + 10, 2 * row));
        words.push_back(Word(QStringLiteral("%1,000").arg(row), 200, bottom, 230, bottom + 10, 2 * row + 1));
    }
    EXPECT_EQ(Texts(m_builder.BuildLines(words)), QStringList({"month0 0,000", "month1 1,000", "month2 2,000"}));
}

// A word stacked over a word of the line on another baseline, and a word of clearly another size
// drawn over one of the line, wait for lines of their own; a word beside them joins.
TEST_F(PdfLexoraTextPageBuilderTest, StackedAndOverdrawnWordsWaitForTheirOwnLines)
{
    // "gamma" is only 3 points higher, but its 75 to 98 lies within the 72 to 100 of "alpha", so
    // it can't stand beside it. Its higher baseline puts its line first.
    const auto stacked = m_builder.BuildLines({Word(QStringLiteral("alpha"), 72, 100, 100, 110, 0),
                                               Word(QStringLiteral("beta"), 110, 100, 130, 110, 1),
                                               Word(QStringLiteral("gamma"), 75, 103, 98, 113, 2)});
    EXPECT_EQ(Texts(stacked), QStringList({"gamma", "alpha beta"}));

    // "HEAD" is just 1 point off the baseline, but it is 20 high against 10 and its 80 to 140
    // covers parts of both words.
    const auto overdrawn = m_builder.BuildLines({Word(QStringLiteral("alpha"), 72, 100, 100, 110, 0),
                                                 Word(QStringLiteral("beta"), 110, 100, 130, 110, 1),
                                                 Word(QStringLiteral("HEAD"), 80, 101, 140, 121, 2)});
    EXPECT_EQ(Texts(overdrawn), QStringList({"HEAD", "alpha beta"}));
}

// One Tj of two-letter words running far past the page's edge: hundreds of thousands of words on
// one baseline are one line, built without comparing every pair of them.
TEST_F(PdfLexoraTextPageBuilderTest, LongBaselineOfManyWordsIsOneLine)
{
    // Comparing each pair would take about 20 billion steps for this count, so a quadratic search
    // shows up as a test that hardly ends.
    constexpr int count = 200'000;
    std::vector<PdfLexoraWord> words;
    words.reserve(count);
    for (int i = 0; i < count; ++i)
        words.push_back(Word(QStringLiteral("ab"), 72 + 15.0 * i, 100, 82 + 15.0 * i, 110, i));
    const auto lines = m_builder.BuildLines(words);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->WordCount(), count);
}

TEST_F(PdfLexoraTextPageBuilderTest, BaselineAndBoxTolerancesOfTenPointText)
{
    // The line: a 10-point word with its baseline at 100 and its box from 98 to 108.
    PdfLexoraWord anchor = Word(QStringLiteral("anchor"), 0, 98, 40, 108, 0);
    // The baseline is set 2 above the bottom of the box, so the baseline rule and the box rule can
    // be tested apart.
    anchor.BaselineY = 100;
    anchor.PointSize = 10;
    struct Case
    {
        const char* name;
        double baseline;
        double bottom;
        double top;
        bool joins;
    };
    // The anchor's box runs from 98 to 108, with its centre at 103. In the second case 101 to 111
    // overlaps it. In the third the box starts at 108.5, above the anchor, but its centre of 108.7
    // is 5.7 away, so it still joins. In the first the boxes overlap as well, but the baseline
    // distance decides before they count.
    const Case cases[] = {
        {"6 points off never joins, even overlapping", 106, 104, 114, false},
        {"3 points off with overlapping box joins", 103, 101, 111, true},
        {"3 points off, no overlap, centre within 6", 97, 108.5, 108.9, true},
        {"3 points off, no overlap, centre 7 away", 97, 109.8, 116.2, false},
    };
    for (const Case& c : cases) {
        // The word stands at 60 to 90, clear of the anchor's 0 to 40, so the rule for stacked
        // words plays no part.
        PdfLexoraWord other = Word(QStringLiteral("other"), 60, c.bottom, 90, c.top, 1);
        other.BaselineY = c.baseline;
        other.PointSize = 10;
        const auto lines = m_builder.BuildLines({anchor, other});
        EXPECT_EQ(lines.size() == 1, c.joins) << c.name;
        // The pairwise rule is asked directly too, with the line's baseline of 100 and size of 10,
        // and must agree with the grouping.
        EXPECT_EQ(PdfLexoraTextPageBuilder::CanShareLine({anchor}, other, 100, 10), c.joins) << c.name;
    }
}

TEST_F(PdfLexoraTextPageBuilderTest, SizelessWordsTakeToleranceFromHeightsThenOne)
{
    // The boxes have no height either, so neither source gives a size and the fallback of 1
    // applies.
    PdfLexoraWord a = Word(QStringLiteral("a"), 0, 100, 10, 100);
    PdfLexoraWord b = Word(QStringLiteral("b"), 20, 101.1, 30, 101.1);
    PdfLexoraWord c = Word(QStringLiteral("c"), 40, 101.3, 50, 101.3);
    for (PdfLexoraWord* w : {&a, &b, &c}) {
        w->PointSize = 0;
    }
    EXPECT_DOUBLE_EQ(PdfLexoraTextPageBuilder::GetRepresentativePointSize({a, b}), 1.0);
    // 1.1 off joins (within 1.2); 1.3 off from the first baseline does not.
    EXPECT_EQ(Texts(m_builder.BuildLines({a, b})), QStringList({"a b"}));
    EXPECT_EQ(m_builder.BuildLines({a, c}).size(), 2u);

    // A missing point size is replaced by the box height, here 120 - 100 = 20.
    PdfLexoraWord tall = Word(QStringLiteral("tall"), 0, 100, 10, 120);
    tall.PointSize = 0;
    EXPECT_DOUBLE_EQ(PdfLexoraTextPageBuilder::GetRepresentativePointSize({tall}), 20.0);
}

TEST_F(PdfLexoraTextPageBuilderTest, LinesComeTopToBottomThenLeftToRight)
{
    // The input is in neither reading order nor its reverse. The two words at 700 share a line
    // although "low" comes before them and the right one precedes the left.
    const auto lines = m_builder.BuildLines({
        Word(QStringLiteral("low"), 72, 100, 90, 110, 0),
        Word(QStringLiteral("high-right"), 400, 700, 450, 710, 1),
        Word(QStringLiteral("high-left"), 72, 700, 120, 710, 2),
        Word(QStringLiteral("middle"), 72, 400, 110, 410, 3),
    });
    EXPECT_EQ(Texts(lines), QStringList({"high-left high-right", "middle", "low"}));
}

TEST_F(PdfLexoraTextPageBuilderTest, SeedIsLeftmostOfTopBandsAndLinesFollowBaselines)
{
    // A superscript-sized word slightly above the line does not steal it: the seed is the
    // leftmost word of the top 16 points, and the line grows along that seed's baseline.
    const auto lines = m_builder.BuildLines({
        Word(QStringLiteral("Heading"), 72, 720, 160, 734, 0),
        Word(QStringLiteral("body"), 72, 700, 100, 710, 1),
        Word(QStringLiteral("text"), 104, 700, 130, 710, 2),
    });
    // "Heading" stands 20 points above "body", too far to be in the same top band, so it is
    // finished as a line before "body" becomes a seed and takes in "text".
    EXPECT_EQ(Texts(lines), QStringList({"Heading", "body text"}));
}

TEST_F(PdfLexoraTextPageBuilderTest, ExtremeBaselinesSaturateInsteadOfOverflowing)
{
    // A row number that wrapped round at such heights could put "far" below "here". The order from
    // top to bottom has to hold at both ends.
    const auto lines = m_builder.BuildLines({Word(QStringLiteral("far"), 0, 1e15, 10, 1e15 + 10, 0),
                                             Word(QStringLiteral("below"), 0, -1e15, 10, -1e15 + 10, 1),
                                             Word(QStringLiteral("here"), 0, 100, 10, 110, 2)});
    EXPECT_EQ(Texts(lines), QStringList({"far", "here", "below"}));
}

TEST(PdfLexoraTextLineFactoryTest, LineFromWords)
{
    PdfLexoraWord b = Word(QStringLiteral(" beta "), 50, 99, 80, 111, 1);
    b.PointSize = 12;
    PdfLexoraWord a = Word(QStringLiteral("alpha"), 10, 100, 40, 110, 0);
    a.PointSize = 10;
    // The blank word lies at 0, 0 and would pull the left and bottom edges to 0, so it has to go
    // before the box is measured. " beta " is trimmed, or the text would hold two spaces.
    const auto line = PdfLexoraTextLineFactory::Create({b, Word(QStringLiteral("  "), 0, 0, 1, 1, 2), a});
    EXPECT_EQ(line->Text(), QStringLiteral("alpha beta"));
    EXPECT_EQ(line->Words().front().Text, QStringLiteral("alpha"));
    EXPECT_EQ(line->WordCount(), 2);
    EXPECT_TRUE(line->HasPosition());
    EXPECT_DOUBLE_EQ(line->Left(), 10);
    // Top and bottom both come from "beta", whose 99 to 111 reaches past the 100 to 110 of
    // "alpha".
    EXPECT_DOUBLE_EQ(line->Top(), 111);
    EXPECT_DOUBLE_EQ(line->Bottom(), 99);
    EXPECT_DOUBLE_EQ(line->Height(), 12);
    // The median of two sizes is their mean, (10 + 12) / 2.
    EXPECT_DOUBLE_EQ(line->FontSize(), 11);

    // A line object comes back even when no word is left, so the result can be read without a null
    // check.
    const auto empty = PdfLexoraTextLineFactory::Create({Word(QStringLiteral(" "), 0, 0, 1, 1)});
    EXPECT_FALSE(empty->HasPosition());
    EXPECT_TRUE(empty->Text().isEmpty());
}

TEST(PdfLexoraTextLineFactoryTest, BoldWhenAtLeastHalfTheWordsAreBold)
{
    const PdfLexoraWord r = Word(QStringLiteral("r"), 0, 0, 5, 10);
    const PdfLexoraWord b = Bold(r);
    // Three of five is bold, and so is exactly half with two of four; one of three is not.
    EXPECT_TRUE(PdfLexoraTextLineFactory::Create({b, b, b, r, r})->IsBold());
    EXPECT_TRUE(PdfLexoraTextLineFactory::Create({b, b, r, r})->IsBold());
    EXPECT_FALSE(PdfLexoraTextLineFactory::Create({b, r, r})->IsBold());
}

TEST(PdfLexoraTextLineFactoryTest, SizelessWordsTakeTheirMedianHeightAsFontSize)
{
    PdfLexoraWord a = Word(QStringLiteral("a"), 0, 0, 5, 8);
    PdfLexoraWord b = Word(QStringLiteral("b"), 10, 0, 15, 12);
    a.PointSize = b.PointSize = 0;
    EXPECT_DOUBLE_EQ(PdfLexoraTextLineFactory::Create({a, b})->FontSize(), 10);
    // Without size or height the font size becomes 1, not 0.
    PdfLexoraWord flat = Word(QStringLiteral("c"), 0, 0, 5, 0);
    flat.PointSize = 0;
    EXPECT_DOUBLE_EQ(PdfLexoraTextLineFactory::Create({flat})->FontSize(), 1);
}

TEST(PdfLexoraTextLineFactoryTest, WithTextKeepsGeometryAndRecountsWords)
{
    const auto line = PdfLexoraTextLineFactory::Create({Bold(Word(QStringLiteral("x"), 5, 0, 9, 10))});
    const auto copy = PdfLexoraTextLineFactory::WithText(*line, QStringLiteral("one\ttwo  three"));
    EXPECT_EQ(copy->Text(), QStringLiteral("one\ttwo  three"));
    // The count is taken from the new text, where a run of white space separates once, and not
    // from Words(), which still holds the single original word.
    EXPECT_EQ(copy->WordCount(), 3);
    EXPECT_EQ(copy->Words().size(), 1u);
    EXPECT_DOUBLE_EQ(copy->Left(), 5);
    EXPECT_TRUE(copy->HasPosition());
    EXPECT_TRUE(copy->IsBold());
    // The new text belongs to the copy; the line it was made from is unchanged.
    EXPECT_EQ(line->Text(), QStringLiteral("x"));
}

} // namespace
} // namespace qzo
