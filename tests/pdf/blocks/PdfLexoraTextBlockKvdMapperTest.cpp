/*
 * Hand-built text lines go through the text block mapper, and the blocks that come out are
 * compared with short descriptions such as "UL[a|b]", "OL[a|b]", "H2 text" or "P text". Lines come
 * either with a position, from LineStack or PlacedLine, or as bare text, and the mapper has to
 * group both sorts. Most tests run through Map, which starts from an empty list. The link and
 * append tests hold the block list themselves, because they look at inline runs or at blocks
 * already present. The last two tests leave the mapping aside and check the constructor and the
 * static rule for continuing a list item.
 */
#include "blocks/BlockFixtures.h"
#include "kvd/KvdTestRuns.h"
#include "pdf/blocks/PdfLexoraHeadingClassifier.h"
#include "pdf/blocks/PdfLexoraParagraphBoundaryDetector.h"
#include "pdf/blocks/PdfLexoraParagraphTextBuilder.h"
#include "pdf/blocks/PdfLexoraTextBlockKvdMapper.h"
#include "pdf/blocks/PdfLexoraUrlLineRepairer.h"
#include "pdf/kvd/KvdInlineRunBuilder.h"
#include "pdf/kvd/KvdParagraphBlock.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qzo {
namespace {

using test::LineStack;
using test::LineStyle;

// The list is new on each call, so the descriptions show what these lines alone produced;
// AddBlocks itself appends to whatever it is given.
QStringList Map(const PdfLexoraTextLineList& lines)
{
    KvdBlockList blocks;
    PdfLexoraTextBlockKvdMapper().AddBlocks(blocks, lines);
    return test::DescribeBlocks(blocks);
}

// Changes the left edge and leaves the rest of the style at its defaults, so a test using it
// varies indentation alone. Default lines start at 72.
LineStyle At(double left)
{
    LineStyle style;
    style.Left = left;
    return style;
}

LineStyle HeadingStyle(double height)
{
    LineStyle style;
    style.Height = height;
    style.Bold = true;
    return style;
}

// No blank line stands between the second step and the bullet, so the change from number to bullet
// is what ends the first list. The markers themselves are dropped from the item texts.
TEST(PdfLexoraTextBlockKvdMapperTest, ListsSplitWhereTheMarkerKindChanges)
{
    LineStack stack;
    stack.Add("1. First step").Add("2. Second step").Add("\u2022 A bullet point");
    EXPECT_EQ(Map(stack.Lines()), QStringList({"OL[First step|Second step]", "UL[A bullet point]"}));
}

TEST(PdfLexoraTextBlockKvdMapperTest, ListItemsContinueOnLinesIndentedToTheirText)
{
    // The bullet word spans 72..77 and the item text starts at 79.5.
    LineStack wrapped;
    wrapped.Add("\u2022 First item that wraps").Add("onto a second line", 4.0, At(79.5)).Add("\u2022 Second item");
    EXPECT_EQ(Map(wrapped.Lines()), QStringList({"UL[First item that wraps onto a second line|Second item]"}));

    // Same indentation as the wrapped item above, but the item now ends with a full stop, so the
    // next line opens a paragraph instead of continuing it.
    LineStack ended;
    ended.Add("\u2022 First item ends here.").Add("Next paragraph text", 4.0, At(79.5));
    EXPECT_EQ(Map(ended.Lines()), QStringList({"UL[First item ends here.]", "P Next paragraph text"}));

    // The item has no closing full stop here, yet a line at 60 starts left of the bullet at 72 and
    // so leaves the list.
    LineStack outdented;
    outdented.Add("\u2022 First item").Add("text further left", 4.0, At(60));
    EXPECT_EQ(Map(outdented.Lines()), QStringList({"UL[First item]", "P text further left"}));
}

TEST(PdfLexoraTextBlockKvdMapperTest, HeadingsBetweenParagraphsTakeTheirLevelFromTheirHeight)
{
    // The surrounding lines keep the default height of 10, so a bold line of 16 is 1.6 times the
    // body and becomes level 2, while 12 is 1.2 times and becomes level 3.
    for (const auto& [height, level] : {std::pair{16.0, 2}, std::pair{12.0, 3}}) {
        SCOPED_TRACE(height);
        LineStack stack;
        stack.Add("The first paragraph has a handful of ordinary words")
            .Add("and it carries on over a second line")
            .Add("Methods", 14.0, HeadingStyle(height))
            .Add("The second paragraph follows the heading with some words", 6.0)
            .Add("and it ends on this line of the page.");
        EXPECT_EQ(Map(stack.Lines()),
                  QStringList({"P The first paragraph has a handful of ordinary words and it carries on over a second line",
                               QStringLiteral("H%1 Methods").arg(level),
                               "P The second paragraph follows the heading with some words and it ends on this line of "
                               "the page."}));
    }
}

TEST(PdfLexoraTextBlockKvdMapperTest, ShortAlignedLinesWithoutMarkersBecomeAList)
{
    // Six lines give four items: "with stones" starts at 84, 12 to the right of the others, so it
    // wraps "Cherries" instead of opening an item. The sentence after the blank line stays out of
    // the list.
    LineStack stack;
    stack.Add("Apples")
        .Add("Pears and plums")
        .Add("Cherries")
        .Add("with stones", 2.0, At(84))
        .Add("Fresh figs")
        .Blank()
        .Add("This is an ordinary paragraph after the list.", 2.0);
    EXPECT_EQ(Map(stack.Lines()), QStringList({"UL[Apples|Pears and plums|Cherries with stones|Fresh figs]",
                                               "P This is an ordinary paragraph after the list."}));
}

TEST(PdfLexoraTextBlockKvdMapperTest, WrappedParagraphOfShortLinesIsNotAList)
{
    // Few words per line and varied widths, but every line except the last nearly fills the column.
    LineStack stack;
    // In characters the lines measure 41, 33, 39, 33 and 8. The first four reach at least 80
    // percent of the longest, which marks wrapped prose, whereas the items of the list test above
    // end at unrelated lengths.
    stack.Add("Considerable uncertainty surrounds nearly")
        .Add("everything regarding such matters")
        .Add("arrangements although everybody remains")
        .Add("cautiously hopeful about eventual")
        .Add("outcomes");
    EXPECT_EQ(Map(stack.Lines()),
              QStringList({"P Considerable uncertainty surrounds nearly everything regarding such matters arrangements "
                           "although everybody remains cautiously hopeful about eventual outcomes"}));
}

TEST(PdfLexoraTextBlockKvdMapperTest, BlankLinesEndParagraphsItemsAndLists)
{
    // Both bullets are of the same kind, so without the blank line they would share one list; the
    // blank line makes two lists of one item each.
    LineStack stack;
    stack.Add("\u2022 One").Blank().Add("\u2022 Two").Blank().Add("first paragraph.").Blank().Add("second paragraph.");
    EXPECT_EQ(Map(stack.Lines()), QStringList({"UL[One]", "UL[Two]", "P first paragraph.", "P second paragraph."}));
}

TEST(PdfLexoraTextBlockKvdMapperTest, LinesWithoutPositionsAreJudgedByTheirText)
{
    // With no gaps, indents or heights to measure, the blank lines do the separating. The heading
    // is told by its wording alone, and the unmarked lines after the bullet stay in its item until
    // the next blank line.
    const PdfLexoraTextLineList lines = test::TextOnlyLines(
        {"Results And Discussion", "", "body text line one", "and body text line two", "", "\u2022 first item",
         "continues here", "and here", "", "closing words of the text."});
    EXPECT_EQ(Map(lines), QStringList({"H3 Results And Discussion", "P body text line one and body text line two",
                                       "UL[first item continues here and here]", "P closing words of the text."}));
}

TEST(PdfLexoraTextBlockKvdMapperTest, AddressesBrokenOverLinesBecomeOneLink)
{
    LineStack stack;
    stack.Add("Read the guide at https://").Add("example.org/guide/start before you begin.");
    KvdBlockList blocks;
    PdfLexoraTextBlockKvdMapper().AddBlocks(blocks, stack.Lines());

    // Stops the test here on a wrong count, because front() on an empty list is undefined.
    ASSERT_EQ(blocks.size(), 1);
    // The cast gives null when the block is of another kind, so the check below must come before
    // Text and Runs are read.
    const auto* paragraph = dynamic_cast<const KvdParagraphBlock*>(blocks.front().get());
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(paragraph->Text, "Read the guide at https://example.org/guide/start before you begin.");
    EXPECT_EQ(test::Describe(paragraph->Runs),
              "\"Read the guide at \"[https://example.org/guide/start|https://example.org/guide/start|"
              "https://example.org/guide/start]\" before you begin.\"");
}

TEST(PdfLexoraTextBlockKvdMapperTest, AppendsToTheGivenListAndIgnoresNoLines)
{
    KvdBlockList blocks;
    // A block from an earlier call must survive and stay in front of the new ones, since callers
    // can collect several groups of lines in one list.
    blocks.append(std::make_shared<KvdParagraphBlock>("earlier", KvdInlineRunBuilder().Build("earlier")));
    const PdfLexoraTextBlockKvdMapper mapper;
    mapper.AddBlocks(blocks, {});
    EXPECT_EQ(blocks.size(), 1);
    // The second line holds nothing but spaces and counts as blank, so it adds neither a block nor
    // trailing text to the paragraph.
    mapper.AddBlocks(blocks, test::TextOnlyLines({"Another paragraph of text here.", "  "}));
    EXPECT_EQ(test::DescribeBlocks(blocks), QStringList({"P earlier", "P Another paragraph of text here."}));
}

TEST(PdfLexoraTextBlockKvdMapperTest, RejectsMissingCollaborators)
{
    // Each call below replaces one of these five with null and keeps the other four valid, so the
    // exception can be put down to that one argument.
    const auto url = std::make_shared<PdfLexoraUrlLineRepairer>();
    const auto runs = std::make_shared<KvdInlineRunBuilder>();
    const auto heading = std::make_shared<PdfLexoraHeadingClassifier>();
    const auto text = std::make_shared<PdfLexoraParagraphTextBuilder>();
    const auto boundary = std::make_shared<PdfLexoraParagraphBoundaryDetector>();
    // The message must equal the argument's name exactly. An exception of another type is not
    // caught here and fails the test.
    const auto expectRejected = [](const char* name, auto make) {
        try {
            make();
            ADD_FAILURE() << name << " accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), name);
        }
    };
    expectRejected("urlLineRepairerInstance", [&] { PdfLexoraTextBlockKvdMapper(nullptr, runs, heading, text, boundary); });
    expectRejected("inlineRunBuilderInstance", [&] { PdfLexoraTextBlockKvdMapper(url, nullptr, heading, text, boundary); });
    expectRejected("headingClassifierInstance", [&] { PdfLexoraTextBlockKvdMapper(url, runs, nullptr, text, boundary); });
    expectRejected("paragraphTextBuilderInstance",
                   [&] { PdfLexoraTextBlockKvdMapper(url, runs, heading, nullptr, boundary); });
    expectRejected("paragraphBoundaryDetectorInstance",
                   [&] { PdfLexoraTextBlockKvdMapper(url, runs, heading, text, nullptr); });
}

TEST(PdfLexoraTextBlockKvdMapperTest, ShouldContinueListItem)
{
    constexpr double H = 10.0;
    // The item's first line spans 500..490 with its text starting at 79.5.
    const PdfLexoraTextLineList item = {test::PlacedLine("\u2022 Item text", 500)};
    // Differs from the item above by its full stop alone, so a different result at a similar
    // distance comes from the finished sentence.
    const PdfLexoraTextLineList sentence = {test::PlacedLine("\u2022 Item text.", 500)};
    struct Case
    {
        const char* Name;
        // A reference, so the lists above must outlive the cases; they do, as locals declared
        // earlier in the same test.
        const PdfLexoraTextLineList& Item;
        PdfLexoraTextLinePtr Line;
        bool Expected;
    };
    // Gaps are counted from the item's bottom at 490. A top of 487 leaves 3 and is accepted even
    // at left 70; 484 leaves 6 and is accepted at 72 but not at 60; 471.5 leaves 18.5 and is too
    // far at any indent tried here. After a full stop a gap of 2.5 ends the item, while a gap of 1
    // still continues it, even with a capital letter.
    const std::vector<Case> cases = {
        {"close below", item, test::PlacedLine("more", 487, At(70)), true},
        {"indented to the text", item, test::PlacedLine("more", 484, At(72)), true},
        {"too far below", item, test::PlacedLine("more", 471.5, At(79.5)), false},
        {"too far left", item, test::PlacedLine("more", 484, At(60)), false},
        {"after a sentence with space", sentence, test::PlacedLine("more", 487.5, At(79.5)), false},
        {"after a sentence, touching", sentence, test::PlacedLine("More", 489, At(79.5)), true},
        {"no position", item, PdfLexoraTextLine::FromText("anything"), true},
        {"blank", item, PdfLexoraTextLine::FromText("  "), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PdfLexoraTextBlockKvdMapper::ShouldContinueListItem(c.Item, *c.Line, H), c.Expected);
    }
    // An item without lines has nothing to continue, so the answer is false and no first or last
    // line may be read.
    EXPECT_FALSE(PdfLexoraTextBlockKvdMapper::ShouldContinueListItem({}, *test::PlacedLine("more", 487), H));
}

} // namespace
} // namespace qzo
