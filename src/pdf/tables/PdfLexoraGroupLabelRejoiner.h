#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

namespace qzo {

// Joins a group name that a text table's detector cut word by word over the columns it heads
// ("Measured | values" over "Min | Max"): in a header row that is one line of the page, two
// neighbouring cells whose words stand no more than a word space apart (one character of their
// font and a half) are one label when the header row under them (past the rows they reach down
// over) labels the columns of both.
// The first cell takes both texts and spans both cells' columns. Labels over no sub-labels stay
// apart, whatever their gap: in a tight header two column labels may stand a word space apart.
class PdfLexoraGroupLabelRejoiner
{
public:
    static PdfLexoraTablePtr Join(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table);
};

} // namespace qzo
