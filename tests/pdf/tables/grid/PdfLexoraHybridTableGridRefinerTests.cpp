/*
 * Checks how a drawn table grid gains column and row boundaries from the text inside it, working
 * up from small static measures to complete Refine calls. Grids come from RuledGrid or are filled
 * in by hand, text comes from the TableKit line builders, and both go straight into the refiner's
 * static steps, so a failing stage shows up apart from the passes around it. Boundary scores feed
 * the choice of a column lattice, and a later group covers columns hidden inside one wide ruled
 * column. Several tests then hold inferred boundaries back from drawn cells. Y grows upwards, so
 * row boundaries are listed from the top down in falling order, while column boundaries rise.
 */
#include "tables/grid/RulingFixtures.h"
#include "pdf/tables/grid/PdfLexoraHybridTableGridRefiner.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace qzo {
namespace {

using namespace qzo::test;
using Refiner = PdfLexoraHybridTableGridRefiner;
using Score = Refiner::VerticalBoundaryScore;

// A grid over the given boundaries, ruled along every boundary.
PdfLexoraTableGrid RuledGrid(const std::vector<double>& xs, const std::vector<double>& ys)
{
    // Boundaries and rulings are separate inputs to the refiner: the boundaries say where the grid
    // divides, the rulings say which of those divisions are drawn. Tests that need open cells or a
    // bare frame start from this grid and replace one ruling list, leaving the boundaries alone.
    PdfLexoraTableGrid grid;
    grid.XBoundaries = xs;
    grid.YBoundaries = ys;
    // A ruling counts as horizontal only when both its ends have exactly the same Y; anything else
    // lands among the vertical rulings. The comparison has no tolerance, so a slightly slanted
    // ruling would go into the wrong list.
    for (const PdfLexoraTableRuling& ruling : Lattice(xs, ys))
        (ruling.Y1 == ruling.Y2 ? grid.HorizontalRulings : grid.VerticalRulings).push_back(ruling);
    return grid;
}

// A positioned line without words.
PdfLexoraTextLinePtr WordlessLine()
{
    // Gives the measures one line but no words, which is the case where a share taken over words
    // has nothing to divide by. The tests expect plain results from it: a crossing ratio and
    // gutter support of 0, and a lattice score of -1000.
    return PdfLexoraTextLine::WithoutWords(QString(), 0, 110, 100, 10, 10, 0, false);
}

// --- Shared measures and boundary scores ---

TEST(PdfLexoraHybridTableGridRefinerTest, HeaderTokensAreShortCapitalisedWords)
{
    struct Case { const char* text; bool expected; };
    // Outer spaces and punctuation do not count, so " -Total/ " passes, while "::" has nothing
    // left to judge. A hyphen inside the word is allowed, but a digit or an inner space is not.
    // The length limits are pinned from both sides: one letter is too short, 18 letters pass and
    // 19 fail.
    const Case cases[] = {
        {"Abc:", true},   {" -Total/ ", true},        {"Well-known", true},     {"Abcdefghijklmnopqr", true},
        {"abc:", false},  {"A", false},              {"Ab1", false},          {"Abcdefghijklmnopqrs", false},
        {"Ab c", false},  {"::", false},
    };
    for (const Case& c : cases) {
        // The expectations do not stop the loop, so one run reports all failing cases; the trace
        // adds the case text to the message, which would otherwise show only true against false.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Refiner::LooksLikeHeaderToken(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(PdfLexoraHybridTableGridRefinerTest, NumbersAndTheirUnitsAreDependentPairs)
{
    struct Case { const char* first; const char* second; bool expected; };
    // A dependent pair is one that a column boundary should not part. A number and its unit count
    // in both orders, but a word and a number only with the word first: "Total 2024" is a pair and
    // "2024 Total" is not. Two numbers stay independent because they may well be values of
    // neighbouring columns, and a dash is no unit.
    const Case cases[] = {
        {"12", "kg", true},     {"12.5", "(cm)", true}, {"Year", "2024", true}, {"Total", "2024", true},
        {"kg", "12", true},     {"Name", "Value", false}, {"2024", "Total", false}, {"12", "34", false},
        {"12", "—", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        EXPECT_EQ(Refiner::LooksLikeDependentTokenPair(QString::fromUtf8(c.first), QString::fromUtf8(c.second)),
                  c.expected);
    }
}

TEST(PdfLexoraHybridTableGridRefinerTest, BoundariesRoundToHalvesAwayFromZero)
{
    // Doubling, rounding and halving gives the expected values: 1.25 becomes 2.5, then 3, then
    // 1.5, and 1.24 becomes 2.48, then 2, then 1.0. The values 1.25 and 2.75 are exact in binary,
    // so they are true ties and exact comparison is sound.
    EXPECT_EQ(Refiner::QuantizeBoundary(1.25), 1.5);
    EXPECT_EQ(Refiner::QuantizeBoundary(-1.25), -1.5);
    EXPECT_EQ(Refiner::QuantizeBoundary(1.24), 1.0);
    EXPECT_EQ(Refiner::QuantizeBoundary(2.75), 3.0);
    // The key joins the rounded boundaries with one decimal, so two boundary sets that differ by
    // less than the rounding share a key. Here 10.26 goes to 10.5 and 300.75 to 301.0.
    EXPECT_EQ(Refiner::CreateBoundaryStateKey({1.24, 10.26, 300.75}), QStringLiteral("1.0|10.5|301.0"));
}

TEST(PdfLexoraHybridTableGridRefinerTest, ClustersJoinTheFirstClusterWithinTheTolerance)
{
    // 10 and 11 make a cluster of mean 10.5; 13 lies 2.5 from it and starts its own.
    EXPECT_EQ(Refiner::ClusterCoordinates({10, 13, 11, 30, 50, 52}, 2, 1), (std::vector<double>{10.5, 13, 30, 51}));
    // The last argument is the least number of members a cluster needs. At 2 the lone 13 and 30
    // disappear, while 10 with 11 and 50 with 52 survive as their means. The line-supported
    // variant below counts distinct lines instead of values.
    EXPECT_EQ(Refiner::ClusterCoordinates({10, 13, 11, 30, 50, 52}, 2, 2), (std::vector<double>{10.5, 51}));
    // Three values of one line do not outweigh two lines.
    EXPECT_EQ(Refiner::ClusterLineSupportedCoordinates({{10, 0}, {11, 0}, {12, 0}, {40, 1}, {41, 2}}, 2, 2),
              (std::vector<double>{40.5}));
}

TEST(PdfLexoraHybridTableGridRefinerTest, ScoreFlagsFollowTheirThresholds)
{
    // Each case changes one field of a record that just passes both tests.
    const Score base{50, 0.54, 0, 0.3, 0, 0, 0, 0.08, 0};
    // Acceptance is the stricter of the two tests. A boundary may fail it and still be a lattice
    // candidate, to be weighed together with others, so the two expected flags are listed
    // separately.
    struct Case { const char* name; Score score; bool accepted; bool lattice; };
    // The change works on a copy, so no case sees what another one altered. Cases for the other
    // kinds of support first set the gutter to 0; otherwise the 0.3 of the base record would carry
    // the boundary and the named support would prove nothing.
    auto with = [&](auto change) { Score s = base; change(s); return s; };
    // One sufficient kind of support is enough, but the levels differ: a ruling, header support of
    // 0.44 or alignment of 0.16 lead to acceptance, while a gutter of 0.18 or repetition of 0.18
    // reach only the lattice. Crossing more than 8 % of the words fails both tests whatever the
    // support. Dependency closes them in two steps, acceptance at 0.72 and the lattice by 0.82.
    const Case cases[] = {
        {"at every threshold", base, true, true},
        {"score just below acceptance", with([](Score& s) { s.Score = 0.5399; }), false, true},
        {"score just below the lattice", with([](Score& s) { s.Score = 0.1399; }), false, false},
        {"crossing above 8 %", with([](Score& s) { s.CrossingRatio = 0.0801; }), false, false},
        {"dependency 0.72", with([](Score& s) { s.DependencyPenalty = 0.72; }), false, true},
        {"dependency 0.82", with([](Score& s) { s.DependencyPenalty = 0.82; }), false, false},
        {"weak gutter only", with([](Score& s) { s.GutterSupport = 0.18; }), false, true},
        {"no support", with([](Score& s) { s.GutterSupport = 0.179; }), false, false},
        {"a ruling", with([](Score& s) { s.GutterSupport = 0; s.RulingSupport = 1; }), true, true},
        {"header support 0.44", with([](Score& s) { s.GutterSupport = 0; s.HeaderSupport = 0.44; }), true, true},
        {"repetition 0.18", with([](Score& s) { s.GutterSupport = 0; s.RepetitionSupport = 0.18; }), false, true},
        {"alignment 0.16", with([](Score& s) { s.GutterSupport = 0; s.AlignmentSupport = 0.16; }), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.score.IsAccepted(), c.accepted);
        EXPECT_EQ(c.score.IsLatticeCandidate(), c.lattice);
    }
    // The priority is a weighted sum of the supports minus the crossing and dependency penalties,
    // here 0.515 - 0.33 = 0.185. The record's score of -1 leaves no trace in the result, so a
    // negative score does not pull the priority down.
    const Score mixed{0, -1, 1, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    EXPECT_NEAR(Refiner::CalculateBoundaryLatticePriority(mixed), 0.2 + 0.06 + 0.08 + 0.065 + 0.11 - 0.21 - 0.12, 1e-12);
}

TEST(PdfLexoraHybridTableGridRefinerTest, BoundaryScoreOfATwoColumnText)
{
    const PdfLexoraTableGrid grid = RuledGrid({0, 100, 300}, {200, 100});
    // Labels at 10, values at 200: a wide gutter from about 40 to 200 on every line.
    const PdfLexoraTextLineList lines =
        TableLines({{"Alpha@10", "12@200"}, {"Beta@10", "13@200"}, {"Gamma@10", "14@200"}, {"Delta@10", "15@200"}}, 180);

    // The position is 102 although the ruling stands at 100: a ruling close by gives full support,
    // so an inferred position need not hit it exactly. All four lines also have the gutter there,
    // which makes both supports 1.
    const Score ruled = Refiner::CalculateVerticalBoundaryScore(grid, lines, 102, 10);
    EXPECT_EQ(ruled.RulingSupport, 1);
    EXPECT_EQ(ruled.GutterSupport, 1);
    EXPECT_GE(ruled.Score, 1.0);
    EXPECT_TRUE(ruled.IsAccepted());

    // Through "Alpha", "Gamma" and "Delta" (10..35): three words of eight.
    const Score crossing = Refiner::CalculateVerticalBoundaryScore(grid, lines, 30, 10);
    // "Beta" runs from 10 to 30 and only touches the position, so it does not count as crossed.
    // The ratio of 0.375 is far above the 0.08 that a lattice candidate may have.
    EXPECT_DOUBLE_EQ(crossing.CrossingRatio, 3.0 / 8.0);
    EXPECT_FALSE(crossing.IsLatticeCandidate());

    const Score empty = Refiner::CalculateVerticalBoundaryScore(grid, {WordlessLine()}, 150, 10);
    EXPECT_EQ(empty.CrossingRatio, 0);
    EXPECT_EQ(empty.GutterSupport, 0);
    // A gutter needs words on both sides within the same line. Here one line has text only to the
    // left of 150 and the other only to the right, so the empty space at 150 is no evidence of two
    // columns.
    EXPECT_EQ(Refiner::CalculateVerticalGutterSupport(TableLines({{"a@10"}, {"b@200"}}, 100), 150, 10), 0);
}

TEST(PdfLexoraHybridTableGridRefinerTest, NumberAndUnitSplitCountsAgainstABoundary)
{
    // "12" ends at 20 and "kg" starts at 25, so the boundary at 22 parts a number from its unit on
    // both lines and the penalty reaches its full 1.0. "North" and "Side" are parted in the same
    // way at 42 but form no dependent pair, so the gap costs nothing.
    const PdfLexoraTextLineList units = TableLines({{"12@10", "kg@25"}, {"14@10", "kg@25"}}, 100);
    EXPECT_EQ(Refiner::CalculateVerticalDependencyPenalty(units, 22, 10), 1.0);
    const PdfLexoraTextLineList words = TableLines({{"North@10", "Side@50"}, {"South@10", "Side@50"}}, 100);
    EXPECT_EQ(Refiner::CalculateVerticalDependencyPenalty(words, 42, 10), 0.0);
}

// --- Text boundaries ---

TEST(PdfLexoraHybridTableGridRefinerTest, OnlyWideWordGapsSplitALine)
{
    // Words 0..5, 10..15, 20..25, 31..36, 66..71: gaps 5, 5, 6 and 30.
    const PdfLexoraTextLinePtr line = TableLine({"a@0", "b@10", "c@20", "d@31", "e@66"}, 100, 10);
    // The threshold rests on the median gap, (5 + 6) / 2 = 5.5, and not on the mean. The single
    // gap of 30 would lift a mean to 11.5 and could hide the very split it stands for.
    EXPECT_DOUBLE_EQ(Refiner::CalculateGapThreshold(*line, 10), 2.15 * 5.5);
    // The gaps of 5 and 6 lie below 11.825, so "a" to "d" stay one fragment from 0 to 36, and only
    // the gap of 30 opens a second one. A fragment takes its vertical extent from the line:
    // baseline 100 plus a height of 10 gives the top of 110.
    const std::vector<Refiner::Fragment> fragments = Refiner::SplitLineIntoFragments(*line, 11.825);
    ASSERT_EQ(fragments.size(), 2u);
    EXPECT_EQ(fragments[0].Left, 0);
    EXPECT_EQ(fragments[0].Right, 36);
    EXPECT_EQ(fragments[1].Left, 66);
    EXPECT_EQ(fragments[1].Top, 110);
    EXPECT_EQ(fragments[1].Bottom, 100);
}

// Lines 10 high whose gaps, top down, are the given ones.
PdfLexoraTextLineList LinesWithGaps(const std::vector<double>& gaps, double top = 100)
{
    // `top` is the upper edge of the current line, so its baseline lies 10 below. Moving down by
    // 10 + gap leaves exactly `gap` of empty space between neighbours. The result has one line
    // more than there are gaps, and all lines hold the same words, so only the spacing can
    // influence a test.
    PdfLexoraTextLineList lines{TableLine({"Row@10", "1@100"}, top - 10, 10)};
    for (double gap : gaps) {
        top -= 10 + gap;
        lines.push_back(TableLine({"Row@10", "1@100"}, top - 10, 10));
    }
    return lines;
}

TEST(PdfLexoraHybridTableGridRefinerTest, TheLargestJumpAboveTheMedianSplitsRowGaps)
{
    // Sorted, the gaps jump most between 1.2 and 8, and the threshold is the middle of that jump:
    // (1.2 + 8) / 2 = 4.6. Equal gaps have no jump; the fallback of 3.8 then lies above all of
    // them, so evenly set lines are not split into rows.
    EXPECT_NEAR(Refiner::CalculateRowGapThreshold(LinesWithGaps({1, 1, 1.2, 8, 9}), 10), 4.6, 1e-9);
    EXPECT_NEAR(Refiner::CalculateRowGapThreshold(LinesWithGaps({1, 1, 1, 1}), 10), 3.8, 1e-9);

    const PdfLexoraTableGrid grid = RuledGrid({0, 200}, {102, 0});
    const auto rows = Refiner::InferTextRowBoundaries(grid, LinesWithGaps({1, 1, 1.2, 8, 9}), 10);
    // Only the gaps of 8 (from 56.8 to 48.8) and 9 (from 38.8 to 29.8) leave a boundary.
    ASSERT_EQ(rows.size(), 2u);
    // Each boundary halves the empty space it stands in: (56.8 + 48.8) / 2 = 52.8 and (38.8 +
    // 29.8) / 2 = 34.3.
    EXPECT_NEAR(rows[0], 52.8, 1e-9);
    EXPECT_NEAR(rows[1], 34.3, 1e-9);
    // The same gap of 9 gives no boundary when it is the only one, since there is no ordinary line
    // spacing it could stand out from.
    EXPECT_TRUE(Refiner::InferTextRowBoundaries(grid, LinesWithGaps({9}), 10).empty());
}

TEST(PdfLexoraHybridTableGridRefinerTest, DenseBoundariesLoseTheOnesWithTheClosestNeighbour)
{
    // Nineteen boundaries 20 apart are already at the limit passed below. The six extras each lie
    // 1 to the right of one of them, so exactly six have to go.
    std::vector<double> boundaries;
    for (int i = 0; i < 19; ++i)
        boundaries.push_back(20.0 * i);
    for (double extra : {21.0, 61.0, 101.0, 141.0, 181.0, 221.0})
        boundaries.push_back(extra);
    std::sort(boundaries.begin(), boundaries.end());
    ASSERT_EQ(boundaries.size(), 25u);

    // Of each close pair the left one is removed: 20 goes and 21 stays, 60 goes and 61 stays. What
    // remains is therefore not the regular series, but no two boundaries are closer than 19 and
    // both outer edges survive.
    const auto pruned = Refiner::PruneDenseBoundaries(boundaries, 0, 360, 19);
    EXPECT_EQ(Describe(pruned), "0 21 40 61 80 101 120 141 160 181 200 221 240 260 280 300 320 340 360");
    // Boundaries beyond the grid by more than 1 go after pruning.
    EXPECT_EQ(Describe(Refiner::PruneDenseBoundaries({-1, 0, 100, 361.5}, 0, 360, 19)), "-1 0 100");
}

TEST(PdfLexoraHybridTableGridRefinerTest, ABoundaryMayCutTwoPercentOfTheWords)
{
    // The 25 rows of four words make 100 words, so percentages can be read as counts. "wide" runs
    // from 290 to 310 and is cut at 300, while "gh" starts exactly there and is not.
    std::vector<QStringList> rows;
    for (int i = 0; i < 25; ++i)
        rows.push_back({"ab@0", "cd@100", "ef@200", i < 3 ? "wide@290" : "gh@300"});
    const PdfLexoraTextLineList lines = TableLines(rows, 500);
    EXPECT_TRUE(Refiner::CutsTooManyWords(lines, 300)); // 3 of 100 > max(1, ceil(2))
    // Now two words are cut, which equals the limit of 2 instead of exceeding it. The lower bound
    // of 1 in that limit lets small tables have one cut word, where two percent alone would be
    // less than a word.
    rows[2][3] = "gh@300";
    EXPECT_FALSE(Refiner::CutsTooManyWords(TableLines(rows, 500), 300));
}

TEST(PdfLexoraHybridTableGridRefinerTest, RefineKeepsGridsWithoutTextAndRuledRows)
{
    // The text at 500 lies outside the grid in both directions, so no line is left to infer
    // anything from and Refine hands the grid back with its boundaries unchanged.
    const PdfLexoraTableGrid grid = RuledGrid({0, 100, 200}, {100, 80, 60, 40});
    const PdfLexoraTableGrid outside = Refiner().Refine(grid, TableLines({{"far@500"}}, 500));
    EXPECT_EQ(outside.XBoundaries, grid.XBoundaries);
    EXPECT_EQ(outside.YBoundaries, grid.YBoundaries);
    EXPECT_EQ(outside.SyntheticYBoundaries, grid.SyntheticYBoundaries);

    EXPECT_TRUE(Refiner::HasReliableRuledRowAxis(grid));
    // The baselines 85, 65 and 45 put one line into each ruled row. The rows are fully drawn, so
    // the text adds no row boundary, and the synthetic list, which holds inferred boundaries only,
    // stays empty.
    const PdfLexoraTextLineList lines = TableLines({{"A@10", "1@110"}, {"B@10", "2@110"}, {"C@10", "3@110"}}, 85, 20);
    const PdfLexoraTableGrid refined = Refiner().Refine(grid, lines);
    EXPECT_EQ(refined.YBoundaries, grid.YBoundaries);
    EXPECT_TRUE(refined.SyntheticYBoundaries.empty());
    EXPECT_EQ(refined.XBoundaries, grid.XBoundaries);
}

TEST(PdfLexoraHybridTableGridRefinerTest, FrameAndHeaderRuleGainTextColumnsAndRows)
{
    // A frame with one rule under the header: no column rule and no rule between records.
    PdfLexoraTableGrid grid;
    // Both outer column boundaries are drawn but nothing between them is, so any inner column must
    // come from the text. The header rule at 180 already makes the row axis count as reliable,
    // although five records share the row below it.
    grid.XBoundaries = {0, 400};
    grid.YBoundaries = {200, 180, 60};
    grid.HorizontalRulings = {H(200, 0, 400), H(180, 0, 400), H(60, 0, 400)};
    grid.VerticalRulings = {V(0, 60, 200), V(400, 60, 200)};
    EXPECT_TRUE(Refiner::HasReliableRuledRowAxis(grid));
    // Most cells hold several words, so the word spaces inside a name compete with the real
    // gutters. The columns can be found because the gutters line up over all six lines, which the
    // word spaces do not.
    const PdfLexoraTextLineList lines = TableLines({{"Name@10", "City@150", "Country@280"},
                                                    {"Anna Maria Lopez@10", "San Jose@150", "Costa Rica@280"},
                                                    {"Jan de Vries@10", "Den Haag@150", "The Netherlands@280"},
                                                    {"Lars Erik Berg@10", "Oslo@150", "Norway@280"},
                                                    {"Marie Claire Roy@10", "Quebec City@150", "Canada@280"},
                                                    {"Ana de la Cruz@10", "Santa Fe@150", "Argentina@280"}},
                                                   185, 20);
    const PdfLexoraTableGrid refined = Refiner().Refine(grid, lines);
    ASSERT_EQ(refined.XBoundaries.size(), 4u);
    // The limits follow from the text: the boundary has to clear the widest entry on its left,
    // which ends at 90, and stay before the next column at 150. The exact place in between is left
    // open, so a change in how a gutter is placed need not break the test.
    EXPECT_GT(refined.XBoundaries[1], 95);  // after "Marie Claire Roy" (10..90)
    EXPECT_LT(refined.XBoundaries[1], 150);
    EXPECT_GT(refined.XBoundaries[2], 205); // after "Quebec City" (150..205)
    EXPECT_LT(refined.XBoundaries[2], 280);
    // Inferred boundaries appear twice, in the full list and in the synthetic one. The frame edges
    // 0 and 400 are drawn and must not show up as synthetic.
    EXPECT_EQ(refined.SyntheticXBoundaries, (std::vector<double>{refined.XBoundaries[1], refined.XBoundaries[2]}));
    EXPECT_EQ(refined.YBoundaries, grid.YBoundaries); // the ruled rows are trusted; row passes split them later
}

TEST(PdfLexoraHybridTableGridRefinerTest, TextBoundariesStayOutOfNarrowRuledSingleLineCells)
{
    // Three rows of one line each, every column ruled on both sides: the middle column is whole.
    const PdfLexoraTextLineList rows = TableLines({{"Harbour@10", "North pier@110", "12@210"},
                                                   {"Airport@10", "Gate@110", "8@210"},
                                                   {"Station@10", "Main hall@110", "15@210"}},
                                                  85, 20);
    const PdfLexoraTableGrid lattice = RuledGrid({0, 100, 200, 300}, {100, 80, 60, 40});
    EXPECT_TRUE(Refiner::IsRuledSingleLineColumn(lattice, rows, 1));
    // Only 150 goes, as it would divide the whole middle cell. The candidate 101.5 lies so close
    // to the ruling at 100 that it stands for that ruling and not for a split inside the cell, so
    // it is kept at its own position.
    EXPECT_EQ(Refiner::DropBoundariesInsideRuledCells(lattice, rows, {0, 101.5, 150, 200, 300}),
              (std::vector<double>{0, 101.5, 200, 300}));

    // A ruled column twice as wide as the others may hold columns of its own.
    const PdfLexoraTableGrid wide = RuledGrid({0, 100, 300, 400}, {100, 80, 60, 40});
    EXPECT_FALSE(Refiner::IsRuledSingleLineColumn(wide, rows, 1));

    // A frame around several lines per ruled row (only the frame and the header rule drawn).
    PdfLexoraTableGrid frame = RuledGrid({0, 100, 200, 300}, {100, 80, 0});
    // Only the horizontal rulings are replaced; the column rules still run the full height. The
    // row from 80 down to 0 then holds the lines at 65, 45 and 25, and with several lines in one
    // ruled row the column no longer counts as single-line.
    frame.HorizontalRulings = {H(100, 0, 300), H(80, 0, 300), H(0, 0, 300)};
    const PdfLexoraTextLineList records = TableLines({{"Branch@10", "Contact@110", "Staff@210"},
                                                      {"Harbour@10", "North pier@110", "12@210"},
                                                      {"Airport@10", "Gate@110", "8@210"},
                                                      {"Station@10", "Main hall@110", "15@210"}},
                                                     85, 20);
    EXPECT_FALSE(Refiner::IsRuledSingleLineColumn(frame, records, 1));

    // Rules that stop above the body leave its cells open.
    PdfLexoraTableGrid open = lattice;
    // The outer rules still reach from 40 to 100, but the two inner ones cover just the header row
    // from 80 to 100. Being ruled on both sides has to hold for the body rows too, not only for
    // some part of the column.
    open.VerticalRulings = {V(0, 40, 100), V(100, 80, 100), V(200, 80, 100), V(300, 40, 100)};
    EXPECT_FALSE(Refiner::IsRuledSingleLineColumn(open, rows, 1));
}

TEST(PdfLexoraHybridTableGridRefinerTest, AHeaderBesideItsValuesDoesNotSplitTheirRuledColumn)
{
    // Every column ruled over the whole frame, a rule under the two header lines and none between
    // the records: the header of the second column is set at its left, its figures at its right,
    // and no line has words on both sides of a boundary between them.
    const std::vector<double> xs{72, 224.3, 289.4, 335.9, 380.2, 424.5, 481.6};
    // In the second column "Length" runs from 230.1 to 260.1, while the figures are set right and
    // end at 283.7: "195" starts at 268.7 and "50" at 273.7. That leaves an empty strip from 260.1
    // to 268.7 through all lines, which looks like a gutter although it parts a header from its
    // own values.
    PdfLexoraTableGrid grid = RuledGrid(xs, {685.2, 654.3, 491.4});
    const PdfLexoraTextLineList lines{
        TableLine({"Region@77.8", "Length@230.1", "Amount@295.2", "Change@341.7", "Status@386", "Date@430.3"}, 672.8),
        TableLine({"(km)@230.1"}, 660.7),
        TableLine({"Moorland repairs@77.8", "195@268.7", "75.1@312.7", "77.5@357", "n/a@386", "08/16/2022@430.3"}, 641.9),
        TableLine({"Annex flood@77.8", "391@268.7", "44.3@312.7", "91.3@357", "yes@386", "10/12/2026@430.3"}, 623),
        TableLine({"Station@77.8", "169@268.7", "95.7@312.7", "64.7@357", "Pending@386", "07/09/2023@430.3"}, 604.2),
        TableLine({"Ministry drainage safety@77.8", "296@268.7", "16.4@312.7", "60.7@357", "09/25/2023@430.3"}, 585.3),
        TableLine({"housing@77.8"}, 573.2),
        TableLine({"Bridge@77.8", "50@273.7", "7.4@317.7", "25.0@357", "08/10/2020@430.3"}, 554.4),
        TableLine({"Coastal for and delivery@77.8", "102@268.7", "7.2@317.7", "95.5@357", "On hold@386",
                   "03/22/2024@430.3"}, 535.5),
        TableLine({"Moorland@77.8", "278@268.7", "48.2@312.7", "42.9@357", "no@386", "04/10/2021@430.3"}, 516.7),
        TableLine({"Grange windows@77.8", "259@268.7", "93.4@312.7", "12.6@357", "Done@386", "02/23/2023@430.3"}, 497.8)};
    EXPECT_EQ(Refiner().Refine(grid, lines).XBoundaries, xs);

    // A boundary between sub-columns that share their lines stays.
    const std::vector<double> candidates{72, 224.3, 262, 289.4};
    // At 262 the header has words only on the left inside its cell and the records only on the
    // right, so no line is parted and the boundary goes. The outer three candidates are ruled and
    // stay.
    EXPECT_EQ(Refiner::DropBoundariesWithoutSharedLines(grid, lines, candidates),
              (std::vector<double>{72, 224.3, 289.4}));
    // Here "Low" ends at 245 and "High" starts at 265, so each line has a word on either side of
    // 262 within the same ruled cell. That shared line is what tells two sub-columns from one
    // column with mixed alignment.
    const PdfLexoraTextLineList split = TableLines({{"Region@80", "Low@230", "High@265"},
                                                    {"Moorland@80", "12@230", "19@265"},
                                                    {"Annex@80", "14@230", "22@265"}},
                                                   640, 20);
    EXPECT_EQ(Refiner::DropBoundariesWithoutSharedLines(grid, split, candidates), candidates);
}

TEST(PdfLexoraHybridTableGridRefinerTest, WordSpacesOfAFixedPitchFontSplitNoRuledColumn)
{
    // A frame with its columns ruled and a rule under the header, set in a fixed-pitch font
    // whose word space (5.7) is wider than 0.45 of the line height: the word spaces of the last
    // column's lines line up under the word "findings" of its header, and split it nowhere.
    const std::vector<double> xs{72, 221.7, 292.9, 358.5, 540};
    const PdfLexoraTableGrid grid = RuledGrid(xs, {616.2, 586.7, 492.5});
    const PdfLexoraTextLineList lines = BoxedLines({
        {600.7, 614.0,
         "Description@76.3-139.0 Length@226.0-260.2 Date@297.2-320.0 Summary@362.8-402.7 of@408.4-419.8 "
         "findings@425.5-471.1"},
        {588.9, 602.2, "(km)@226.0-248.8"},
        {572.0, 583.9,
         "Meters@76.3-110.5 signals@116.2-156.1 55.6%@260.2-288.7 2027-05-24@297.2-354.2 Lighting@362.8-408.4 "
         "-@414.1-419.8"},
        {560.2, 572.0, "maintenance@76.3-139.0"},
        {542.5, 554.4,
         "Eastmoor@76.3-121.9 18.2%@260.2-288.7 2021-02-23@297.2-354.2 Contract@362.8-408.4 3rd@414.1-431.2 "
         "fences@436.9-471.1 7.@476.8-488.2"},
        {524.9, 536.8, "Sewers.@76.3-116.2 42.0%@260.2-288.7 2020-09-07@297.2-354.2 Parks.@362.8-397.0"},
        {507.3, 519.1,
         "Quality@76.3-116.2 42.9%@260.2-288.7 2020-03-09@297.2-354.2 Consultation@362.8-431.2 "
         "defence@436.9-476.8 mains@482.5-511.0"},
        {495.4, 507.3, "doors@362.8-391.3"},
    });
    // Two records have a word space from 408.4 to 414.1 and two have one from 431.2 to 436.9,
    // enough to look like aligned gutters. The header contradicts both: the first falls inside
    // "of" (408.4 to 419.8) and the second inside "findings" (425.5 to 471.1).
    EXPECT_EQ(Refiner().Refine(grid, lines).XBoundaries, xs);
}

TEST(PdfLexoraHybridTableGridRefinerTest, WordsWithoutAFiniteBoxLeaveTheGridSound)
{
    PdfLexoraTextLineList lines = TableLines({{"Name@10", "City@150", "Country@280"},
                                              {"Anna Maria Lopez@10", "San Jose@150", "Costa Rica@280"},
                                              {"Jan de Vries@10", "Den Haag@150", "The Netherlands@280"}},
                                             185, 20);
    std::vector<PdfLexoraWord> words = lines[1]->Words();
    PdfLexoraWord broken = words.back();
    // A NaN compares false with everything, so once it reaches a sort or a mean it can upset the
    // order or spread to other coordinates. It is put into a copy of a good word, which leaves the
    // line itself otherwise normal.
    broken.Left = std::nan("");
    words.push_back(broken);
    // Lines are shared as const, so the word list cannot be changed in place. The line is rebuilt
    // around the longer list with its old text and edges, and the word count is passed anew to
    // match that list.
    lines[1] = std::make_shared<const PdfLexoraTextLine>(lines[1]->Text(), words, lines[1]->Left(), lines[1]->Top(),
                                                          lines[1]->Bottom(), 12.0, qint32(words.size()), false);
    PdfLexoraTableGrid grid;
    grid.XBoundaries = {0, 400};
    grid.YBoundaries = {200, 180, 60};
    grid.HorizontalRulings = {H(200, 0, 400), H(180, 0, 400), H(60, 0, 400)};
    grid.VerticalRulings = {V(0, 60, 200), V(400, 60, 200)};
    const PdfLexoraTableGrid refined = Refiner().Refine(grid, lines);
    // This one stops the test on failure, because front() and back() below are undefined on an
    // empty list.
    ASSERT_GE(refined.XBoundaries.size(), 2u);
    // Finiteness needs its own check: std::is_sorted looks for a smaller successor, and as a NaN
    // is never smaller, a list containing one could still pass as sorted.
    EXPECT_TRUE(std::all_of(refined.XBoundaries.begin(), refined.XBoundaries.end(), [](double x) { return std::isfinite(x); }))
        << Describe(refined.XBoundaries);
    EXPECT_TRUE(std::is_sorted(refined.XBoundaries.begin(), refined.XBoundaries.end()));
    EXPECT_EQ(refined.XBoundaries.front(), 0);
    EXPECT_EQ(refined.XBoundaries.back(), 400);
}

// --- Column lattice selection ---

TEST(PdfLexoraHybridTableGridRefinerTest, ColumnShapesAreClassedWithoutReadingThem)
{
    struct Case { const char* text; const char* shape; };
    // The shape depends on the kinds of characters and on length, not on meaning. Length counts in
    // two ways: three words make "The north side" long, and so do the 20 letters of a single word.
    // A currency sign is treated like punctuation beside digits, while a superscript two is
    // neither digit, letter nor punctuation here and ends up as "other".
    const Case cases[] = {
        {"  ", ""},                     {"1200", "numeric"},           {"1,200.50", "numeric-punct"},
        {"€ 12", "numeric-punct"},      {"North", "short-alpha"},      {"North side", "short-alpha"},
        {"The north side", "long-alpha"}, {"Northnorthnorthnorth", "long-alpha"}, {"A12 b", "short-mixed"},
        {"Room 12 on floor", "long-mixed"}, {"--", "punctuation"},       {"\u00B2", "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Refiner::ClassifyContentAgnosticShape(QString::fromUtf8(c.text)), QString::fromUtf8(c.shape));
    }
    // One entry cannot show whether a column is consistent, so it gets the middling 0.45 instead
    // of full marks. Three entries of one shape give 1.0. Two entries of different shapes give
    // 0.0, not a half, because no shape repeats.
    EXPECT_EQ(Refiner::CalculateColumnShapeConsistency(TableLines({{"12@10"}}, 100), 0, 50), 0.45);
    EXPECT_EQ(Refiner::CalculateColumnShapeConsistency(TableLines({{"12@10"}, {"13@10"}, {"1@10"}}, 100), 0, 50), 1.0);
    EXPECT_EQ(Refiner::CalculateColumnShapeConsistency(TableLines({{"12@10"}, {"ab@10"}}, 100), 0, 50), 0.0);
}

TEST(PdfLexoraHybridTableGridRefinerTest, LatticeScoresOfUnratableLattices)
{
    // Twenty boundaries are one more than CanAddLatticeBoundary lets a lattice reach. The score
    // for them, -1020, lies even below the -1000 of a lattice without words, so neither can win
    // against a lattice that was really rated.
    std::vector<double> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(20.0 * i);
    const PdfLexoraTextLineList lines = TableLines({{"a@10", "b@100"}}, 100);
    EXPECT_EQ(Refiner::CalculateColumnLatticeScore(RuledGrid(twenty, {200, 0}), lines, {}, {}, 10), -1020);
    EXPECT_EQ(Refiner::CalculateColumnLatticeScore(RuledGrid({0, 200}, {200, 0}), {WordlessLine()}, {}, {}, 10),
              -1000);
    // With no candidates to choose from, the selection adds nothing; the grid's own boundaries are
    // not part of its result.
    EXPECT_TRUE(Refiner::SelectOptimalVerticalBoundarySet(RuledGrid({0, 200}, {200, 0}), lines, {}, 10).empty());
}

TEST(PdfLexoraHybridTableGridRefinerTest, LatticeBoundariesKeepTheirDistance)
{
    const PdfLexoraTableGrid grid = RuledGrid({0, 100, 200}, {100, 0});
    struct Case { const char* name; std::vector<double> set; double x; bool expected; };
    // Two rules work together: a distance to boundaries already present, 3 for ruled and 2.2 for
    // chosen ones, and a least column width of 4. The width is the stricter one here, so 96.9 and
    // 153.9 pass the first rule and still fail, whereas 154 leaves a column of exactly 4 and is
    // allowed.
    const Case cases[] = {
        {"free", {}, 50, true},
        {"within 3 of a ruled boundary", {}, 97, false},
        {"over 3 from a ruled boundary, but a column narrower than 4", {}, 96.9, false},
        {"4.5 from a ruled boundary", {}, 95.5, true},
        {"within 2.2 of a chosen boundary", {150}, 152.2, false},
        {"positions closer than 4", {150}, 153.9, false},
        {"positions 4 apart", {150}, 154, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Refiner::CanAddLatticeBoundary(grid, c.set, c.x, 10), c.expected);
    }
    // The sixteen chosen positions run from 5 to 155 and stay clear of 300, so distance cannot be
    // the reason for a refusal. With the two outer boundaries and the new one they make 19; adding
    // 250 brings the total to 20 and over the limit.
    std::vector<double> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(5.0 + 10.0 * i);
    EXPECT_TRUE(Refiner::CanAddLatticeBoundary(RuledGrid({0, 400}, {100, 0}), sixteen, 300, 10)); // 19 positions
    sixteen.push_back(250);
    EXPECT_FALSE(Refiner::CanAddLatticeBoundary(RuledGrid({0, 400}, {100, 0}), sixteen, 300, 10)); // 20 positions
    // Pruning applies the distances only. 98 goes for being 2 from the ruled 100, and 151 for
    // being 1 from 150. 153 stays at 3 from 150: its closer neighbour 151 is already gone, and the
    // column width of 4 is not tested here. The result comes back in rising order.
    EXPECT_EQ(Describe(Refiner::PruneSelectedSyntheticBoundaries(grid, {150, 98, 151, 30, 153}, 10)), "30 150 153");
}

TEST(PdfLexoraHybridTableGridRefinerTest, NearbyLatticeCandidatesKeepTheStrongerOne)
{
    // The weak and the strong candidate are 1.5 apart and compete for one place, which the higher
    // score wins although the weak one comes first. The third has a low score too but no rival
    // nearby, so strength matters only between neighbours.
    const Score weak{50, 0.2, 0, 0.2, 0, 0, 0, 0, 0};
    const Score strong{51.5, 0.9, 0, 1, 0, 0, 0, 0, 0};
    const Score apart{60, 0.3, 0, 0.3, 0, 0, 0, 0, 0};
    const auto reduced = Refiner::ReduceLatticeCandidateList({weak, strong, apart}, 10);
    ASSERT_EQ(reduced.size(), 2u);
    EXPECT_EQ(reduced[0].X, 51.5);
    EXPECT_EQ(reduced[1].X, 60);
}

// --- Latent wide columns and the latent geometry grid ---

TEST(PdfLexoraHybridTableGridRefinerTest, BodyLinesLeaveTheHeaderOfLargerTablesOut)
{
    struct Case { int lines; std::size_t kept; };
    // Up to eight lines nothing is left out, as a small table cannot spare any. Beyond that the
    // share stays small: one line of 9, two of 24, three of 40.
    for (const Case& c : {Case{8, 8}, Case{9, 8}, Case{24, 22}, Case{40, 37}}) {
        SCOPED_TRACE(c.lines);
        std::vector<QStringList> rows(std::size_t(c.lines), QStringList{"x@10"});
        const PdfLexoraTextLineList lines = TableLines(rows, 1000);
        const PdfLexoraTextLineList body = Refiner::GetBodyDominantLines(lines);
        ASSERT_EQ(body.size(), c.kept);
        // Lines are taken from the top, where the header stands, so the last line must still be
        // the very same one.
        EXPECT_EQ(body.back(), lines.back());
    }
}

TEST(PdfLexoraHybridTableGridRefinerTest, LatentBoundariesNeedAWideColumnAndEnoughLines)
{
    std::vector<QStringList> rows(8, QStringList{"aa@10", "bb@110", "cc@210"});
    const PdfLexoraTextLineList lines = TableLines(rows, 500);
    // A single column has no others it could be called wide against, so even three clear visual
    // columns in it are not searched here.
    EXPECT_TRUE(Refiner::InferLatentWideColumnBoundaries(RuledGrid({0, 300}, {600, 300}), lines, 10).empty());
    // The last column is clearly the wide one this time, and only the number of lines stands in
    // the way: five are too few to show a repeated pattern.
    const PdfLexoraTextLineList five(lines.begin(), lines.begin() + 5);
    EXPECT_TRUE(Refiner::InferLatentWideColumnBoundaries(RuledGrid({0, 20, 40, 340}, {600, 300}), five, 10).empty());
    // Three visual columns inside one ruled column five times wider than the others.
    const auto latent = Refiner::InferLatentWideColumnBoundaries(RuledGrid({-40, -20, 0, 300}, {600, 300}), lines, 10);
    // The visual columns cover 10 to 20, 110 to 120 and start again at 210, so two boundaries are
    // due, one inside each gap. The size is asserted first because the checks below index into the
    // result.
    ASSERT_EQ(latent.size(), 2u);
    EXPECT_GT(latent[0], 20);
    EXPECT_LT(latent[0], 110);
    EXPECT_GT(latent[1], 120);
    EXPECT_LT(latent[1], 210);
    // A column only 80 wide is never searched.
    std::vector<QStringList> narrow(8, QStringList{"a@2", "b@40", "c@70"});
    EXPECT_TRUE(Refiner::InferLatentWideColumnBoundaries(RuledGrid({-20, -10, 0, 80}, {600, 300}),
                                                         TableLines(narrow, 500), 10)
                    .empty());
}

TEST(PdfLexoraHybridTableGridRefinerTest, LatentCandidatesAreRatedPerLine)
{
    const PdfLexoraTextLineList lines = TableLines({{"aa@10", "bb@110"}, {"aa@10", "bb@110"}, {"long words here@10"}}, 500);
    // Only the third line is crossed: its "words" runs from 35 to 60 over the position 50. The
    // other two have a clear gap there, hence one third and two thirds. All three have text on the
    // left as well as on the right, so the crossing is what rules the candidate out.
    const auto candidate = Refiner::CalculateLatentBoundaryCandidate(lines, 50, 0, 300, 10);
    EXPECT_DOUBLE_EQ(candidate.CrossingShare, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(candidate.GapShare, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(candidate.LeftShare, 1.0);
    EXPECT_DOUBLE_EQ(candidate.RightShare, 1.0); // "here" lies right of 50
    EXPECT_FALSE(candidate.IsAccepted());
    // No word lies between 1000 and 1300. The crossing share then takes its worst value, 1.0, and
    // not 0, so that an empty range cannot pass for a perfectly clear one.
    const auto none = Refiner::CalculateLatentBoundaryCandidate(lines, 50, 1000, 1300, 10);
    EXPECT_EQ(none.CrossingShare, 1.0);
    EXPECT_EQ(none.Score, 0.0);
    EXPECT_FALSE(none.IsAccepted());
}

TEST(PdfLexoraHybridTableGridRefinerTest, LatentSelectionKeepsTheBestSpacedCandidates)
{
    std::vector<Refiner::LatentBoundaryCandidate> candidates;
    // The score falls as x rises, so the candidates are tried from left to right and the expected
    // lists show directly where the selection stopped.
    for (double x : {50.0, 100.0, 150.0, 200.0, 250.0, 255.0})
        candidates.push_back({x, 1.0 - x / 1000.0, 0, 0, 0, 0, 0});
    // A column 300 wide with median width 100: at most floor(300 / 72) = 4.
    EXPECT_EQ(Describe(Refiner::SelectLatentWideColumnBoundaries(candidates, 0, 300, 100, 10)), "50 100 150 200");
    // 255 is closer than 8 to the chosen 250.
    EXPECT_EQ(Describe(Refiner::SelectLatentWideColumnBoundaries(candidates, 0, 1000, 100, 10)),
              "50 100 150 200 250");
}

TEST(PdfLexoraHybridTableGridRefinerTest, GeometryRepairNeedsRoomAndEvidence)
{
    // The last column is 300 wide beside two of 60, which gives it room for a hidden one. The
    // repair is tried on different current boundary sets, passed separately from the grid.
    const PdfLexoraTableGrid grid = RuledGrid({0, 60, 120, 420}, {600, 300});
    std::vector<QStringList> rows(10, QStringList{"a@10", "b@70", "aaaa@130", "bbbb@280"});
    const PdfLexoraTextLineList lines = TableLines(rows, 500);
    EXPECT_EQ(Refiner::TryCreateLatentGeometryColumnGrid(grid, lines, {0, 420}, 10), (std::vector<double>{0, 420}));
    std::vector<double> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(20.0 * i);
    // Twenty boundaries come back unchanged: a repair could only add to a lattice that is already
    // over its limit.
    EXPECT_EQ(Refiner::TryCreateLatentGeometryColumnGrid(RuledGrid({0, 380}, {600, 300}), lines, twenty, 10), twenty);
    // Two packed visual columns inside the last one: a repair boundary between them.
    const auto repaired = Refiner::TryCreateLatentGeometryColumnGrid(grid, lines, {0, 60, 120, 420}, 10);
    // "aaaa" ends at 150 and "bbbb" starts at 280, so the new boundary is the fourth entry,
    // between the old 120 and 420. The size is asserted before that entry is read.
    ASSERT_EQ(repaired.size(), 5u) << Describe(repaired);
    EXPECT_GT(repaired[3], 150);
    EXPECT_LE(repaired[3], 280) << Describe(repaired); // at most the left edge of "bbbb"
    const auto before = Refiner::CalculateFullColumnGridQuality(lines, {0, 60, 120, 420}, 10);
    const auto after = Refiner::CalculateFullColumnGridQuality(lines, repaired, 10);
    // A repair has to pay off on both measures, a quality score higher by at least 0.18 and
    // under-split evidence lower by at least 0.18. A boundary that fits the text but gains less
    // would only make the grid denser.
    EXPECT_GE(after.Score, before.Score + 0.18);
    EXPECT_LE(after.UnderSplitEvidence, before.UnderSplitEvidence - 0.18);
    // Without under-split evidence nothing is repaired.
    std::vector<QStringList> even(10, QStringList{"a@10", "b@70", "Somethinglong@130"});
    // The wide column holds one long word per line here, so it has no inner gap and its width
    // alone is no reason to divide it.
    EXPECT_EQ(Refiner::TryCreateLatentGeometryColumnGrid(grid, TableLines(even, 500), {0, 60, 120, 420}, 10),
              (std::vector<double>{0, 60, 120, 420}));
    // The narrowest allowed interval is 4, inclusive, the same width that CanAddLatticeBoundary
    // demands between positions in the cases above.
    EXPECT_TRUE(Refiner::HasTooNarrowInterval({0, 3.9, 20}, 10));
    EXPECT_FALSE(Refiner::HasTooNarrowInterval({0, 4, 20}, 10));
    EXPECT_EQ(Refiner::CalculateFullColumnGridQuality({}, {0, 10}, 10).Score, -1000);
}

// An inferred column boundary inside a drawn cell stands only where it parts the text of that
// cell at a gutter: not between two words of one phrase, not beside text on one side alone.
TEST(PdfLexoraHybridTableGridRefinerTest, NoColumnBoundaryInsideADrawnCellWhereItsTextRunsOn)
{
    const PdfLexoraTableGrid framed = RuledGrid({50, 150, 450}, {700, 600});
    // "Lock" covers 54 to 74 and "Gate" 79 to 99, so 76.5 is the middle of their word space.
    // "Keel" and "Quay" end at 74, and their lines go on only at 154, in the next drawn cell.
    const PdfLexoraTextLineList terms{TableLine({"Lock Gate@54", "The gate of a lock@154"}, 680),
                                      TableLine({"Keel@54", "The lowest part of the hull@154"}, 660),
                                      TableLine({"Quay@54", "A landing place@154"}, 640)};
    struct Case { const char* name; double x; bool crossed; bool partsNoLine; };
    const Case cases[] = {
        // Between "Lock" and "Gate": a word space inside the term, the only line reaching across
        // inside the cell (the other lines go on in the next cell, beyond a gutter).
        {"between two words of a term", 76.5, true, false},
        {"beside the terms", 120, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two checks complement each other. At 76.5 a line is parted, so only the narrow word
        // space gives the false boundary away. At 120 nothing is crossed, but all text of the cell
        // lies to the left, which only the second check notices. The word space comes from the
        // lines themselves, so the measure follows their font.
        EXPECT_EQ(Refiner::IsCrossedByRunningText(framed, terms, c.x, Refiner::LinesWordSpace(terms, 12)), c.crossed);
        EXPECT_EQ(Refiner::SeparatesNoLineInsideItsCell(framed, terms, c.x), c.partsNoLine);
    }
    // Figures under a rule across the table: a gutter between columns, kept.
    PdfLexoraTableGrid across = RuledGrid({50, 450}, {700, 600});
    const PdfLexoraTextLineList figures{TableLine({"North@54", "12.5@154", "13.1@254"}, 680),
                                        TableLine({"South@54", "8.2@154", "7.7@254"}, 660)};
    // With only the outer boundaries drawn, the whole width is one cell and each line has figures
    // on both sides of 120. "North" ends at 79 and the next word starts at 154, a gap of 75 that
    // no word space explains, so neither check objects and the boundary stands.
    EXPECT_FALSE(Refiner::IsCrossedByRunningText(across, figures, 120, Refiner::LinesWordSpace(figures, 12)));
    EXPECT_FALSE(Refiner::SeparatesNoLineInsideItsCell(across, figures, 120));
}

} // namespace
} // namespace qzo
