#pragma once

#include "pdf/model/PdfLexoraTableRow.h"
#include "pdf/model/PdfLexoraWord.h"
#include "pdf/tables/PdfLexoraTableColumn.h"
#include "pdf/tables/PdfLexoraTableTextRow.h"

#include <QString>

#include <vector>

namespace qzo {

// Sends every word of one visual table row to a column and builds the row's cells.
class PdfLexoraTableCellAssigner
{
public:
    PdfLexoraTableCellAssigner() = default;

    // One cell per column, in column order, spans 1, nothing covered, not a header row. A row
    // with words needs at least one column: an empty column list then throws
    // std::invalid_argument rather than losing the words.
    PdfLexoraTableRow CreateRow(const PdfLexoraTableTextRow& row, const PdfLexoraTableColumnList& columns) const;

    // The column that overlaps the word most; overlaps within 0.1 of each other tie, and the
    // nearer column centre wins a tie. A word overlapping no column goes where its centre
    // points. 0 for an empty list.
    static int FindBestColumnIndex(const PdfLexoraWord& word, const PdfLexoraTableColumnList& columns);

    // The column of each of one line's words (in the given order): each word's best column,
    // except that words a word space apart (no wider than a character of theirs and than the
    // line's narrowest gap by a quarter) stay in one cell, the one their run overlaps most.
    static std::vector<int> PlaceLineWords(const std::vector<PdfLexoraWord>& words,
                                           const PdfLexoraTableColumnList& columns);

    // The words of one cell, in any order, read top to bottom and left to right as one line of
    // text; the empty text for no words.
    static QString BuildCellText(const std::vector<PdfLexoraWord>& words);
};

} // namespace qzo
