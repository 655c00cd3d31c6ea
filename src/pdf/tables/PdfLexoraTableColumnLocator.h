#pragma once

#include "pdf/tables/PdfLexoraTableColumn.h"

namespace qzo {

// Finds the column interval that holds an x position.
class PdfLexoraTableColumnLocator
{
public:
    // The first interval holding x (both ends inclusive); else the one whose centre is nearest,
    // the earlier one on equal distances; 0 for an empty list.
    static int FindColumnIndex(double x, const PdfLexoraTableColumnList& columns);
};

} // namespace qzo
