#pragma once

// Fixtures for the table stages, shared by every table test.
//
// Lines: TableLine({"Region@50", "12.5@200"}, 700) is one positioned line on the baseline 700,
// one item per "text@x"; an item's text may hold several words. Words are laid out as in
// layout/LayoutFixtures.h: CharWidth points per character, one character of space between
// words, LineHeight points high unless told, baseline at the bottom of the box. TableLines
// stacks one such line per row of items, `pitch` points apart, from the first baseline down.
//
// Tables: a grid is one QStringList of cell notations per row. A notation is the cell text,
// "" for an empty cell, "~" for a covered cell ("~text" for a covered cell that keeps a text),
// and an optional span suffix "{c2}", "{r3}" or "{c2r3}" (column span, row span). GridRows
// turns a grid into rows whose first `headerCount` rows carry the header flag; GridTable wraps
// them in a table over page lines first..last.
//
// Dump: the one text a case table compares. A table starts with "lines first-last"; then one
// line per row: "H" for a header row or "B" for a body row, then every cell in brackets in the
// same notation, e.g. "H [Region{c3}] [~] [~] [Total]". Lines are joined by "\n" without a
// final one. Dump(GridRows(grid, h)) reproduces the grid's own notation.
//
// Boxed lines: BoxedLines({{bottom, top, "Region@50.0-82.4 12.5@200.0-215.2"}, ...}) is one line
// per row whose words have the boxes given, "text@left-right" items parted by spaces (words as a
// page records them, for cases taken from real pages).
//
// CaseName: the name generator for parameterised case tables whose cases have a `Name`.

#include "layout/LayoutFixtures.h"
#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTableRuling.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <functional>

namespace qzo::test {

PdfLexoraTextLinePtr TableLine(const QStringList& items, double baseline, double height = LineHeight);
PdfLexoraTextLineList TableLines(const std::vector<QStringList>& rows, double firstBaseline, double pitch = 14.0);

struct BoxedLine
{
    double Bottom;
    double Top;
    const char* Words;
};
PdfLexoraTextLineList BoxedLines(const std::vector<BoxedLine>& rows);
// The same line with every word set in bold.
PdfLexoraTextLinePtr Bold(const PdfLexoraTextLinePtr& line);

PdfLexoraTableCell GridCell(const QString& notation);
std::vector<PdfLexoraTableRow> GridRows(const std::vector<QStringList>& grid, int headerCount = 0);
PdfLexoraTablePtr GridTable(const std::vector<QStringList>& grid, int headerCount = 0, qint32 first = 0,
                            qint32 last = 0);

std::string Dump(const PdfLexoraTableCell& cell);
std::string Dump(const PdfLexoraTableRow& row);
std::string Dump(const std::vector<PdfLexoraTableRow>& rows);
std::string Dump(const PdfLexoraTable& table);
std::string Dump(const PdfLexoraTablePtr& table);

// The ruled detector reads the rulings and lines as one table that dumps as `expected`, and the
// whole table detector writes that table as it is.
void ExpectOneRuledTableKeptWhole(const std::vector<PdfLexoraTableRuling>& rulings, const PdfLexoraTextLineList& lines,
                                  const std::string& expected);

// The argument error that constructing something throws ("no error" when it throws none): how
// the table stages name a missing collaborator.
std::string ConstructionError(const std::function<void()>& construct);

struct CaseName
{
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.Name;
    }
};

} // namespace qzo::test
