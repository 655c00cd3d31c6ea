/*
 * Builds a graph of pairwise reading precedences over the page elements and reads it out in
 * topological order. Order drops what has no position, asks IsBefore about each pair in both
 * directions, and releases an element once its recorded predecessors are out.
 * CompareSpatialFallback picks among the released elements and also places those that a cycle
 * holds back. Y grows upwards, so a larger CenterY or Top lies higher on the page.
 */
#include "pdf/layout/PdfLexoraPageSpatialOrderer.h"

#include "pdf/layout/PdfLexoraLayoutGeometry.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <algorithm>
#include <cmath>

namespace qzo {

bool PdfLexoraPageSpatialOrderer::SharesHorizontalBand(const PdfLexoraPageLayoutElement& a,
                                                       const PdfLexoraPageLayoutElement& b)
{
    return PdfLexoraLayoutGeometry::SharesBand(a.Top(), a.Bottom(), a.Height(), b.Top(), b.Bottom(), b.Height(), 0.38);
}

// The margin keeps small baseline differences from counting as above: at a median line height of
// 12 the centres must differ by more than 3.6, and for very small heights the limit stays at 2.
bool PdfLexoraPageSpatialOrderer::IsAbove(const PdfLexoraPageLayoutElement& a, const PdfLexoraPageLayoutElement& b,
                                          double medianLineHeight)
{
    return a.CenterY() > b.CenterY() + std::max(2.0, 0.3 * medianLineHeight);
}

// For elements on different bands that barely overlap sideways, a may end at most 42 units above
// b's top at a line height of 12, and may start at most 12 units to the right of b.
bool PdfLexoraPageSpatialOrderer::IsBefore(const PdfLexoraPageLayoutElement& a, const PdfLexoraPageLayoutElement& b,
                                           double medianLineHeight)
{
    // On one band only Left decides; starts within 1 unit of each other give no precedence in
    // either direction.
    if (SharesHorizontalBand(a, b))
        return b.Left() > a.Left() + 1.0;
    if (!IsAbove(a, b, medianLineHeight))
        return false;
    const double overlap =
        PdfLexoraLayoutGeometry::CalculateHorizontalOverlap(a.Left(), a.Right(), b.Left(), b.Right());
    // The overlap is measured against the narrower element: widths of 200 and 50 need 6 units. The
    // floor of 1 keeps a zero width from bringing the limit down to zero.
    if (overlap >= 0.12 * std::max(1.0, std::min(a.Width(), b.Width())))
        return true; // stacked in one column
    // Not stacked: b must start close below a and not far to its right.
    return std::max(0.0, a.Bottom() - b.Top()) <= std::max(18.0, 3.5 * medianLineHeight)
           && a.Left() <= b.Left() + std::max(12.0, medianLineHeight);
}

int PdfLexoraPageSpatialOrderer::CompareSpatialFallback(const PdfLexoraPageLayoutElementPtr& a,
                                                        const PdfLexoraPageLayoutElementPtr& b)
{
    if (!a || !b)
        return a ? -1 : (b ? 1 : 0);
    const int order = SharesHorizontalBand(*a, *b)
                          ? PdfLexoraNumerics::CompareDoubles(a->Left(), b->Left())
                          : PdfLexoraLayoutGeometry::CompareTopDownLeftToRight(a->Top(), a->Left(), b->Top(), b->Left());
    return order != 0 ? order : PdfLexoraLayoutGeometry::CompareKeys(a->SourceIndex(), b->SourceIndex());
}

PdfLexoraPageLayoutElementList PdfLexoraPageSpatialOrderer::Order(const PdfLexoraPageLayoutElementList& elements,
                                                                  double medianLineHeight) const
{
    PdfLexoraPageLayoutElementList positioned;
    for (const PdfLexoraPageLayoutElementPtr& element : elements) {
        if (element && element->HasPosition())
            positioned.push_back(element);
    }
    const std::size_t count = positioned.size();
    if (count < 2)
        return positioned;

    // successors[i] lists what must follow i, and inDegree[i] counts what is still due before it.
    // Both hold indexes into positioned, not into elements.
    std::vector<std::vector<std::size_t>> successors(count);
    std::vector<std::size_t> inDegree(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            const bool iFirst = IsBefore(*positioned[i], *positioned[j], medianLineHeight);
            const bool jFirst = IsBefore(*positioned[j], *positioned[i], medianLineHeight);
            // Without a one-way answer the pair gets no edge; other edges or the fallback settle
            // its order.
            if (iFirst == jFirst)
                continue;
            const std::size_t before = iFirst ? i : j;
            const std::size_t after = iFirst ? j : i;
            successors[before].push_back(after);
            ++inDegree[after];
        }
    }

    const auto byFallback = [&](std::size_t x, std::size_t y) {
        return CompareSpatialFallback(positioned[x], positioned[y]) < 0;
    };
    std::vector<std::size_t> ready;
    for (std::size_t i = 0; i < count; ++i) {
        if (inDegree[i] == 0)
            ready.push_back(i);
    }
    std::stable_sort(ready.begin(), ready.end(), byFallback);

    PdfLexoraPageLayoutElementList ordered;
    ordered.reserve(count);
    std::vector<bool> placed(count, false);
    while (!ready.empty()) {
        const std::size_t next = ready.front();
        ready.erase(ready.begin());
        ordered.push_back(positioned[next]);
        placed[next] = true;
        std::vector<std::size_t> following = successors[next];
        std::stable_sort(following.begin(), following.end(), byFallback);
        for (const std::size_t successor : following) {
            // A pair adds at most one edge, so the count reaches zero once and no element is
            // queued twice.
            if (--inDegree[successor] == 0)
                ready.push_back(successor);
        }
        // A newly released element may belong ahead of those already waiting, so the queue is
        // sorted again before the next front is taken.
        std::stable_sort(ready.begin(), ready.end(), byFallback);
    }

    if (ordered.size() < count) {
        // The precedences form a cycle: the elements left over follow in fallback order.
        std::vector<std::size_t> rest;
        for (std::size_t i = 0; i < count; ++i) {
            if (!placed[i])
                rest.push_back(i);
        }
        std::stable_sort(rest.begin(), rest.end(), byFallback);
        for (const std::size_t index : rest)
            ordered.push_back(positioned[index]);
    }
    return ordered;
}

} // namespace qzo
