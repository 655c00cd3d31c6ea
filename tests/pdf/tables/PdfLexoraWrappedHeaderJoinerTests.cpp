#include "pdf/tables/PdfLexoraWrappedHeaderJoiner.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;

const std::vector<QStringList> Body = {{"Harbour", "Open", "1,204"}, {"Mill", "Closed", "987"}, {"Quay", "Open", "842"}};

// The two header lines, the second `gap` points below the first (lines 12 points high), then the
// body 20 points apart.
PdfLexoraTextLineList Page(const QStringList& second, double gap)
{
    PdfLexoraTextLineList lines{TableLine({"Site@40", "State@120", "Spend@200"}, 700),
                                TableLine(second, 700 - 12 - gap)};
    for (std::size_t r = 0; r < Body.size(); ++r)
        lines.push_back(TableLine({Body[r][0] + "@40", Body[r][1] + "@120", Body[r][2] + "@200"},
                                  660 - 20 * double(r)));
    return lines;
}

PdfLexoraTablePtr Table(const std::vector<QStringList>& header)
{
    std::vector<QStringList> grid = header;
    grid.insert(grid.end(), Body.begin(), Body.end());
    return GridTable(grid, int(header.size()), 0, 4);
}

TEST(WrappedHeaderJoinerTest, SecondLineOfALabelEndsItsCell)
{
    const PdfLexoraTablePtr joined = PdfLexoraWrappedHeaderJoiner::Join(
        Page({"(USD)@200"}, 1), Table({{"Site{r2}", "State{r2}", "Spend"}, {"~", "~", "(USD)"}}));
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(Dump(joined), "lines 0-4\n"
                            "H [Site] [State] [Spend (USD)]\n"
                            "B [Harbour] [Open] [1,204]\n"
                            "B [Mill] [Closed] [987]\n"
                            "B [Quay] [Open] [842]");
    // The detector put the second line's text in the column before: it still ends the label it
    // stands under.
    const PdfLexoraTablePtr misplaced = PdfLexoraWrappedHeaderJoiner::Join(
        Page({"(USD)@200"}, 1), Table({{"Site", "State", "Spend"}, {"", "(USD)", ""}}));
    EXPECT_EQ(Dump(misplaced->Rows()[0]), "H [Site] [State] [Spend (USD)]");
}

// A label's second line keeps its type: a line of the body's weight under a header set bold is a
// record, however close it stands; set bold too, it ends the label.
TEST(WrappedHeaderJoinerTest, ALineOfTheBodysWeightUnderABoldHeaderIsNoSecondLine)
{
    PdfLexoraTextLineList lines = Page({"(USD)@200"}, 1);
    lines[0] = Bold(lines[0]);
    const PdfLexoraTablePtr table = Table({{"Site{r2}", "State{r2}", "Spend"}, {"~", "~", "(USD)"}});
    EXPECT_EQ(PdfLexoraWrappedHeaderJoiner::Join(lines, table), table);
    lines[1] = Bold(lines[1]);
    EXPECT_EQ(Dump(PdfLexoraWrappedHeaderJoiner::Join(lines, table)->Rows()[0]), "H [Site] [State] [Spend (USD)]");
}

// A second line that reaches down over a row of sub-labels ("works" beside "Min | Max", under a
// group name) goes on reaching it from its label's row.
TEST(WrappedHeaderJoinerTest, ASecondLineReachingDownKeepsReachingFromItsLabel)
{
    PdfLexoraTextLineList lines{TableLine({"Site@40", "Measured@120"}, 700), TableLine({"works@40"}, 687),
                                TableLine({"Min@120", "Max@200"}, 670)};
    for (std::size_t r = 0; r < Body.size(); ++r)
        lines.push_back(TableLine({Body[r][0] + "@40", Body[r][1] + "@120", Body[r][2] + "@200"},
                                  650 - 20 * double(r)));
    std::vector<QStringList> grid{{"Site", "Measured{c2}", "~"}, {"works{r2}", "", ""}, {"~", "Min", "Max"}};
    grid.insert(grid.end(), Body.begin(), Body.end());
    const PdfLexoraTablePtr joined = PdfLexoraWrappedHeaderJoiner::Join(lines, GridTable(grid, 3, 0, 5));
    EXPECT_EQ(Dump(joined->Rows()[0]) + "\n" + Dump(joined->Rows()[1]),
              "H [Site works{r2}] [Measured{c2}] [~]\nH [~] [Min] [Max]");
}

struct KeptCase
{
    std::string Name;
    QStringList Second;
    double Gap;
    std::vector<QStringList> Header;
};

class WrappedHeaderJoinerKeepsTest : public ::testing::TestWithParam<KeptCase>
{
};

TEST_P(WrappedHeaderJoinerKeepsTest, HeaderRowsStay)
{
    const KeptCase& c = GetParam();
    const PdfLexoraTablePtr table = Table(c.Header);
    EXPECT_EQ(PdfLexoraWrappedHeaderJoiner::Join(Page(c.Second, c.Gap), table), table);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrappedHeaderJoinerKeepsTest,
    ::testing::Values(
        // A row's padding between the lines: two header rows.
        KeptCase{"RowPaddingBetweenTheLines", {"(USD)@200"}, 8, {{"Site", "State", "Spend"}, {"", "", "(USD)"}}},
        // Under a group name over two columns, the labels of those columns.
        KeptCase{"LabelsUnderAGroupName", {"Open@120", "Shut@200"}, 1, {{"Site", "State{c2}", "~"}, {"", "Open", "Shut"}}},
        // Under no label's words.
        KeptCase{"UnderNoLabel", {"(USD)@260"}, 1, {{"Site", "State", "Spend"}, {"", "", "(USD)"}}},
        // Under a cell that glued two labels: its second line belongs to neither alone.
        KeptCase{"UnderTwoLabelsGluedInOneCell", {"(USD)@200"}, 1, {{"Site", "State Spend", ""}, {"", "", "(USD)"}}}),
    CaseName());

} // namespace
} // namespace qzo
