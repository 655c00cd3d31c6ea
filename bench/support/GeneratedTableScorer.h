#pragma once

// Scores the conversion of a generated table page beyond cell adjacency: the truth's header cells
// lost (their words are not all in header cells of the written table over the same column or a
// span over it) and the interleaved cells (a written cell whose words come from two truth cells
// in an order that neither holds, or from one truth cell out of its order).

#include "support/GeneratedTablePages.h"
#include "support/TableScorer.h"

#include <QString>

namespace qzo::bench {

struct GeneratedTableScore
{
    TableScore Cells;         // cell adjacency, as for the fixed table pages
    int TruthTables = 0;
    int HeaderCells = 0;      // non-empty header cells of the truth
    int HeadersLost = 0;
    int WrittenCells = 0;     // non-empty cells written in tables that match a truth table
    int InterleavedCells = 0;
    QStringList InterleavedTexts; // the words of each interleaved cell, for the case listing
    int Outside = 0;          // captions, notes and prose around the tables
    int Absorbed = 0;         // of those, the ones written into a table cell

    void Add(const GeneratedTableScore& other);
};

class GeneratedTableScorer
{
public:
    static GeneratedTableScore Score(const GeneratedTableCase& tableCase, const QString& html);
    // The number of header rows (rows of the thead) of each table of the document, in order.
    static QList<int> HeaderRowCounts(const QString& html);
};

} // namespace qzo::bench
