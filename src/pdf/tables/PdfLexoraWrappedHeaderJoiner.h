#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

namespace qzo {

// Joins the second line of wrapped column headers to the headers it continues: where a text
// table's header row is a line set only a cell's leading below the header line above it (not a
// row's padding), and each of its texts stands in a column whose header above is one label of its
// own, each text ends that label's cell ("Spend" over "(USD)" is "Spend (USD)"), and the row goes.
// Header rows that are not one line of the page each, lines under group names over several
// columns, and a line of another weight under a header line set bold, stay as they are.
class PdfLexoraWrappedHeaderJoiner
{
public:
    static PdfLexoraTablePtr Join(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table);
};

} // namespace qzo
