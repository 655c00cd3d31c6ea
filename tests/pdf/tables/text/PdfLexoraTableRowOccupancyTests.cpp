#include "pdf/tables/text/PdfLexoraTableRowOccupancy.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

TEST(TableRowOccupancyTest, MeanPairwiseOverlapSharesOverAllPositions)
{
    using Occupancy = PdfLexoraTableRowOccupancy;
    // Pairs: {0,1,2}/{1,2,3} share 2 of 4; each with an empty profile shares 0 of 3; two empty
    // profiles have no position and do not count.
    EXPECT_DOUBLE_EQ(*Occupancy::MeanPairwiseOverlap({{0, 1, 2}, {1, 2, 3}, {}, {}}), 0.1);
    EXPECT_DOUBLE_EQ(*Occupancy::MeanPairwiseOverlap({{4}, {4}}), 1.0);
    EXPECT_DOUBLE_EQ(*Occupancy::MeanPairwiseOverlap({{0, 5}, {1, 6}}), 0.0);
    EXPECT_FALSE(Occupancy::MeanPairwiseOverlap({{}, {}}));
    EXPECT_FALSE(Occupancy::MeanPairwiseOverlap({{0, 1}}));
}

} // namespace
} // namespace qzo
