#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

namespace qzo {

// Gives a wrapped column header back its last line where a text table took that line in as the
// start of its first body row: the line under the header's lines (the table's first lines, whose
// words the header rows hold), set bold throughout as they are and only a cell's leading below
// them (rows stand a padding more apart), whose words begin one cell of the first body row. The
// line ends the label nearest above in that cell's column, and the body cell keeps the rest.
class PdfLexoraHeaderLastLineLifter
{
public:
    static PdfLexoraTablePtr Lift(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table);
};

} // namespace qzo
