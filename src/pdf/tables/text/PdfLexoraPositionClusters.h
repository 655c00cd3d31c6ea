#pragma once

#include <vector>

namespace qzo {

// Clusters x positions the way the text table detectors find their anchors: by x ascending
// (stable), each position joins the first cluster, in order of creation, whose running mean lies
// within the tolerance (inclusive), or opens a new one. A position may carry the line or row it
// comes from, so that a cluster knows how many distinct lines support it.
class PdfLexoraPositionClusters
{
public:
    struct Position
    {
        double X = 0.0;
        int Source = 0;
    };

    struct Cluster
    {
        double Sum = 0.0;
        int Count = 0;
        std::vector<int> Sources; // distinct
        double Mean() const { return Sum / double(Count); }
        int Support() const { return int(Sources.size()); }
    };

    // A cluster's sum, size and support without its sources.
    struct Summary
    {
        double Sum = 0.0;
        int Count = 0;
        int Support = 0;
        double Mean() const { return Sum / double(Count); }
    };

    PdfLexoraPositionClusters() = delete;

    // The clusters in order of creation.
    static std::vector<Cluster> Build(std::vector<Position> positions, double tolerance);
    // The same for positions already in that order.
    static std::vector<Cluster> BuildFromSorted(const std::vector<Position>& positions, double tolerance);
    // The means of the clusters with at least `minimumSupport` distinct sources, ascending.
    static std::vector<double> SupportedMeans(const std::vector<Cluster>& clusters, int minimumSupport);
    // The summaries of Build(positions, tolerance), in the same order.
    static std::vector<Summary> Summarize(std::vector<Position> positions, double tolerance);
    // SupportedMeans(BuildFromSorted(positions, tolerance), minimumSupport), without keeping the clusters.
    static std::vector<double> SupportedMeansOfSorted(const std::vector<Position>& positions, double tolerance,
                                                      int minimumSupport);
};

} // namespace qzo
