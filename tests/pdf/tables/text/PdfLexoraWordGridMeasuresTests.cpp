/*
 * Checks the measures and scores behind the word grid detection on inputs small enough to work out
 * by hand. Text such as "12@80" becomes a positioned line through TableLine, and cell texts become
 * rows through GridRows; both then go straight into functions called on the detector class. The
 * tests climb from single lines to row sets and on to the scores, whose terms are made of those
 * row measures, so a wrong measure tends to fail in an early test as well as in a score. The
 * parameterised test at the end gives the same rows to four scorers and compares their verdicts.
 */
#include "pdf/tables/text/PdfLexoraWordGridTableDetector.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>
#include <ostream>

namespace qzo {
namespace {

using namespace qzo::test;
using Detector = PdfLexoraWordGridTableDetector;

TEST(PdfLexoraWordGridMeasuresTest, StrongParagraphLineNeedsTenProseTokensAndASentenceEnd)
{
    // Nine words against ten: "green" is the only difference, so this pair fixes the lower limit
    // exactly.
    const QString nine = QStringLiteral("the river runs along the valley past old farms.");
    const QString ten = QStringLiteral("the river runs along the green valley past old farms.");
    EXPECT_FALSE(Detector::IsStrongParagraphLine(*TableLine({nine + "@10"}, 700)));
    EXPECT_TRUE(Detector::IsStrongParagraphLine(*TableLine({ten + "@10"}, 700)));
    EXPECT_FALSE(Detector::IsStrongParagraphLine(
        *TableLine({"the river runs along the green valley past old farms@10"}, 700)));  // no sentence end
    // Eleven tokens and a full stop, but only "in", "the", "rose" and "by" are words: number
    // tokens must not count towards the ten.
    EXPECT_FALSE(Detector::IsStrongParagraphLine(*TableLine({"in 2019 2020 2021 2022 2023 the 12 rose by 4.5%.@10"}, 700)));
}

TEST(PdfLexoraWordGridMeasuresTest, LineMeasures)
{
    // Words 5 points per character, one character of space: "a b" leaves a 5-point gap.
    const PdfLexoraTextLinePtr cells = TableLine({"North@10", "12@80", "7.5@140", "x@200"}, 700);
    // North ends at 10 + 5 x 5 = 35, so the gaps are 45, 50 and 45 points, all far above the 5.04
    // that a gap has to reach.
    EXPECT_EQ(Detector::CountRepeatedCellGaps(*cells), 3);
    EXPECT_EQ(Detector::CountRepeatedCellGaps(*TableLine({"one two three four@10"}, 700)), 0);  // 5 < 0.42 x 12
    EXPECT_EQ(Detector::CountRepeatedCellGaps(*TableLine({"a@10", "b@80"}, 700)), 0);            // fewer than 3 words
    EXPECT_EQ(Detector::CountRepeatedCellGaps(*PdfLexoraTextLine::FromText("a b c")), 0);        // no position

    EXPECT_DOUBLE_EQ(Detector::CalculateStructuralTokenRatio(*TableLine({"North 12 7.5 x-y@10"}, 700)), 0.75);
    // A line without tokens has nothing to divide by, so the ratio is defined as 0.
    EXPECT_DOUBLE_EQ(Detector::CalculateStructuralTokenRatio(*PdfLexoraTextLine::FromText("")), 0.0);

    // The blank after the colon must not hide it: the last visible character decides.
    EXPECT_TRUE(Detector::HasSentencePunctuation("total: "));
    EXPECT_TRUE(Detector::HasSentencePunctuation("yes?"));
    EXPECT_FALSE(Detector::HasSentencePunctuation("12 %"));
    EXPECT_FALSE(Detector::HasSentencePunctuation("   "));

    const PdfLexoraTextLinePtr wide = TableLine({"aaaaaaaaaa@0"}, 700);   // 0..50
    const PdfLexoraTextLinePtr right = TableLine({"aaaa@30"}, 680);       // 30..50
    // The shared width is divided by the narrower line: 20 of 20 points here, although only 20 of
    // the 50 points of the wide line are covered. The next line spans 40..90, which shares 10 of
    // 50 points.
    EXPECT_DOUBLE_EQ(Detector::CalculateHorizontalOverlap(*wide, *right), 1.0);
    EXPECT_DOUBLE_EQ(Detector::CalculateHorizontalOverlap(*wide, *TableLine({"aaaaaaaaaa@40"}, 680)), 0.2);
    EXPECT_DOUBLE_EQ(Detector::CalculateHorizontalOverlap(*wide, *PdfLexoraTextLine::FromText("x")), 0.0);
    // The region counts as one span, 0..50, against 25..75, so 25 of 50 points are shared. Taking
    // the best single line instead would give 1.0, because 30..50 lies wholly inside 25..75.
    EXPECT_DOUBLE_EQ(Detector::CalculateRegionHorizontalOverlap({wide, right}, *TableLine({"aaaaaaaaaa@25"}, 660)),
                     0.5);
    EXPECT_DOUBLE_EQ(Detector::CalculateRegionHorizontalOverlap({}, *wide), 0.0);
}

TEST(PdfLexoraWordGridMeasuresTest, RowSetMeasures)
{
    const auto rows = GridRows({
        {"a", "b", "", "d"},
        {"a", "b", "c", ""},
        {"a", "", "", ""},
        {"a", "b", "c", "d"},
    });
    EXPECT_EQ(Detector::CountOccupiedCells(rows[0]), 3);
    // Columns {0, 1, 3} and {0, 1, 2} share two of four, hence 0.5. Two empty sets have no union
    // to divide by and are defined as 0.
    EXPECT_DOUBLE_EQ(Detector::CalculateJaccardSimilarity(Detector::GetOccupancySet(rows[0]),
                                                          Detector::GetOccupancySet(rows[1])),
                     0.5);
    EXPECT_DOUBLE_EQ(Detector::CalculateJaccardSimilarity({}, {}), 0.0);
    // At least max(2, ceil(1.2)) = 2 rows: columns 0, 1, 2 and 3 all qualify.
    EXPECT_EQ(Detector::CountStableColumns(rows, 4), 4);
    // The second argument limits which columns are looked at, so columns 2 and 3 drop out although
    // they are filled often enough.
    EXPECT_EQ(Detector::CountStableColumns(rows, 2), 2);
    // Sets of 3+ members: rows 0, 1, 3 (3 >= max(3, ceil(2))); pairs 0.5, 0.75, 0.75.
    EXPECT_NEAR(Detector::CalculateRepeatedOccupancyScore(rows, 4), 2.0 / 3.0, 1e-12);
    // With 6 rows, 3 kept sets are too few (max(3, ceil(3)) = 3 is enough, 2 are not).
    auto sparse = rows;
    // The added row fills one column only. It raises the row count, and with it the number of sets
    // needed, but adds no set of its own, so the average stays the same until the count falls
    // short.
    sparse.push_back(rows[2]);
    sparse.push_back(rows[2]);
    EXPECT_NEAR(Detector::CalculateRepeatedOccupancyScore(sparse, 4), 2.0 / 3.0, 1e-12);
    sparse.push_back(rows[2]);
    EXPECT_DOUBLE_EQ(Detector::CalculateRepeatedOccupancyScore(sparse, 4), 0.0);  // 3 of ceil(3.5) = 4

    // Empty cells stay out of the count, so one of two filled cells has a single word. With no
    // filled cell at all the ratio is 1, unlike the measures above that fall back to 0.
    EXPECT_DOUBLE_EQ(Detector::CalculateOneWordCellRatio(GridRows({{"one", "two words", ""}})), 0.5);
    EXPECT_DOUBLE_EQ(Detector::CalculateOneWordCellRatio(GridRows({{"", ""}})), 1.0);
    EXPECT_DOUBLE_EQ(
        Detector::CalculateStructuralTableRowRatio(GridRows({{"North", "12", "14", "x"}, {"a", "b", "c", "d"}}), 4),
        0.5);
}

TEST(PdfLexoraWordGridMeasuresTest, ProseRowsNeedEightTokensFewValuesAndASentenceEnd)
{
    // Tokens are counted over the whole row, 4 + 5 = 9 here, and the empty cell between does not
    // break the sentence. The next row has 4 + 3 = 7 and misses the eight.
    EXPECT_TRUE(Detector::IsProseLikeRow(GridRows({{"the river runs along", "", "the valley past old farms."}})[0]));
    EXPECT_FALSE(Detector::IsProseLikeRow(GridRows({{"the river runs along", "", "the valley past."}})[0]));
    // Ten tokens and a sentence end, but five of them are numbers, which is too large a share of
    // values for prose.
    EXPECT_FALSE(Detector::IsProseLikeRow(GridRows({{"the 12 river 14 runs 15 along 16 past 17."}})[0]));
    EXPECT_DOUBLE_EQ(Detector::CalculateProseRowRatio({}), 0.0);
}

TEST(PdfLexoraWordGridMeasuresTest, TrailingRowsThatLeaveTheGridAreTrimmedDownToFive)
{
    std::vector<QStringList> grid(6, QStringList{"a", "1", "2", "3"});
    grid.push_back({"", "", "", "note"});
    // This row shares two of four columns with the grid but holds a twelve-word sentence; the note
    // above it shares only one. Trimming works from the end, so this row has to go before the note
    // can be reached.
    grid.push_back({"the river runs along the valley past old", "", "", "farms and the mill."});
    const auto rows = GridRows(grid, 1);
    EXPECT_EQ(Detector::TrimTrailingRowsOutsideGrid(rows, 4).size(), 6u);
    // Never below five rows, however unlike the last ones are.
    const auto five = GridRows({{"a", "1", "2", "3"}, {"a", "1", "2", "3"}, {"a", "1", "2", "3"},
                                {"a", "1", "2", "3"}, {"", "", "", "note"}});
    EXPECT_EQ(Detector::TrimTrailingRowsOutsideGrid(five, 4).size(), 5u);
    // Header rows are not compared with.
    EXPECT_DOUBLE_EQ(Detector::CalculateSimilarityToPreviousRows(
                         GridRows({{"a", "1", "2", "3"}, {"", "x", "y", ""}}, 1), 4),
                     0.0);
}

TEST(PdfLexoraWordGridMeasuresTest, SmallHelpers)
{
    const PdfLexoraTextLineList lines = TableLines({{"a@0"}, {"b@0"}, {"c@0"}}, 700);
    const PdfLexoraTableTextRowList rows = Detector::CreateOneLineRows(lines);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Lines.front(), lines[1]);
    const PdfLexoraTableTextRowList grouped = {{{lines[0], lines[1]}}, {{lines[2]}}};
    // The second argument counts rows, not lines: the first row alone holds two lines. A count
    // beyond the last row is cut to the rows there are.
    EXPECT_EQ(Detector::CountLinesCoveredByRows(grouped, 1), 2);
    EXPECT_EQ(Detector::CountLinesCoveredByRows(grouped, 5), 3);
    const PdfLexoraTableList tables = {GridTable({{"a"}}, 0, 4, 6)};
    EXPECT_FALSE(Detector::IsLineOwnedByCandidate(3, tables));
    EXPECT_TRUE(Detector::IsLineOwnedByCandidate(4, tables));
    EXPECT_TRUE(Detector::IsLineOwnedByCandidate(6, tables));
    EXPECT_FALSE(Detector::IsLineOwnedByCandidate(7, tables));
}

// Body rows of two-token cells (no one-word penalty) over four columns.
std::vector<PdfLexoraTableRow> ScoreRows(int bodyRows, const QStringList& body, int headerRows = 1)
{
    std::vector<QStringList> grid(std::size_t(headerRows), QStringList{"H a", "H b", "H c", "H d"});
    for (int i = 0; i < bodyRows; ++i)
        grid.push_back(body);
    // The first headerRows rows are flagged as headers, and that flag is what keeps them out of
    // the body count in the scores.
    return GridRows(grid, headerRows);
}

TEST(PdfLexoraWordGridMeasuresTest, GridScoreWeighsTheBodyRowsOnly)
{
    // The weights follow from the sum below: 0.18 for each stable column, 0.13 for each cell
    // filled on average, 0.48 for the shape and 0.025 for each body row.
    const QStringList full = {"a 1", "b 2", "c 3", "d 4"};
    // S 4, A 4, H 1, P 0, W 0, n 4: 0.72 + 0.52 + 0.48 + 0.1.
    const Detector::GridScore score = Detector::ScoreGrid(ScoreRows(4, full), 4);
    EXPECT_NEAR(score.Score, 1.82, 1e-9);
    EXPECT_TRUE(score.Accepted);
    EXPECT_EQ(score.StableColumns, 4);
    EXPECT_DOUBLE_EQ(score.AvgOccupied, 4.0);
    EXPECT_DOUBLE_EQ(score.ProseRatio, 0.0);
    EXPECT_DOUBLE_EQ(score.Shape, 1.0);

    // Five rows with a header are four body rows; three body rows give the empty score.
    const Detector::GridScore empty = Detector::ScoreGrid(ScoreRows(3, full, 2), 4);
    EXPECT_EQ(empty.Score, 0.0);
    EXPECT_FALSE(empty.Accepted);
    // The empty score carries the worst prose ratio, so a grid too small to be measured cannot
    // pass for one without prose.
    EXPECT_EQ(empty.ProseRatio, 1.0);
    // A braced list needs one element type, so these three scorers must keep the same signature
    // for the loop to compile.
    for (auto score : {&Detector::ScoreFlattenedGrid, &Detector::ScoreDenseStructuralGrid,
                       &Detector::ScoreHeaderSeededDenseGrid})
        EXPECT_FALSE(score(ScoreRows(3, full), 4).Accepted);
}

TEST(PdfLexoraWordGridMeasuresTest, AGridWindowScoringBelowTheBarNeverYieldsATable)
{
    // Ten body rows filling columns 0 and 1, two of them also column 2 and one column 3:
    // S 2, A 2.3, H 0, n 10 -> 0.36 + 0.299 + 0.25 = 0.909.
    std::vector<QStringList> grid{{"H a", "H b", "H c", "H d"}};
    // Column 2 is filled twice, below the max(2, ceil(3)) = 3 rows of a stable column. Only three
    // rows have three cells, where ceil(5) = 5 are needed, so the shape term is 0.
    for (int i = 0; i < 10; ++i)
        grid.push_back({"a 1", "b 2", i < 2 ? "c 3" : "", i == 2 ? "d 4" : ""});
    const Detector::GridScore score = Detector::ScoreGrid(GridRows(grid, 1), 4);
    EXPECT_NEAR(score.Score, 0.909, 1e-9);
    EXPECT_FALSE(score.Accepted);

    // The detector builds no table from a window of such lines.
    PdfLexoraTextLineList lines;
    for (int i = 0; i < 8; ++i)
        lines.push_back(TableLine({"alpha 1@10", "beta 2@120"}, 700 - 14.0 * i));
    EXPECT_TRUE(Detector().DetectTables(lines).empty());
}

// Body holds the rows below the header, which the test adds itself. The four flags are the
// expected verdicts, one for each scorer, and are independent of each other.
struct AcceptanceCase
{
    std::string Name;
    std::vector<QStringList> Body;
    int Columns;
    bool Grid;
    bool Flattened;
    bool Dense;
    bool HeaderSeeded;
};

// Cases print by their name, never as a dump of their bytes.
void PrintTo(const AcceptanceCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PdfLexoraWordGridAcceptanceTest : public ::testing::TestWithParam<AcceptanceCase>
{
};

TEST_P(PdfLexoraWordGridAcceptanceTest, EachKindHasItsOwnBar)
{
    const AcceptanceCase& c = GetParam();
    // The header fills every column, so the grid has the full width even where the body leaves
    // columns empty.
    std::vector<QStringList> grid{QStringList(c.Columns, "Head")};
    grid.insert(grid.end(), c.Body.begin(), c.Body.end());
    const auto rows = GridRows(grid, 1);
    EXPECT_EQ(Detector::ScoreGrid(rows, c.Columns).Accepted, c.Grid);
    EXPECT_EQ(Detector::ScoreFlattenedGrid(rows, c.Columns).Accepted, c.Flattened);
    EXPECT_EQ(Detector::ScoreDenseStructuralGrid(rows, c.Columns).Accepted, c.Dense);
    EXPECT_EQ(Detector::ScoreHeaderSeededDenseGrid(rows, c.Columns).Accepted, c.HeaderSeeded);
}

std::vector<QStringList> Repeat(const QStringList& row, int count)
{
    return std::vector<QStringList>(std::size_t(count), row);
}

// The shape of 0.3 comes from fifteen row pairs: five share two of four columns (0.5), ten share
// one of five (0.2), so 4.5 / 15. All six columns are still stable, each being filled at least
// twice. In the last case one prose row in five, a ratio of 0.2, must fail all four bars.
const AcceptanceCase AcceptanceCases[] = {
    {"NumberGrid", Repeat({"North", "12", "14", "7.5"}, 5), 4, true, true, true, true},
    {"ThreeStableColumns", Repeat({"North", "12", "14", ""}, 5), 4, false, false, false, false},
    // Every cell one word and a shape of 0.3: the grid score refuses the shape, the
    // header-seeded one the missing values.
    {"OneWordCellsOfChangingShape",
     {{"a", "b", "c", "", "", ""}, {"", "", "d", "e", "f", ""}, {"g", "", "", "h", "", "i"},
      {"j", "k", "", "", "l", ""}, {"", "m", "n", "", "", "o"}, {"p", "", "q", "", "r", ""}},
     6, false, true, true, false},
    // Word cells without values: structural rows are missing for the header-seeded bar.
    {"WordsWithoutValues", Repeat({"north side", "east side", "south side", "west side"}, 5), 4, true, true, true,
     false},
    {"OneProseRowInFive",
     {{"North", "12", "14", "7.5"}, {"North", "12", "14", "7.5"}, {"North", "12", "14", "7.5"},
      {"North", "12", "14", "7.5"}, {"the river runs along the valley", "past", "old", "farms."}},
     4, false, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Scores, PdfLexoraWordGridAcceptanceTest, ::testing::ValuesIn(AcceptanceCases), CaseName());

} // namespace
} // namespace qzo
