#include "pdf/tables/text/PdfLexoraPositionClusters.h"

#include <algorithm>
#include <cmath>

namespace qzo {

std::vector<PdfLexoraPositionClusters::Cluster> PdfLexoraPositionClusters::Build(std::vector<Position> positions,
                                                                                 double tolerance)
{
    std::stable_sort(positions.begin(), positions.end(),
                     [](const Position& a, const Position& b) { return a.X < b.X; });
    std::vector<Cluster> clusters;
    for (const Position& position : positions) {
        auto target = std::find_if(clusters.begin(), clusters.end(), [&](const Cluster& cluster) {
            return std::abs(cluster.Mean() - position.X) <= tolerance;
        });
        if (target == clusters.end())
            target = clusters.insert(clusters.end(), Cluster{});
        target->Sum += position.X;
        ++target->Count;
        if (std::find(target->Sources.begin(), target->Sources.end(), position.Source) == target->Sources.end())
            target->Sources.push_back(position.Source);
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
