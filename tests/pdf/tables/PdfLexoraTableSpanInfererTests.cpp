/*
 * Feeds small tables, written as grids of cell text, through span inference and compares the rows
 * that come back with an expected string. A case travels from its grid through GridRows into
 * ApplySpans, and Dump turns the result back into text, so input and expectation use one notation:
 * {c2} for a column span, {r2} for a row span, ~ for a covered cell. No state is shared between
 * cases, since the test body builds a new inferer and new rows for each. A behaviour is therefore
 * pinned by adding a table entry, not by writing another test.
 */
#include "pdf/tables/PdfLexoraTableSpanInferer.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>
#include <ostream>

namespace qzo {
namespace {

using namespace qzo::test;
using Mode = PdfLexoraTableSpanInferenceMode;

// One table before and after inference. The grid may already hold spans and covered cells, as in
// "Pens{r3}" over two "~" cells, so a case can also check how existing spans are adjusted: when
// the empty row among those three is dropped, the label comes back as "Pens{r2}".
struct SpanCase
{
    // PrintTo writes this in failure messages. Keep it unique and made of letters and digits,
    // because googletest accepts no spaces or punctuation in the names of parameterised tests.
    std::string Name;
    // HeaderOnly still changes body rows in some ways: it evens out their width, joins overflowing
    // text and drops empty rows. What it leaves alone is grouping: a lone "North" row above {"",
    // "3", "4"} stays a row of its own, while Full merges such a label into the row below and lets
    // it span.
    Mode InferenceMode;
    // Rows may differ in length, and GridRows passes them on unpadded, so the inferer has to
    // settle the width. A one-cell title over body rows of 4, 4, 5 and 5 cells comes out five
    // wide, with empty cells filling the shorter rows.
    std::vector<QStringList> Grid;
    // Counts rows from the top: those with an index below it are flagged as header, the rest as
    // body. With 2, rows 0 and 1 print as H and row 2 as B.
    int HeaderCount;
    // One line per row, without a newline after the last. A covered cell still prints as [~], so
    // every line of a result has as many brackets as the table has columns; a wrong count here
    // means a wrong width, not just a wrong span.
    std::string Expected;
};

// Cases print by their name, never as a dump of their bytes.
void PrintTo(const SpanCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Holds nothing itself; it binds SpanCase as the parameter type. TEST_P and the instantiation
// below must both name this class, or the cases are not run against the test.
class PdfLexoraTableSpanInfererTest : public ::testing::TestWithParam<SpanCase>
{
};

TEST_P(PdfLexoraTableSpanInfererTest, RowsGetTheirFinalStructure)
{
    const SpanCase& c = GetParam();
    // Comparing whole dumps checks header flags, text, spans and covered cells at once, so a cell
    // that moves shows up even when its text is unchanged. For example, six body cells under four
    // columns must give [1] [2] [3] [4 5 6], while the same six under three columns must give two
    // rows, [1] [2] [3] and [] [4] [5 6].
    EXPECT_EQ(Dump(PdfLexoraTableSpanInferer().ApplySpans(GridRows(c.Grid, c.HeaderCount), c.InferenceMode)),
              c.Expected);
}

// Several entries work as pairs, so change them together. In Full mode a blank first cell under
// "North" is covered by North{r2}, yet a blank Dept cell in the middle column stays []. Empty rows
// differ by kind too: under a header they stay and are covered, in the body they are removed, and
// a cell holding just a space counts as empty there.
INSTANTIATE_TEST_SUITE_P(
    Cases, PdfLexoraTableSpanInfererTest,
    ::testing::Values(
        SpanCase{"NoRows", Mode::Full, {}, 0, ""},
        SpanCase{"HeaderTextSpansTheEmptyCellsBesideIt", Mode::HeaderOnly,
                 {{"Region", "", "", "Total"}, {"North", "1", "2", "3"}}, 1,
                 "H [Region{c3}] [~] [~] [Total]\nB [North] [1] [2] [3]"},
        SpanCase{"TrailingEmptyHeaderCellsWidenTheLastText", Mode::HeaderOnly, {{"Name", "", ""}, {"a", "1", ""}}, 1,
                 "H [Name{c3}] [~] [~]\nB [a] [1] []"},
        SpanCase{"HeaderTextSpansTheEmptyHeaderCellsBelow", Mode::HeaderOnly,
                 {{"Item", "Q1", "Q2"}, {"", "Jan", "Feb"}, {"Pens", "1", "2"}}, 2,
                 "H [Item{r2}] [Q1] [Q2]\nH [~] [Jan] [Feb]\nB [Pens] [1] [2]"},
        // A header cell over two columns reaches down only where the row below is empty
        // under both: a label under its second column keeps its place.
        SpanCase{"HeaderCellOverColumnsStopsAboveALabelUnderIt", Mode::HeaderOnly,
                 {{"Site", "", "Visits"}, {"", "2023", "2024"}, {"Mill", "12", "14"}}, 2,
                 "H [Site{c2}] [~] [Visits]\nH [] [2023] [2024]\nB [Mill] [12] [14]"},
        SpanCase{"HeaderCellOverColumnsSpansTheEmptyRowsBelowThem", Mode::HeaderOnly,
                 {{"Site", "", "Visits"}, {"", "", "2024"}, {"Mill", "12", "14"}}, 2,
                 "H [Site{c2r2}] [~] [Visits]\nH [~] [~] [2024]\nB [Mill] [12] [14]"},
        // A label of the lower header row spans empty cells only under the label above it.
        SpanCase{"LowerHeaderLabelStaysUnderItsGroup", Mode::HeaderOnly,
                 {{"Branch", "Households", "", "Due", "Change"}, {"", "North", "South", "", ""}, {"Mill", "1", "2", "3", "4"}},
                 2,
                 "H [Branch{r2}] [Households{c2}] [~] [Due{r2}] [Change{r2}]\nH [~] [North] [South] [~] [~]\n"
                 "B [Mill] [1] [2] [3] [4]"},
        // A wrapped label's second line stays under its own label: the labels beside it above
        // are not a group it names.
        SpanCase{"WrappedHeaderLineSpansNoLabelBesideItsOwn", Mode::HeaderOnly,
                 {{"Area", "Scope of", "Order"}, {"", "works", ""}, {"Mill", "Drains", "7"}}, 2,
                 "H [Area{r2}] [Scope of] [Order{r2}]\nH [~] [works] [~]\nB [Mill] [Drains] [7]"},
        SpanCase{"LowerHeaderTextSpansTheColumnsOfTheGroupAboveIt", Mode::HeaderOnly,
                 {{"Site", "Visits", "", "Total"}, {"", "Spring", "", ""}, {"Mill", "12", "14", "26"}}, 2,
                 "H [Site{r2}] [Visits{c2}] [~] [Total{r2}]\nH [~] [Spring{c2}] [~] [~]\nB [Mill] [12] [14] [26]"},
        SpanCase{"EmptyHeaderRowsStayAndAreCovered", Mode::HeaderOnly, {{"A", "B"}, {"", ""}, {"1", "2"}}, 2,
                 "H [A{r2}] [B{r2}]\nH [~] [~]\nB [1] [2]"},
        SpanCase{"PackedSubheadersMoveUnderTheirParent", Mode::Full,
                 {{"Name", "Group", "", "Other"}, {"a", "b", "", ""}}, 2,
                 "H [Name] [Group{c2}] [~] [Other{r2}]\nH [] [a] [b] [~]"},
        SpanCase{"LoneGroupLabelMovesToTheTopOfItsGroup", Mode::Full,
                 {{"Region", "A", "B"}, {"", "1", "2"}, {"North", "", ""}, {"", "3", "4"}}, 1,
                 "H [Region] [A] [B]\nB [North{r2}] [1] [2]\nB [~] [3] [4]"},
        SpanCase{"LoneGroupLabelMovesDownIntoTheRowBelow", Mode::Full,
                 {{"Region", "A", "B"}, {"North", "", ""}, {"", "1", "2"}, {"", "3", "4"}, {"South", "5", "6"}}, 1,
                 "H [Region] [A] [B]\nB [North{r2}] [1] [2]\nB [~] [3] [4]\nB [South] [5] [6]"},
        SpanCase{"GroupLabelSpansTheBlankFirstCellsBelow", Mode::Full,
                 {{"Region", "A", "B"}, {"North", "1", "2"}, {"", "3", "4"}, {"South", "5", "6"}, {"", "7", "8"}}, 1,
                 "H [Region] [A] [B]\nB [North{r2}] [1] [2]\nB [~] [3] [4]\nB [South{r2}] [5] [6]\nB [~] [7] [8]"},
        SpanCase{"OverwideBodyRowSplitsInTwo", Mode::Full, {{"A", "B", "C"}, {"1", "2", "3", "4", "5", "6"}}, 1,
                 "H [A] [B] [C]\nB [1] [2] [3]\nB [] [4] [5 6]"},
        SpanCase{"OverwideRowWithAGroupLabelPutsTheLabelFirst", Mode::Full,
                 {{"A", "B", "C"}, {"North", "1", "2", "3", "4", "5"}}, 1,
                 "H [A] [B] [C]\nB [North{r2}] [3] [4 5]\nB [~] [1] [2]"},
        SpanCase{"SlightlyWideRowKeepsItsTextInTheLastCell", Mode::Full,
                 {{"A", "B", "C", "D"}, {"1", "2", "3", "4", "5", "6"}}, 1,
                 "H [A] [B] [C] [D]\nB [1] [2] [3] [4 5 6]"},
        SpanCase{"OverflowGoesToTheLastUncoveredCell", Mode::HeaderOnly,
                 {{"A", "B"}, {"x", "y", "z"}, {"p{c2}", "~", "q"}}, 1, "H [A] [B]\nB [x] [y z]\nB [p q{c2}] [~]"},
        SpanCase{"EmptyBodyRowGoesAndSpansAboveItShrink", Mode::HeaderOnly,
                 {{"Item", "Qty"}, {"Pens{r3}", "1"}, {"~", ""}, {"~", "2"}}, 1,
                 "H [Item] [Qty]\nB [Pens{r2}] [1]\nB [~] [2]"},
        SpanCase{"WidestHeaderRowSetsTheWidth", Mode::HeaderOnly,
                 {{"a", "b", "c"}, {"d", "e", "f", "g", "h"}}, 2, "H [a] [b] [c] [] []\nH [d] [e] [f] [g] [h]"},
        SpanCase{"MostCommonBodyWidthWinsTiesToTheWider", Mode::HeaderOnly,
                 {{"Title"}, {"1", "2", "3", "4"}, {"1", "2", "3", "4"}, {"1", "2", "3", "4", "5"},
                  {"1", "2", "3", "4", "5"}},
                 1,
                 "H [Title] [] [] [] []\nB [1] [2] [3] [4] []\nB [1] [2] [3] [4] []\nB [1] [2] [3] [4] [5]\n"
                 "B [1] [2] [3] [4] [5]"},
        // A table without rules shows nothing of a body cell reaching over the rows below it.
        SpanCase{"SparseBodyColumnKeepsItsBlankCells", Mode::Full,
                 {{"Name", "Dept", "Score"}, {"Ann", "Sales", "1"}, {"Bob", "", "2"}, {"Cy", "", "3"},
                  {"Di", "Ops", "4"}},
                 1, "H [Name] [Dept] [Score]\nB [Ann] [Sales] [1]\nB [Bob] [] [2]\nB [Cy] [] [3]\nB [Di] [Ops] [4]"},
        SpanCase{"HeaderCellSpansNoBlankBodyCellBelowIt", Mode::Full,
                 {{"Name", "Dept", "Score"}, {"Ann", "", "1"}, {"Bob", "", "2"}, {"Cy", "IT", "3"}}, 1,
                 "H [Name] [Dept] [Score]\nB [Ann] [] [1]\nB [Bob] [] [2]\nB [Cy] [IT] [3]"},
        SpanCase{"DenseColumnKeepsItsBlankCells", Mode::Full,
                 {{"Name", "Dept", "Score"}, {"Ann", "Sales", "1"}, {"Bob", "", "2"}, {"Cy", "IT", "3"},
                  {"Di", "Ops", "4"}},
                 1, "H [Name] [Dept] [Score]\nB [Ann] [Sales] [1]\nB [Bob] [] [2]\nB [Cy] [IT] [3]\nB [Di] [Ops] [4]"},
        SpanCase{"HeaderOnlyLeavesBodyStructureAlone", Mode::HeaderOnly,
                 {{"Name", "Dept", "Score"}, {"Ann", "Sales", "1"}, {"Bob", "", "2"}, {"North", "", ""},
                  {"", "3", "4"}},
                 1, "H [Name] [Dept] [Score]\nB [Ann] [Sales] [1]\nB [Bob] [] [2]\nB [North] [] []\nB [] [3] [4]"},
        SpanCase{"AllBodyRowsEmpty", Mode::Full, {{"A", "B"}, {"", ""}, {" ", ""}}, 1, "H [A] [B]"}),
    CaseName());

} // namespace
} // namespace qzo
