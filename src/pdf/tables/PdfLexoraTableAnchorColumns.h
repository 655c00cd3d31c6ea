#pragma once

#include "pdf/tables/PdfLexoraTableColumn.h"

#include <vector>

namespace qzo {

// Columns around left-to-right anchor positions: each boundary falls halfway between two
// neighbouring anchors, the outer ones at `left` and `right`. No anchors give no columns; callers
// drop the columns too narrow for their purpose.
class PdfLexoraTableAnchorColumns
{
public:
    static PdfLexoraTableColumnList Create(const std::vector<double>& anchors, double left, double right);
};

} // namespace qzo
