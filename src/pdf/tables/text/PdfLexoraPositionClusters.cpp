#include "pdf/tables/text/PdfLexoraPositionClusters.h"

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

void Join(PdfLexoraPositionClusters::Cluster& cluster, const PdfLexoraPositionClusters::Position& position)
{
    cluster.Sum += position.X;
    ++cluster.Count;
    if (std::find(cluster.Sources.begin(), cluster.Sources.end(), position.Source) == cluster.Sources.end())
        cluster.Sources.push_back(position.Source);
}

} // namespace

std::vector<PdfLexoraPositionClusters::Cluster> PdfLexoraPositionClusters::Build(std::vector<Position> positions,
                                                                                 double tolerance)
{
    std::stable_sort(positions.begin(), positions.end(),
                     [](const Position& a, const Position& b) { return a.X < b.X; });
    return BuildFromSorted(positions, tolerance);
}

std::vector<PdfLexoraPositionClusters::Cluster> PdfLexoraPositionClusters::BuildFromSorted(
    const std::vector<Position>& positions, double tolerance)
{
    std::vector<Cluster> clusters;
    // In ascending order of finite positions, a cluster whose mean lies more than the tolerance
    // below the current position can take no later position either, and it stays as it is: the
    // search starts past such clusters.
    const bool ascending = std::all_of(positions.begin(), positions.end(),
                                       [](const Position& p) { return std::isfinite(p.X); })
        && std::is_sorted(positions.begin(), positions.end(),
                          [](const Position& a, const Position& b) { return a.X < b.X; });
    std::size_t first = 0;
    for (const Position& position : positions) {
        if (ascending) {
            while (first < clusters.size() && clusters[first].Mean() <= position.X
                   && position.X - clusters[first].Mean() > tolerance)
                ++first;
        }
        auto target = std::find_if(clusters.begin() + std::ptrdiff_t(first), clusters.end(),
                                   [&](const Cluster& cluster) {
                                       return std::abs(cluster.Mean() - position.X) <= tolerance;
                                   });
        if (target == clusters.end())
            target = clusters.insert(clusters.end(), Cluster{});
        Join(*target, position);
    }
    return clusters;
}

std::vector<double> PdfLexoraPositionClusters::SupportedMeans(const std::vector<Cluster>& clusters, int minimumSupport)
{
    std::vector<double> means;
    for (const Cluster& cluster : clusters) {
        if (cluster.Support() >= minimumSupport)
            means.push_back(cluster.Mean());
    }
    std::sort(means.begin(), means.end());
    return means;
}

} // namespace qzo
