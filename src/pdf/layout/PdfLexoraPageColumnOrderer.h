#pragma once

#include "pdf/layout/PdfLexoraPageLayoutElement.h"

#include <unordered_set>
#include <vector>

namespace qzo {

// Reads pages set in two or three text columns column by column: what lies above the columns,
// then each column left to right with the tables and images inside it, then the few elements
// lying across the columns, then what lies below. Declines pages that are not clean column
// pages, so that the spatial order applies. Holds no state.
class PdfLexoraPageColumnOrderer
{
public:
    // On false `ordered` is empty.
    bool TryOrderByColumns(const PdfLexoraPageLayoutElementList& elements, double pageWidth,
                           double medianLineHeight, PdfLexoraPageLayoutElementList& ordered) const;

private:
    using ElementSet = std::unordered_set<const PdfLexoraPageLayoutElement*>;

    struct ColumnCluster
    {
        PdfLexoraPageLayoutElementList Elements;

        double Left() const;
        double Right() const;
        std::size_t LineCount() const;
    };

    struct ColumnPlacement
    {
        std::size_t Cluster = 0;
        double Left = 0.0;
        double Right = 0.0;

        double Width() const;
        double Center() const;
    };

    static std::vector<ColumnCluster> BuildColumnClusters(const PdfLexoraPageLayoutElementList& elements,
                                                          double tolerance);
    static void AssignEmbeddedElementsToColumns(std::vector<ColumnCluster>& columns,
                                                const PdfLexoraPageLayoutElementList& elements, ElementSet& set,
                                                double top, double bottom, double medianLineHeight);
};

} // namespace qzo
