#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

namespace qzo {

// Sets the header rows of a text table from the weight of their type: where a table's first rows
// are set in bold throughout and its body is not, those rows are its header, whatever the
// detector that built the table took for a header (no header at all, a header that ends a row
// too early, or a first body row taken into it). The rows are found again among the page lines
// of the table's range, top to bottom: a row is the run of lines that holds exactly its words.
// A table whose rows cannot be read back from its lines, whose body is bold as often as not, or
// whose header cells reach down into the rows that stay in the body, stays as it is.
class PdfLexoraHeaderWeightBand
{
public:
    static PdfLexoraTablePtr Mark(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table);
};

} // namespace qzo
