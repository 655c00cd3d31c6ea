#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

namespace qzo {

// Takes into a text table the group name set over some of its columns on the line just above its
// header row: a short label without figures, in the header's type, a row's padding above it and
// centred over two or three neighbouring columns other than the first. The label becomes a header
// row of its own over those columns; the other column headers reach up beside it. A table whose
// header row is not the words of its first line, or that has a header of more rows already, stays
// as it is.
class PdfLexoraGroupLabelAttacher
{
public:
    static PdfLexoraTablePtr Attach(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table);
};

} // namespace qzo
