#pragma once

#include "pdf/model/PdfLexoraTableGrid.h"
#include "pdf/model/PdfLexoraTableRuling.h"

#include <optional>
#include <vector>

namespace qzo {

// Groups the rulings of one page into connected networks and turns every network that forms a
// real lattice into a grid. Holds no state; every call builds new lists.
class PdfLexoraTableGridBuilder
{
public:
    PdfLexoraTableGridBuilder() = default;

    // The grids of the page's rulings, nested smaller grids removed, largest cell count first.
    std::vector<PdfLexoraTableGrid> BuildGrids(const std::vector<PdfLexoraTableRuling>& rulings) const;

    // The grid of one network, or none when it has too few distinct lines or too few crossings.
    // A network with two lines across makes a grid only as a frame whose rules down all run
    // from its top line to its bottom one, one of them at least inside the frame.
    static std::optional<PdfLexoraTableGrid> TryBuildGrid(const std::vector<PdfLexoraTableRuling>& rulings);
    // At least 55 % of the boundary crossings are drawn by both a vertical and a horizontal ruling.
    static bool HasEnoughIntersections(const PdfLexoraTableGrid& grid);
    // The share of the boundary crossings drawn by both a vertical and a horizontal ruling.
    static double DrawnCrossingShare(const PdfLexoraTableGrid& grid);
    // The connected networks, in the order of their first ruling; each network's rulings in the
    // order a breadth-first search reaches them.
    static std::vector<std::vector<PdfLexoraTableRuling>> BuildComponents(
        const std::vector<PdfLexoraTableRuling>& rulings);
    // The two rulings' boxes touch or overlap within 3 points on both axes.
    static bool AreConnected(const PdfLexoraTableRuling& a, const PdfLexoraTableRuling& b);
    // Joins collinear rulings that overlap or leave a gap of at most 3 points.
    static std::vector<PdfLexoraTableRuling> MergeRulings(const std::vector<PdfLexoraTableRuling>& rulings,
                                                          bool horizontal);
    static bool CanMerge(const PdfLexoraTableRuling& previous, const PdfLexoraTableRuling& current, bool horizontal);
    // The means of the clusters of values that lie within the tolerance of a cluster's mean.
    static std::vector<double> ClusterCoordinates(std::vector<double> values, double tolerance);
    static std::vector<PdfLexoraTableGrid> RemoveNestedGrids(const std::vector<PdfLexoraTableGrid>& grids);

    static bool IsHorizontal(const PdfLexoraTableRuling& ruling);
    // The position across the ruling's length: its y for a horizontal ruling, its x for a vertical one.
    static double CrossCenter(const PdfLexoraTableRuling& ruling, bool horizontal);
};

} // namespace qzo
