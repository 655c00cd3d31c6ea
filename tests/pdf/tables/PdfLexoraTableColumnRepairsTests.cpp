/*
 * Checks the repairs made to a table's columns after it has been built: folding a header of two
 * rows into one, dropping nearly empty columns, spreading several tokens out of one cell, and
 * rebuilding columns that collapsed into the first. The parameterized suites give a repair one
 * grid and compare a text dump of the result, where "same" stands for a table that must stay as it
 * was. Two of the repairs can also take the page's lines, and word positions then settle what cell
 * text alone leaves open. The last tests call the helpers for tokens and header fragments that
 * work of this kind rests on.
 */
#include "pdf/tables/PdfLexoraTableColumnRepairs.h"
#include "tables/RepairCases.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

#include <functional>

namespace qzo {
namespace {

using namespace qzo::test;
using Repairs = PdfLexoraTableColumnRepairs;

// Builds a table whose first row has a group name over the last three of its four columns and
// whose second row names those columns. Region has a blank below it, so flattening must keep it as
// it is.
std::vector<QStringList> Band(const QString& group)
{
    return {{"Region", group + "{c3}", "~", "~"},
            {"", "Spring", "Autumn", "Winter"},
            {"North", "12", "15", "18"},
            {"South", "9", "11", "14"}};
}

class FlattenHeaderBandTest : public ::testing::TestWithParam<RepairCase>
{
};

TEST_P(FlattenHeaderBandTest, Flattens)
{
    // The call passes the table alone, so the cases here are decided from cell text and spans,
    // without word positions.
    ExpectRepair(GetParam(), [](const PdfLexoraTablePtr& table) { return Repairs::FlattenHeaderBand(table); });
}

// Flattening touches header rows only, so the cases that start from the same figures share this
// expected body.
const std::string BandBody = "B [North] [12] [15] [18]\nB [South] [9] [11] [14]";

// What happens to a group name depends on its words. A single word such as "Sales" is dropped; two
// plain words over three columns go one to a column from the left, which leaves Winter without
// one; a name with a number is repeated over all three. A fragment ending in a hyphen keeps it and
// takes the next one without a space. One header row, or a table of three columns, is left
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlattenHeaderBandTest,
    ::testing::Values(
        RepairCase{"OneCompactGroupWordIsDropped", Band("Sales"), 2,
                         "lines 0-0\nH [Region] [Spring] [Autumn] [Winter]\n" + BandBody},
        RepairCase{"CompactGroupWordsSpreadOneAColumn", Band("Total sales"), 2,
                         "lines 0-0\nH [Region] [Total Spring] [sales Autumn] [Winter]\n" + BandBody},
        RepairCase{"AGroupWithANumberLabelsEveryColumn", Band("Sales 2024"), 2,
                         "lines 0-0\nH [Region] [Sales 2024 Spring] [Sales 2024 Autumn] [Sales 2024 Winter]\n" + BandBody},
        RepairCase{"AHyphenJoinsWithoutASpace",
                         {{"Region", "Inter-", "Home", "Total"}, {"", "national", "market", "sales"},
                          {"North", "12", "15", "18"}, {"South", "9", "11", "14"}},
                         2, "lines 0-0\nH [Region] [Inter-national] [Home market] [Total sales]\n" + BandBody},
        RepairCase{"OneHeaderRowStays",
                         {{"Region", "Q1", "Q2", "Q3"}, {"North", "12", "15", "18"}, {"South", "9", "11", "14"}}, 1,
                         "same"},
        RepairCase{"ThreeColumnsStay",
                         {{"Region", "Sales{c2}", "~"}, {"", "Spring", "Autumn"}, {"North", "12", "15"}}, 2, "same"}),
    CaseName());

// The label over three columns found as one, "Action required" over its figures and states: read
// from the band's words, the column keeps the two lines of "Action required" together.
TEST(FlattenHeaderBandWordsTest, AColumnFoundAsOneKeepsEachLabelsLinesTogether)
{
    // "required" starts at 275, five points left of "Action" at 280, and well away from "Visitors"
    // at 360 and "Approved" at 440. That position is what ties it to the first label.
    const PdfLexoraTextLineList lines{
        TableLine({"Project@40", "Price@120", "Count@200", "Action@280", "Visitors@360", "Approved@440"}, 700),
        TableLine({"required@275"}, 690),
        TableLine({"Moorland@40", "241,555@120", "70.7@200", "District@280", "-7.7%@360", "late@440"}, 670),
        TableLine({"Office@40", "153,071@120", "5.0@200", "Office@280", "51.9%@360", "open@440"}, 655),
        TableLine({"Castle@40", "96,118@120", "68.2@200", "Pending@280", "47.2%@360", "n/a@440"}, 640)};
    // The fourth column holds three columns of the page, at 280, 360 and 440, so its header cell
    // has all three labels and the cell below has just the second line of the first one. The range
    // 0 to 4 points at the five lines above.
    const PdfLexoraTablePtr table = GridTable({{"Project", "Price", "Count", "Action Visitors Approved"},
                                               {"", "", "", "required"},
                                               {"Moorland", "241,555", "70.7", "District -7.7% late"},
                                               {"Office", "153,071", "5.0", "Office 51.9% open"},
                                               {"Castle", "96,118", "68.2", "Pending 47.2% n/a"}},
                                              2, 0, 4);
    // The repair does not split the column; it only puts the label's second line directly after
    // its first.
    EXPECT_EQ(Dump(Repairs::FlattenHeaderBand(table, lines)),
              "lines 0-4\n"
              "H [Project] [Price] [Count] [Action required Visitors Approved]\n"
              "B [Moorland] [241,555] [70.7] [District -7.7% late]\n"
              "B [Office] [153,071] [5.0] [Office 51.9% open]\n"
              "B [Castle] [96,118] [68.2] [Pending 47.2% n/a]");
    // Without the lines the fragments follow each other.
    EXPECT_NE(Dump(Repairs::FlattenHeaderBand(table)).find("[Action Visitors Approved required]"), std::string::npos);
}

// A group name set as one label (its words a word space apart) over three columns heads them
// together: the band keeps its two rows. Words set a column apart are labels of their own, one a
// column.
TEST(FlattenHeaderBandWordsTest, AGroupNameSetAsOneLabelKeepsTheBand)
{
    // Builds the same page with a different top line, so that the two checks differ in nothing but
    // how the group name is set.
    const auto lines = [](const QStringList& group) {
        return PdfLexoraTextLineList{TableLine(QStringList{"Region@40"} + group, 700),
                                     TableLine({"Spring@120", "Autumn@200", "Winter@280"}, 686),
                                     TableLine({"North@40", "12@120", "15@200", "18@280"}, 670),
                                     TableLine({"South@40", "9@120", "11@200", "14@280"}, 655)};
    };
    // The cells are the same for both checks and cannot tell them apart. The range 0 to 3 matches
    // the four lines, which lets the repair find the header's words.
    const PdfLexoraTablePtr table = GridTable(Band("Total sales"), 2, 0, 3);
    // The name starts at 190, lines up with none of the columns at 120, 200 and 280, and its words
    // are a word space apart, so it is one label for the whole group and both header rows stay.
    EXPECT_EQ(Dump(Repairs::FlattenHeaderBand(table, lines({"Total sales@190"}))), Dump(table));
    // Here the words stand at 120 and 200, exactly over Spring and Autumn, so each joins the label
    // below it and Winter stays alone.
    EXPECT_EQ(Dump(Repairs::FlattenHeaderBand(table, lines({"Total@120", "sales@200"}))),
              "lines 0-3\nH [Region] [Total Spring] [sales Autumn] [Winter]\n" + BandBody);
}

class RemoveWeakLogicalColumnsTest : public ::testing::TestWithParam<RepairCase>
{
};

TEST_P(RemoveWeakLogicalColumnsTest, Removes)
{
    // A removed column takes its header and its text with it; the cells to its right move one
    // place to the left.
    ExpectRepair(GetParam(), Repairs::RemoveWeakLogicalColumns);
}

// Four columns is the floor. Notes goes from a table of five because no body row fills it, but
// stays in a table of four. With three empty columns out of five one is removed and two empty ones
// remain. A column need not be wholly empty: Note has text in one body row of five and is removed
// along with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveWeakLogicalColumnsTest,
    ::testing::Values(
        RepairCase{"AHeaderOverNoBodyText",
                         {{"Item", "A", "B", "Notes", "C"}, {"x", "1", "2", "", "3"}, {"y", "4", "5", "", "6"}}, 1,
                         "lines 0-0\nH [Item] [A] [B] [C]\nB [x] [1] [2] [3]\nB [y] [4] [5] [6]"},
        RepairCase{"ShortFragmentsBesideTheirColumn",
                         {{"Item", "A", "B", "C", "Note"},
                          {"x", "1", "2", "3", ""},
                          {"y", "1", "2", "3", ""},
                          {"z", "1", "2", "3", ""},
                          {"w", "1", "2", "3", ""},
                          {"v", "1", "2", "3", "see"}},
                         1,
                         "lines 0-0\nH [Item] [A] [B] [C]\nB [x] [1] [2] [3]\nB [y] [1] [2] [3]\nB [z] [1] [2] [3]\n"
                         "B [w] [1] [2] [3]\nB [v] [1] [2] [3]"},
        RepairCase{"AtLeastFourColumnsStay",
                         {{"Item", "A", "", "", ""}, {"x", "1", "", "", ""}, {"y", "2", "", "", ""}}, 1,
                         "lines 0-0\nH [Item] [A] [] []\nB [x] [1] [] []\nB [y] [2] [] []"},
        RepairCase{"FourColumnsStay", {{"Item", "A", "Notes", "C"}, {"x", "1", "", "3"}, {"y", "4", "", "6"}}, 1,
                         "same"},
        RepairCase{"FilledColumnsStay",
                         {{"Item", "A", "B", "C", "D"}, {"x", "1", "2", "3", "4"}, {"y", "5", "6", "7", "8"}}, 1,
                         "same"}),
    CaseName());

class SplitRepeatedCompactCellTokensTest : public ::testing::TestWithParam<RepairCase>
{
};

TEST_P(SplitRepeatedCompactCellTokensTest, Spreads)
{
    // Called without the page's lines, so a cell is spread on the kind of its tokens and the empty
    // cells beside it.
    ExpectRepair(GetParam(), [](const PdfLexoraTablePtr& t) { return Repairs::SplitRepeatedCompactCellTokens(t); });
}

// The tokens need a place each: three numbers fill their own cell and two empty ones after it, and
// with just one empty neighbour the cell stays whole. The tokens must also be of one kind, so "12
// kg" is kept together. Header rows are not spread, and a table of a single row is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitRepeatedCompactCellTokensTest,
    ::testing::Values(
        RepairCase{"ThreeNumbersBesideTwoEmptyCells",
                         {{"Item", "A", "B", "C"}, {"x", "12 14 16", "", ""}, {"y", "1", "2"}}, 1,
                         "lines 0-0\nH [Item] [A] [B] [C]\nB [x] [12] [14] [16]\nB [y] [1] [2] []"},
        RepairCase{"OneEmptyNeighbourIsNotEnough",
                         {{"Item", "A", "B", "C"}, {"x", "12 14 16", "", "9"}, {"y", "1", "2", "3"}}, 1, "same"},
        RepairCase{"ANumberAndAWordStay", {{"Item", "A", "B"}, {"x", "12 kg", ""}, {"y", "1", "2"}}, 1, "same"},
        RepairCase{"HeaderRowsStay", {{"A B", "", ""}, {"x", "1", "2"}}, 1, "same"},
        RepairCase{"OneRowStays", {{"12 14", ""}}, 0, "same"}),
    CaseName());

// With the page's lines: a label of two words a word space apart on its line is one cell's text
// and stays whole beside an empty cell; two words of the same kind a column apart are spread.
TEST(SplitRepeatedCompactCellTokensWithLinesTest, OnlyWordsAColumnApartAreSpread)
{
    // "March housing" is one run of text starting at 40, while Annex and Depot stand at 40 and
    // 150, the second of them at the start of the Staff column.
    const PdfLexoraTextLineList lines = TableLines({{"Site@40", "Staff@150", "Total@200"},
                                                    {"March housing@40", "38.3%@200"},
                                                    {"Annex@40", "Depot@150", "90.5%@200"},
                                                    {"Park doors@40", "4.9@150", "20.4%@200"}},
                                                   700);
    // In the cells the two rows look alike, two words beside an empty cell, so a decision from
    // text alone would have to treat both the same way.
    const PdfLexoraTablePtr table = GridTable({{"Site", "Staff", "Total"},
                                               {"March housing", "", "38.3%"},
                                               {"Annex Depot", "", "90.5%"},
                                               {"Park doors", "4.9", "20.4%"}},
                                              1, 0, 3);
    // Depot moves into the empty Staff cell; "March housing" stays whole and its Staff cell stays
    // empty, as on the page.
    EXPECT_EQ(Dump(Repairs::SplitRepeatedCompactCellTokens(table, lines)),
              "lines 0-3\n"
              "H [Site] [Staff] [Total]\n"
              "B [March housing] [] [38.3%]\n"
              "B [Annex] [Depot] [90.5%]\n"
              "B [Park doors] [4.9] [20.4%]");
}

// Builds a table of four columns with all its text in the first one. The header passed in decides
// whether there are enough labels to name the columns again.
std::vector<QStringList> Collapsed(const QString& header)
{
    // The rows vary on purpose: item names of one or two words, and one row with a word after its
    // last figure.
    return {{header, "", "", ""},
            {"Green apples 12 3.50 42.00", "", "", ""},
            {"Red pears 4 2.10 8.40", "", "", ""},
            {"Milk 2 1.20 2.40 extra", "", "", ""},
            {"Brown rice 5 2.00 10.00", "", "", ""}};
}

class ReconstructCollapsedLeadingColumnsTest : public ::testing::TestWithParam<RepairCase>
{
};

TEST_P(ReconstructCollapsedLeadingColumnsTest, Rebuilds)
{
    ExpectRepair(GetParam(), Repairs::ReconstructCollapsedLeadingColumns);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReconstructCollapsedLeadingColumnsTest,
    ::testing::Values(
        RepairCase{"ValuesReturnToTheColumnsTheHeaderNames", Collapsed("Item Qty Price Total"), 1,
                   "lines 0-0\nH [Item] [Qty] [Price] [Total]\nB [Green apples] [12] [3.50] [42.00]\n"
                   "B [Red pears] [4] [2.10] [8.40]\nB [Milk] [2] [1.20] [2.40 extra]\n"
                   "B [Brown rice] [5] [2.00] [10.00]"},
        RepairCase{"TwoLabelsAreNoSchema", Collapsed("Item Qty"), 1, "same"},
        RepairCase{"ATableWithItsColumnsStays",
                   {{"Item", "Qty", "Price", "Total"}, {"Apples", "12", "3.50", "42.00"}, {"Pears", "4", "2.10", "8.40"},
                    {"Milk", "2", "1.20", "2.40"}, {"Rice", "5", "2.00", "10.00"}},
                   1, "same"}),
    CaseName());

// Follows a collapsed cell through the helpers: tokens are grouped so that a number keeps its
// unit, and the groups are then dealt out to a given number of slots.
TEST(PdfLexoraTableColumnRepairsTest, CollapsedCellsSplitIntoGroups)
{
    // Five tokens make three groups. EUR stands between a word and a number and belongs to the
    // number after it, while KG belongs to the 5 before it.
    const auto groups = Repairs::BuildStructuralTokenGroups({"Rice", "EUR", "12", "5", "KG"});
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1].Text, QStringLiteral("12 EUR")); // a unit before its number comes after it
    EXPECT_EQ(groups[2].Text, QStringLiteral("5 KG"));
    EXPECT_FALSE(groups[0].HasDigit);
    // With as many groups as slots and text in the first group, each group gets a slot of its own.
    EXPECT_EQ(Repairs::DistributeStructuralGroups(groups, 3), (QStringList{"Rice", "12 EUR", "5 KG"}));
    // Only numbers: the first slot stays empty, the last takes what is left.
    EXPECT_EQ(Repairs::DistributeStructuralGroups(Repairs::BuildStructuralTokenGroups({"12", "3.50", "42.00", "7"}), 4),
              (QStringList{"", "12", "3.50", "42.00 7"}));
    // Text and numbers taking turns give no clear point where the item ends and its values begin.
    // Two words followed by three numbers do, so that order counts as stable.
    EXPECT_TRUE(Repairs::HasUnstableTokenGroupOrder(Repairs::BuildStructuralTokenGroups({"a", "1", "b", "2", "c", "3"})));
    EXPECT_FALSE(Repairs::HasUnstableTokenGroupOrder(Repairs::BuildStructuralTokenGroups({"a", "b", "1", "2", "3"})));
    // The second "qty" differs from the first only in case and is left out, and "Price:" loses its
    // colon, so five tokens give four labels.
    EXPECT_EQ(Repairs::InferLeadingColumnSchema(*GridTable({{"Item Qty qty Price: Total", "", ""}, {"a", "", ""}}, 1)),
              (QStringList{"Item", "Qty", "Price", "Total"}));
    // A hyphen from the fifth character on marks the first token as a caption.
    EXPECT_EQ(Repairs::InferLeadingColumnSchema(*GridTable({{"Sales - Item Qty Price", "", ""}, {"a", "", ""}}, 1)),
              (QStringList{"Item", "Qty", "Price"}));
    // Marks are stripped from both ends, here the brackets and the hyphen, so that a label
    // compares equal however it is punctuated.
    EXPECT_EQ(Repairs::NormalizeHeaderToken(QStringLiteral("(Price-)")), QStringLiteral("Price"));
    // Capitals make a token a unit, and a digit among them is allowed, as in M2. Lower-case "kg"
    // does not count, nor does a token of digits alone, which would otherwise be taken as the unit
    // of the number next to it.
    EXPECT_TRUE(Repairs::IsUnitLikeToken(QStringLiteral("EUR")));
    EXPECT_TRUE(Repairs::IsUnitLikeToken(QStringLiteral("M2")));
    EXPECT_FALSE(Repairs::IsUnitLikeToken(QStringLiteral("kg")));
    EXPECT_FALSE(Repairs::IsUnitLikeToken(QStringLiteral("12")));
}

TEST(PdfLexoraTableColumnRepairsTest, HeaderFragmentsAndTokens)
{
    // Fragments are trimmed before they are compared, and the comparison ignores case. " Sales "
    // is stored as "Sales", "SALES" is then a duplicate, and a blank adds nothing, so one entry is
    // left and the first spelling is kept.
    QStringList list;
    Repairs::AddDistinctHeaderFragment(list, QStringLiteral(" Sales "));
    Repairs::AddDistinctHeaderFragment(list, QStringLiteral("SALES"));
    Repairs::AddDistinctHeaderFragment(list, QStringLiteral(" "));
    EXPECT_EQ(list, QStringList{QStringLiteral("Sales")});
    // The hyphen joins "end" directly to "Year-", and "total" follows after a space because "end"
    // has no hyphen.
    EXPECT_EQ(Repairs::JoinHeaderFragments({"Year-", "end", "total"}), QStringLiteral("Year-end total"));
    // A fourth compact word over three columns is dropped.
    std::vector<QStringList> lists(3);
    // The arguments after the lists are the first column and the number of columns spanned: words
    // one to three go to columns 0 to 2.
    Repairs::AddHeaderTextToSpannedColumns(lists, 0, 3, QStringLiteral("One Two Three Four"));
    EXPECT_EQ(lists, (std::vector<QStringList>{{"One"}, {"Two"}, {"Three"}}));
    // Column 3 lies past the last of the three lists, so the text is ignored and nothing is
    // written outside the vector.
    Repairs::AddHeaderTextToSpannedColumns(lists, 3, 1, QStringLiteral("Outside"));
    EXPECT_EQ(lists[2], QStringList{QStringLiteral("Three")});
    // A closing colon does not stop a word from being compact, but a digit does, as in Q1, and so
    // does a length of fifteen letters. Group names made of compact words are the ones dealt out
    // one to a column.
    EXPECT_TRUE(Repairs::IsCompactHeaderToken(QStringLiteral("Sales:")));
    EXPECT_FALSE(Repairs::IsCompactHeaderToken(QStringLiteral("Q1")));
    EXPECT_FALSE(Repairs::IsCompactHeaderToken(QStringLiteral("Abcdefghijklmno")));
    // Counting starts at index 1, takes the empty cell and the one holding a space, and stops at
    // the next place. The empty cell at the end is not reached, so the count is 2.
    EXPECT_EQ(Repairs::CountConsecutiveEmptyCells(GridRows({{"a", "", " ", "~", ""}}).front().Cells(), 1), 2);
    // A start index past the end of the row gives 0, so a caller may ask about the cells after the
    // last one without a check of its own.
    EXPECT_EQ(Repairs::CountConsecutiveEmptyCells(GridRows({{"a"}}).front().Cells(), 3), 0);
}

} // namespace
} // namespace qzo
