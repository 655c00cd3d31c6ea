/*
 * Groups positions along one axis into clusters in a single greedy pass: a position joins the
 * first cluster whose running mean lies within the tolerance, or starts a new one. Gather holds
 * that rule for two cluster types, one listing its distinct sources and one keeping them as bits.
 * Callers that need only sums or means get the bit form when the sources fit it, while Build and
 * BuildFromSorted return full clusters. The result depends on input order, so Build and Summarize
 * sort their own copy first and the sorted variants leave that to the caller.
 */
#include "pdf/tables/text/PdfLexoraPositionClusters.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace qzo {

namespace {

using Position = PdfLexoraPositionClusters::Position;

// A cluster that keeps its distinct sources as bits, for sources 0 to 127.
struct SmallSourceCluster
{
    double Sum = 0.0;
    int Count = 0;
    std::array<std::uint64_t, 2> Sources{};
    double Mean() const { return Sum / double(Count); }
    int Support() const { return std::popcount(Sources[0]) + std::popcount(Sources[1]); }
};

constexpr int SmallSourceLimit = 128;

// A repeated source still adds to Sum and Count, so it weighs on the mean, but it is listed once
// and adds no support.
void Join(PdfLexoraPositionClusters::Cluster& cluster, const Position& position)
{
    cluster.Sum += position.X;
    ++cluster.Count;
    if (std::find(cluster.Sources.begin(), cluster.Sources.end(), position.Source) == cluster.Sources.end())
        cluster.Sources.push_back(position.Source);
}

// The source must lie from 0 to 127, which HasSmallSources checks beforehand; anything else would
// index or shift out of range. Source 70 sets bit 6 of the second word.
void Join(SmallSourceCluster& cluster, const Position& position)
{
    cluster.Sum += position.X;
    ++cluster.Count;
    cluster.Sources[std::size_t(position.Source / 64)] |= std::uint64_t(1) << (position.Source % 64);
}

bool HasSmallSources(const std::vector<Position>& positions)
{
    return std::all_of(positions.begin(), positions.end(),
                       [](const Position& p) { return p.Source >= 0 && p.Source < SmallSourceLimit; });
}

// The mean moves with each join, so a chain of close positions does not merge without end. With
// tolerance 2, positions 10 and 11 share a cluster of mean 10.5, and 13 is then 2.5 away and opens
// its own, though it lies only 2 from 11.
template <typename Cluster>
std::vector<Cluster> Gather(const std::vector<Position>& positions, double tolerance)
{
    std::vector<Cluster> clusters;
    // In ascending order of finite positions, a cluster whose mean lies more than the tolerance
    // below the current position can take no later position either, and it stays as it is: the
    // search starts past such clusters.
    const bool ascending = std::all_of(positions.begin(), positions.end(),
                                       [](const Position& p) { return std::isfinite(p.X); })
        && std::is_sorted(positions.begin(), positions.end(),
                          [](const Position& a, const Position& b) { return a.X < b.X; });
    // This stays 0 when the input is unsorted or holds a non-finite position, and every cluster is
    // then searched from the start.
    std::size_t first = 0;
    for (const Position& position : positions) {
        if (ascending) {
            // Only leading clusters are skipped, and the scan stops at the first one still in
            // reach, so the match found below is the same as in a full search.
            while (first < clusters.size() && clusters[first].Mean() <= position.X
                   && position.X - clusters[first].Mean() > tolerance)
                ++first;
        }
        auto target = std::find_if(clusters.begin() + std::ptrdiff_t(first), clusters.end(),
                                   [&](const Cluster& cluster) {
                                       return std::abs(cluster.Mean() - position.X) <= tolerance;
                                   });
        // Inserting may reallocate the vector, so target is taken from the returned iterator. The
        // Join that follows at once keeps any cluster from being left with a count of 0, on which
        // its mean would divide.
        if (target == clusters.end())
            target = clusters.insert(clusters.end(), Cluster{});
        Join(*target, position);
    }
    return clusters;
}

template <typename Cluster>
std::vector<double> MeansOfSupported(const std::vector<Cluster>& clusters, int minimumSupport)
{
    std::vector<double> means;
    for (const Cluster& cluster : clusters) {
        if (cluster.Support() >= minimumSupport)
            means.push_back(cluster.Mean());
    }
    // Clusters arrive in the order they were opened, which for unsorted input need not be the
    // order of their means.
    std::sort(means.begin(), means.end());
    return means;
}

} // namespace

std::vector<PdfLexoraPositionClusters::Cluster> PdfLexoraPositionClusters::Build(std::vector<Position> positions,
                                                                                 double tolerance)
{
    // A stable sort keeps equal positions in their given order, so the order in which sources are
    // listed is repeatable.
    std::stable_sort(positions.begin(), positions.end(),
                     [](const Position& a, const Position& b) { return a.X < b.X; });
    return BuildFromSorted(positions, tolerance);
}

std::vector<PdfLexoraPositionClusters::Cluster> PdfLexoraPositionClusters::BuildFromSorted(
    const std::vector<Position>& positions, double tolerance)
{
    return Gather<Cluster>(positions, tolerance);
}

std::vector<double> PdfLexoraPositionClusters::SupportedMeans(const std::vector<Cluster>& clusters, int minimumSupport)
{
    return MeansOfSupported(clusters, minimumSupport);
}

std::vector<PdfLexoraPositionClusters::Summary> PdfLexoraPositionClusters::Summarize(std::vector<Position> positions,
                                                                                     double tolerance)
{
    std::stable_sort(positions.begin(), positions.end(),
                     [](const Position& a, const Position& b) { return a.X < b.X; });
    std::vector<Summary> summaries;
    // The two cluster types share no base, so a generic lambda reduces either vector to the same
    // summaries.
    auto summarize = [&summaries](const auto& clusters) {
        summaries.reserve(clusters.size());
        for (const auto& cluster : clusters)
            summaries.push_back({cluster.Sum, cluster.Count, cluster.Support()});
    };
    if (HasSmallSources(positions))
        summarize(Gather<SmallSourceCluster>(positions, tolerance));
    else
        summarize(Gather<Cluster>(positions, tolerance));
    return summaries;
}

std::vector<double> PdfLexoraPositionClusters::SupportedMeansOfSorted(const std::vector<Position>& positions,
                                                                      double tolerance, int minimumSupport)
{
    // One source outside 0 to 127 sends the whole list to the full clusters. The grouping is the
    // same on both paths, since they share Gather and add up Sum and Count alike.
    if (!HasSmallSources(positions))
        return SupportedMeans(BuildFromSorted(positions, tolerance), minimumSupport);
    return MeansOfSupported(Gather<SmallSourceCluster>(positions, tolerance), minimumSupport);
}

} // namespace qzo
