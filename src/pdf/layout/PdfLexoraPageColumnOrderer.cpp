/*
 * Sorts a page's elements into column text, embedded tables and images, and leftovers above,
 * across or below the columns, then writes them out group by group. Narrow text is clustered by
 * left edge; clusters that pass the tests on line count, number and spacing become the columns,
 * and tables or images that fit one join it. A set of raw element pointers records what already
 * belongs to a column and keeps it out of the leftovers. Y grows upward, so a top is the larger
 * value. The output is filled only after the last check has passed.
 */
#include "pdf/layout/PdfLexoraPageColumnOrderer.h"

#include "pdf/layout/PdfLexoraLayoutGeometry.h"
#include "pdf/layout/PdfLexoraPageLayoutElementPhysicalComparer.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qzo {

// Uses the mean of the left edges, not the smallest, so one indented block moves the column only a
// little: 72, 72 and 90 give 78.
double PdfLexoraPageColumnOrderer::ColumnCluster::Left() const
{
    if (Elements.empty())
        return 0.0;
    double sum = 0.0;
    for (const PdfLexoraPageLayoutElementPtr& element : Elements)
        sum += element->Left();
    return sum / static_cast<double>(Elements.size());
}

// Takes the furthest right edge, so short blocks do not narrow the column.
double PdfLexoraPageColumnOrderer::ColumnCluster::Right() const
{
    if (Elements.empty())
        return 0.0;
    double right = Elements.front()->Right();
    for (const PdfLexoraPageLayoutElementPtr& element : Elements)
        right = std::max(right, element->Right());
    return right;
}

std::size_t PdfLexoraPageColumnOrderer::ColumnCluster::LineCount() const
{
    std::size_t count = 0;
    for (const PdfLexoraPageLayoutElementPtr& element : Elements)
        count += element->Lines().size();
    return count;
}

double PdfLexoraPageColumnOrderer::ColumnPlacement::Width() const
{
    return std::max(1.0, Right - Left);
}

double PdfLexoraPageColumnOrderer::ColumnPlacement::Center() const
{
    return (Left + Right) / 2.0;
}

bool PdfLexoraPageColumnOrderer::TryOrderByColumns(const PdfLexoraPageLayoutElementList& elements,
                                                   double pageWidth, double medianLineHeight,
                                                   PdfLexoraPageLayoutElementList& ordered) const
{
    ordered.clear();
    const double h = medianLineHeight;
    // The negated comparison declines a NaN width as well as a zero or negative one.
    if (!(pageWidth > 0.0) || elements.size() < 4)
        return false;

    PdfLexoraPageLayoutElementList narrow;
    for (const PdfLexoraPageLayoutElementPtr& element : elements) {
        // On a page 600 wide, text up to 384 wide can form columns; wider text, such as a heading
        // over both columns, stays out of the clusters and is placed with the leftovers.
        if (element && element->Kind() == PdfLexoraPageLayoutElementKind::Text && element->Width() > 0.0
            && element->Width() <= 0.64 * pageWidth)
            narrow.push_back(element);
    }
    if (narrow.size() < 2)
        return false;

    std::vector<ColumnCluster> columns;
    for (ColumnCluster& cluster : BuildColumnClusters(narrow, std::max(18.0, 3.2 * h))) {
        // A cluster of one or two lines is no column. Its elements never enter the set, so they
        // are placed above, across or below instead of being lost.
        if (cluster.LineCount() > 2)
            columns.push_back(std::move(cluster));
    }
    std::stable_sort(columns.begin(), columns.end(), [](const ColumnCluster& a, const ColumnCluster& b) {
        return PdfLexoraNumerics::IsLess(a.Left(), b.Left());
    });
    if (columns.size() != 2 && columns.size() != 3)
        return false;
    // Neighbouring left edges must be 120 apart on a page 600 wide; on one 300 wide the floor of
    // 72 applies, since a fifth would be only 60.
    const double minColumnDistance = std::max(72.0, 0.2 * pageWidth);
    for (std::size_t i = 1; i < columns.size(); ++i) {
        if (!(columns[i].Left() >= columns[i - 1].Left() + minColumnDistance))
            return false;
    }

    ElementSet set;
    double top = -std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    for (const ColumnCluster& column : columns) {
        for (const PdfLexoraPageLayoutElementPtr& element : column.Elements) {
            set.insert(element.get());
            top = std::max(top, element->Top());
            bottom = std::min(bottom, element->Bottom());
        }
    }
    // Must run before the split below: a table or image it adds to the set would otherwise count
    // as stray. The band from top to bottom stays that of the text alone.
    AssignEmbeddedElementsToColumns(columns, elements, set, top, bottom, h);

    PdfLexoraPageLayoutElementList above;
    PdfLexoraPageLayoutElementList stray;
    PdfLexoraPageLayoutElementList below;
    for (const PdfLexoraPageLayoutElementPtr& element : elements) {
        if (!element || set.count(element.get()) != 0)
            continue;
        // With top 700, bottom 100 and h 10, a center at 715 is above, one at 85 below and one at
        // 400 stray.
        if (element->CenterY() > top + h)
            above.push_back(element);
        else if (element->CenterY() < bottom - h)
            below.push_back(element);
        else
            stray.push_back(element); // lies across the columns' band
    }
    // One stray element is tolerated, or a quarter of the column elements if that is more: 7
    // elements allow 1, 12 allow 3.
    const std::size_t strayLimit = std::max<std::size_t>(1, set.size() / 4);
    if (stray.size() > strayLimit)
        return false;

    const PdfLexoraPageLayoutElementPhysicalComparer physical;
    // Each part is sorted on its own. One sort over the whole page would compare elements of
    // different columns on the same band and interleave the columns.
    auto appendSorted = [&](PdfLexoraPageLayoutElementList part) {
        std::stable_sort(part.begin(), part.end(), physical);
        ordered.insert(ordered.end(), part.begin(), part.end());
    };
    appendSorted(std::move(above));
    for (ColumnCluster& column : columns)
        appendSorted(std::move(column.Elements));
    appendSorted(std::move(stray));
    appendSorted(std::move(below));
    return true;
}

// Puts each element into the nearest cluster within the tolerance, or into a new one. The mean
// moves as a cluster grows: with tolerance 32, lefts 72 and 90 give 81, so 110 still joins at
// distance 29. Elements must not be null.
std::vector<PdfLexoraPageColumnOrderer::ColumnCluster> PdfLexoraPageColumnOrderer::BuildColumnClusters(
    const PdfLexoraPageLayoutElementList& elements, double tolerance)
{
    PdfLexoraPageLayoutElementList byLeft = elements;
    std::stable_sort(byLeft.begin(), byLeft.end(), [](const auto& a, const auto& b) {
        return PdfLexoraNumerics::IsLess(a->Left(), b->Left());
    });

    std::vector<ColumnCluster> clusters;
    for (const PdfLexoraPageLayoutElementPtr& element : byLeft) {
        // The value clusters.size() stands for no match yet. On equal distances the earlier
        // cluster keeps the element.
        std::size_t chosen = clusters.size();
        double chosenDistance = 0.0;
        for (std::size_t c = 0; c < clusters.size(); ++c) {
            const double distance = std::abs(clusters[c].Left() - element->Left());
            if (distance <= tolerance && (chosen == clusters.size() || distance < chosenDistance)) {
                chosen = c;
                chosenDistance = distance;
            }
        }
        if (chosen == clusters.size())
            clusters.emplace_back();
        clusters[chosen].Elements.push_back(element);
    }
    return clusters;
}

void PdfLexoraPageColumnOrderer::AssignEmbeddedElementsToColumns(std::vector<ColumnCluster>& columns,
                                                                 const PdfLexoraPageLayoutElementList& elements,
                                                                 ElementSet& set, double top, double bottom,
                                                                 double medianLineHeight)
{
    const double pad = std::max(4.0, medianLineHeight);
    // Column edges are captured before anything is added, so a table that joins a column does not
    // change the fit of later elements.
    std::vector<ColumnPlacement> placements;
    for (std::size_t c = 0; c < columns.size(); ++c)
        placements.push_back({c, columns[c].Left(), columns[c].Right()});

    for (const PdfLexoraPageLayoutElementPtr& element : elements) {
        if (!element || set.count(element.get()) != 0 || element->Kind() == PdfLexoraPageLayoutElementKind::Text
            || !element->HasPosition() || !(element->Width() > 0.0))
            continue;
        const double centerY = element->CenterY();
        if (!(centerY >= bottom - pad && centerY <= top + pad))
            continue;

        const ColumnPlacement* best = nullptr;
        double bestRatio = 0.0;
        double bestDistance = 0.0;
        for (const ColumnPlacement& placement : placements) {
            // A column 200 wide accepts elements up to 270 wide; a wider one is left for the split
            // into above, stray and below.
            if (!(element->Width() <= 1.35 * placement.Width()))
                continue;
            const double ratio = PdfLexoraLayoutGeometry::CalculateHorizontalOverlap(
                                     placement.Left, placement.Right, element->Left(), element->Right())
                                 / std::max(1.0, element->Width());
            if (!(ratio >= 0.6))
                continue;
            const double distance = std::abs(placement.Center() - (element->Left() + element->Right()) / 2.0);
            // The larger overlap share wins, and an exact tie goes to the nearer center. If that
            // ties too, the column further left stays chosen.
            if (!best || ratio > bestRatio || (ratio == bestRatio && distance < bestDistance)) {
                best = &placement;
                bestRatio = ratio;
                bestDistance = distance;
            }
        }
        if (best) {
            columns[best->Cluster].Elements.push_back(element);
            set.insert(element.get());
        }
    }
}

} // namespace qzo
