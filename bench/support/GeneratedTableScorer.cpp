#include "support/GeneratedTableScorer.h"

#include "support/CorpusScorer.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>

namespace qzo::bench {
namespace {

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
    int HeaderRows = 0;
    QHash<QString, int> WordCounts;
};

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
            if (cell.Words.isEmpty())
                continue;
            for (const QString& word : cell.Words)
                ++table.WordCounts[word];
            table.Cells << cell;
        }
    }
    return table;
}

int Overlap(const QHash<QString, int>& a, const QHash<QString, int>& b)
{
    int shared = 0;
    for (auto it = a.begin(); it != a.end(); ++it)
        shared += std::min(it.value(), b.value(it.key()));
    return shared;
}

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
    QHash<QString, QList<const Cell*>> where;
    for (const Cell& cell : written.Cells)
        for (const QString& word : cell.Words)
            where[word] << &cell;
    QList<QHash<qsizetype, double>> votes(columns);
    for (const Cell& cell : truth.Cells) {
        if (cell.Row < truth.HeaderRows || cell.Span != 1)
            continue;
        for (const QString& word : cell.Words) {
            const QList<const Cell*> found = where.value(word);
            for (const Cell* target : found)
                for (qsizetype c = target->Column; c < target->Column + target->Span; ++c)
                    votes[cell.Column][c] += 1.0 / double(found.size() * target->Span);
        }
    }
    QList<qsizetype> map(columns, -1);
    for (qsizetype c = 0; c < columns; ++c) {
        double best = 0;
        for (auto it = votes[c].begin(); it != votes[c].end(); ++it) {
            if (it.value() > best || (it.value() == best && best > 0 && it.key() < map[c])) {
                best = it.value();
                map[c] = it.key();
            }
        }
    }
    return map;
}

bool IsSubsequence(const QStringList& words, const QStringList& of)
{
    qsizetype at = 0;
    for (const QString& word : words) {
        while (at < of.size() && of[at] != word)
            ++at;
        if (at == of.size())
            return false;
        ++at;
    }
    return true;
}

// Whether the written cell's words come from truth cells in an order none of them holds: each word
// is given the truth cell it most likely comes from (the fewest changes from cell to cell), then
// no truth cell may be left and come back, and each truth cell's words keep its order.
bool Interleaved(const Cell& written, const Table& truth)
{
    QList<QList<int>> candidates;
    QStringList words;
    for (const QString& word : written.Words) {
        QList<int> from;
        for (int i = 0; i < truth.Cells.size(); ++i)
            if (truth.Cells[i].Words.contains(word))
                from << i;
        if (!from.isEmpty()) {
            candidates << from;
            words << word;
        }
    }
    if (candidates.size() < 2)
        return false;
    const qsizetype n = candidates.size();
    QList<QList<int>> cost(n);
    QList<QList<int>> back(n);
    cost[0] = QList<int>(candidates[0].size(), 0);
    back[0] = QList<int>(candidates[0].size(), -1);
    for (qsizetype i = 1; i < n; ++i) {
        for (int label : candidates[i]) {
            int best = std::numeric_limits<int>::max();
            int from = 0;
            for (qsizetype p = 0; p < candidates[i - 1].size(); ++p) {
                const int value = cost[i - 1][p] + (candidates[i - 1][p] == label ? 0 : 1);
                if (value < best) {
                    best = value;
                    from = int(p);
                }
            }
            cost[i] << best;
            back[i] << from;
        }
    }
    int at = int(std::min_element(cost[n - 1].begin(), cost[n - 1].end()) - cost[n - 1].begin());
    QList<int> labels(n);
    for (qsizetype i = n - 1; i >= 0; --i) {
        labels[i] = candidates[i][at];
        at = back[i][at];
    }
    QSet<int> finished;
    QHash<int, QStringList> byCell;
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && labels[i] != labels[i - 1])
            finished.insert(labels[i - 1]);
        if (finished.contains(labels[i]))
            return true;
        byCell[labels[i]] << words[i];
    }
    for (auto it = byCell.begin(); it != byCell.end(); ++it)
        if (!IsSubsequence(it.value(), truth.Cells[it.key()].Words))
            return true;
    return false;
}

} // namespace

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
    Outside += other.Outside;
    Absorbed += other.Absorbed;
}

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
    for (qsizetype t = 0; t < tableCase.Truth.size(); ++t)
        truths << Flatten(tableCase.Truth[t], tableCase.HeaderRows.value(t));
    const QList<TableGrid> grids = TableScorer::HtmlTables(html);
    const QList<int> headerRows = HeaderRowCounts(html);
    QList<Table> written;
    QList<QList<qsizetype>> writtenFor(truths.size()); // the written tables that match each truth table
    for (qsizetype w = 0; w < grids.size(); ++w) {
        written << Flatten(grids[w], headerRows.value(w));
        int best = 0;
        qsizetype match = -1;
        for (qsizetype t = 0; t < truths.size(); ++t) {
            const int shared = Overlap(written[w].WordCounts, truths[t].WordCounts);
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
        QList<QList<qsizetype>> maps;
        for (qsizetype w : writtenFor[t])
            maps << MapColumns(truth, columns, written[w]);
        for (const Cell& cell : truth.Cells) {
            if (cell.Row >= truth.HeaderRows)
                continue;
            ++score.HeaderCells;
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
                    bool over = targets.isEmpty();
                    for (qsizetype c = candidate.Column; c < candidate.Column + candidate.Span; ++c)
                        over = over || targets.contains(c);
                    if (over)
                        for (const QString& word : candidate.Words)
                            ++pool[word];
                }
                kept = Contains(pool, cell.Words);
            }
            if (!kept)
                ++score.HeadersLost;
        }
        for (qsizetype w : writtenFor[t]) {
            for (const Cell& cell : written[w].Cells) {
                ++score.WrittenCells;
                if (Interleaved(cell, truth))
                    ++score.InterleavedCells;
            }
        }
    }
    return score;
}

} // namespace qzo::bench
