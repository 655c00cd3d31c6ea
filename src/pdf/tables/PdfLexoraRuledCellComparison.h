#pragma once

#include "pdf/model/PdfLexoraTable.h"

namespace qzo {

// Compares a text table with a ruled table read from the same lines, cell by cell: whether the
// text table cut or glued the cells the rulings draw, and the header rows it takes from them.
class PdfLexoraRuledCellComparison
{
public:
    PdfLexoraRuledCellComparison() = delete;

    // A header cell of the text table holds two or more whole header cells of the ruled table, in
    // their order: the text table lost a column header that the rulings keep.
    static bool GluesHeaderCellsOf(const PdfLexoraTable& textTable, const PdfLexoraTable& ruledTable);
    // At least two cells of several words of the ruled table, drawn whole inside their rulings,
    // stand in no single cell of the text table (their words parted between two of its cells):
    // the text table cut through drawn cells.
    static bool CutsCellsOf(const PdfLexoraTable& textTable, const PdfLexoraTable& ruledTable);
    // Body cells of the text table in two rows or more each hold, in order, two or more
    // neighbouring filled cells of one ruled row, at least two of them single figures or codes:
    // the text table glued columns of values that the ruled table keeps apart (a wrapped label
    // read as columns never splits into two values).
    static bool GluesValueCellsOf(const PdfLexoraTable& textTable, const PdfLexoraTable& ruledTable);
    // A text table that takes a ruled table's place heads its rows as the rules do: where the
    // ruled table's header rows (a rule under them) hold the words of the text table's first rows,
    // however the two spread them over their cells, and the text table heads fewer rows, those
    // rows are its header. Otherwise the text table as it is.
    static PdfLexoraTablePtr WithRuledHeader(const PdfLexoraTablePtr& text, const PdfLexoraTable& ruled);
};

} // namespace qzo
