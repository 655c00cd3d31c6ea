#pragma once

#include "pdf/model/PdfLexoraImage.h"
#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace qzo {

enum class PdfLexoraPageLayoutElementKind { Text = 0, Table = 1, Image = 2 };

class PdfLexoraPageLayoutElement;
using PdfLexoraPageLayoutElementPtr = std::shared_ptr<const PdfLexoraPageLayoutElement>;
using PdfLexoraPageLayoutElementList = std::vector<PdfLexoraPageLayoutElementPtr>;

// One piece of a converted page in reading order: a text block, a table or an image.
// Elements are shared, immutable objects; the orderers tell them apart by identity.
class PdfLexoraPageLayoutElement
{
public:
    PdfLexoraPageLayoutElement(PdfLexoraPageLayoutElementKind kind, PdfLexoraTextLineList lines,
                               PdfLexoraTablePtr table, std::optional<PdfLexoraImage> image, double left,
                               double right, double top, double bottom, qint32 sourceIndex, bool hasPosition);

    // Bounds from the positioned lines (largest right edge of their words); no position and zero
    // bounds when none of the lines has one.
    static PdfLexoraPageLayoutElementPtr Create(PdfLexoraPageLayoutElementKind kind, PdfLexoraTextLineList lines,
                                                PdfLexoraTablePtr table, std::optional<PdfLexoraImage> image,
                                                qint32 sourceIndex);
    // An image element; its order key 2147483647 - max(0, Number) puts images after text and tables.
    static PdfLexoraPageLayoutElementPtr CreateImage(const PdfLexoraImage& image);

    // Text block: its lines in physical order; table: the page lines of its range; image: none.
    const PdfLexoraTextLineList& Lines() const { return m_lines; }
    const PdfLexoraTablePtr& Table() const { return m_table; }
    const std::optional<PdfLexoraImage>& Image() const { return m_image; }
    double Left() const { return m_left; }
    double Right() const { return m_right; }
    double Top() const { return m_top; }
    double Bottom() const { return m_bottom; }
    PdfLexoraPageLayoutElementKind Kind() const { return m_kind; }
    qint32 SourceIndex() const { return m_sourceIndex; }
    bool HasPosition() const { return m_hasPosition; }

    double CenterY() const { return (m_top + m_bottom) / 2.0; }
    double Width() const { return std::max(0.0, m_right - m_left); }
    double Height() const { return std::max(0.0, m_top - m_bottom); }

private:
    PdfLexoraPageLayoutElementKind m_kind;
    PdfLexoraTextLineList m_lines;
    PdfLexoraTablePtr m_table;
    std::optional<PdfLexoraImage> m_image;
    double m_left;
    double m_right;
    double m_top;
    double m_bottom;
    qint32 m_sourceIndex;
    bool m_hasPosition;
};

} // namespace qzo
