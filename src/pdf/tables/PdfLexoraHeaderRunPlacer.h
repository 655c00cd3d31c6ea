#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

namespace qzo {

// Lays a text table's one-line header row out anew over the columns its body words occupy. The
// header line falls into runs of words (parted by gaps wider than the line's height): one run
// per column header. A run goes to the column whose body words it overlaps most; a run over no
// body words (a short header set flush left over figures set flush right) goes to the first
// column on its right, the one it stands over. Runs that land in one column share its cell.
// Where a column's place is unknown (no body row lies on one line the table can read back) or
// the header line is not the header row, the table stays as it is.
class PdfLexoraHeaderRunPlacer
{
public:
    static PdfLexoraTablePtr Place(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table);
};

} // namespace qzo
