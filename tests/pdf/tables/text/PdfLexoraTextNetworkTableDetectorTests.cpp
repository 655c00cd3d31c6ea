/*
 * Feeds pages of positioned words to the text network table detector and compares the tables as
 * dumped text. Pages are built from rows of "text@x" items, with a prose line before and after the
 * table to show that neither is drawn in. The tests cover full detection, tables built from a
 * header line alone, and rebuilds that start from a candidate found earlier. The constructor
 * checks, the overlap rule and the joining of cell text are tested directly.
 */
#include "pdf/tables/text/PdfLexoraTextNetworkTableDetector.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>


namespace qzo {
namespace {

using namespace qzo::test;
using Detector = PdfLexoraTextNetworkTableDetector;

const QStringList Prose = {"The regional figures below were gathered by the survey team last spring.@40"};
const QStringList Closing = {"These results are discussed at length in the following section of the report.@40"};

// One header and five body rows whose words start at the same five positions, so the columns need
// no merging.
std::vector<QStringList> QuarterRows()
{
    return {{"Region@40", "First@120", "Second@200", "Third@280", "Fourth@360"},
            {"North@40", "12.5@120", "13.1@200", "9.8@280", "11.0@360"},
            {"South@40", "8.2@120", "7.7@200", "10.4@280", "9.9@360"},
            {"East@40", "15.0@120", "14.2@200", "13.3@280", "12.1@360"},
            {"West@40", "6.4@120", "6.9@200", "7.2@280", "8.8@360"},
            {"Central@40", "10.0@120", "10.5@200", "11.6@280", "12.0@360"}};
}

// Weights and lengths with their units in columns of their own, under a header that names
// only the values.
std::vector<QStringList> PartRows()
{
    return {{"Item@40", "Weight@120", "Length@200", "Price@280", "Stock@360"},
            {"Bolt@40", "12.5@120", "kg@150", "30@200", "cm@225", "4.10@280", "120@360"},
            {"Nut@40", "3.2@120", "kg@150", "12@200", "cm@225", "0.80@280", "450@360"},
            {"Washer@40", "1.1@120", "kg@150", "8@200", "cm@225", "0.25@280", "900@360"},
            {"Hinge@40", "22.0@120", "kg@150", "45@200", "cm@225", "7.60@280", "35@360"}};
}

PdfLexoraTextLineList Page(const std::vector<QStringList>& before, const std::vector<QStringList>& table,
                           const std::vector<QStringList>& after)
{
    std::vector<QStringList> all = before;
    all.insert(all.end(), table.begin(), table.end());
    all.insert(all.end(), after.begin(), after.end());
    return TableLines(all, 760, 20);
}

// Each body row of PartRows has seven words but five cells here, because kg joins the weight and
// cm the length. Both the standalone path and the rebuild path must give this same text. It is a
// std::string so that a literal can be put in front of it with +.
const std::string PartTable = "H [Item] [Weight] [Length] [Price] [Stock]\n"
                              "B [Bolt] [12.5 kg] [30 cm] [4.10] [120]\n"
                              "B [Nut] [3.2 kg] [12 cm] [0.80] [450]\n"
                              "B [Washer] [1.1 kg] [8 cm] [0.25] [900]\n"
                              "B [Hinge] [22.0 kg] [45 cm] [7.60] [35]";

// With everything null the first name in argument order is reported. Each following call leaves
// out exactly one collaborator, so no earlier missing one can hide it, and the last call passes
// them all.
TEST(TextNetworkTableDetectorTest, MissingCollaboratorsAreNamedInOrder)
{
    auto scorer = std::make_shared<const PdfLexoraTextTableLayoutScorer>();
    auto inferer = std::make_shared<const PdfLexoraTableSpanInferer>();
    auto coordinate = std::make_shared<const PdfLexoraCoordinateTableDetector>();
    auto grid = std::make_shared<const PdfLexoraWordGridTableDetector>();
    auto rectangular = std::make_shared<const PdfLexoraRectangularWordTableDetector>();
    EXPECT_EQ(ConstructionError([&] { Detector(nullptr, nullptr, nullptr, nullptr, nullptr); }),
              "layoutScorerInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(scorer, nullptr, coordinate, grid, rectangular); }),
              "spanInfererInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(scorer, inferer, nullptr, grid, rectangular); }),
              "coordinateTableDetectorInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(scorer, inferer, coordinate, nullptr, rectangular); }),
              "wordGridTableDetectorInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(scorer, inferer, coordinate, grid, nullptr); }),
              "rectangularWordTableDetectorInstance");
    EXPECT_EQ(ConstructionError([&] { Detector(scorer, inferer, coordinate, grid, rectangular); }), "no error");
}

TEST(TextNetworkTableDetectorTest, OverlapNeedsAShareOfTheShorterTable)
{
    const PdfLexoraTablePtr geometric = GridTable({{"x"}}, 0, 10, 20);
    // 9 shared lines of 11: at least max(2, ceil(3.85)) = 4 are needed.
    EXPECT_TRUE(Detector::Overlaps(*geometric, *GridTable({{"x"}}, 0, 12, 30)));
    EXPECT_FALSE(Detector::Overlaps(*geometric, *GridTable({{"x"}}, 0, 19, 40)));
    EXPECT_FALSE(Detector::Overlaps(*geometric, *GridTable({{"x"}}, 0, 15, 15)));
    EXPECT_FALSE(Detector::Overlaps(*geometric, *GridTable({{"x"}}, 0, 21, 30)));
}

TEST(TextNetworkTableDetectorTest, GeometricTableDropsTheCandidatesItCollidesWith)
{
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, QuarterRows(), {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-6\n"
                               "H [Region] [First] [Second] [Third] [Fourth]\n"
                               "B [North] [12.5] [13.1] [9.8] [11.0]\n"
                               "B [South] [8.2] [7.7] [10.4] [9.9]\n"
                               "B [East] [15.0] [14.2] [13.3] [12.1]\n"
                               "B [West] [6.4] [6.9] [7.2] [8.8]\n"
                               "B [Central] [10.0] [10.5] [11.6] [12.0]");
}

// No candidate is passed in: the header has to be found from the page lines themselves. Its five
// names set the number of columns, although the body lines hold seven words.
TEST(TextNetworkTableDetectorTest, StandaloneTableFoldsUnitColumnsIntoTheirValues)
{
    const PdfLexoraTableList tables =
        Detector().CreateStandaloneHeaderAnchoredTables(Page({Prose}, PartRows(), {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-5\n" + PartTable);
}

TEST(TextNetworkTableDetectorTest, ShortPagesAndFirstLineCandidatesGetNoHeaderTable)
{
    std::vector<QStringList> rows = PartRows();
    rows.resize(3);
    EXPECT_TRUE(Detector().CreateStandaloneHeaderAnchoredTables(TableLines(rows, 760, 20)).empty());
    const PdfLexoraTextLineList lines = TableLines(PartRows(), 760, 20);
    EXPECT_TRUE(Detector().CreateHeaderAnchoredRebuilds(lines, {GridTable({{"x"}}, 0, 0, 4)}).empty());
}

TEST(TextNetworkTableDetectorTest, RebuildTakesTheLineAboveAsHeaderAndExtendsDown)
{
    // The candidate holds only the first two body lines; the rebuild reaches the other two.
    const PdfLexoraTableList tables = Detector().CreateHeaderAnchoredRebuilds(
        Page({Prose}, PartRows(), {Closing}), {GridTable({{"x"}}, 0, 2, 3)});
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-5\n" + PartTable);
}

// Both sides are trimmed and joined by a single space. When one side is blank the other is
// returned alone, so no stray space is left at either end.
TEST(TextNetworkTableDetectorTest, JoinCellText)
{
    EXPECT_EQ(Detector::JoinCellText("12.5  ", " kg"), "12.5 kg");
    EXPECT_EQ(Detector::JoinCellText("", "kg"), "kg");
    EXPECT_EQ(Detector::JoinCellText("12.5", " "), "12.5");
}

} // namespace
} // namespace qzo
