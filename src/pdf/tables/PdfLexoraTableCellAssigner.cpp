/*
 * Turns the text lines of one table row into cells in two stages. CreateRow has PlaceLineWords
 * choose a column for each word, one line at a time, and then has BuildCellText put the gathered
 * words of each column into reading order. PlaceLineWords asks FindBestColumnIndex for single
 * words first and again for a whole run of words that a column boundary cuts. Nothing is kept
 * between calls.
 */
#include "pdf/tables/PdfLexoraTableCellAssigner.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/tables/PdfLexoraCellTextBlocks.h"
#include "pdf/tables/PdfLexoraTableColumnLocator.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qzo {

namespace {

// In the units of the word coordinates; it stops tiny differences in overlap from deciding the
// column.
constexpr double OverlapTieMargin = 0.1;
// A word space is at most about one character wide (a monospace font's) and about the line's
// narrowest gap.
constexpr double WordSpaceToCharacter = 1.5;
constexpr double WordSpaceToSmallestGap = 1.25;

// Words that share about one baseline. MeanY divides by the word count, so a new line must get its
// first word before it is asked.
struct VisualLine
{
    std::vector<PdfLexoraWord> Words;
    double SumY = 0.0;

    double MeanY() const { return SumY / double(Words.size()); }
};

} // namespace

PdfLexoraTableRow PdfLexoraTableCellAssigner::CreateRow(const PdfLexoraTableTextRow& row,
                                                        const PdfLexoraTableColumnList& columns) const
{
    // One bucket for each column. Words from all lines of the row meet here in any order, since
    // BuildCellText sorts them itself.
    std::vector<std::vector<const PdfLexoraWord*>> columnWords(columns.size());
    for (const PdfLexoraTextLinePtr& line : row.Lines) {
        if (!line)
            continue;
        // PlaceLineWords answers 0 for an empty column list, which would index an empty
        // `columnWords`, so the throw has to come first. Lines without words pass, and the row
        // then has no cells.
        if (!line->Words().empty() && columns.empty())
            throw std::invalid_argument("columns");
        const std::vector<int> placed = PlaceLineWords(line->Words(), columns);
        for (std::size_t i = 0; i < placed.size(); ++i)
            columnWords[std::size_t(placed[i])].push_back(&line->Words()[i]);
    }
    std::vector<PdfLexoraTableCell> cells;
    cells.reserve(columns.size());
    std::vector<PdfLexoraWord> words;
    for (const std::vector<const PdfLexoraWord*>& placed : columnWords) {
        if (placed.size() <= 1) {
            cells.emplace_back(placed.empty() ? QString() : placed.front()->Text, 1, 1, false);
            continue;
        }
        words.clear();
        for (const PdfLexoraWord* word : placed)
            words.push_back(*word);
        cells.emplace_back(BuildCellText(words), 1, 1, false);
    }
    return PdfLexoraTableRow(std::move(cells), false);
}

std::vector<int> PdfLexoraTableCellAssigner::PlaceLineWords(const std::vector<PdfLexoraWord>& words,
                                                            const PdfLexoraTableColumnList& columns)
{
    std::vector<int> placed(words.size(), 0);
    if (columns.empty())
        return placed;
    for (std::size_t i = 0; i < words.size(); ++i)
        placed[i] = FindBestColumnIndex(words[i], columns);
    // Sorting goes through indexes so that `placed` stays in the order of the words given, on
    // which CreateRow relies.
    std::vector<std::size_t> order(words.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return words[a].Left < words[b].Left; });
    const auto gap = [&](std::size_t k) { return words[order[k + 1]].Left - words[order[k]].Right; };
    const auto character = [&](std::size_t k) {
        const PdfLexoraWord& word = words[order[k]];
        return word.Text.isEmpty() ? 0.0 : word.Width() / double(word.Text.size());
    };
    // Overlapping words count as a gap of 0. The value stays infinite for a single word, where
    // `wordSpace` is not asked.
    double smallest = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k + 1 < order.size(); ++k)
        smallest = std::min(smallest, std::max(0.0, gap(k)));
    // Words a word space apart form a run, which one cell holds: a run cut by a column boundary
    // goes whole to the column it overlaps most.
    const auto wordSpace = [&](std::size_t k) {
        // With characters 5 wide and a narrowest gap of 3 the limit is min(7.5, 3.75), so a gap of
        // 3 joins and a gap of 4 parts. The floor of 0.5 still joins gaps up to 0.625 when the
        // narrowest gap is 0.
        const double limit = std::min(WordSpaceToCharacter * std::max(character(k), character(k + 1)),
                                      WordSpaceToSmallestGap * std::max(smallest, 0.5));
        return gap(k) <= limit;
    };
    for (std::size_t first = 0; first < order.size();) {
        std::size_t end = first + 1;
        while (end < order.size() && wordSpace(end - 1))
            ++end;
        bool cut = false;
        PdfLexoraWord run = words[order[first]];
        for (std::size_t k = first + 1; k < end; ++k) {
            cut = cut || placed[order[k]] != placed[order[first]];
            // The sort fixes the run's left edge, but a later word can end before an earlier one,
            // hence the maximum.
            run.Right = std::max(run.Right, words[order[k]].Right);
        }
        // A run from 40 to 100 over a boundary at 60 has 20 on the left and 40 on the right, so
        // all its words go right. Runs within one column keep their places.
        if (cut) {
            const int column = FindBestColumnIndex(run, columns);
            for (std::size_t k = first; k < end; ++k)
                placed[order[k]] = column;
        }
        first = end;
    }
    return placed;
}

int PdfLexoraTableCellAssigner::FindBestColumnIndex(const PdfLexoraWord& word, const PdfLexoraTableColumnList& columns)
{
    if (columns.empty())
        return 0;
    const double center = (word.Left + word.Right) / 2.0;
    // The starting choice stands for a word that lies outside the columns. It enters with overlap
    // 0, so a real overlap above 0.1 replaces it.
    int best = PdfLexoraTableColumnLocator::FindColumnIndex(center, columns);
    double bestOverlap = 0.0;
    double bestDistance = std::abs(columns[std::size_t(best)].Center() - center);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const double overlap =
            std::max(0.0, std::min(word.Right, columns[i].Right) - std::max(word.Left, columns[i].Left));
        const double distance = std::abs(columns[i].Center() - center);
        // For columns 0–50 and 50–100, a word from 40 to 70 overlaps them by 10 and 20 and goes to
        // the second. A word from 30 to 70 ties in overlap and distance and stays in the first.
        const bool clearlyMore = overlap > bestOverlap + OverlapTieMargin;
        const bool tieButNearer = std::abs(overlap - bestOverlap) <= OverlapTieMargin && distance < bestDistance;
        if (clearlyMore || tieButNearer) {
            best = int(i);
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best;
}

QString PdfLexoraTableCellAssigner::BuildCellText(const std::vector<PdfLexoraWord>& words)
{
    if (words.empty())
        return QString();
    if (words.size() == 1)
        return words.front().Text;
    const std::vector<std::vector<PdfLexoraWord>> blocks = PdfLexoraCellTextBlocks::Split(words);
    // Each block is read to its end before the next one, so lines of separate blocks at the same
    // height do not mix.
    if (blocks.size() > 1) {
        QStringList texts;
        for (const std::vector<PdfLexoraWord>& block : blocks)
            texts << BuildCellText(block);
        return texts.join(QLatin1Char(' '));
    }
    std::vector<double> heights;
    heights.reserve(words.size());
    for (const PdfLexoraWord& word : words)
        heights.push_back(word.Height());
    // A median height of 10 allows baselines 3.5 apart; for very small type the floor of 1.2
    // holds.
    const double tolerance = std::max(1.2, 0.35 * PdfLexoraTableStatistics::Median(heights, 10.0));

    // PDF user space has y growing upwards, so the larger LineY is the higher line and comes
    // first.
    std::vector<PdfLexoraWord> ordered = words;
    std::stable_sort(ordered.begin(), ordered.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) {
        if (a.LineY() != b.LineY())
            return a.LineY() > b.LineY();
        return a.Left < b.Left;
    });

    std::vector<VisualLine> lines;
    for (const PdfLexoraWord& word : ordered) {
        // Compares with the running mean: at tolerance 3.5, baselines 100, 98 and 96 share a line,
        // as 96 is 3 below the mean of 99.
        auto match = std::find_if(lines.begin(), lines.end(), [&](const VisualLine& line) {
            return std::abs(line.MeanY() - word.LineY()) <= tolerance;
        });
        if (match == lines.end()) {
            lines.emplace_back();
            match = std::prev(lines.end());
        }
        match->Words.push_back(word);
        match->SumY += word.LineY();
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const VisualLine& a, const VisualLine& b) { return a.MeanY() > b.MeanY(); });

    QStringList texts;
    for (VisualLine& line : lines) {
        // Words joined the line by height first, so a slightly raised word would otherwise come
        // before its left neighbour.
        std::stable_sort(line.Words.begin(), line.Words.end(),
                         [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
        for (const PdfLexoraWord& word : line.Words)
            texts.append(word.Text);
    }
    return texts.join(QLatin1Char(' '));
}

} // namespace qzo
