/*
 * Checks how loose horizontal and vertical rulings are turned into table grids. The static steps
 * (merging, clustering, splitting into networks, removing nested grids) are called directly with
 * small inputs, and BuildGrids is run over whole lattices to show which networks are accepted or
 * refused. Inputs come from the ruling fixtures, and results are mostly compared as text from
 * Describe, so both the order and the coordinates of the output are pinned.
 */
#include "pdf/tables/grid/PdfLexoraTableGridBuilder.h"
#include "tables/grid/RulingFixtures.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;
using Builder = PdfLexoraTableGridBuilder;

TEST(PdfLexoraTableGridBuilderTest, CollinearRulingsMergeAcrossSmallGaps)
{
    struct Case { const char* name; std::vector<PdfLexoraTableRuling> rulings; bool horizontal; std::string expected; };
    // Two limits are pinned here. Across its direction, a ruling 1 away still merges and takes the
    // first one's position (100, not 100.5), while 2.5 away stays separate. Along its direction a
    // gap of 3 is bridged and 3.5 is not. In the last case the ruling at x = 11 is compared with
    // the last kept rule, 60..80, and not with 0..20, so the result is 22..80 although 20..22 is
    // the smaller gap.
    const Case cases[] = {
        {"1 apart and overlapping: one rule at the first's y", {H(100, 0, 50), H(101, 40, 90)}, true, "h 100 0..90"},
        {"2.5 apart: two rules", {H(100, 0, 50), H(102.5, 40, 90)}, true, "h 100 0..50\nh 102.5 40..90"},
        {"gap of 3 along the length", {H(100, 0, 50), H(100, 53, 90)}, true, "h 100 0..90"},
        {"gap of 3.5", {H(100, 0, 50), H(100, 53.5, 90)}, true, "h 100 0..50\nh 100 53.5..90"},
        {"out of order within a group", {H(100, 60, 90), H(100, 0, 58)}, true, "h 100 0..90"},
        {"vertical pieces", {V(10, 0, 20), V(10.5, 22, 40), V(10, 60, 80)}, false, "v 10 0..40\nv 10 60..80"},
        {"a neighbouring group joins the last rule kept", {V(10, 0, 20), V(10, 60, 80), V(11, 22, 40)}, false,
         "v 10 0..20\nv 10 22..80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(Builder::MergeRulings(c.rulings, c.horizontal)), c.expected);
    }
}

// The input is unsorted, and the result comes out ascending. 11 and 13 differ by exactly the
// tolerance of 2, so comparing each value with its neighbour instead of the mean would chain 10 to
// 14 into one cluster.
TEST(PdfLexoraTableGridBuilderTest, ClustersGrowAroundTheirRunningMean)
{
    // 13 is 2.5 from the mean 10.5 of the first cluster, so it starts a second one.
    EXPECT_EQ(Describe(Builder::ClusterCoordinates({10, 14, 11, 13, 30}, 2)), "10.5 13.5 30");
    EXPECT_EQ(Describe(Builder::ClusterCoordinates({}, 2)), "");
}

TEST(PdfLexoraTableGridBuilderTest, ThreeByThreeLatticeGivesATwoByTwoGrid)
{
    const std::vector<PdfLexoraTableGrid> grids = PdfLexoraTableGridBuilder().BuildGrids(Lattice({0, 50, 100}, {0, 20, 40}));
    ASSERT_EQ(grids.size(), 1u);
    const PdfLexoraTableGrid& grid = grids.front();
    EXPECT_EQ(Describe(grid.XBoundaries), "0 50 100");
    // Y boundaries run from high to low, even though the lattice was given its ys in ascending
    // order, so the first band is the top one on the page. X boundaries ascend.
    EXPECT_EQ(Describe(grid.YBoundaries), "40 20 0");
    EXPECT_EQ(grid.HorizontalRulings.size(), 3u);
    EXPECT_EQ(grid.VerticalRulings.size(), 3u);
    // Each boundary here has a drawn ruling behind it, so neither synthetic list may hold an
    // entry.
    EXPECT_TRUE(grid.SyntheticXBoundaries.empty());
    EXPECT_TRUE(grid.SyntheticYBoundaries.empty());
}

// A frame with rules down between its columns and no rule across inside it (a table continued on
// a page that repeats no header) is a grid of one band; the rows come later from its lines.
TEST(PdfLexoraTableGridBuilderTest, FrameWithRulesDownFromTopToBottomGivesAOneBandGrid)
{
    const std::vector<PdfLexoraTableRuling> frame = Lattice({0, 50, 100, 150}, {100, 0});
    const std::vector<PdfLexoraTableGrid> grids = PdfLexoraTableGridBuilder().BuildGrids(frame);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(Describe(grids.front().XBoundaries), "0 50 100 150");
    EXPECT_EQ(Describe(grids.front().YBoundaries), "100 0");

    struct Case { const char* name; std::vector<PdfLexoraTableRuling> rulings; };
    std::vector<PdfLexoraTableRuling> stub = frame;
    // Lattice adds the two horizontals first, so the verticals at x = 0, 50, 100 and 150 sit at
    // indexes 2 to 5.
    stub[3] = V(50, 60, 100); // stops short of the bottom rule
    // Each case breaks one condition of the accepted frame above. In the last one the gap from 40
    // to 60 lies under the rule at x = 50 and is too wide for merging to close.
    const Case cases[] = {
        {"a box without a rule down inside it", {H(100, 0, 150), H(0, 0, 150), V(0, 0, 100), V(150, 0, 100)}},
        {"a rule down that stops short", stub},
        {"a bottom rule with a gap under a rule down", {H(100, 0, 150), H(0, 0, 40), H(0, 60, 150), V(0, 0, 100),
                                                        V(50, 0, 100), V(100, 0, 100), V(150, 0, 100)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(PdfLexoraTableGridBuilder().BuildGrids(c.rulings).empty());
    }
}

TEST(PdfLexoraTableGridBuilderTest, NetworksThatAreNoLatticeGiveNoGrid)
{
    struct Case { const char* name; std::vector<PdfLexoraTableRuling> rulings; };
    // The four horizontals take indexes 0 to 3, so 4 is the left rule at x = 0 and 5 to 7 are the
    // ones replaced below.
    std::vector<PdfLexoraTableRuling> halfCrossed = Lattice({0, 50, 100, 150}, {0, 20, 40, 60});
    // Only the left rule runs the full height; the others stub down from the top rule:
    // 7 of 16 crossings are drawn.
    halfCrossed[5] = V(50, 55, 60);
    halfCrossed[6] = V(100, 55, 60);
    halfCrossed[7] = V(150, 55, 60);
    // In the clustering case the upper boundary consists of two pieces, 0..40 and 60..100, and the
    // rule at x = 50 ends in the gap between them, so the network does not pass as a one-band
    // frame either.
    const Case cases[] = {
        {"no rulings", {}},
        {"two horizontal rulings within 2 cluster into one boundary",
         {H(0, 0, 100), H(20, 0, 40), H(21.5, 60, 100), V(0, 0, 21.5), V(50, 0, 21.5), V(100, 0, 21.5)}},
        {"only two vertical rulings", Lattice({0, 100}, {0, 20, 40})},
        {"half of the crossings drawn", halfCrossed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(PdfLexoraTableGridBuilder().BuildGrids(c.rulings).empty());
    }
}

TEST(PdfLexoraTableGridBuilderTest, NetworksComeInTheOrderOfTheirFirstRuling)
{
    // The vertical at 480..520 crosses y = 500 and the one at -10..10 crosses y = 0. The ruling at
    // 503.5 starts 100 beyond the end of the first one and touches nothing, so it forms a network
    // alone.
    const std::vector<PdfLexoraTableRuling> rulings = {H(500, 0, 100), H(0, 0, 100), V(50, 480, 520), V(50, -10, 10),
                                                       H(503.5, 200, 300)};
    const auto networks = Builder::BuildComponents(rulings);
    ASSERT_EQ(networks.size(), 3u);
    EXPECT_EQ(Describe(networks[0]), "h 500 0..100\nv 50 480..520");
    EXPECT_EQ(Describe(networks[1]), "h 0 0..100\nv 50 -10..10");
    EXPECT_EQ(Describe(networks[2]), "h 503.5 200..300");
    // Parallel rulings connect with an offset of 3 and a gap of 3 together; an offset of 3.5 is
    // too much. This reaches further than merging, which keeps rulings 2.5 apart as two.
    EXPECT_TRUE(Builder::AreConnected(H(0, 0, 10), H(3, 13, 20)));
    EXPECT_FALSE(Builder::AreConnected(H(0, 0, 10), H(3.5, 13, 20)));
}

TEST(PdfLexoraTableGridBuilderTest, GridsInsideLargerGridsGoAndTheRestComeLargestFirst)
{
    // The smaller lattice goes in first, so the order of the result can come from the cell count
    // and not from the input.
    std::vector<PdfLexoraTableRuling> rulings = Lattice({0, 100, 200}, {0, 50, 100});              // 4 cells
    const auto large = Lattice({300, 350, 400, 450}, {0, 25, 50, 75, 100});                      // 12 cells
    rulings.insert(rulings.end(), large.begin(), large.end());
    const auto grids = PdfLexoraTableGridBuilder().BuildGrids(rulings);
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(Describe(grids[0].XBoundaries), "300 350 400 450");
    EXPECT_EQ(Describe(grids[1].XBoundaries), "0 100 200");

    const PdfLexoraTableGrid outer{{0, 50, 100, 150}, {100, 50, 0}, {}, {}, {}, {}};
    const PdfLexoraTableGrid inner{{0.5, 50, 100}, {99.5, 50, 0.5}, {}, {}, {}, {}};
    const PdfLexoraTableGrid twin{{0, 100, 150}, {100, 25, 0}, {}, {}, {}, {}};
    // The inner grid has 2 x 2 = 4 cells and lies within the bounds of the outer one, which has 3
    // x 2 = 6.
    EXPECT_EQ(Builder::RemoveNestedGrids({inner, outer}).size(), 1u);
    // Same bounds, same cell count: neither contains the other.
    EXPECT_EQ(Builder::RemoveNestedGrids({twin, PdfLexoraTableGrid(twin)}).size(), 2u);
}

} // namespace
} // namespace qzo
