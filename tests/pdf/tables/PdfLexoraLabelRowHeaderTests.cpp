#include "pdf/tables/PdfLexoraLabelRowHeader.h"
#include "pdf/tables/PdfLexoraTableDetector.h"
#include "support/FakePdfPage.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;

struct LabelCase
{
    std::string Name;
    QStringList First;
    bool Expected; // whether the first row becomes the header
};

class LabelRowHeaderTest : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(LabelRowHeaderTest, LabelsOverFiguresAreTheHeader)
{
    const LabelCase& c = GetParam();
    const std::vector<QStringList> grid{c.First,
                                        {"Harbour", "Open", "1,204"},
                                        {"Mill", "Closed", "987"},
                                        {"Station", "Open", "15 Nov 2018"},
                                        {"Quay", "", "842"}};
    const PdfLexoraTablePtr table = GridTable(grid, 0, 0, 4);
    const PdfLexoraTablePtr marked = PdfLexoraLabelRowHeader::Mark(table);
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(Dump(marked), Dump(GridTable(grid, c.Expected ? 1 : 0, 0, 4)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelRowHeaderTest,
    ::testing::Values(LabelCase{"LabelsOverFigures", {"Site", "Status", "Visits"}, true},
                      LabelCase{"NoLabelOverTheCornerColumn", {"", "Status", "Spend (USD)"}, true},
                      // The first row of a table's second page, without its header again.
                      LabelCase{"FirstRowWithAFigure", {"Depot", "Open", "2,310"}, false},
                      LabelCase{"NoLabelOverTheFigures", {"Site", "Status", ""}, false},
                      // A label found again in its column is one of the column's values.
                      LabelCase{"LabelThatIsABodyValue", {"Site", "Open", "Visits"}, false},
                      LabelCase{"LongTextIsNoLabel", {"Site", "Status", "Visitors counted at the gate"}, false}),
    CaseName());

TEST(LabelRowHeaderTest, TablesItLeavesAsTheyAre)
{
    const std::vector<QStringList> grid{{"Site", "Visits"}, {"Harbour", "1,204"}, {"Mill", "987"}, {"Quay", "842"},
                                        {"Station", "1,560"}};
    // A header already found.
    const PdfLexoraTablePtr headed = GridTable(grid, 1, 0, 4);
    EXPECT_EQ(PdfLexoraLabelRowHeader::Mark(headed), headed);
    // Too few body rows to judge a column.
    const PdfLexoraTablePtr short_ = GridTable({grid[0], grid[1], grid[2]}, 0, 0, 2);
    EXPECT_EQ(PdfLexoraLabelRowHeader::Mark(short_), short_);
    // A framed table keeps the header its rulings give.
    const PdfLexoraTablePtr framed = PdfLexoraTable::Create(GridRows(grid, 0), 0, 4, true);
    EXPECT_EQ(PdfLexoraLabelRowHeader::Mark(framed), framed);
}

// Through the page pipeline: two columns, names and amounts, under a header in the body's type.
TEST(LabelRowHeaderTest, DetectedTableTakesItsLabelRowAsHeader)
{
    const PdfLexoraTextLineList lines = TableLines({{"Depot@60", "Spend (USD)@250"},
                                                    {"Marsh extended@60", "155,241@300"},
                                                    {"Ministry regional cables@60", "67,658@305"},
                                                    {"Board@60", "207,829@300"},
                                                    {"Harbour works@60", "12,004@305"},
                                                    {"Quarry@60", "98,310@305"}},
                                                   700, 20);
    FakePdfPage page;
    const PdfLexoraTableList tables = PdfLexoraTableDetector().DetectTables(page, lines);
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_GE(tables[0]->Rows().size(), 2u);
    EXPECT_TRUE(tables[0]->Rows()[0].IsHeader());
    EXPECT_FALSE(tables[0]->Rows()[1].IsHeader());
}

} // namespace
} // namespace qzo
