#pragma once

// Scores the tables of an HTML conversion by cell adjacency: every non-empty cell is related to the
// nearest non-empty cell on its right and the nearest below (spanned cells count once), each
// relation named by the two cells' words. Precision is the share of the relations written that the
// truth holds, recall the share of the truth's relations written.

#include <QList>
#include <QString>
#include <QStringList>

namespace qzo::bench {

// A table as rows of cell texts; "<" marks a position covered by the cell on its left, "^" one
// covered by the cell above, "" an empty cell.
using TableGrid = QList<QStringList>;

struct TableScore
{
    int Tables = 0;    // tables written
    int Expected = 0;  // relations in the truth
    int Found = 0;     // relations written
    int Correct = 0;   // relations written that the truth holds
    int TablesFound = 0; // tables of the truth with at least half their relations written
    int FalseTables = 0; // tables written with fewer than half their relations in the truth
    double Precision() const { return Found == 0 ? (Expected == 0 ? 1.0 : 0.0) : double(Correct) / Found; }
    double Recall() const { return Expected == 0 ? 1.0 : double(Correct) / Expected; }
    double F1() const
    {
        const double sum = Precision() + Recall();
        return sum > 0 ? 2 * Precision() * Recall() / sum : 0.0;
    }
};

class TableScorer
{
public:
    static TableScore Score(const QList<TableGrid>& truth, const QString& html);
    // How many of the texts are headings (h2 to h6) of the document, word for word.
    static int KeptHeadings(const QStringList& headings, const QString& html);
    // How many of the texts were made cells of a table: their first or last four words (all of
    // them when shorter) stand in one of the tables written.
    static int AbsorbedTexts(const QStringList& texts, const QString& html);

    // The tables of an HTML document as grids, spans written out with "<" and "^".
    static QList<TableGrid> HtmlTables(const QString& html);
    // The adjacency relations of a grid, each "left|right|R" or "upper|lower|D", in words.
    static QStringList Relations(const TableGrid& grid);
};

} // namespace qzo::bench
