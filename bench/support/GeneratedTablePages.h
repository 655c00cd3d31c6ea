#pragma once

// Table pages generated from a seed, each with the tables a reader sees on it: fully ruled grids,
// frames with column rules and a header rule, rules across only, no rules and zebra bands; 2 to 9
// columns of labels, wrapped text, numbers, dates, amounts and empty cells; one- and two-row
// headers with cells over several columns; captions, headings, notes and paragraphs around the
// table, pages of two text columns and tables that run on over a second page, in Helvetica, Times
// or Courier at 8 to 12 pt. Text is wrapped and aligned with the fonts' real widths. Pages that
// hold no table (prose, lists, two columns of prose) are mixed in to count tables found where
// there are none.

#include "support/TableScorer.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

namespace qzo::bench {

struct GeneratedTableCase
{
    QString Name;
    QString Kind;          // one of GeneratedTablePages::Kinds()
    bool Ruled = false;    // the kind draws rules (grid, frame and columns, rules across)
    QString Path;
    QList<TableGrid> Truth; // one grid per table on the pages; a table run on over two pages is two
    QList<int> HeaderRows;  // per grid of Truth, its header rows
    QStringList Features;   // "wrapped", "two-row-header", "two-column-page", "two-pages", "row-header"
    QStringList Outside;    // captions, notes and prose that are no cell of any table
};

class GeneratedTablePages
{
public:
    explicit GeneratedTablePages(quint32 seed);

    // Writes `tables` table cases and one page without a table for every ten of them into the
    // folder; the same seed writes the same pages.
    QList<GeneratedTableCase> Generate(const QDir& folder, int tables);

    static QStringList Kinds();
    static QString NoTableKind();

private:
    quint32 m_seed;
};

} // namespace qzo::bench
