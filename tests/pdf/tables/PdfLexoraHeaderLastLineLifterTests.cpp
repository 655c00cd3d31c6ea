#include "pdf/tables/PdfLexoraHeaderLastLineLifter.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;

// A bold header line, its label "Action" wrapped onto a second line `gap` points below it (lines
// 12 points high), then two body lines 20 points apart; the table took the second header line in
// as the start of its first record.
PdfLexoraTextLineList Page(bool tailBold, double gap)
{
    const PdfLexoraTextLinePtr tail = TableLine({"required@40"}, 700 - 12 - gap);
    return {Bold(TableLine({"Action@40", "Amount@120", "Date@200"}, 700)), tailBold ? Bold(tail) : tail,
            TableLine({"Bridges@40", "84.7@120", "2016@200"}, 660), TableLine({"Roofs@40", "44.5@120", "2017@200"}, 640)};
}

PdfLexoraTablePtr Taken()
{
    return GridTable({{"Action", "Amount", "Date"}, {"required Bridges", "84.7", "2016"}, {"Roofs", "44.5", "2017"}},
                     1, 0, 3);
}

TEST(HeaderLastLineLifterTest, TheLabelsLastLineLeavesTheFirstRecord)
{
    EXPECT_EQ(Dump(PdfLexoraHeaderLastLineLifter::Lift(Page(true, 1), Taken())),
              "lines 0-3\n"
              "H [Action required] [Amount] [Date]\n"
              "B [Bridges] [84.7] [2016]\n"
              "B [Roofs] [44.5] [2017]");
}

struct KeptCase
{
    std::string Name;
    bool TailBold;
    double Gap;
};

void PrintTo(const KeptCase& c, std::ostream* os)
{
    *os << c.Name;
}

class HeaderLastLineLifterKeepsTest : public ::testing::TestWithParam<KeptCase>
{
};

// A line of the body's weight, or one a row's padding below the header, starts the record.
TEST_P(HeaderLastLineLifterKeepsTest, TheRecordKeepsItsLine)
{
    const PdfLexoraTablePtr table = Taken();
    EXPECT_EQ(PdfLexoraHeaderLastLineLifter::Lift(Page(GetParam().TailBold, GetParam().Gap), table), table);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderLastLineLifterKeepsTest,
                         ::testing::Values(KeptCase{"LineOfTheBodysWeight", false, 1},
                                           KeptCase{"BoldLineARowsPaddingBelow", true, 6}),
                         CaseName());

} // namespace
} // namespace qzo
