/*
 * Ties a table's rows and cells back to the page words that spell them, by comparing text. A walk
 * down the lines between the table's start and end yields one baseline per row, and FindCellWords
 * takes those baselines as row limits, so they must come from the same table and lines.
 * SplitLineByCells needs no baselines and reads a single line. A row not found or a word left over
 * gives an empty result, not a partial one.
 */
#include "pdf/tables/PdfLexoraTableRowWords.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace qzo {

namespace {

// The first word of each filled cell of a row, left to right.
QStringList FirstWords(const PdfLexoraTableRow& row)
{
    // Covered and blank cells add nothing, so the list can be shorter than the row and its
    // positions are not column numbers.
    QStringList firsts;
    for (const PdfLexoraTableCell& cell : row.Cells()) {
        const QStringList words = cell.Text().split(u' ', Qt::SkipEmptyParts);
        if (!cell.IsCovered() && !words.isEmpty())
            firsts << words.front();
    }
    return firsts;
}

std::vector<PdfLexoraWord>::const_iterator Holding(const PdfLexoraTextLine& line, const QString& text)
{
    return std::find_if(line.Words().begin(), line.Words().end(),
                        [&](const PdfLexoraWord& word) { return word.Text == text; });
}

// A row's baseline on a line, given the first words of the row's cells; none when the line does
// not start the row.
using RowStart = std::function<std::optional<double>(const PdfLexoraTextLine&, const QStringList&)>;

// Walks the rows down the table's lines: each row starts on the first line after the previous
// row's that one of `tests` takes, the tests tried in turn over the lines left. Empty when a row is
// not found.
std::vector<double> WalkRows(const PdfLexoraTable& table, const PdfLexoraTextLineList& lines,
                             const std::vector<RowStart>& tests)
{
    std::vector<double> baselines;
    qint32 cursor = std::max(0, table.StartLineIndex());
    const qint32 end = std::min(qint32(lines.size()) - 1, table.EndLineIndex());
    for (const PdfLexoraTableRow& row : table.Rows()) {
        const QStringList firsts = FirstWords(row);
        // A row without filled cells has nothing to look for, and skipping it would leave fewer
        // baselines than rows, so the whole walk fails.
        if (firsts.isEmpty())
            return {};
        std::optional<std::pair<qint32, double>> found;
        for (const RowStart& test : tests) {
            for (qint32 i = cursor; i <= end && !found; ++i) {
                const PdfLexoraTextLinePtr& line = lines[std::size_t(i)];
                if (!line || line->Words().empty())
                    continue;
                if (const std::optional<double> baseline = test(*line, firsts))
                    found = std::pair{i, *baseline};
            }
        }
        if (!found)
            return {};
        baselines.push_back(found->second);
        cursor = found->first + 1;
    }
    return baselines;
}

QString Squeezed(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

} // namespace

std::vector<double> PdfLexoraTableRowWords::FindRowBaselines(const PdfLexoraTable& table,
                                                             const PdfLexoraTextLineList& lines)
{
    const auto starting = [](bool every) -> RowStart {
        return [every](const PdfLexoraTextLine& line, const QStringList& firsts) -> std::optional<double> {
            const auto first = Holding(line, firsts.front());
            if (first == line.Words().end())
                return std::nullopt;
            if (every && !std::all_of(firsts.begin(), firsts.end(), [&](const QString& text) {
                    return Holding(line, text) != line.Words().end();
                }))
                return std::nullopt;
            // The baseline is that of the first filled cell's word, not of whatever word begins
            // the line.
            return first->LineY();
        };
    };
    return WalkRows(table, lines, {starting(true), starting(false)});
}

std::vector<double> PdfLexoraTableRowWords::FindRowStartBaselines(const PdfLexoraTable& table,
                                                                  const PdfLexoraTextLineList& lines)
{
    const RowStart half = [](const PdfLexoraTextLine& line, const QStringList& firsts) -> std::optional<double> {
        const qsizetype held = std::count_if(firsts.begin(), firsts.end(), [&](const QString& first) {
            return Holding(line, first) != line.Words().end();
        });
        // Rounded up: one of two words is enough, two of three, three of five.
        if (held < (firsts.size() + 1) / 2)
            return std::nullopt;
        // The first cell's word may be among those missing here, so the line's own first word
        // gives the baseline.
        return line.Words().front().LineY();
    };
    return WalkRows(table, lines, {half});
}

std::vector<std::vector<PdfLexoraWord>> PdfLexoraTableRowWords::FindCellWords(const PdfLexoraTable& table,
                                                                              std::size_t row,
                                                                              const PdfLexoraTextLineList& lines,
                                                                              const std::vector<double>& baselines)
{
    if (row >= table.Rows().size() || baselines.size() != table.Rows().size())
        return {};
    const double baseline = baselines[row];
    // The last row has no row below to stop it and takes the words down to the table's end line.
    const double below = row + 1 < baselines.size() ? baselines[row + 1] : -std::numeric_limits<double>::infinity();
    std::vector<PdfLexoraWord> words;
    const qint32 end = std::min(qint32(lines.size()) - 1, table.EndLineIndex());
    for (qint32 i = std::max(0, table.StartLineIndex()); i <= end; ++i) {
        const PdfLexoraTextLinePtr& line = lines[std::size_t(i)];
        if (!line)
            continue;
        for (const PdfLexoraWord& word : line->Words()) {
            // With y growing upwards, baselines 700 and 680 and a word height of 10 give a
            // tolerance of 3.5, so words with LineY over 683.5 and up to 703.5 are taken. Both
            // limits shift by the same amount, so two neighbouring rows do not claim the same
            // word.
            const double tolerance = std::max(1.2, 0.35 * word.Height());
            if (word.LineY() <= baseline + tolerance && word.LineY() > below + tolerance)
                words.push_back(word);
        }
    }
    // A stable sort keeps words with the same left edge in the order of their lines.
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    std::vector<bool> used(words.size(), false);
    std::size_t count = 0;
    std::vector<std::vector<PdfLexoraWord>> cells;
    for (const PdfLexoraTableCell& cell : table.Rows()[row].Cells()) {
        std::vector<PdfLexoraWord>& own = cells.emplace_back();
        for (const QString& token : cell.Text().split(u' ', Qt::SkipEmptyParts)) {
            // The leftmost word not yet used is taken, so when two cells read "10" the left cell
            // gets the left one.
            std::size_t k = 0;
            while (k < words.size() && (used[k] || words[k].Text != token))
                ++k;
            if (k == words.size())
                return {};
            used[k] = true;
            own.push_back(words[k]);
            ++count;
        }
    }
    // Words that no cell spelled mean the row limits or the texts do not fit the lines.
    if (count != words.size())
        return {};
    return cells;
}

std::vector<std::vector<PdfLexoraWord>> PdfLexoraTableRowWords::SplitLineByCells(const PdfLexoraTextLine& line,
                                                                                 const PdfLexoraTableRow& row)
{
    std::vector<PdfLexoraWord> words = line.Words();
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    std::vector<std::vector<PdfLexoraWord>> cells(row.Cells().size());
    std::size_t w = 0;
    for (std::size_t c = 0; c < row.Cells().size(); ++c) {
        // A covered cell keeps its empty list, so the result still lines up with the row's cells.
        if (row.Cells()[c].IsCovered())
            continue;
        const QString wanted = Squeezed(row.Cells()[c].Text());
        QString read;
        // Words are added until they are as long as the cell's text: "Total 10" needs seven
        // characters and takes "Total" and "10". A word reaching over into the next cell makes the
        // text too long and fails the comparison below.
        while (read.size() < wanted.size() && w < words.size()) {
            read += Squeezed(words[w].Text);
            cells[c].push_back(words[w]);
            ++w;
        }
        if (read != wanted)
            return {};
    }
    if (w != words.size())
        return {};
    return cells;
}

QStringList PdfLexoraTableRowWords::SortedWords(const QStringList& texts)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList words;
    for (const QString& text : texts)
        words << text.split(space, Qt::SkipEmptyParts);
    words.sort();
    return words;
}

} // namespace qzo
