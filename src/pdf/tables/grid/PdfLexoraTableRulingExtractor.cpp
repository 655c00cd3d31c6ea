#include "pdf/tables/grid/PdfLexoraTableRulingExtractor.h"

#include <cmath>

namespace qzo {

std::vector<PdfLexoraTableRuling> PdfLexoraTableRulingExtractor::ExtractRulings(const IPdfParserPage& page) const
{
    std::vector<PdfLexoraTableRuling> rulings;
    for (const PdfParserPath& path : page.Paths())
        AppendRulings(path, rulings);
    return rulings;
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
