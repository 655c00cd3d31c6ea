/*
 * Measures how well converted HTML keeps the tables of a generated page. Truth grids and written
 * grids are first flattened into lists of non-empty cells with their words, and each written table
 * is then assigned to the truth table it shares the most words with. Only after that are columns
 * mapped, header cells looked up and written cells tested for mixed word order, since these steps
 * compare a truth table with the written tables assigned to it. Scores of single pages can be
 * summed afterwards.
 */
#include "support/GeneratedTableScorer.h"

#include "support/CorpusScorer.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>

namespace qzo::bench {
namespace {

// One cell at its origin position. Span counts columns only; a cell running down over several rows
// keeps just its first row.
struct Cell
{
    qsizetype Row = 0;
    qsizetype Column = 0;
    qsizetype Span = 1;
    QStringList Words;
};

struct Table
{
    QList<Cell> Cells; // non-empty origin cells, row by row
    // Rows with an index below this are header rows, so 0 means that the table has none.
    int HeaderRows = 0;
    // How often each word occurs in the whole table, used to pair written tables with truth
    // tables.
    QHash<QString, int> WordCounts;
};

// Turns a grid into its cells. "<" marks a position covered from the left and "^" one covered from
// above, so neither becomes a cell. The row "Visitors", "<", "Staff" gives "Visitors" at column 0
// with span 2 and "Staff" at column 2.
Table Flatten(const TableGrid& grid, int headerRows)
{
    Table table;
    table.HeaderRows = headerRows;
    for (qsizetype r = 0; r < grid.size(); ++r) {
        for (qsizetype c = 0; c < grid[r].size(); ++c) {
            const QString& text = grid[r][c];
            if (text == QStringLiteral("<") || text == QStringLiteral("^"))
                continue;
            Cell cell{r, c, 1, CorpusScorer::Words(text)};
            while (c + cell.Span < grid[r].size() && grid[r][c + cell.Span] == QStringLiteral("<"))
                ++cell.Span;
            // Cells without words are dropped after the span is measured, so later loops can rely
            // on at least one word per cell.
            if (cell.Words.isEmpty())
                continue;
            for (const QString& word : cell.Words)
                ++table.WordCounts[word];
            table.Cells << cell;
        }
    }
    return table;
}

// Counts shared words with their repeats: a word found three times in one table and twice in the
// other adds 2. A word missing from b reads as 0 and adds nothing.
int Overlap(const QHash<QString, int>& a, const QHash<QString, int>& b)
{
    int shared = 0;
    for (auto it = a.begin(); it != a.end(); ++it)
        shared += std::min(it.value(), b.value(it.key()));
    return shared;
}

// The pool is taken by value because each matched word is used up in it. A word needed twice must
// therefore be in the pool twice.
bool Contains(QHash<QString, int> pool, const QStringList& words)
{
    for (const QString& word : words) {
        auto it = pool.find(word);
        if (it == pool.end() || it.value() == 0)
            return false;
        --it.value();
    }
    return true;
}

// The written column that most words of each truth column land in, -1 where none lands.
QList<qsizetype> MapColumns(const Table& truth, qsizetype columns, const Table& written)
{
    // The pointers refer to cells of the written table, which must stay unchanged while they are
    // in use. A cell holding a word twice is listed twice for it.
    QHash<QString, QList<const Cell*>> where;
    for (const Cell& cell : written.Cells)
        for (const QString& word : cell.Words)
            where[word] << &cell;
    QList<QHash<qsizetype, double>> votes(columns);
    for (const Cell& cell : truth.Cells) {
        // Only body cells of a single column vote. A spanning cell could not tell which of its
        // columns a word belongs to, and header cells are what the resulting map is used to check.
        if (cell.Row < truth.HeaderRows || cell.Span != 1)
            continue;
        for (const QString& word : cell.Words) {
            const QList<const Cell*> found = where.value(word);
            // Each word has one vote in total, split over its finds and their columns. With two
            // finds, one of them spanning two columns, the plain cell's column gets 0.5 and each
            // spanned column 0.25, so common words don't outweigh telling ones.
            for (const Cell* target : found)
                for (qsizetype c = target->Column; c < target->Column + target->Span; ++c)
                    votes[cell.Column][c] += 1.0 / double(found.size() * target->Span);
        }
    }
    QList<qsizetype> map(columns, -1);
    for (qsizetype c = 0; c < columns; ++c) {
        double best = 0;
        for (auto it = votes[c].begin(); it != votes[c].end(); ++it) {
            // QHash has no fixed iteration order, so equal votes go to the lowest column to keep
            // the result repeatable.
            if (it.value() > best || (it.value() == best && best > 0 && it.key() < map[c])) {
                best = it.value();
                map[c] = it.key();
            }
        }
    }
    return map;
}

// Whether the written cell's words come from truth cells in an order none of them holds. The words
// are cut into the longest runs that each stand in order in one truth cell; the cell is interleaved
// when a run can only come from a truth cell that an earlier run came from already (a truth cell
// left and come back to, or its words out of their order).
bool Interleaved(const Cell& written, const Table& truth)
{
    // Each run is kept as the set of truth cells that could have supplied all its words. With
    // truth cells "a b" and "c d", the written "a c b d" gives the runs {0}, {1}, {0}, {1}; the
    // third has no unused cell left, so the cell is interleaved. "a b c d" gives {0}, {1} and is
    // not.
    QList<QSet<int>> runs;
    QHash<int, qsizetype> next; // per truth cell of the open run, where its next word is looked for
    for (const QString& word : written.Words) {
        QHash<int, qsizetype> advanced;
        for (auto it = next.begin(); it != next.end(); ++it) {
            // The search starts behind the previous match, so words may be skipped but not taken
            // backwards.
            const qsizetype at = truth.Cells[it.key()].Words.indexOf(word, it.value());
            if (at >= 0)
                advanced.insert(it.key(), at + 1);
        }
        // No candidate of the open run can go on, so a new run starts with every truth cell that
        // holds the word. The first known word also comes through here, which guarantees that
        // runs.last() below exists.
        if (advanced.isEmpty()) {
            for (int i = 0; i < truth.Cells.size(); ++i) {
                const qsizetype at = truth.Cells[i].Words.indexOf(word);
                if (at >= 0)
                    advanced.insert(i, at + 1);
            }
            if (advanced.isEmpty())
                continue; // a word of no truth cell
            runs << QSet<int>();
        }
        next = advanced;
        runs.last() = QSet<int>(next.keyBegin(), next.keyEnd());
    }
    QSet<int> used;
    for (const QSet<int>& run : runs) {
        const QSet<int> fresh = run - used;
        if (fresh.isEmpty())
            return true;
        // One cell is claimed per run, the lowest index for a repeatable result. Two truth cells
        // that both read "12" can thus supply a written "12 12" without counting as interleaved.
        used.insert(*std::min_element(fresh.begin(), fresh.end()));
    }
    return false;
}

} // namespace

// Sums field by field and appends the listed texts, so a field added to the score needs its own
// line here.
void GeneratedTableScore::Add(const GeneratedTableScore& other)
{
    Cells.Tables += other.Cells.Tables;
    Cells.Expected += other.Cells.Expected;
    Cells.Found += other.Cells.Found;
    Cells.Correct += other.Cells.Correct;
    Cells.TablesFound += other.Cells.TablesFound;
    Cells.FalseTables += other.Cells.FalseTables;
    TruthTables += other.TruthTables;
    HeaderCells += other.HeaderCells;
    HeadersLost += other.HeadersLost;
    WrittenCells += other.WrittenCells;
    InterleavedCells += other.InterleavedCells;
    InterleavedTexts += other.InterleavedTexts;
    Outside += other.Outside;
    Absorbed += other.Absorbed;
}

// The lazy patterns end at the nearest closing tag, which keeps neighbouring tables apart. A table
// without a thead still adds a 0, so that indexes stay in step with the tables.
QList<int> GeneratedTableScorer::HeaderRowCounts(const QString& html)
{
    static const QRegularExpression table(QStringLiteral("<table\\b.*?</table>"),
                                          QRegularExpression::DotMatchesEverythingOption
                                              | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression head(QStringLiteral("<thead\\b.*?</thead>"),
                                         QRegularExpression::DotMatchesEverythingOption
                                             | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression row(QStringLiteral("<tr\\b"), QRegularExpression::CaseInsensitiveOption);
    QList<int> counts;
    for (auto t = table.globalMatch(html); t.hasNext();) {
        const QRegularExpressionMatch match = head.match(t.next().captured(0));
        counts << (match.hasMatch() ? int(match.captured(0).count(row)) : 0);
    }
    return counts;
}

GeneratedTableScore GeneratedTableScorer::Score(const GeneratedTableCase& tableCase, const QString& html)
{
    GeneratedTableScore score;
    score.Cells = TableScorer::Score(tableCase.Truth, html);
    score.TruthTables = int(tableCase.Truth.size());
    score.Outside = int(tableCase.Outside.size());
    score.Absorbed = TableScorer::AbsorbedTexts(tableCase.Outside, html);

    QList<Table> truths;
    // value() yields 0 header rows where the list is shorter than the number of tables.
    for (qsizetype t = 0; t < tableCase.Truth.size(); ++t)
        truths << Flatten(tableCase.Truth[t], tableCase.HeaderRows.value(t));
    const QList<TableGrid> grids = TableScorer::HtmlTables(html);
    // Grids and header counts are paired by index, so both must list the tables in document order.
    const QList<int> headerRows = HeaderRowCounts(html);
    QList<Table> written;
    QList<QList<qsizetype>> writtenFor(truths.size()); // the written tables that match each truth table
    for (qsizetype w = 0; w < grids.size(); ++w) {
        written << Flatten(grids[w], headerRows.value(w));
        int best = 0;
        qsizetype match = -1;
        for (qsizetype t = 0; t < truths.size(); ++t) {
            const int shared = Overlap(written[w].WordCounts, truths[t].WordCounts);
            // Ties stay with the earlier truth table, and a table sharing no word is assigned to
            // none. Several written tables may go to one truth table, as when a table was split.
            if (shared > best) {
                best = shared;
                match = t;
            }
        }
        if (match >= 0)
            writtenFor[match] << w;
    }

    for (qsizetype t = 0; t < truths.size(); ++t) {
        const Table& truth = truths[t];
        const qsizetype columns = tableCase.Truth[t].isEmpty() ? 0 : tableCase.Truth[t].first().size();
        // Runs parallel to writtenFor[t]: maps[i] belongs to the written table writtenFor[t][i].
        QList<QList<qsizetype>> maps;
        for (qsizetype w : writtenFor[t])
            maps << MapColumns(truth, columns, written[w]);
        for (const Cell& cell : truth.Cells) {
            if (cell.Row >= truth.HeaderRows)
                continue;
            ++score.HeaderCells;
            // One written table has to hold all the words of the header cell. Without an assigned
            // table the loop doesn't run and the header counts as lost.
            bool kept = false;
            for (qsizetype i = 0; i < writtenFor[t].size() && !kept; ++i) {
                const Table& out = written[writtenFor[t][i]];
                QSet<qsizetype> targets;
                for (qsizetype c = cell.Column; c < cell.Column + cell.Span; ++c)
                    if (maps[i].value(c, -1) >= 0)
                        targets.insert(maps[i][c]);
                QHash<QString, int> pool;
                for (const Cell& candidate : out.Cells) {
                    if (candidate.Row >= out.HeaderRows)
                        continue;
                    // If none of the header's columns could be mapped, any header cell of the
                    // written table is accepted. Otherwise the candidate must cover at least one
                    // target column.
                    bool over = targets.isEmpty();
                    for (qsizetype c = candidate.Column; c < candidate.Column + candidate.Span; ++c)
                        over = over || targets.contains(c);
                    if (over)
                        for (const QString& word : candidate.Words)
                            ++pool[word];
                }
                // The words are pooled over the candidates, so a header split over several header
                // cells still counts as kept.
                kept = Contains(pool, cell.Words);
            }
            if (!kept)
                ++score.HeadersLost;
        }
        for (qsizetype w : writtenFor[t]) {
            for (const Cell& cell : written[w].Cells) {
                ++score.WrittenCells;
                if (Interleaved(cell, truth)) {
                    ++score.InterleavedCells;
                    // Lists each truth cell that shares a word with the written cell, once each
                    // because of the break.
                    QStringList sources;
                    for (const Cell& source : truth.Cells) {
                        for (const QString& word : cell.Words) {
                            if (source.Words.contains(word)) {
                                sources << QStringLiteral("[r%1c%2 %3]").arg(source.Row).arg(source.Column).arg(
                                    source.Words.join(u' '));
                                break;
                            }
                        }
                    }
                    // Both texts go into one arg() call, so a "%4" inside the cell's own words is
                    // not taken for a placeholder.
                    score.InterleavedTexts << QStringLiteral("r%1c%2: %3\n        from %4")
                                                  .arg(cell.Row)
                                                  .arg(cell.Column)
                                                  .arg(cell.Words.join(u' '), sources.join(u' '));
                }
            }
        }
    }
    return score;
}

} // namespace qzo::bench
