/*
 * Decides whether lines that were cut into a table grid really read as a table, or as a paragraph
 * or list. The first tests pass the page lines and the candidate grid together; the classifier
 * fills a set of scores from both and accepts or refuses. A separate set of cases fills the scores
 * by hand and checks the decision alone, which pins its limits without depending on how the scores
 * are measured. The grid names the range of lines it came from, and that range has to lie within
 * the lines passed along.
 */
#include "pdf/tables/text/PdfLexoraSemanticRegionClassifier.h"

#include "tables/TableKit.h"

#include <gtest/gtest.h>
#include <ostream>

namespace qzo {
namespace {

using test::CaseName;
using test::GridTable;
using test::TableLine;
using test::TableLines;

// A paragraph set flush left and justified but for its last line.
const PdfLexoraTextLineList Paragraph = {
    TableLine({"Reading on a screen is easier when the letters are large and the@50"}, 700),
    TableLine({"lines are short. The reader follows each line back to its start and@50"}, 686),
    TableLine({"finds the next one without effort. Good spacing between the words@50"}, 672),
    TableLine({"helps as much as a clear font, and a calm colour scheme keeps the@50"}, 658),
    TableLine({"eyes from tiring during a long session at the desk in the evening@50"}, 644),
    TableLine({"when the light is low.@50"}, 630),
};

// A candidate that cut the paragraph at its word gaps into two columns.
const std::vector<QStringList> ParagraphCut = {
    {"Reading on a screen is easier", "when the letters are large and the"},
    {"lines are short. The reader", "follows each line back to its start and"},
    {"finds the next one without", "effort. Good spacing between the words"},
    {"helps as much as a clear", "font, and a calm colour scheme keeps the"},
    {"eyes from tiring during a", "long session at the desk in the evening"},
    {"when the light is", "low."},
};

// Bullets with their item text close behind, items of different lengths.
const PdfLexoraTextLineList Bullets = TableLines({{"•@50", "Choose a larger font@62"},
                                                  {"•@50", "Raise the line spacing@62"},
                                                  {"•@50", "Pick a calm colour scheme for long evenings@62"},
                                                  {"•@50", "Turn on the reading cursor@62"},
                                                  {"•@50", "Print the page@62"}},
                                                 700);

// One grid row per bullet line: the marker alone in the first column and the whole item in the
// second, a shape that looks like a regular table of two columns.
const std::vector<QStringList> BulletCut = {{"•", "Choose a larger font"},
                                            {"•", "Raise the line spacing"},
                                            {"•", "Pick a calm colour scheme for long evenings"},
                                            {"•", "Turn on the reading cursor"},
                                            {"•", "Print the page"}};

// Prices of two areas per region: the region name stands on the first line of its group only.
const PdfLexoraTextLineList Prices =
    TableLines({{"Region and area@50", "Spring price, net@200", "Summer price, net@320", "Autumn price, net@440"},
                {"North coast region@50", "12.50 EUR net@200", "15.00 EUR net@320", "9.75 EUR net@440"},
                {"13.10 EUR net@200", "16.20 EUR net@320", "8.40 EUR net@440"},
                {"South inland region@50", "22.10 EUR net@200", "25.40 EUR net@320", "19.90 EUR net@440"},
                {"21.70 EUR net@200", "24.80 EUR net@320", "18.60 EUR net@440"}},
               700, 16.0);

// Lines without a region name start at 200 on the page, so their rows here need an empty first
// cell to keep the prices in their columns.
const std::vector<QStringList> PriceGrid = {
    {"Region and area", "Spring price, net", "Summer price, net", "Autumn price, net"},
    {"North coast region", "12.50 EUR net", "15.00 EUR net", "9.75 EUR net"},
    {"", "13.10 EUR net", "16.20 EUR net", "8.40 EUR net"},
    {"South inland region", "22.10 EUR net", "25.40 EUR net", "19.90 EUR net"},
    {"", "21.70 EUR net", "24.80 EUR net", "18.60 EUR net"}};

TEST(SemanticRegionClassifierTest, ParagraphReadsAsParagraph)
{
    PdfLexoraSemanticRegionScores scores;
    // GridTable takes the rows, the number of header rows and the first and last line of the
    // range, both included: 0 to 5 covers the paragraph's six lines.
    EXPECT_FALSE(PdfLexoraSemanticRegionClassifier().ShouldAcceptTextTable(Paragraph, *GridTable(ParagraphCut, 0, 0, 5),
                                                                           scores));
    // Compares the two scores with each other and not with fixed values, so their weights may
    // shift as long as the paragraph reading stays ahead.
    EXPECT_GT(scores.ParagraphScore, scores.TableScore);
    // The candidate was cut at ordinary word gaps, which do not stand above one another from line
    // to line, so nothing counts as a gutter.
    EXPECT_EQ(scores.SemanticGutterScore, 0.0);
    // Five lines have more than 60 characters and the last has 22, so the score has to stay high
    // in spite of one short line.
    EXPECT_GT(scores.ParagraphFillScore, 0.8);
}

TEST(SemanticRegionClassifierTest, BulletsReadAsList)
{
    PdfLexoraSemanticRegionScores scores;
    EXPECT_FALSE(
        PdfLexoraSemanticRegionClassifier().ShouldAcceptTextTable(Bullets, *GridTable(BulletCut, 0, 0, 4), scores));
    EXPECT_GT(scores.ListScore, scores.TableScore);
    // The full score fits a block where all five lines have a marker at 50 and their text from 62.
    EXPECT_EQ(scores.HangingIndentScore, 1.0);
}

TEST(SemanticRegionClassifierTest, ColumnsOfValuesWithGuttersReadAsTable)
{
    PdfLexoraSemanticRegionScores scores;
    EXPECT_TRUE(
        PdfLexoraSemanticRegionClassifier().ShouldAcceptTextTable(Prices, *GridTable(PriceGrid, 1, 0, 4), scores));
    // The acceptance cases further down show what 0.3 means: from there on, a lead of 0.12 over
    // the best other reading is enough.
    EXPECT_GE(scores.SemanticGutterScore, 0.3);
    EXPECT_GT(scores.TableScore, std::max(scores.ParagraphScore, scores.ListScore));
    // The five lines stand 16 points apart throughout, so their spacing is perfectly even.
    EXPECT_EQ(scores.VerticalRhythmScore, 1.0);
}

// Codes, shares and amounts, one word or two to a cell and wide gutters between: most gaps of the
// lines are gutters, not word spaces.
const PdfLexoraTextLineList Shares = TableLines({{"Code@50", "Spring@150", "Summer@230", "Budget@320"},
                                                 {"M-2437@50", "22.4%@150", "60.2%@230", "EUR 60,342@320"},
                                                 {"V-3925@50", "-0.4%@150", "90.9%@230", "EUR 123,582@320"},
                                                 {"A-401@50", "13.2%@150", "5.6%@230", "EUR 100,718@320"},
                                                 {"R-1609@50", "49.8%@150", "57.3%@230", "EUR 45,837@320"}},
                                                700, 18.0);

const std::vector<QStringList> SharesGrid = {{"Code", "Spring", "Summer", "Budget"},
                                             {"M-2437", "22.4%", "60.2%", "EUR 60,342"},
                                             {"V-3925", "-0.4%", "90.9%", "EUR 123,582"},
                                             {"A-401", "13.2%", "5.6%", "EUR 100,718"},
                                             {"R-1609", "49.8%", "57.3%", "EUR 45,837"}};

TEST(SemanticRegionClassifierTest, ShortCellsBetweenWideGuttersReadAsTable)
{
    PdfLexoraSemanticRegionScores scores;
    EXPECT_TRUE(
        PdfLexoraSemanticRegionClassifier().ShouldAcceptTextTable(Shares, *GridTable(SharesGrid, 1, 0, 4), scores));
    EXPECT_GE(scores.SemanticGutterScore, 0.6);
    // Cells such as "M-2437" are one word long but whole values. The bound lies below 0.55, the
    // most fragmentation at which the acceptance cases still take a dense grid.
    EXPECT_LE(scores.FragmentationPenalty, 0.5);
}

// A narrow table whose first column wraps each label onto a line of one word: that line has no
// gap to line up with the gutters, which run through every line that has one.
TEST(SemanticRegionClassifierTest, GuttersAreJudgedOnTheLinesThatHaveGaps)
{
    const PdfLexoraTextLineList lines = TableLines({{"Site@50", "State@120", "Staff@170", "Notes@220"},
                                                    {"Harbour@50", "Done@120", "3,492@170", "Mains@220"},
                                                    {"walls@50"},
                                                    {"Castle@50", "Open@120", "57,415@170", "Drains@220"},
                                                    {"roofs@50"},
                                                    {"Quay@50", "Closed@120", "12,004@170", "Gates@220"},
                                                    {"pumps@50"},
                                                    {"Mill@50", "Done@120", "8,311@170", "Weirs@220"},
                                                    {"lanes@50"}},
                                                   700, 13.0);
    // Five rows for nine lines: "Harbour" and "walls" are joined into one cell, so the range 0 to
    // 8 passed below does not match the grid row by row.
    const std::vector<QStringList> grid = {{"Site", "State", "Staff", "Notes"},
                                           {"Harbour walls", "Done", "3,492", "Mains"},
                                           {"Castle roofs", "Open", "57,415", "Drains"},
                                           {"Quay pumps", "Closed", "12,004", "Gates"},
                                           {"Mill lanes", "Done", "8,311", "Weirs"}};
    PdfLexoraSemanticRegionScores scores;
    EXPECT_TRUE(PdfLexoraSemanticRegionClassifier().ShouldAcceptTextTable(lines, *GridTable(grid, 1, 0, 8), scores));
    // Five of the nine lines have gaps. Taken as a share of all lines the gutters would reach no
    // more than 5 / 9, about 0.56, so 0.9 holds only if the one-word lines are left out.
    EXPECT_GE(scores.SemanticGutterScore, 0.9);
}

TEST(SemanticRegionClassifierTest, CellsOfOneValueAreNoWordFragments)
{
    const std::vector<QStringList> readings = {{"2019", "316", "68.3", "2025-07-26"},
                                               {"2020", "208", "22.4", "2020-12-02"},
                                               {"2021", "216", "82.5", "2027-06-16"},
                                               {"2022", "56", "62.2", "2017-06-06"}};
    PdfLexoraSemanticRegionScores scores;
    // The decision is ignored on purpose; this test is about the penalty, which has to be 0
    // although every cell is a single word.
    PdfLexoraSemanticRegionClassifier().ShouldAcceptTextTable(
        TableLines({{"2019@50", "316@90", "68.3@120", "2025-07-26@160"},
                    {"2020@50", "208@90", "22.4@120", "2020-12-02@160"},
                    {"2021@50", "216@90", "82.5@120", "2027-06-16@160"},
                    {"2022@50", "56@90", "62.2@120", "2017-06-06@160"}},
                   700),
        *GridTable(readings, 0, 0, 3), scores);
    EXPECT_EQ(scores.FragmentationPenalty, 0.0);
}

TEST(SemanticRegionClassifierTest, RangeOutsideThePageGivesZeroScoresAndRefuses)
{
    for (const auto& [first, last] : std::vector<std::pair<qint32, qint32>>{{-1, 3}, {3, 2}, {5, 9}}) {
        PdfLexoraSemanticRegionScores scores;
        // Filled with 0.9 first, so that zeros afterwards prove the call wrote these scores and
        // did not just return early.
        scores.TableScore = scores.ListScore = scores.OccupancyConsistency = 0.9;
        EXPECT_FALSE(PdfLexoraSemanticRegionClassifier().ShouldAcceptTextTable(
            Prices, *GridTable(PriceGrid, 1, first, last), scores));
        // Written even on a refusal.
        EXPECT_EQ(scores.TableScore, 0.0);
        EXPECT_EQ(scores.ListScore, 0.0);
        EXPECT_EQ(scores.OccupancyConsistency, 0.0);
        EXPECT_EQ(scores.FragmentationPenalty, 0.0);
    }
}

TEST(SemanticRegionClassifierTest, TwoLinesHaveFixedRhythmAndNoRaggedness)
{
    PdfLexoraSemanticRegionScores scores;
    // The grid keeps all five rows, but its range covers the last two lines alone; the scores
    // checked here depend on the lines.
    PdfLexoraSemanticRegionClassifier().ShouldAcceptTextTable(Prices, *GridTable(PriceGrid, 1, 3, 4), scores);
    // Two lines have one distance between them and nothing to compare it with, so the rhythm gets
    // a fixed middle value in place of a measured one.
    EXPECT_DOUBLE_EQ(scores.VerticalRhythmScore, 0.45);
    EXPECT_EQ(scores.RightRaggednessScore, 0.0);
}

TEST(SemanticRegionClassifierTest, BlankOrCoveredCellsGiveTheFullFragmentationPenalty)
{
    PdfLexoraSemanticRegionScores scores;
    // "~" at the start marks a cell covered by a span, even when text follows it as in "~x"; the
    // other two cells are a space and an empty string. No cell is left to judge, and that has to
    // give the full penalty, not 0.
    PdfLexoraSemanticRegionClassifier().ShouldAcceptTextTable(Prices, *GridTable({{"~x", " "}, {"", "~"}}, 0, 0, 4),
                                                              scores);
    EXPECT_EQ(scores.FragmentationPenalty, 1.0);
}

// A case that leaves out the last scores gets occupancy 0 and fragmentation 1, which keeps it
// clear of the rule for dense grids.
struct AcceptanceCase
{
    std::string Name;
    double Table = 0.0;
    double Best = 0.0;
    double Gutter = 0.0;
    double Occupancy = 0.0;
    double Fragmentation = 1.0;
    bool Accepted = false;
};

// Cases print by their name, never as a dump of their bytes.
void PrintTo(const AcceptanceCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SemanticRegionAcceptanceTest : public ::testing::TestWithParam<AcceptanceCase>
{
};

TEST_P(SemanticRegionAcceptanceTest, DecidesOnTheScores)
{
    const AcceptanceCase& c = GetParam();
    PdfLexoraSemanticRegionScores scores;
    scores.TableScore = c.Table;
    // `Best` goes to the list score and half of it to the paragraph score, so the list is the
    // strongest rival and the lead is `Table` minus `Best`.
    scores.ListScore = c.Best;
    scores.ParagraphScore = c.Best / 2;
    scores.SemanticGutterScore = c.Gutter;
    scores.OccupancyConsistency = c.Occupancy;
    scores.FragmentationPenalty = c.Fragmentation;
    EXPECT_EQ(PdfLexoraSemanticRegionClassifier::IsTableReadingAccepted(scores), c.Accepted);
}

// Not dense unless stated: occupancy 0 and fragmentation 1.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, SemanticRegionAcceptanceTest,
    ::testing::Values(AcceptanceCase{"TableBelowFloor", 0.459, 0.0, 1.0, 0.0, 1.0, false},
                      AcceptanceCase{"TableAtFloorWithGutter", 0.461, 0.2, 0.3, 0.0, 1.0, true},
                      AcceptanceCase{"MarginBelowTwelveHundredths", 0.6, 0.481, 1.0, 0.0, 1.0, false},
                      AcceptanceCase{"MarginWithoutGutter", 0.6, 0.479, 0.29, 0.0, 1.0, false},
                      AcceptanceCase{"MarginWithGutter", 0.6, 0.479, 0.3, 0.0, 1.0, true},
                      AcceptanceCase{"ClearLeadWithoutGutter", 0.7, 0.499, 0.0, 0.0, 1.0, true},
                      AcceptanceCase{"ClearLeadJustShort", 0.7, 0.501, 0.0, 0.0, 1.0, false},
                      AcceptanceCase{"DenseJustWithinBest", 0.3, 0.339, 0.0, 0.55, 0.55, true},
                      AcceptanceCase{"DenseTooFarBelowBest", 0.3, 0.341, 0.0, 0.55, 0.55, false},
                      AcceptanceCase{"DenseBelowFloorAheadOfBest", 0.2, 0.0, 0.0, 0.6, 0.5, true},
                      AcceptanceCase{"OccupancyJustShortOfDense", 0.3, 0.3, 0.0, 0.549, 0.5, false},
                      AcceptanceCase{"FragmentedJustPastDense", 0.3, 0.3, 0.0, 0.6, 0.551, false}),
    CaseName());

} // namespace
} // namespace qzo
