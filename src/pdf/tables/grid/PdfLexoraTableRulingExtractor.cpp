/*
 * Collects ruling segments in two passes over the same path list: thin bars and stroked boxes path
 * by path, then the edges of shaded bands, which need the whole list because a band counts only
 * together with a neighbour. A shaded area is unstroked and at least 8 points high, so the first
 * pass takes nothing from it and no path gives rulings in both. Band edges come last in the result
 * and carry their own mark.
 */
#include "pdf/tables/grid/PdfLexoraTableRulingExtractor.h"

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

bool IsFinite(const PdfParserRect& box)
{
    return std::isfinite(box.Left) && std::isfinite(box.Right) && std::isfinite(box.Bottom) && std::isfinite(box.Top);
}

// A shaded area, filled and not stroked, wide and high enough to hold a row of text.
bool IsShadedArea(const PdfParserPath& path)
{
    // Bounds are tested before they are read. Boxes with a coordinate that is not finite stay out,
    // because such a value would break the ordering the sort by top edge relies on.
    if (!path.Bounds || !path.IsFilled || path.IsStroked || !IsFinite(*path.Bounds))
        return false;
    const PdfParserRect& box = *path.Bounds;
    return box.Width() >= 3 * PdfLexoraTableRulingExtractor::MinimumBoxWidth
           && box.Height() >= PdfLexoraTableRulingExtractor::MinimumBoxHeight
           && box.Height() <= box.Width();
}

} // namespace

std::vector<PdfLexoraTableRuling> PdfLexoraTableRulingExtractor::ExtractRulings(const IPdfParserPage& page) const
{
    std::vector<PdfLexoraTableRuling> rulings;
    const std::vector<PdfParserPath> paths = page.Paths();
    for (const PdfParserPath& path : paths)
        AppendRulings(path, rulings);
    AppendShadedBandEdges(paths, rulings);
    return rulings;
}

void PdfLexoraTableRulingExtractor::AppendShadedBandEdges(const std::vector<PdfParserPath>& paths,
                                                          std::vector<PdfLexoraTableRuling>& rulings)
{
    std::vector<PdfParserRect> bands;
    for (const PdfParserPath& path : paths)
        if (IsShadedArea(path))
            bands.push_back(*path.Bounds);
    std::stable_sort(bands.begin(), bands.end(),
                     [](const PdfParserRect& a, const PdfParserRect& b) { return a.Top > b.Top; });
    // Bands of one column of the page, each below the last with at most about a row between them.
    const auto continues = [](const PdfParserRect& upper, const PdfParserRect& lower) {
        // Negative when the lower band reaches into the upper one, which is accepted up to 1.5
        // points. Bands 12 and 10 points high may lie up to 36 points apart. A band drawn twice in
        // one place has a gap of minus its height, so it does not stack on its copy.
        const double gap = upper.Bottom - lower.Top;
        return std::abs(upper.Left - lower.Left) <= BandEdgeTolerance
               && std::abs(upper.Right - lower.Right) <= BandEdgeTolerance && gap >= -BandEdgeTolerance
               && gap <= 3.0 * std::max(upper.Height(), lower.Height());
    };
    std::vector<bool> used(bands.size(), false);
    for (std::size_t first = 0; first < bands.size(); ++first) {
        if (used[first])
            continue;
        std::vector<std::size_t> stack{first};
        for (std::size_t next = first + 1; next < bands.size(); ++next) {
            // Comparing with the last band taken lets the stack run down the page; a band of
            // another column that sorts in between is passed over without ending it.
            if (!used[next] && continues(bands[stack.back()], bands[next]))
                stack.push_back(next);
        }
        if (stack.size() < MinimumShadedBands)
            continue;
        for (std::size_t index : stack) {
            // Keeps a stack that starts lower down from adding the same edges again.
            used[index] = true;
            const PdfParserRect& band = bands[index];
            for (const double y : {band.Top, band.Bottom}) {
                PdfLexoraTableRuling edge = PdfLexoraTableRuling::FromPoints(band.Left, y, band.Right, y);
                edge.IsBandEdge = true;
                rulings.push_back(edge);
            }
        }
    }
}

void PdfLexoraTableRulingExtractor::AppendRulings(const PdfParserPath& path, std::vector<PdfLexoraTableRuling>& rulings)
{
    if (!path.Bounds)
        return;
    const PdfParserRect& box = *path.Bounds;
    // A box with a coordinate that is not a number has no place on the page.
    if (!std::isfinite(box.Left) || !std::isfinite(box.Right) || !std::isfinite(box.Bottom) || !std::isfinite(box.Top))
        return;
    const double width = box.Width();
    const double height = box.Height();
    if (width < MinimumLength && height < MinimumLength)
        return;
    // A length of at least 8 rules out a thickness of at most 3, so no box passes both thin tests.
    // A line of height 0 passes this one.
    if (height <= MaximumThickness && width >= MinimumLength) {
        rulings.push_back(PdfLexoraTableRuling::FromPoints(box.Left, box.CenterY(), box.Right, box.CenterY()));
        return;
    }
    if (width <= MaximumThickness && height >= MinimumLength) {
        rulings.push_back(PdfLexoraTableRuling::FromPoints(box.CenterX(), box.Bottom, box.CenterX(), box.Top));
        return;
    }
    if (path.IsStroked && width >= MinimumBoxWidth && height >= MinimumBoxHeight) {
        rulings.push_back(PdfLexoraTableRuling::FromPoints(box.Left, box.Top, box.Right, box.Top));
        rulings.push_back(PdfLexoraTableRuling::FromPoints(box.Left, box.Bottom, box.Right, box.Bottom));
        rulings.push_back(PdfLexoraTableRuling::FromPoints(box.Left, box.Bottom, box.Left, box.Top));
        rulings.push_back(PdfLexoraTableRuling::FromPoints(box.Right, box.Bottom, box.Right, box.Top));
    }
}

} // namespace qzo
