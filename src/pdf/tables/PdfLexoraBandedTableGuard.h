#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTableRuling.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <vector>

namespace qzo {

// Keeps text tables off tables shaded in alternate rows: the bands give such a table its rows and
// columns, and a text table read from the same lines never takes its place.
class PdfLexoraBandedTableGuard
{
public:
    PdfLexoraBandedTableGuard() = delete;

    // The text tables less those that overlap a ruled table whose lines lie, most of them, over a
    // stack of shaded bands of `rulings`.
    static PdfLexoraTableList DropTextTablesOverBands(const PdfLexoraTableList& ruled, const PdfLexoraTableList& text,
                                                      const PdfLexoraTextLineList& lines,
                                                      const std::vector<PdfLexoraTableRuling>& rulings);
};

} // namespace qzo
