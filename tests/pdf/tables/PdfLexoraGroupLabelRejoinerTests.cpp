#include "pdf/tables/PdfLexoraGroupLabelRejoiner.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;

const std::vector<QStringList> Body = {{"Harbour", "12", "15", "Open"}, {"Mill", "9", "11", "Closed"}};

// The group name's line ("Measured" at 120..160, "values" from `valuesAt`), the sub-labels' line
// under it, then the body.
PdfLexoraTextLineList Page(double valuesAt)
{
    PdfLexoraTextLineList lines{TableLine({"Region@40", "Measured@120", "values@" + QString::number(valuesAt),
                                           "Notes@260"},
                                          700),
                                TableLine({"Min@120", "Max@170"}, 686)};
    for (std::size_t r = 0; r < Body.size(); ++r)
        lines.push_back(TableLine({Body[r][0] + "@40", Body[r][1] + "@120", Body[r][2] + "@170", Body[r][3] + "@260"},
                                  666 - 20 * double(r)));
    return lines;
}

PdfLexoraTablePtr Table(const QStringList& subLabels)
{
    std::vector<QStringList> grid{{"Region{r2}", "Measured", "values", "Notes{r2}"}, subLabels};
    grid.insert(grid.end(), Body.begin(), Body.end());
    return GridTable(grid, 2, 0, 3);
}

TEST(GroupLabelRejoinerTest, AGroupNameCutWordByWordOverItsSubLabelsIsOneLabel)
{
    EXPECT_EQ(Dump(PdfLexoraGroupLabelRejoiner::Join(Page(165), Table({"~", "Min", "Max", "~"}))),
              "lines 0-3\n"
              "H [Region{r2}] [Measured values{c2}] [~] [Notes{r2}]\n"
              "H [~] [Min] [Max] [~]\n"
              "B [Harbour] [12] [15] [Open]\n"
              "B [Mill] [9] [11] [Closed]");
}

struct KeptCase
{
    std::string Name;
    double ValuesAt;
    QStringList SubLabels;
};

void PrintTo(const KeptCase& c, std::ostream* os)
{
    *os << c.Name;
}

class GroupLabelRejoinerKeepsTest : public ::testing::TestWithParam<KeptCase>
{
};

// Words further apart than a word space are two labels; so are words a word space apart over no
// sub-labels of both their columns (a tight header).
TEST_P(GroupLabelRejoinerKeepsTest, TwoLabelsStayApart)
{
    const PdfLexoraTablePtr table = Table(GetParam().SubLabels);
    EXPECT_EQ(PdfLexoraGroupLabelRejoiner::Join(Page(GetParam().ValuesAt), table), table);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupLabelRejoinerKeepsTest,
                         ::testing::Values(KeptCase{"WiderThanAWordSpace", 175, {"~", "Min", "Max", "~"}},
                                           KeptCase{"NoSubLabelUnderTheSecond", 165, {"~", "Min", "", "~"}}),
                         CaseName());

} // namespace
} // namespace qzo
