/*
 * Checks that a text column scattered over several narrow columns is joined into one, and that
 * tables which do not fit this pattern are left alone. Expenses gives the base grid, Changed swaps
 * one of its rows to make a variant, and ExpectRepair builds the table, runs Normalize on it and
 * judges the result. An expectation of "same" is met by returning the very input pointer; an equal
 * copy would fail.
 */
#include "pdf/tables/PdfLexoraTableStructureNormalizer.h"
#include "tables/RepairCases.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;

// Nine columns: three typed columns, then a description cut into one- and two-word cells.
std::vector<QStringList> Expenses()
{
    // The fragments vary in number on purpose: row 101 fills all six columns from index 3 to 8,
    // row 104 just two. Blank cells must add no spaces when joined, so "Taxi to the", "airport"
    // and four blanks give "Taxi to the airport". The header is blank from index 4 on, which is
    // what lets those columns merge.
    return {{"ID", "Date", "Amount", "Description", "", "", "", "", ""},
            {"101", "2024-01-05", "12.50", "Paid for new", "office", "chairs", "and", "two", "desks"},
            {"102", "2024-01-09", "8.00", "Coffee for the", "team", "meeting", "", "", ""},
            {"103", "2024-02-01", "99.90", "Annual licence for", "Acme", "Writer", "", "", ""},
            {"104", "2024-02-11", "15.00", "Taxi to the", "airport", "", "", "", ""}};
}

// Works on its own copy of the grid, so callers can vary one row without touching the others. Row
// 0 is the header, and the new row may have another length: the padding case replaces row 4 with
// five cells instead of nine.
std::vector<QStringList> Changed(std::vector<QStringList> grid, std::size_t row, const QStringList& cells)
{
    // The index is not checked, so it must name an existing row, 0 to 4 for Expenses.
    grid[row] = cells;
    return grid;
}

const std::string CollapsedExpenses = "lines 0-0\n"
                                      "H [ID] [Date] [Amount] [Description]\n"
                                      "B [101] [2024-01-05] [12.50] [Paid for new office chairs and two desks]\n"
                                      "B [102] [2024-01-09] [8.00] [Coffee for the team meeting]\n"
                                      "B [103] [2024-02-01] [99.90] [Annual licence for Acme Writer]\n"
                                      "B [104] [2024-02-11] [15.00] [Taxi to the airport]";

class PdfLexoraTableStructureNormalizerTest : public ::testing::TestWithParam<RepairCase>
{
};

TEST_P(PdfLexoraTableStructureNormalizerTest, Normalizes)
{
    // The lambda hands the table pointer straight to Normalize and returns its answer unchanged,
    // since ExpectRepair compares the two pointers before it looks at any text.
    ExpectRepair(GetParam(), [](const PdfLexoraTablePtr& table) {
        return PdfLexoraTableStructureNormalizer().Normalize(table);
    });
}

// The "same" entries mark the limits of the repair. Seven columns stay although their description
// is fragmented, while eight are merged. Labels over the suffix, such as "Note" and "Tag", block
// the merge because joining would lose a real column, and a span in the header blocks it as well.
// Clearing the header flag changes just the H to B: the columns still merge.
INSTANTIATE_TEST_SUITE_P(
    Cases, PdfLexoraTableStructureNormalizerTest,
    ::testing::Values(
        RepairCase{"FragmentedDescriptionBecomesOneColumn", Expenses(), 1, CollapsedExpenses},
        RepairCase{"ShortRowsArePaddedFirst",
                       Changed(Expenses(), 4, {"104", "2024-02-11", "15.00", "Taxi to the", "airport"}), 1,
                       CollapsedExpenses},
        RepairCase{"WithoutHeaderFlagsTheFirstRowHeadsIt", Expenses(), 0,
                       "lines 0-0\n"
                       "B [ID] [Date] [Amount] [Description]\n"
                       "B [101] [2024-01-05] [12.50] [Paid for new office chairs and two desks]\n"
                       "B [102] [2024-01-09] [8.00] [Coffee for the team meeting]\n"
                       "B [103] [2024-02-01] [99.90] [Annual licence for Acme Writer]\n"
                       "B [104] [2024-02-11] [15.00] [Taxi to the airport]"},
        // Eight columns: positions 3 and 4 are tried; 3 holds quantities, so the text starts at 4.
        RepairCase{"EightColumnsTryPositionsThreeAndFour",
                       {{"ID", "Date", "Amount", "Qty", "Description", "", "", ""},
                        {"101", "2024-01-05", "12.50", "4", "Paid for new", "office", "chairs", ""},
                        {"102", "2024-01-09", "8.00", "12", "Coffee for the", "team", "meeting", ""},
                        {"103", "2024-02-01", "99.90", "1", "Annual licence for", "Acme", "Writer", "today"}},
                       1,
                       "lines 0-0\n"
                       "H [ID] [Date] [Amount] [Qty] [Description]\n"
                       "B [101] [2024-01-05] [12.50] [4] [Paid for new office chairs]\n"
                       "B [102] [2024-01-09] [8.00] [12] [Coffee for the team meeting]\n"
                       "B [103] [2024-02-01] [99.90] [1] [Annual licence for Acme Writer today]"},
        RepairCase{"SevenColumnsStay",
                       {{"ID", "Date", "Amount", "Description", "", "", ""},
                        {"101", "2024-01-05", "12.50", "Paid for new", "office", "chairs", "and"},
                        {"102", "2024-01-09", "8.00", "Coffee for the", "team", "meeting", ""}},
                       1, "same"},
        RepairCase{"OneRowStays", {Expenses()[1]}, 0, "same"},
        RepairCase{"ACoveredCellKeepsTheTable",
                       Changed(Expenses(), 0, {"ID", "Date", "Amount", "Description{c2}", "~", "", "", "", ""}), 1,
                       "same"},
        RepairCase{"AFilledHeaderSuffixIsNeverMerged",
                       Changed(Expenses(), 0, {"ID", "Date", "Amount", "Description", "Note", "Tag", "Ref", "By", "On"}),
                       1, "same"},
        RepairCase{"TypedValuesAreNoText",
                       {{"ID", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8"},
                        {"101", "1", "2", "3", "4", "5", "6", "7", "8"},
                        {"102", "2", "3", "4", "5", "6", "7", "8", "9"},
                        {"103", "3", "4", "5", "6", "7", "8", "9", "10"}},
                       1, "same"}),
    CaseName());

} // namespace
} // namespace qzo
