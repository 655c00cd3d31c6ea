/*
 * Checks the position clustering against a deliberately plain reference that scans the whole
 * cluster list for each position. Random inputs go through the reference once, and its result is
 * then compared with the full clusters, the summaries and the supported means built from the same
 * data. Sums and means are compared by bit pattern, so a nearly equal result fails. A separate
 * fixed case feeds unsorted positions to the entry point for sorted input.
 */
#include "pdf/tables/text/PdfLexoraPositionClusters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace qzo {
namespace {

using Clusters = PdfLexoraPositionClusters;
using Position = Clusters::Position;

// Every position tries every cluster in order of creation: the rule the clusters keep.
std::vector<Clusters::Cluster> ScanEveryCluster(std::vector<Position> positions, double tolerance)
{
    // Stability keeps positions with equal X in input order, which decides the order in which
    // their sources are recorded.
    std::stable_sort(positions.begin(), positions.end(), [](const Position& a, const Position& b) { return a.X < b.X; });
    std::vector<Clusters::Cluster> clusters;
    for (const Position& position : positions) {
        // The first match wins, not the nearest, so creation order matters when two clusters are
        // both in reach.
        auto target = std::find_if(clusters.begin(), clusters.end(), [&](const Clusters::Cluster& cluster) {
            // The limit is inclusive: at tolerance 5, a mean of 11 accepts 16 but not 16.25. A NaN
            // or infinite X fails against every mean, because the difference is NaN or infinite,
            // so each such position opens its own cluster.
            return std::abs(cluster.Mean() - position.X) <= tolerance;
        });
        if (target == clusters.end())
            target = clusters.insert(clusters.end(), Clusters::Cluster{});
        target->Sum += position.X;
        ++target->Count;
        // A repeated source still raises Count and Sum but is listed once, in order of first
        // appearance.
        if (std::find(target->Sources.begin(), target->Sources.end(), position.Source) == target->Sources.end())
            target->Sources.push_back(position.Source);
    }
    return clusters;
}

void ExpectSame(const std::vector<Clusters::Cluster>& actual, const std::vector<Clusters::Cluster>& expected)
{
    // A size mismatch leaves only this helper, not the calling test.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t index = 0; index < actual.size(); ++index) {
        EXPECT_EQ(actual[index].Count, expected[index].Count) << index;
        EXPECT_EQ(actual[index].Sources, expected[index].Sources) << index;
        // Bit for bit, so NaN equals NaN.
        EXPECT_EQ(std::memcmp(&actual[index].Sum, &expected[index].Sum, sizeof(double)), 0) << index;
    }
}

struct RandomCase
{
    const char* Name;
    double Spread;      // positions lie in [0, Spread) on a grid of quarter points
    int Sources;        // sources drawn from [0, Sources)
    double Tolerance;
    bool NonFinite;     // some positions are NaN or infinite
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const RandomCase& value, std::ostream* out)
{
    *out << value.Name;
}

class PdfLexoraPositionClustersRandomTest : public testing::TestWithParam<RandomCase>
{
};

// Dense ties and chains of near positions, against the plain scan; the fast paths must not differ.
TEST_P(PdfLexoraPositionClustersRandomTest, MatchesScanningEveryCluster)
{
    const RandomCase& param = GetParam();
    // The fixed seed repeats the same inputs on every run.
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        std::vector<Position> positions(std::size_t(1 + random() % 120));
        for (Position& position : positions) {
            // A Spread of 40 gives 160 possible values, 0 to 39.75. Quarters are exact in binary,
            // so ties and distances exactly equal to the tolerance really occur.
            position.X = double(random() % int(param.Spread * 4)) / 4.0;
            position.Source = int(random() % unsigned(param.Sources));
            if (param.NonFinite && random() % 25 == 0)
                position.X = random() % 2 ? std::numeric_limits<double>::quiet_NaN()
                                          : std::numeric_limits<double>::infinity();
        }
        // The reference sorts its own copy, so Build and Summarize below still receive the
        // unsorted order.
        const auto expected = ScanEveryCluster(positions, param.Tolerance);
        ExpectSame(Clusters::Build(positions, param.Tolerance), expected);
        const std::vector<Clusters::Summary> summaries = Clusters::Summarize(positions, param.Tolerance);
        ASSERT_EQ(summaries.size(), expected.size());
        for (std::size_t index = 0; index < expected.size(); ++index) {
            EXPECT_EQ(summaries[index].Count, expected[index].Count);
            EXPECT_EQ(summaries[index].Support, expected[index].Support());
            EXPECT_EQ(std::memcmp(&summaries[index].Sum, &expected[index].Sum, sizeof(double)), 0);
        }

        std::vector<Position> sorted = positions;
        // Uses the same stable order as the reference, so ties are met in the same sequence.
        std::stable_sort(sorted.begin(), sorted.end(), [](const Position& a, const Position& b) { return a.X < b.X; });
        for (int support : {1, 2, 5}) {
            const std::vector<double> means = Clusters::SupportedMeansOfSorted(sorted, param.Tolerance, support);
            const std::vector<double> wanted = Clusters::SupportedMeans(expected, support);
            ASSERT_EQ(means.size(), wanted.size());
            EXPECT_TRUE(std::equal(means.begin(), means.end(), wanted.begin(), [](double a, double b) {
                return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
            }));
        }
        // Stops after the first failing round, including failures raised inside ExpectSame, which
        // would otherwise let the loop go on.
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PdfLexoraPositionClustersRandomTest,
                         testing::Values(RandomCase{"DenseTies", 40.0, 8, 5.0, false},
                                         RandomCase{"SparseWideTolerance", 400.0, 70, 12.0, false},
                                         RandomCase{"SourcesPastOneHundredTwentySeven", 200.0, 300, 5.0, false},
                                         RandomCase{"NonFinitePositions", 100.0, 20, 5.0, true}),
                         [](const testing::TestParamInfo<RandomCase>& info) { return std::string(info.param.Name); });

TEST(PdfLexoraPositionClustersTest, UnsortedInputIsNotTakenAsSorted)
{
    // Given out of order, positions still go to the first cluster in reach.
    const std::vector<Position> positions{{10.0, 0}, {100.0, 1}, {12.0, 2}};
    // 100 opens a second cluster, then 12 must return to the first, 2 away from 10, giving sum 22
    // and sources 0 and 2. Trying only the newest cluster would wrongly open a third.
    ExpectSame(Clusters::BuildFromSorted(positions, 5.0), [&] {
        std::vector<Clusters::Cluster> clusters(2);
        clusters[0] = {22.0, 2, {0, 2}};
        clusters[1] = {100.0, 1, {1}};
        return clusters;
    }());
}

} // namespace
} // namespace qzo
