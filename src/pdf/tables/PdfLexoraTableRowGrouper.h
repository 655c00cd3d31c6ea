#pragma once

#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/tables/PdfLexoraTableColumn.h"
#include "pdf/tables/PdfLexoraTableTextRow.h"

#include <vector>

namespace qzo {

// Splits the lines of a table region into visual rows: a row spans several lines when the text
// of a cell wraps onto a line of its own.
class PdfLexoraTableRowGrouper
{
public:
    PdfLexoraTableRowGrouper() = default;

    // What becomes of two lines that touch (the gap between them at most a fifth of a line): by
    // default they share a row; set solid, the lines of a table touch from row to row, and then a
    // line a whole line height further down is weighed by its columns like any other. Where the
    // lines' boxes are taller than their pitch, lines touch all through and rows are told apart by
    // the pitch alone: a line opens a row where it lies further below the line above than the
    // lines of one row lie apart.
    enum class TouchingLines
    {
        ShareRow,
        WeighedByColumns,
        ApartByPitch,
    };

    // Every line in exactly one row, in line order; no lines give no rows. A line that fills the
    // first column and sets a figure (value-like words alone) under a column that holds only a
    // figure in the row so far opens a row, whatever its gap: figures do not wrap. So does a line
    // with no bold word under a row set bold throughout (a header over the body), unless the two
    // touch while touching lines share their row.
    PdfLexoraTableTextRowList GroupRows(const PdfLexoraTextLineList& lines, const PdfLexoraTableColumnList& columns,
                                        TouchingLines touching = TouchingLines::ShareRow) const;

    // The gap above which a line opens a new row: the largest jump in the sorted line gaps that
    // lies above their median, never below 2 points nor 0.35 of a line height. 0 for fewer
    // than two lines.
    static double CalculateRowBreakGap(const PdfLexoraTextLineList& lines);

    // True when some line lies further below the line above than the lines of one row lie apart
    // (the smallest pitch of the lines) by a quarter of a line height: rows told apart by pitch.
    static bool SetsRowsApartByPitch(const PdfLexoraTextLineList& lines);

    // True when `line` starts to the right of the row's words and lies mostly within them.
    static bool IsIndentedContinuation(const PdfLexoraTextLineList& rowLines, const PdfLexoraTextLine& line,
                                       double medianLineHeight);

private:
    using ColumnFlags = std::vector<bool>; // one per column: a word goes there

    static bool IsVisualRowBreak(const PdfLexoraTextLineList& rowLines, const PdfLexoraTextLine& line,
                                 double rowBreakGap, double medianLineHeight, std::size_t columnCount,
                                 const ColumnFlags& rowColumns, const ColumnFlags& lineColumns,
                                 TouchingLines touching);
    static ColumnFlags GetOccupiedColumnFlags(const PdfLexoraTextLine& line, const PdfLexoraTableColumnList& columns);
    // The columns where the line holds figures and nothing else (value-like words only).
    static ColumnFlags GetFigureColumnFlags(const PdfLexoraTextLine& line, const PdfLexoraTableColumnList& columns);
};

} // namespace qzo
