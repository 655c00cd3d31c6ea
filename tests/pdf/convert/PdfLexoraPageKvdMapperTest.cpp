/*
 * Checks how one PDF page's lines, tables and images become the blocks of a KVD page, with label,
 * size, number and layout boxes. Text lines are held back until a table or image follows, because
 * a table may claim the last held lines as its header; what is left becomes text blocks ahead of
 * it. A fake attacher stands in for the header decision where a test needs a fixed number of
 * claimed lines, and the other tests use the mapper's defaults.
 */
#include "pdf/convert/PdfLexoraImageKvdMapper.h"
#include "pdf/convert/PdfLexoraPageKvdMapper.h"
#include "pdf/convert/PdfLexoraTableKvdMapper.h"
#include "pdf/blocks/PdfLexoraTextBlockKvdMapper.h"
#include "pdf/kvd/KvdParagraphBlock.h"
#include "pdf/kvd/KvdTableBlock.h"
#include "pdf/tables/PdfLexoraPendingTableHeaderAttacher.h"
#include "support/PdfRecordBuilders.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

// Without translations the built-in English texts apply, such as "Image 2, Page 3".
const PdfAccessibleStrings Strings = PdfAccessibleStrings::ForTranslations({});

// Takes the given number of pending lines as the table's header; records what it was offered.
class ConsumingAttacher : public PdfLexoraPendingTableHeaderAttacher
{
public:
    explicit ConsumingAttacher(int consume) : m_consume(consume) {}

    bool TryAttach(const PdfLexoraTextLineList& pendingLines, const PdfLexoraTextLineList&,
                   const PdfLexoraTablePtr& table, PdfLexoraTablePtr& result, int& consumed) const override
    {
        // Recorded before the decision, so a call that claims nothing is counted too. The list is
        // mutable because TryAttach is const.
        Offered.push_back(pendingLines.size());
        // The table is handed back unchanged, so the test sees just the effect of the claimed
        // lines on the text above.
        result = table;
        consumed = pendingLines.empty() ? 0 : m_consume;
        return consumed > 0;
    }

    mutable std::vector<std::size_t> Offered;

private:
    int m_consume;
};

// A null attacher is passed straight through, which lets the last test reach the constructor's own
// check.
PdfLexoraPageKvdMapper MapperWith(std::shared_ptr<const PdfLexoraPendingTableHeaderAttacher> attacher)
{
    return PdfLexoraPageKvdMapper(std::make_shared<PdfLexoraTextBlockKvdMapper>(),
                                  std::make_shared<PdfLexoraTableKvdMapper>(),
                                  std::make_shared<PdfLexoraImageKvdMapper>(), std::move(attacher));
}

PdfLexoraPageContent Page()
{
    PdfLexoraPageContent page;
    page.Width = 612;
    page.Height = 792;
    page.PageNumber = 3;
    return page;
}

// A positioned image spans 100 to 300 across and 100 to 200 upwards, so its width is 200.
// Otherwise the coordinates keep their defaults and HasPosition is not set.
PdfLexoraImage Image(int number, bool positioned)
{
    PdfLexoraImage image;
    image.Number = number;
    if (positioned) {
        image.Left = 100;
        image.Right = 300;
        image.Bottom = 100;
        image.Top = 200;
        image.HasPosition = true;
    }
    return image;
}

TEST(PdfLexoraPageKvdMapperTest, EmptyPageKeepsLabelSizeAndNumber)
{
    const KvdPage page = PdfLexoraPageKvdMapper().Map(Page(), Strings);
    EXPECT_TRUE(page.Blocks.isEmpty());
    EXPECT_EQ(page.Label, Strings.PageLabel(3));
    EXPECT_EQ(page.Number, 3);
    EXPECT_EQ(page.Width, 612);
    EXPECT_EQ(page.Height, 792);
}

TEST(PdfLexoraPageKvdMapperTest, TextElementsKeepTheirOrderAndShareOneLayoutEach)
{
    PdfLexoraPageContent page = Page();
    // The first two lines are 12 apart and form one block; the third is 388 lower and starts
    // another.
    page.Lines = {test::Line("First block line one", 72, 700), test::Line("First block line two", 72, 688),
                  test::Line("Far below", 72, 300)};
    const KvdPage mapped = PdfLexoraPageKvdMapper().Map(page, Strings);
    ASSERT_EQ(mapped.Blocks.size(), 2);
    const auto& first = mapped.Blocks[0]->Layout;
    const auto& second = mapped.Blocks[1]->Layout;
    ASSERT_TRUE(first && second);
    // A test line is 10 high, so the line at 700 reaches up to 710. The box joins both lines: the
    // top of the first and the bottom of the second, 688.
    EXPECT_EQ(first->Top, 710);
    EXPECT_EQ(first->Bottom, 688);
    EXPECT_EQ(first->PageWidth, 612);
    EXPECT_EQ(second->Top, 310);
}

TEST(PdfLexoraPageKvdMapperTest, TableClaimsTheLastLinesOfTheTextAbove)
{
    PdfLexoraPageContent page = Page();
    page.Lines = {test::Line("Intro paragraph", 72, 700), test::Line("Fruit", 72, 688), test::Line("Count", 72, 676),
                  test::Line("Apples", 72, 664), test::Line("Pears", 72, 652)};
    page.Tables = {PdfLexoraTable::Create(
        {PdfLexoraTableRow({PdfLexoraTableCell("Apples", 1, 1, false), PdfLexoraTableCell("40", 1, 1, false)},
                           false)},
        3, 4)};
    auto attacher = std::make_shared<ConsumingAttacher>(2);
    const KvdPage mapped = MapperWith(attacher).Map(page, Strings);
    ASSERT_FALSE(attacher->Offered.empty());
    ASSERT_EQ(mapped.Blocks.size(), 2);
    // The box of the remaining text comes from its own lines only.
    ASSERT_TRUE(mapped.Blocks[0]->Layout);
    // With the claimed lines still counted, the bottom would be 676, the position of "Count".
    EXPECT_EQ(mapped.Blocks[0]->Layout->Bottom, 700);
    // A test line is 6 wide per character, and "Intro paragraph" has 15, so the right edge is 72 +
    // 90 = 162.
    EXPECT_EQ(mapped.Blocks[0]->Layout->Right, 72 + 6 * 15);
    EXPECT_EQ(mapped.Blocks[1]->BlockKind(), KvdBlockKind::Table);
}

TEST(PdfLexoraPageKvdMapperTest, ImageFlushesHeldTextAndKeepsNoLayoutWithoutPosition)
{
    PdfLexoraPageContent page = Page();
    page.Lines = {test::Line("Caption text", 72, 700)};
    page.Images = {Image(1, true), Image(2, false)};
    const KvdPage mapped = PdfLexoraPageKvdMapper().Map(page, Strings);
    ASSERT_EQ(mapped.Blocks.size(), 3);
    EXPECT_NE(mapped.Blocks[0]->BlockKind(), KvdBlockKind::Image);
    const auto* image = dynamic_cast<const KvdImageBlock*>(mapped.Blocks[1].get());
    ASSERT_TRUE(image);
    // The id is page number and image number, the same form of key that the image source map is
    // asked for when a block needs its file.
    EXPECT_EQ(image->SourceId, "3:1");
    EXPECT_EQ(image->Width, 200);
    ASSERT_TRUE(image->Layout);
    EXPECT_EQ(image->Layout->Left, 100);
    // An image without a position has no layout at all, unlike text without positions, which gets
    // a box of zeros.
    EXPECT_FALSE(mapped.Blocks[2]->Layout);
}

TEST(PdfLexoraPageKvdMapperTest, TextWithoutPositionsGetsAZeroBox)
{
    PdfLexoraPageContent page = Page();
    page.Lines = {PdfLexoraTextLine::FromText("Plain text line")};
    const KvdPage mapped = PdfLexoraPageKvdMapper().Map(page, Strings);
    ASSERT_EQ(mapped.Blocks.size(), 1);
    ASSERT_TRUE(mapped.Blocks[0]->Layout);
    EXPECT_EQ(mapped.Blocks[0]->Layout->Right, 0);
    // The page size is still filled in, so only the box itself is unknown.
    EXPECT_EQ(mapped.Blocks[0]->Layout->PageHeight, 792);
}

TEST(PdfLexoraPageKvdMapperTest, ImageBlockLabelAndSourceId)
{
    const auto block = PdfLexoraImageKvdMapper().Map(Image(2, false), 3, Strings);
    EXPECT_EQ(block->SourceId, "3:2");
    EXPECT_EQ(block->Label, "Image 2, Page 3");
    EXPECT_EQ(block->Alt, block->Label);
    EXPECT_EQ(block->Width, 0);
    // Just the page label is translated. The image label is built around it, so the Dutch page
    // text appears inside the English default, with {0} replaced by the page number.
    const auto dutch = PdfAccessibleStrings::ForTranslations({{PdfAccessibleStrings::PageLabelKey, "Pagina {0}"}});
    EXPECT_EQ(PdfLexoraImageKvdMapper().Map(Image(2, false), 3, dutch)->Label, "Image 2, Pagina 3");
}

TEST(PdfLexoraPageKvdMapperTest, MissingCollaboratorIsNamed)
{
    EXPECT_THROW(MapperWith(nullptr), std::invalid_argument);
    try {
        // The check above already proves that this throws; the second call is there to read the
        // message.
        MapperWith(nullptr);
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "pendingTableHeaderAttacherInstance");
    }
}

} // namespace
} // namespace qzo
