/*
 * Counts the record columns of a block of text lines that stands under a bold header, and expects
 * 0 where the block is prose, a list or too short. Each block is a list of rows written as
 * "text@x", with x the left edge of the text. One parameterized body lays the rows out, sets the
 * leading ones in bold and asks for the count, so a new case needs rows and a table entry but no
 * new code.
 */
#include "pdf/tables/text/PdfLexoraRecordColumnGutters.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace test;
using Gutters = PdfLexoraRecordColumnGutters;

// `BoldLines` may not exceed the number of rows, since the test indexes the laid-out lines with
// it.
struct GutterCase
{
    std::string Name;
    std::vector<QStringList> Rows; // the first `BoldLines` rows are set in bold
    int BoldLines;
    int Expected; // the record columns, 0 for none
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the namespace of
// GutterCase; without it a failing case would print as raw bytes.
void PrintTo(const GutterCase& item, std::ostream* out)
{
    *out << item.Name;
}

// Three records on six lines under the header. The first takes three lines and the last two; their
// continuation lines leave the columns at 200 and 300 empty, so a line with fewer cells does not
// mean a new record or the end of the block.
const std::vector<QStringList> WrappedRecords{
    {"Action@60", "Approved@200", "Order@300", "Description@380"},
    {"Planned verges@60", "In progress@200", "Q-7185@300", "efficiency kerbs@380"},
    {"training depot@60", "for the works@380"},
    {"upgrade@60"},
    {"Review boilers@60", "Open@200", "E-619@300", "storage tanks@380"},
    {"District local@60", "no@200", "L-4288@300", "surface vehicles@380"},
    {"transport lifts@60", "pending locks@380"},
};

// One line to a record and no wrapping: all three columns are filled on every line, and cells as
// short as "no" or "yes" still count.
const std::vector<QStringList> ShortRecords{
    {"Branch@60", "Status@220", "Result@330"},
    {"Riverside and hedges@60", "Open@220", "Pending@330"},
    {"Northfield energy@60", "On hold@220", "Closed@330"},
    {"Valley@60", "Done@220", "yes@330"},
    {"Forest phase verges@60", "no@220", "In progress@330"},
    {"Park@60", "Open@220", "late@330"},
};

// Records in two columns: wrapped details beside dates that leave lines empty.
const std::vector<QStringList> TwoColumnRecords{
    {"Details@60", "Completed@300"},
    {"Efficiency pending heating hedges@60", "12/18/2020@300"},
    {"bridges sewers@60"},
    {"Castle flood public@60", "07/17/2027@300"},
    {"Members Highway sewers valves@60", "03/24/2023@300"},
    {"boilers@60"},
};

// A list under a bold heading: markers in a column of their own, items wrapped beside them.
const std::vector<QStringList> MarkedList{
    {"Bring along@60"},
    {"-@60", "Water bottle@75"},
    {"-@60", "Sun hat and a long shirt for the@75"},
    {"afternoon walk@75"},
    {"-@60", "Map@75"},
    {"-@60", "Boots for the wet path@75"},
    {"and socks@75"},
};

// Prose set in three columns, each line filling its column, under a heading per column.
const std::vector<QStringList> ThreeProseColumns{
    {"Harbour@60", "Ferries@220", "Tolls@380"},
    {"the pilots met at the pier@60", "boats leave at nine and at@220", "paid at the gate in coins@380"},
    {"to count the boats at noon@60", "noon when the tide allows@220", "or by card at the kiosk by@380"},
    {"and again after the rains@60", "and the crews are on board@220", "the pier when it is open@380"},
    {"when the quay was closed@60", "before the morning bells@220", "and the fares are listed@380"},
    {"for repairs to its steps@60", "ring out over the water@220", "on the board at the door@380"},
};

// Prose set in two columns under a heading.
const std::vector<QStringList> TwoProseColumns{
    {"Harbour@60", "Ferries@300"},
    {"the pilots met at the pier to count@60", "boats leave at nine and at noon when@300"},
    {"the boats at noon and again after@60", "the tide allows and the crews are on@300"},
    {"the rains when the quay was closed@60", "board before the morning bells ring@300"},
    {"for repairs to its steps and rails@60", "out over the water and the town@300"},
    {"while the tide was out in the bay@60", "wakes to the sound of the gulls@300"},
};

class PdfLexoraRecordColumnGuttersTest : public ::testing::TestWithParam<GutterCase>
{
};

TEST_P(PdfLexoraRecordColumnGuttersTest, FindsRecordsUnderTheirHeader)
{
    const GutterCase& item = GetParam();
    PdfLexoraTextLineList lines = TableLines(item.Rows, 700.0);
    // Bold is applied after the layout, so cases that share rows differ in nothing but the weight
    // of their lines.
    for (int i = 0; i < item.BoldLines; ++i)
        lines[std::size_t(i)] = Bold(lines[std::size_t(i)]);
    EXPECT_EQ(Gutters::CountRecordColumns(lines), item.Expected);
}

// WrappedRecords runs with 1, 0 and 7 bold lines and gives 4, 0 and 0: the header has to differ in
// weight from the body. TooFewLines keeps the header, a record's first line and one continuation.
// CaseName() supplies the test name suffixes, which GoogleTest wants unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Regions, PdfLexoraRecordColumnGuttersTest,
    ::testing::Values(
        GutterCase{"WrappedRecordsInFourColumnsUnderABoldHeader", WrappedRecords, 1, 4},
        GutterCase{"HeaderNotSetApart", WrappedRecords, 0, 0},
        GutterCase{"BoldBodyUnderABoldHeader", WrappedRecords, 7, 0},
        GutterCase{"ShortCellsInThreeColumns", ShortRecords, 1, 3},
        GutterCase{"ProseInThreeColumnsUnderBoldHeadings", ThreeProseColumns, 1, 0},
        GutterCase{"ProseInTwoColumnsUnderBoldHeadings", TwoProseColumns, 1, 0},
        GutterCase{"WrappedDetailsBesideDates", TwoColumnRecords, 1, 2},
        GutterCase{"MarkedListUnderABoldHeading", MarkedList, 1, 0},
        GutterCase{"TooFewLines", std::vector<QStringList>(WrappedRecords.begin(), WrappedRecords.begin() + 3), 1, 0}),
    CaseName());

} // namespace
} // namespace qzo
