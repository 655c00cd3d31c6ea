#pragma once

#include "pdf/model/PdfLexoraTable.h"

namespace qzo {

// Takes the first row of a text table without a header row for its header when the row reads as
// the columns' labels set over their values: each of its cells is a short label without a figure,
// no label recurs among the body cells of its column, and under one label at least the body holds
// figures (amounts, counts, dates) in nearly every row. A header set in the type of the body has
// no other sign once the lines are read; a table whose first row holds a figure, or whose body
// holds no column of figures, stays as it is.
class PdfLexoraLabelRowHeader
{
public:
    static PdfLexoraTablePtr Mark(const PdfLexoraTablePtr& table);
};

} // namespace qzo
