#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/model/PdfLexoraWord.h"

#include <QStringList>

#include <cstddef>
#include <vector>

namespace qzo {

// Finds the words of a table's rows among the page lines the table was read from, for the stages
// that join rows or columns after the cells were made: a joined cell is read from its words
// again, so that a cell that took in two columns keeps each column's lines together.
class PdfLexoraTableRowWords
{
public:
    PdfLexoraTableRowWords() = delete;

    // The baseline of each row's first line among the table's lines: the first line at or after
    // the previous row's that holds the first word of every filled cell of the row, or else the
    // first that holds the first word of its first filled cell (a wrapped cell of the row above
    // may spell it too). Empty when a row is not found.
    static std::vector<double> FindRowBaselines(const PdfLexoraTable& table, const PdfLexoraTextLineList& lines);

    // The baseline of each row's first line: the first line after the previous row's that holds the
    // first words of at least half of the row's filled cells, since a cell's first word may also
    // stand in a wrapped line of another cell above. Empty when a row is not found.
    static std::vector<double> FindRowStartBaselines(const PdfLexoraTable& table, const PdfLexoraTextLineList& lines);

    // The words of each cell of row `row`: the words of the table's lines from the row's baseline
    // down to the next row's (exclusive), each cell's words taken in its order from the leftmost
    // of them that spell it. Empty when the cells do not spell exactly those words, or the
    // baselines do not match the rows.
    static std::vector<std::vector<PdfLexoraWord>> FindCellWords(const PdfLexoraTable& table, std::size_t row,
                                                                 const PdfLexoraTextLineList& lines,
                                                                 const std::vector<double>& baselines);

    // The words of each cell of `row` when the one line `line`, read left to right, spells the
    // row's cells in order (spaces aside); covered cells take no words. Empty when it does not.
    static std::vector<std::vector<PdfLexoraWord>> SplitLineByCells(const PdfLexoraTextLine& line,
                                                                    const PdfLexoraTableRow& row);

    // The words of the texts, split at white space, in sorted order: cells and lines that spell
    // the same words, in whatever order or cut, give equal lists.
    static QStringList SortedWords(const QStringList& texts);
};

} // namespace qzo
