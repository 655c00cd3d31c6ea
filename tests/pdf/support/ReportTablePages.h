#pragma once

// Generated one-page PDFs in the look of real reports: headings, justified prose, captions and
// notes around tables of the kinds reports carry (fully ruled, two columns, rules across only,
// shaded bands, long numeric, headers over two sub-columns, cells of several lines), and pages
// whose lists, numbered headings, bulleted prose and chart labels hold no table. Each page comes
// with the tables a reader sees on it, the headings it has and the texts that stand outside every
// table.

#include "support/TestPdfWriter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qzo::test {

// A table as rows of cell texts; "<" marks a position covered by the cell on its left, "^" one
// covered by the cell above, "" an empty cell.
using ReportTableGrid = QList<QStringList>;

struct ReportTablePage
{
    QString Name;
    bool Ruled = false;                 // every table of the page is drawn with rulings
    QList<ReportTableGrid> Tables;      // empty for a page that holds no table
    QStringList Headings;               // the page's headings, each to stay a heading
    QStringList Outside;                // texts (captions, notes, prose) that are no cell of any table
    std::function<void(TestPdfWriter&)> Draw;
};

QList<ReportTablePage> ReportTablePages();
// Pages of the same kinds in other words, capitals and widths: a boxed options table (a frame,
// column rules and a rule under the header, no rules between its one-line rows) and a boxed
// glossary whose definitions wrap at the cell's edge, cells wrapped in
// title case, a ruled glossary whose definitions go on with a capital, and tables of quarters
// under short column names, fully ruled, ruled across and unruled under a caption.
QList<ReportTablePage> ReportTableVariantPages();

// The width of a text in Helvetica (regular or bold) at the given size, in points.
double HelveticaWidth(const QString& text, double size, bool bold = false);

} // namespace qzo::test
