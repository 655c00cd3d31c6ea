#include "pdf/tables/PdfLexoraHeaderWeightBand.h"
#include "pdf/tables/PdfLexoraTableDetector.h"
#include "support/FakePdfPage.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;

// Lines "Site | Visits (2023 2024) | Status" over four body lines, one table row per line.
const std::vector<QStringList> Page = {{"Site@40", "Visits@160", "Status@260"},
                                       {"2023@120", "2024@170"},
                                       {"Harbour@40", "1,204@120", "388@170", "Open@260"},
                                       {"Mill@40", "987@120", "1,045@170", "Closed@260"},
                                       {"Station@40", "1,560@120", "702@170", "Open@260"},
                                       {"Quay@40", "842@120", "903@170", "Closed@260"}};
const std::vector<QStringList> Grid = {{"Site", "", "Visits", "Status"},
                                       {"", "2023", "2024", ""},
                                       {"Harbour", "1,204", "388", "Open"},
                                       {"Mill", "987", "1,045", "Closed"},
                                       {"Station", "1,560", "702", "Open"},
                                       {"Quay", "842", "903", "Closed"}};

struct WeightCase
{
    std::string Name;
    int BoldLines;   // the first lines set in bold
    int HeaderRows;  // the header rows the table came with
    int Expected;    // the header rows it leaves with
};

class HeaderWeightBandTest : public ::testing::TestWithParam<WeightCase>
{
};

TEST_P(HeaderWeightBandTest, BoldFirstRowsAreTheHeader)
{
    const WeightCase& c = GetParam();
    PdfLexoraTextLineList lines = TableLines(Page, 700, 16);
    for (int i = 0; i < c.BoldLines; ++i)
        lines[std::size_t(i)] = Bold(lines[std::size_t(i)]);
    const PdfLexoraTablePtr table = GridTable(Grid, c.HeaderRows, 0, 5);
    const PdfLexoraTablePtr marked = PdfLexoraHeaderWeightBand::Mark(lines, table);
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(Dump(marked), Dump(GridTable(Grid, c.Expected, 0, 5)));
    if (c.Expected == c.HeaderRows)
        EXPECT_EQ(marked, table);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderWeightBandTest,
    ::testing::Values(
        // A header set apart by its weight alone, which the table took for a body row.
        WeightCase{"BoldHeaderTakenForABodyRow", 1, 0, 1},
        // The labels under a group name, bold like it, taken for the first body row.
        WeightCase{"BoldSubLabelsJoinTheHeader", 2, 1, 2},
        // A first body row in regular type leaves a header of two rows.
        WeightCase{"RegularRowLeavesTheHeader", 1, 2, 1},
        WeightCase{"HeaderOfBoldRowsStays", 2, 2, 2},
        // Nothing in bold: the weight tells nothing.
        WeightCase{"NoBoldLines", 0, 1, 1},
        // Every row in bold: no header stands apart.
        WeightCase{"EveryRowBold", 6, 1, 1},
        // A body in bold as often as not.
        WeightCase{"BodyHalfBold", 4, 0, 0}),
    CaseName());

TEST(HeaderWeightBandTest, TablesItLeavesAsTheyAre)
{
    PdfLexoraTextLineList lines = TableLines(Page, 700, 16);
    lines[0] = Bold(lines[0]);
    lines[1] = Bold(lines[1]);
    // Rows that are not the words of the table's lines.
    std::vector<QStringList> other = Grid;
    other[1] = {"", "2022", "2024", ""};
    const PdfLexoraTablePtr misread = GridTable(other, 1, 0, 5);
    EXPECT_EQ(PdfLexoraHeaderWeightBand::Mark(lines, misread), misread);
    // A header cell that reaches down into a row that would leave the header.
    lines[1] = TableLines(Page, 700, 16)[1];
    std::vector<QStringList> spanning = Grid;
    spanning[0][0] = "Site{r2}";
    spanning[1][0] = "~";
    const PdfLexoraTablePtr spanned = GridTable(spanning, 2, 0, 5);
    EXPECT_EQ(PdfLexoraHeaderWeightBand::Mark(lines, spanned), spanned);
    // A framed table keeps the header its rulings give.
    const PdfLexoraTablePtr framed = PdfLexoraTable::Create(GridRows(Grid, 0), 0, 5, true);
    EXPECT_EQ(PdfLexoraHeaderWeightBand::Mark(lines, framed), framed);
}

// Through the page pipeline: a table of figures whose header, a group name over two years and the
// years under it, is set apart by its weight alone.
TEST(HeaderWeightBandTest, DetectedTableTakesItsBoldHeaderLines)
{
    PdfLexoraTextLineList lines = TableLines({{"Area@60", "Visits@230", "Share (%)@330"},
                                              {"2023@200", "2024@260"},
                                              {"Board 34@60", "97,722@200", "01/06/2016@260", "177@330"},
                                              {"Highway@60", "62,795@200", "06/28/2016@260", "399@330"},
                                              {"Agency@60", "17,334@200", "02/12/2019@260", "249@330"},
                                              {"Moorland@60", "31,425@200", "07/09/2021@260", "37@330"},
                                              {"Lakeside@60", "40,135@200", "02/22/2023@260", "74@330"}},
                                             700, 16);
    lines[0] = Bold(lines[0]);
    lines[1] = Bold(lines[1]);
    FakePdfPage page;
    const PdfLexoraTableList tables = PdfLexoraTableDetector().DetectTables(page, lines);
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0]->Rows().size(), 7u);
    EXPECT_TRUE(tables[0]->Rows()[0].IsHeader());
    EXPECT_TRUE(tables[0]->Rows()[1].IsHeader());
    EXPECT_EQ(Dump(tables[0]->Rows()[1]).find("[2023] [2024]") != std::string::npos, true);
    EXPECT_FALSE(tables[0]->Rows()[2].IsHeader());
}

} // namespace
} // namespace qzo
