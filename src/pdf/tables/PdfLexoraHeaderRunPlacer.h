#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

namespace qzo {

// Lays a text table's header rows anew over the columns its body words occupy, when each header
// row is one line of the page (a wrapped header or a group name over some columns takes one row
// per line). Each line falls into runs of words parted by more than a word space of their font:
// one run per column header. A run goes to the column whose body words it overlaps most; a run
// over no body words (a short header set flush left over figures set flush right) goes to the
// first column on its right, the one it stands over. Runs that land in one column share its
// cell; a run over the body words of several columns that no other run of its line heads spans
// them. Where a column's place is unknown (no body row lies on one line the table can read back)
// or the header rows do not hold the lines' words, the table stays as it is.
class PdfLexoraHeaderRunPlacer
{
public:
    static PdfLexoraTablePtr Place(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table);
};

} // namespace qzo
