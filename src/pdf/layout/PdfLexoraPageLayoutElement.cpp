/*
 * Builds the immutable elements that the planner and orderers share, settling the bounds once at
 * creation. Text blocks and tables get the box around their positioned lines, images get the box
 * they carry, and both fall back to zero bounds with the position flag off. Callers therefore have
 * to test that flag before they read a bound as a place on the page.
 */
#include "pdf/layout/PdfLexoraPageLayoutElement.h"

#include <limits>

namespace qzo {

// Stores the bounds as given, without comparing them with the lines or the image.
PdfLexoraPageLayoutElement::PdfLexoraPageLayoutElement(PdfLexoraPageLayoutElementKind kind,
                                                       PdfLexoraTextLineList lines, PdfLexoraTablePtr table,
                                                       std::optional<PdfLexoraImage> image, double left,
                                                       double right, double top, double bottom,
                                                       qint32 sourceIndex, bool hasPosition)
    : m_kind(kind)
    , m_lines(std::move(lines))
    , m_table(std::move(table))
    , m_image(std::move(image))
    , m_left(left)
    , m_right(right)
    , m_top(top)
    , m_bottom(bottom)
    , m_sourceIndex(sourceIndex)
    , m_hasPosition(hasPosition)
{
}

PdfLexoraPageLayoutElementPtr PdfLexoraPageLayoutElement::Create(PdfLexoraPageLayoutElementKind kind,
                                                                 PdfLexoraTextLineList lines,
                                                                 PdfLexoraTablePtr table,
                                                                 std::optional<PdfLexoraImage> image,
                                                                 qint32 sourceIndex)
{
    bool hasPosition = false;
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    // Missing or unpositioned lines do not affect the bounds, yet they stay in the element's line
    // list.
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line || !line->HasPosition())
            continue;
        const double lineRight = line->RightEdge();
        // The first positioned line sets all four bounds. Taking the minimum against the initial
        // zeros would pin left and bottom to 0 for lines with positive coordinates.
        if (!hasPosition) {
            left = line->Left();
            right = lineRight;
            top = line->Top();
            bottom = line->Bottom();
            hasPosition = true;
            continue;
        }
        left = std::min(left, line->Left());
        right = std::max(right, lineRight);
        top = std::max(top, line->Top());
        bottom = std::min(bottom, line->Bottom());
    }
    // The lines may be moved only here, after the loop has finished reading them.
    return std::make_shared<const PdfLexoraPageLayoutElement>(kind, std::move(lines), std::move(table),
                                                              std::move(image), left, right, top, bottom,
                                                              sourceIndex, hasPosition);
}

PdfLexoraPageLayoutElementPtr PdfLexoraPageLayoutElement::CreateImage(const PdfLexoraImage& image)
{
    // A negative Number counts as 0, which keeps the subtraction from overflowing: -1 gives
    // 2147483647, as 0 does.
    const qint32 sourceIndex = std::numeric_limits<qint32>::max() - std::max<qint32>(0, image.Number);
    const bool hasPosition = image.HasPosition;
    return std::make_shared<const PdfLexoraPageLayoutElement>(
        PdfLexoraPageLayoutElementKind::Image, PdfLexoraTextLineList{}, nullptr, image,
        hasPosition ? image.Left : 0.0, hasPosition ? image.Right : 0.0, hasPosition ? image.Top : 0.0,
        hasPosition ? image.Bottom : 0.0, sourceIndex, hasPosition);
}

} // namespace qzo
