/*
 * Checks how the ruled table assembler reshapes columns: joining companion columns to their left
 * neighbour, flattening header rows, dropping empty columns, and measuring the evidence about
 * columns. GridRows builds rows from small string grids, an operation runs on them, and Dump turns
 * the result into text with H for header and B for body rows. The two larger operations run as
 * parameterized suites over ColumnCase, the others in plain tests. The final test covers the text
 * and evidence helpers directly on a cell matrix.
 */
#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

#include <functional>

namespace qzo {
namespace {

using namespace qzo::test;
using Assembler = PdfLexoraRuledTableAssembler;
using RowList = Assembler::RowList;

struct ColumnCase
{
    std::string Name;
    // Cell texts in fixture notation: "{c2}" and "{r2}" give a cell a column or row span of 2, and
    // "~" is a cell covered by such a span.
    std::vector<QStringList> Grid;
    // The number of leading rows that are header rows; 0 makes all of them body rows.
    int HeaderCount = 0;
    std::string Expected; // "same" when the rows must come back unchanged
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter, so it
// must stay in the namespace of ColumnCase. Without it a case would be shown as raw bytes.
void PrintTo(const ColumnCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Runs the operation and compares dumps. For "same" the expected text is the dump of the input
// itself, so spans and covered cells must survive too, not just the texts.
void ExpectCase(const ColumnCase& c, const std::function<RowList(const RowList&)>& operation)
{
    const RowList rows = GridRows(c.Grid, c.HeaderCount);
    const RowList result = operation(rows);
    EXPECT_EQ(Dump(result), c.Expected == "same" ? Dump(rows) : c.Expected);
}

// Each operation has its own fixture class, because a set of instantiated cases is bound to one
// test suite name.
class NormalizeBodyFirstLogicalColumnsTest : public ::testing::TestWithParam<ColumnCase>
{
};

TEST_P(NormalizeBodyFirstLogicalColumnsTest, Reshapes)
{
    ExpectCase(GetParam(), Assembler::NormalizeBodyFirstLogicalColumns);
}

// Texts move to the left in both directions of the problem: a column with body texts but no label
// gives its units to the numbers ("12" and "kg" become "12 kg"), and a column with a label but no
// body text gives its label to "Name". With two header rows the span of "Sales" is spread over
// both columns, while a single header row keeps its span. Tables with two rows in total, no header
// row or one column are returned unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeBodyFirstLogicalColumnsTest,
    ::testing::Values(
        ColumnCase{"UnitColumnJoinsItsNumber",
                   {{"Item", "Qty", "", "Price"}, {"Apples", "12", "kg", "3.50"}, {"Pears", "4", "kg", "2.10"},
                    {"Milk", "2", "l", "1.20"}},
                   1,
                   "H [Item] [Qty] [Price]\nB [Apples] [12 kg] [3.50]\nB [Pears] [4 kg] [2.10]\nB [Milk] [2 l] [1.20]"},
        ColumnCase{"HeaderOnlyColumnLabelsTheNearestBodyColumnOnTheLeft",
                   {{"Name", "Notes", "Q1", "Q2"}, {"A", "", "1", "2"}, {"B", "", "3", "4"}, {"C", "", "5", "6"}},
                   1,
                   "H [Name Notes] [Q1] [Q2]\nB [A] [1] [2]\nB [B] [3] [4]\nB [C] [5] [6]"},
        ColumnCase{"TwoHeaderRowsAreFlattened",
                   {{"Region", "Sales{c2}", "~"}, {"", "Spring", "Autumn"}, {"North", "1", "2"}, {"South", "3", "4"}},
                   2,
                   "H [Region] [Sales Spring] [Sales Autumn]\nB [North] [1] [2]\nB [South] [3] [4]"},
        ColumnCase{"AHeaderSpanOverItsCoveredCellsStays",
                   {{"Office", "Hours{c2}", "~"}, {"Oslo", "8 am to 4 pm", "10 am to 2 pm"},
                    {"Bergen", "9 am to 5 pm", "closed all day"}},
                   1,
                   "H [Office] [Hours{c2}] [~]\nB [Oslo] [8 am to 4 pm] [10 am to 2 pm]\n"
                   "B [Bergen] [9 am to 5 pm] [closed all day]"},
        ColumnCase{"TwoRowsStayAsTheyAre", {{"Item", "Qty", ""}, {"Apples", "12", "kg"}}, 1, "same"},
        ColumnCase{"NoHeaderRowStaysAsItIs", {{"a", "1", "x"}, {"b", "2", "y"}, {"c", "3", "z"}}, 0, "same"},
        ColumnCase{"OneColumnStaysAsItIs", {{"a"}, {"b"}, {"c"}}, 1, "same"}),
    CaseName());

class MergeStructuralCompanionColumnsTest : public ::testing::TestWithParam<ColumnCase>
{
};

TEST_P(MergeStructuralCompanionColumnsTest, Folds)
{
    ExpectCase(GetParam(), Assembler::MergeStructuralCompanionColumns);
}

// In the notes below, n counts the body rows with text in the companion column, and k those of
// them that also have text on the left. One row without a partner is tolerated, two of four are
// not. A unit without a number moves over alone, as "[l]", with no leading blank. Header text
// above the companion column, or texts of three words, prevent the merge.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeStructuralCompanionColumnsTest,
    ::testing::Values(
        ColumnCase{"UnitsJoinTheirNumbers",
                   {{"Item", "Qty", ""}, {"Apples", "12", "kg"}, {"Pears", "4", "kg"}, {"Milk", "2", "l"}},
                   1,
                   "H [Item] [Qty]\nB [Apples] [12 kg]\nB [Pears] [4 kg]\nB [Milk] [2 l]"},
        // n = 4, k = 3: max(1, floor(1.2)) = 1 >= 4 - 3.
        ColumnCase{"OneUnitWithoutNumberIsAllowed",
                   {{"Item", "Qty", ""}, {"A", "12", "kg"}, {"B", "4", "kg"}, {"C", "", "l"}, {"D", "2", "l"}},
                   1,
                   "H [Item] [Qty]\nB [A] [12 kg]\nB [B] [4 kg]\nB [C] [l]\nB [D] [2 l]"},
        // n = 4, k = 2: 1 < 2.
        ColumnCase{"TwoUnitsWithoutNumberAreNot",
                   {{"Item", "Qty", ""}, {"A", "12", "kg"}, {"B", "", "kg"}, {"C", "", "l"}, {"D", "2", "l"}},
                   1, "same"},
        ColumnCase{"AColumnWithHeaderTextStays",
                   {{"Item", "Qty", "Unit"}, {"A", "12", "kg"}, {"B", "4", "kg"}}, 1, "same"},
        ColumnCase{"LongTextsStay",
                   {{"Item", "Qty", ""}, {"A", "12", "with three words"}, {"B", "4", "and three more"}}, 1, "same"},
        ColumnCase{"OneRowStays", {{"A", "12", "kg"}}, 0, "same"},
        // Without a header no column lacks its label: short codes beside names stay columns.
        ColumnCase{"WithoutAHeaderRowNoColumnIsACompanion",
                   {{"Station", "I-8478", "195"}, {"Moorland", "N-7926", "197"}, {"January", "V-2804", "208"}}, 0,
                   "same"}),
    CaseName());

// In the first column "Sales" and "Spring" are joined. The second is covered by the span of
// "Sales", so it inherits that text, and "sales" below it is dropped as a repeat regardless of
// case. The repeated "Region" also appears once.
TEST(PdfLexoraRuledTableAssemblerLogicalColumnsTest, HeaderRowsFlattenIntoOne)
{
    EXPECT_EQ(Dump(Assembler::FlattenHeaderRows(
                  GridRows({{"Sales{c2}", "~", "Region"}, {"Spring", "sales", "Region"}, {"1", "2", "North"}}, 2))),
              "H [Sales Spring] [Sales] [Region]\nB [1] [2] [North]");
    // When the header rows hold no text at all, both are kept as they are instead of being reduced
    // to one blank row.
    const RowList blank = GridRows({{"", "~"}, {"", ""}, {"1", "2"}}, 2);
    EXPECT_EQ(Dump(Assembler::FlattenHeaderRows(blank)), Dump(blank));
    // A single header row has nothing to be joined with, so its column span is left in place.
    const RowList single = GridRows({{"a{c2}", "~"}, {"1", "2"}}, 1);
    EXPECT_EQ(Dump(Assembler::FlattenHeaderRows(single)), Dump(single));
}

TEST(PdfLexoraRuledTableAssemblerLogicalColumnsTest, EmptyColumnsGo)
{
    struct Case { const char* name; std::vector<QStringList> grid; std::string textEmpty; std::string empty; };
    // textEmpty is the result when a column is judged by its text alone, empty when it is judged
    // by its cells. A blank column goes in both. A column holding a covered cell or a blank that
    // spans rows goes only in the first, since RemoveEmptyColumns treats such cells as part of the
    // table's structure. A cell with just a space counts as blank.
    const Case cases[] = {
        {"a blank column", {{"a", " ", "b"}, {"c", "", "d"}}, "H [a] [b]\nB [c] [d]", "B [a] [b]\nB [c] [d]"},
        {"a covered column", {{"a{c2}", "~", "b"}, {"c", "", "d"}}, "H [a{c2}] [b]\nB [c] [d]",
         "H [a{c2}] [~] [b]\nB [c] [] [d]"},
        {"a column of row-spanning blanks", {{"a", "{r2}", "b"}, {"c", "~", "d"}}, "H [a] [b]\nB [c] [d]",
         "H [a] [{r2}] [b]\nB [c] [~] [d]"},
        {"nothing to drop", {{"a", "b"}, {"c", "d"}}, "H [a] [b]\nB [c] [d]", "H [a] [b]\nB [c] [d]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dump(Assembler::RemoveTextEmptyLogicalColumns(GridRows(c.grid, 1))), c.textEmpty);
        EXPECT_EQ(Dump(Assembler::RemoveEmptyColumns(GridRows(c.grid, 1))), c.empty);
    }
    // A table without rows has no first row to take a column count from; both functions must
    // return an empty list.
    EXPECT_TRUE(Assembler::RemoveEmptyColumns({}).empty());
    EXPECT_TRUE(Assembler::RemoveTextEmptyLogicalColumns({}).empty());
}

TEST(PdfLexoraRuledTableAssemblerLogicalColumnsTest, CellTextsAndEvidence)
{
    // Both parts are trimmed and joined by one space, and a blank part adds no separator.
    EXPECT_EQ(Assembler::JoinCellText(QStringLiteral("12 "), QStringLiteral(" kg")), QStringLiteral("12 kg"));
    EXPECT_EQ(Assembler::JoinCellText(QStringLiteral(" "), QStringLiteral("kg")), QStringLiteral("kg"));
    EXPECT_EQ(Assembler::JoinCellText(QStringLiteral("12"), QString()), QStringLiteral("12"));
    // Fragments are trimmed, blank ones skipped and repeats dropped without regard to case; the
    // first spelling is the one kept.
    EXPECT_EQ(Assembler::JoinHeaderTextFragments({QStringLiteral(" Sales "), QStringLiteral(""),
                                                  QStringLiteral("SALES"), QStringLiteral("Spring")}),
              QStringLiteral("Sales Spring"));

    // A cell spanning rows lends its text to the rows it covers.
    Assembler::CellMatrix matrix;
    for (const PdfLexoraTableRow& row : GridRows({{"Group{r2}", "1"}, {"~", "2"}, {"", "3"}}))
        matrix.push_back(row.Cells());
    // Row 1 is covered by "Group", which spans rows 0 and 1. Row 2 lies below that span and is
    // blank, and row 5 is outside the matrix; both give an empty string.
    EXPECT_EQ(Assembler::GetMatrixCellText(matrix, 1, 0), QStringLiteral("Group"));
    EXPECT_EQ(Assembler::GetMatrixCellText(matrix, 2, 0), QString());
    EXPECT_EQ(Assembler::GetMatrixCellText(matrix, 5, 0), QString());

    // With one header row the body is rows 1 and 2. Column 0 has text in row 1 only, lent by the
    // span, which makes 1 / 2 = 0.5. Column 1 has text in both rows, one with a filled left
    // neighbour and one with an empty one.
    const auto evidence = Assembler::CalculateLogicalColumnEvidence(matrix, 1);
    ASSERT_EQ(evidence.size(), 2u);
    EXPECT_DOUBLE_EQ(evidence[0].BodyShare, 0.5);
    EXPECT_DOUBLE_EQ(evidence[1].LeftFilledShare, 0.5);
    EXPECT_DOUBLE_EQ(evidence[1].LeftEmptyShare, 0.5);
    // The first column has no left neighbour, which counts as an empty one in each row.
    EXPECT_EQ(evidence[0].LeftEmptyShare, 1.0);
    EXPECT_DOUBLE_EQ(evidence[1].MeanTokenCount, 1.0);

    // Overlapping row spans and a short row: the evidence reads the texts GetMatrixCellText gives.
    const PdfLexoraTableCell cover(QString(), 1, 1, true);
    // "A" spans rows 0 to 2, yet row 1 has its own uncovered cell "B" in the same column. Row 3
    // has a single cell, so column 1 is absent there.
    const Assembler::CellMatrix spans{{PdfLexoraTableCell(QStringLiteral("A"), 1, 3, false), cover},
                                      {PdfLexoraTableCell(QStringLiteral("B"), 1, 1, false), cover},
                                      {cover, PdfLexoraTableCell(QStringLiteral("x y z"), 1, 1, false)},
                                      {cover},
                                      {PdfLexoraTableCell(QStringLiteral(" "), 1, 1, false), cover}};
    // "B" lies nearer but spans just its own row, so the text comes from "A" further up. Row 3 is
    // past the end of that span and stays empty although its cell is marked as covered.
    EXPECT_EQ(Assembler::GetMatrixCellText(spans, 2, 0), QStringLiteral("A"));
    EXPECT_EQ(Assembler::GetMatrixCellText(spans, 3, 0), QString());
    EXPECT_EQ(Assembler::GetMatrixCellText(spans, 4, 1), QString());
    const auto spanEvidence = Assembler::CalculateLogicalColumnEvidence(spans, 1);
    ASSERT_EQ(spanEvidence.size(), 2u);
    // Recounts each share cell by cell over the four body rows, so the evidence cannot drift from
    // GetMatrixCellText on overlapping spans or short rows.
    for (qint32 c = 0; c < 2; ++c) {
        int filled = 0;
        for (qint32 r = 1; r < 5; ++r)
            filled += Assembler::GetMatrixCellText(spans, r, c).isEmpty() ? 0 : 1;
        EXPECT_DOUBLE_EQ(spanEvidence[std::size_t(c)].BodyShare, filled / 4.0) << c;
    }
    // Column 0 reads "B", "A", empty and blank in the body rows: 2 / 4 = 0.5.
    EXPECT_DOUBLE_EQ(spanEvidence[0].BodyShare, 0.5);
    // "x y z" is the one body text in column 1. It stands beside the inherited "A", so the left
    // share is 1 / 1, and its three words make the mean 3.
    EXPECT_DOUBLE_EQ(spanEvidence[1].LeftFilledShare, 1.0);
    EXPECT_DOUBLE_EQ(spanEvidence[1].MeanTokenCount, 3.0);

    // The nearest column with text in 12 % of the body rows; the left one on a tie.
    std::vector<Assembler::LogicalColumnEvidence> columns(5);
    columns[0].BodyShare = 0.5;
    columns[3].BodyShare = 0.5;
    columns[4].BodyShare = 0.11;
    // From column 1 the nearest is 0, one step away; from column 2 it is 3, one step against two.
    // Column 4 with 0.11 stays below the limit, so the search from there also ends at 3.
    EXPECT_EQ(Assembler::FindNearestBodySupportedColumn(columns, 1), 0);
    EXPECT_EQ(Assembler::FindNearestBodySupportedColumn(columns, 2), 3);
    EXPECT_EQ(Assembler::FindNearestBodySupportedColumn(columns, 4), 3);
    columns[2].BodyShare = 0.12;
    // Columns 0 and 2 are now both one step from column 1, and the left one is returned.
    EXPECT_EQ(Assembler::FindNearestBodySupportedColumn(columns, 1), 0);
    // No column has any body text, so the result is -1; a caller must test for it before using it
    // as an index.
    EXPECT_EQ(Assembler::FindNearestBodySupportedColumn(std::vector<Assembler::LogicalColumnEvidence>(2), 0), -1);
}

} // namespace
} // namespace qzo
