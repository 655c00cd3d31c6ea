#pragma once

// Generated one-page PDFs of tables of the kinds documents carry (ruled, frame only, merged
// headers, ruled cells over two columns or rows, filled bars, unruled figures, key/value lists)
// and of layouts that hold no table (two columns of prose, bullets, paragraphs), each with the
// tables a reader sees on it; then the report pages of tests/pdf/support/ReportTablePages, with body
// text, captions and notes around their tables.

#include "support/TableScorer.h"

#include <QDir>
#include <QList>
#include <QString>

namespace qzo::bench {

struct TableCase
{
    QString Name;
    QString Path;
    QList<TableGrid> Truth; // empty for a page that holds no table
    QStringList Headings;   // headings that must stay headings
    QStringList Outside;    // captions, notes and prose that must stay out of every table
};

QList<TableCase> GenerateTableCases(const QDir& folder);

} // namespace qzo::bench
