/*
 * Checks how a table's rows become a KVD table block with header scopes, cell labels, a caption
 * and a description. Input rows list a cell for every column, including positions covered by a
 * span, while output rows drop the covered ones, so labels must follow the column and not the
 * place in the output row. Expected texts are built with the same string functions the mapper is
 * given, so the tests fix the arguments passed, not the wording.
 */
#include "pdf/convert/PdfLexoraTableKvdMapper.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using Cells = std::vector<PdfLexoraTableCell>;

PdfLexoraTableCell C(const QString& text, int columnSpan = 1, int rowSpan = 1)
{
    return PdfLexoraTableCell(text, columnSpan, rowSpan, false);
}

// Fills a position that a spanning cell reaches over. It must be listed in the row, or the cells
// after it would move one column to the left.
PdfLexoraTableCell Covered()
{
    return PdfLexoraTableCell(QString(), 1, 1, true);
}

const PdfAccessibleStrings Strings = PdfAccessibleStrings::ForTranslations({});

// The two zeros are the table's place among the page's lines, which has no part in these tests.
std::shared_ptr<KvdTableBlock> Map(std::vector<PdfLexoraTableRow> rows)
{
    return PdfLexoraTableKvdMapper().Map(PdfLexoraTable(std::move(rows), 0, 0), Strings);
}

TEST(PdfLexoraTableKvdMapperTest, ShortNamesBesideNumbersBecomeRowHeaders)
{
    const auto block = Map({
        PdfLexoraTableRow({C("Fruit"), C("Price"), C("Stock")}, true),
        PdfLexoraTableRow({C("Apples"), C("1.20"), C("40")}, false),
        PdfLexoraTableRow({C("Pears"), C("0.90"), C("12")}, false),
        PdfLexoraTableRow({C(" "), C("2.10"), C("3")}, false),
    });
    ASSERT_EQ(block->Rows.size(), 4);
    EXPECT_TRUE(block->Rows[0].Cells[1].IsHeader);
    EXPECT_EQ(block->Rows[0].Cells[1].Scope, KvdTableHeaderScope::Column);
    EXPECT_EQ(block->Rows[1].Cells[0].Scope, KvdTableHeaderScope::Row);
    EXPECT_TRUE(block->Rows[2].Cells[0].IsHeader);
    // A blank first cell stays a data cell.
    EXPECT_FALSE(block->Rows[3].Cells[0].IsHeader);
    EXPECT_EQ(block->Rows[3].Cells[0].Scope, KvdTableHeaderScope::None);
    EXPECT_FALSE(block->Rows[1].Cells[1].IsHeader);
    // Row and column in a label count from zero, with the header row included: "Pears" is row 2
    // and its stock column 2. The header text comes from the same column of the header row.
    EXPECT_EQ(block->Rows[2].Cells[2].Label, Strings.TableBodyCellLabel("12", 2, 2, {"Stock"}));
    EXPECT_EQ(block->Rows[0].Cells[0].Label, Strings.TableHeaderCellLabel("Fruit", 0));
    EXPECT_EQ(block->Caption, Strings.TableCaption({"Fruit", "Price", "Stock"}));
    // The row count takes in the header row: one header and three body rows give 4.
    EXPECT_EQ(block->Description, Strings.TableDescription(4, 3));
}

TEST(PdfLexoraTableKvdMapperTest, RowHeaderDecision)
{
    struct Case
    {
        const char* Name;
        std::vector<PdfLexoraTableRow> Rows;
        bool Expected;
    };
    // The first column holds row headers when at least two body rows have names there with details
    // beside them. A digit does not rule a name out, as "Room 1" shows, but a plain number such as
    // "2021" does. In the last case the header row is left out of the count, which leaves a single
    // body row and so the answer no.
    const std::vector<Case> cases = {
        {"one body row never", {PdfLexoraTableRow({C("Apples"), C("1.20")}, false)}, false},
        {"numbers in the first column",
         {PdfLexoraTableRow({C("2021"), C("1.20")}, false), PdfLexoraTableRow({C("2022"), C("0.90")}, false)},
         false},
        {"names with one number",
         {PdfLexoraTableRow({C("Room 1"), C("12 m2")}, false), PdfLexoraTableRow({C("Room 2"), C("9 m2")}, false)},
         true},
        {"no detail beside the names",
         {PdfLexoraTableRow({C("Apples"), C("")}, false), PdfLexoraTableRow({C("Pears"), C("")}, false)}, false},
        {"header rows do not count",
         {PdfLexoraTableRow({C("Name"), C("Size")}, true), PdfLexoraTableRow({C("Apples"), C("40")}, false)},
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PdfLexoraTableKvdMapper::ShouldUseFirstBodyColumnAsRowHeader(c.Rows), c.Expected) << c.Name;
}

TEST(PdfLexoraTableKvdMapperTest, SpansAndCoveredPositions)
{
    const auto block = Map({
        PdfLexoraTableRow({C("Item"), C("Sizes", 2), Covered()}, true),
        PdfLexoraTableRow({C("Total across", 3), Covered(), Covered()}, false),
        PdfLexoraTableRow({C("Shirt"), C("S"), C("M")}, false),
    });
    // Three input positions give two output cells, since the covered one is carried by the span of
    // "Sizes".
    ASSERT_EQ(block->Rows[0].Cells.size(), 2);
    EXPECT_EQ(block->Rows[0].Cells[1].ColumnSpan, 2);
    ASSERT_EQ(block->Rows[1].Cells.size(), 1);
    // A body cell over three columns names the distinct headers of all three.
    EXPECT_EQ(block->Rows[1].Cells[0].Label, Strings.TableBodyCellLabel("Total across", 1, 0, {"Item", "Sizes"}));
    // Columns 2 and 3 both carry the spanning header's text.
    EXPECT_EQ(block->Rows[2].Cells[2].Label, Strings.TableBodyCellLabel("M", 2, 2, {"Sizes"}));
    // The width stays 3 although the middle row has a single output cell: columns are counted with
    // spans and covered positions.
    EXPECT_EQ(block->Description, Strings.TableDescription(3, 3));
}

// Cells below a cell spanning two rows keep the columns they stand in: their labels name their own
// column, and none of them becomes the row's header.
TEST(PdfLexoraTableKvdMapperTest, CellsBesideARowSpanKeepTheirColumns)
{
    const auto block = Map({
        PdfLexoraTableRow({C("Branch"), C("Contact"), C("Staff")}, true),
        PdfLexoraTableRow({C("North pier", 1, 2), C("Anna Berg"), C("12")}, false),
        PdfLexoraTableRow({Covered(), C("Lars Holm"), C("9")}, false),
        PdfLexoraTableRow({C("South gate"), C("Eva Lund"), C("7")}, false),
    });
    // The covered position is dropped, so "Lars Holm" is output cell 0 but still stands in column
    // 1.
    ASSERT_EQ(block->Rows[2].Cells.size(), 2);
    EXPECT_EQ(block->Rows[1].Cells[0].Scope, KvdTableHeaderScope::Row);
    // Being first in the output row is not enough to be a row header; the cell has to stand in the
    // first column, which "North pier" already fills from the row above.
    EXPECT_FALSE(block->Rows[2].Cells[0].IsHeader);
    // Counting by output position would give column 0 here and name the cell after "Branch"
    // instead of "Contact".
    EXPECT_EQ(block->Rows[2].Cells[0].Label, Strings.TableBodyCellLabel("Lars Holm", 2, 1, {"Contact"}));
    EXPECT_EQ(block->Rows[2].Cells[1].Label, Strings.TableBodyCellLabel("9", 2, 2, {"Staff"}));
    EXPECT_EQ(block->Description, Strings.TableDescription(4, 3));
}

TEST(PdfLexoraTableKvdMapperTest, CaptionTakesSixDistinctHeaderTextsIgnoringCase)
{
    const auto block = Map({
        PdfLexoraTableRow({C("A"), C("a"), C("B"), C("C"), C("D"), C("E"), C("F"), C("G")}, true),
        PdfLexoraTableRow({C("1"), C("2"), C("3"), C("4"), C("5"), C("6"), C("7"), C("8")}, false),
    });
    // "a" repeats "A" and is skipped, with the first spelling kept. Seven distinct texts remain,
    // and the limit of six leaves out "G".
    EXPECT_EQ(block->Caption, Strings.TableCaption({"A", "B", "C", "D", "E", "F"}));
    // Each column keeps its own header text.
    EXPECT_EQ(block->Rows[1].Cells[1].Label, Strings.TableBodyCellLabel("2", 1, 1, {"a"}));
}

TEST(PdfLexoraTableKvdMapperTest, TableWithoutHeaderRows)
{
    const auto block = Map({PdfLexoraTableRow({C("x"), C("y")}, false)});
    // With no header row there are no texts to name, so the caption and the cell labels are built
    // from empty lists. The body then starts at row 0.
    EXPECT_EQ(block->Caption, Strings.TableCaption({}));
    EXPECT_EQ(block->Rows[0].Cells[1].Label, Strings.TableBodyCellLabel("y", 0, 1, {}));
    // A table without rows is accepted and described as zero rows by zero columns.
    EXPECT_EQ(PdfLexoraTableKvdMapper().Map(PdfLexoraTable({}, 0, 0), Strings)->Description,
              Strings.TableDescription(0, 0));
}

} // namespace
} // namespace qzo
