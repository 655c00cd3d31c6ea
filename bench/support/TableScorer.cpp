/*
 * Turns tables into comparable facts and counts how many of them two sets of tables share. HTML is
 * first parsed into the same grid form as the truth, with spans written out as markers; each grid
 * is then reduced to strings that name neighbouring cells. Score matches those strings by count,
 * once from the written tables' side and once from the truth's. The heading and absorption checks
 * use the same word normalisation, so all comparisons are made on words, not on markup or spacing.
 */
#include "support/TableScorer.h"

#include "support/CorpusScorer.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace qzo::bench {
namespace {

const QString Left = QStringLiteral("<");
const QString Above = QStringLiteral("^");

bool IsCovered(const QString& cell)
{
    return cell == Left || cell == Above;
}

// The position holding the text of the cell that covers (row, column).
std::pair<qsizetype, qsizetype> Origin(const TableGrid& grid, qsizetype row, qsizetype column)
{
    // A covered position may point to another covered one, so the walk repeats. In a 2 x 2 span,
    // (1,1) is "^", which leads to (0,1), "<", which leads to the text at (0,0). A marker on the
    // grid's edge with nothing before it ends at index -1, which callers must test before
    // indexing.
    while (row >= 0 && column >= 0 && column < grid[row].size() && IsCovered(grid[row][column])) {
        if (grid[row][column] == Left)
            --column;
        else
            --row;
    }
    return {row, column};
}

// Truth and HTML texts both pass through here, so they compare in one form. A text without words
// becomes empty, and its cell then counts as empty.
QString Normal(const QString& text)
{
    return CorpusScorer::Words(text).join(u' ');
}

} // namespace

QStringList TableScorer::Relations(const TableGrid& grid)
{
    QSet<QString> seen; // the same two cells are related once however wide their spans
    QStringList relations;
    auto relate = [&](std::pair<qsizetype, qsizetype> from, std::pair<qsizetype, qsizetype> to, QChar direction) {
        // The key is built from positions, not words, so two different pairs of cells with equal
        // texts both stay in the list.
        const QString key = QStringLiteral("%1,%2>%3,%4%5")
                                .arg(from.first).arg(from.second).arg(to.first).arg(to.second).arg(direction);
        if (seen.contains(key))
            return;
        seen.insert(key);
        relations << Normal(grid[from.first][from.second]) + u'|' + Normal(grid[to.first][to.second]) + u'|'
                         + direction;
    };
    for (qsizetype r = 0; r < grid.size(); ++r) {
        for (qsizetype c = 0; c < grid[r].size(); ++c) {
            // Covered positions start from the cell that covers them, so a wide header relates to
            // each column under it: {"A","<"} over {"x","y"} gives A|x|D and A|y|D as well as
            // x|y|R.
            const auto from = Origin(grid, r, c);
            if (from.first < 0 || from.second < 0 || Normal(grid[from.first][from.second]).isEmpty())
                continue;
            for (qsizetype next = c + 1; next < grid[r].size(); ++next) {
                const auto to = Origin(grid, r, next);
                // Skips the rest of the cell's own span as well as empty cells, so "a", "", "b"
                // still gives a|b|R.
                if (to == from || to.first < 0 || to.second < 0 || Normal(grid[to.first][to.second]).isEmpty())
                    continue;
                relate(from, to, u'R');
                break;
            }
            for (qsizetype next = r + 1; next < grid.size(); ++next) {
                // Rows may differ in length; one too short to have this column ends the search
                // downwards.
                if (c >= grid[next].size())
                    break;
                const auto to = Origin(grid, next, c);
                if (to == from || to.first < 0 || to.second < 0 || Normal(grid[to.first][to.second]).isEmpty())
                    continue;
                relate(from, to, u'D');
                break;
            }
        }
    }
    return relations;
}

QList<TableGrid> TableScorer::HtmlTables(const QString& html)
{
    static const QRegularExpression table(QStringLiteral("<table\\b.*?</table>"),
                                          QRegularExpression::DotMatchesEverythingOption
                                              | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression row(QStringLiteral("<tr\\b.*?</tr>"), QRegularExpression::DotMatchesEverythingOption
                                                                              | QRegularExpression::CaseInsensitiveOption);
    // The back-reference makes a td end at a closing td and a th at a closing th.
    static const QRegularExpression cell(QStringLiteral("<(td|th)\\b([^>]*)>(.*?)</\\1>"),
                                         QRegularExpression::DotMatchesEverythingOption
                                             | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression colspan(QStringLiteral("colspan=\"(\\d+)\""));
    static const QRegularExpression rowspan(QStringLiteral("rowspan=\"(\\d+)\""));
    QList<TableGrid> tables;
    for (auto t = table.globalMatch(html); t.hasNext();) {
        TableGrid grid;
        QHash<std::pair<qsizetype, qsizetype>, QString> taken; // positions covered by spans from rows above
        qsizetype r = 0;
        const QString tableHtml = t.next().captured(0);
        for (auto rowIt = row.globalMatch(tableHtml); rowIt.hasNext(); ++r) {
            QStringList cells;
            // Writes the markers left by spans from earlier rows at the next free columns,
            // stopping at the first column that is not covered. Taking each entry out means it is
            // used once.
            auto fillTaken = [&] {
                while (taken.contains({r, cells.size()}))
                    cells << taken.take({r, cells.size()});
            };
            const QString rowHtml = rowIt.next().captured(0);
            for (auto cellIt = cell.globalMatch(rowHtml); cellIt.hasNext();) {
                const QRegularExpressionMatch match = cellIt.next();
                // Must run before the column is read below, or a cell beside a row span would land
                // in the covered column.
                fillTaken();
                const QRegularExpressionMatch wide = colspan.match(match.captured(2));
                const QRegularExpressionMatch tall = rowspan.match(match.captured(2));
                const int columns = std::max(1, wide.hasMatch() ? wide.captured(1).toInt() : 1);
                // toInt gives 0 for a number it cannot hold, and a span may be written as 0; both
                // count as 1.
                const int rows = std::max(1, tall.hasMatch() ? tall.captured(1).toInt() : 1);
                const qsizetype column = cells.size();
                cells << CorpusScorer::PlainText(match.captured(3)).simplified();
                for (int extra = 1; extra < columns; ++extra)
                    cells << Left;
                // The whole width is reserved in each lower row. A 2 x 2 cell at row 0, column 1
                // reserves (1,1) and (1,2); from (1,2), Origin goes up to the "<" at (0,2) and
                // then left to the text.
                for (int down = 1; down < rows; ++down)
                    for (int across = 0; across < columns; ++across)
                        taken.insert({r + down, column + across}, Above);
            }
            // Covers spans that lie to the right of the row's last cell, or that fill a row with
            // no cells of its own.
            fillTaken();
            grid << cells;
        }
        tables << grid;
    }
    return tables;
}

TableScore TableScorer::Score(const QList<TableGrid>& truth, const QString& html)
{
    // Relations of all truth tables are pooled with their counts, so a written table may match
    // relations from more than one of them.
    QHash<QString, int> expected;
    TableScore score;
    for (const TableGrid& grid : truth) {
        for (const QString& relation : Relations(grid)) {
            ++expected[relation];
            ++score.Expected;
        }
    }
    const QList<TableGrid> written = HtmlTables(html);
    score.Tables = int(written.size());
    QHash<QString, int> writtenRelations;
    for (const TableGrid& grid : written) {
        const QStringList relations = Relations(grid);
        int correct = 0;
        for (const QString& relation : relations) {
            ++score.Found;
            ++writtenRelations[relation];
            auto it = expected.find(relation);
            if (it != expected.end() && it.value() > 0) {
                // Each match uses up one expected relation: one written twice but expected once is
                // correct once.
                --it.value();
                ++score.Correct;
                ++correct;
            }
        }
        // With 5 relations, 2 correct make the table false (4 < 5) and 3 do not. A table without
        // relations, such as a single cell, also counts as false.
        if (2 * correct < relations.size() || relations.isEmpty())
            ++score.FalseTables;
    }
    for (const TableGrid& grid : truth) {
        const QStringList relations = Relations(grid);
        int present = 0;
        for (const QString& relation : relations) {
            // This pass draws on its own counts, since the first one has already used up those in
            // expected.
            auto it = writtenRelations.find(relation);
            if (it != writtenRelations.end() && it.value() > 0) {
                --it.value();
                ++present;
            }
        }
        // Of 5 relations, 3 must be present (6 >= 5). A truth grid without relations is never
        // counted as found.
        if (!relations.isEmpty() && 2 * present >= relations.size())
            ++score.TablesFound;
    }
    return score;
}

int TableScorer::KeptHeadings(const QStringList& headings, const QString& html)
{
    static const QRegularExpression heading(QStringLiteral("<h([2-6])\\b[^>]*>(.*?)</h\\1>"),
                                            QRegularExpression::DotMatchesEverythingOption
                                                | QRegularExpression::CaseInsensitiveOption);
    QStringList written;
    for (auto it = heading.globalMatch(html); it.hasNext();)
        written << Normal(CorpusScorer::PlainText(it.next().captured(2)));
    int kept = 0;
    for (const QString& text : headings) {
        if (written.contains(Normal(text))) {
            // Removing the match means a heading asked for twice must also be written twice.
            written.removeOne(Normal(text));
            ++kept;
        }
    }
    return kept;
}

int TableScorer::AbsorbedTexts(const QStringList& texts, const QString& html)
{
    QStringList tables;
    for (const TableGrid& grid : HtmlTables(html)) {
        QStringList cells;
        for (const QStringList& row : grid)
            for (const QString& cell : row)
                if (!IsCovered(cell))
                    cells << Normal(cell);
        // The spaces at both ends let the padded phrases below match whole words only. Cells are
        // joined in row order, so a phrase split over neighbouring cells is still found.
        tables << u' ' + cells.join(u' ') + u' ';
    }
    int absorbed = 0;
    for (const QString& text : texts) {
        const QStringList words = CorpusScorer::Words(text);
        const QString first = u' ' + words.mid(0, 4).join(u' ') + u' ';
        // The lower bound of 0 keeps short texts whole: 3 words start at 0, while 10 words start
        // at 6.
        const QString last = u' ' + words.mid(std::max<qsizetype>(0, words.size() - 4)).join(u' ') + u' ';
        for (const QString& table : tables) {
            if (table.contains(first) || table.contains(last)) {
                ++absorbed;
                break;
            }
        }
    }
    return absorbed;
}

} // namespace qzo::bench
