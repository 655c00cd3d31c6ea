#include "pdf/tables/PdfLexoraTableCellAssigner.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/tables/PdfLexoraCellTextBlocks.h"
#include "pdf/tables/PdfLexoraTableColumnLocator.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qzo {

namespace {

constexpr double OverlapTieMargin = 0.1;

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
    std::vector<std::vector<const PdfLexoraWord*>> columnWords(columns.size());
    for (const PdfLexoraTextLinePtr& line : row.Lines) {
        if (!line)
            continue;
        for (const PdfLexoraWord& word : line->Words()) {
            if (columns.empty())
                throw std::invalid_argument("columns");
            columnWords[std::size_t(FindBestColumnIndex(word, columns))].push_back(&word);
        }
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

int PdfLexoraTableCellAssigner::FindBestColumnIndex(const PdfLexoraWord& word, const PdfLexoraTableColumnList& columns)
{
    if (columns.empty())
        return 0;
    const double center = (word.Left + word.Right) / 2.0;
    int best = PdfLexoraTableColumnLocator::FindColumnIndex(center, columns);
    double bestOverlap = 0.0;
    double bestDistance = std::abs(columns[std::size_t(best)].Center() - center);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const double overlap =
            std::max(0.0, std::min(word.Right, columns[i].Right) - std::max(word.Left, columns[i].Left));
        const double distance = std::abs(columns[i].Center() - center);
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
    const double tolerance = std::max(1.2, 0.35 * PdfLexoraTableStatistics::Median(heights, 10.0));

    std::vector<PdfLexoraWord> ordered = words;
    std::stable_sort(ordered.begin(), ordered.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) {
        if (a.LineY() != b.LineY())
            return a.LineY() > b.LineY();
        return a.Left < b.Left;
    });

    std::vector<VisualLine> lines;
    for (const PdfLexoraWord& word : ordered) {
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
        std::stable_sort(line.Words.begin(), line.Words.end(),
                         [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
        for (const PdfLexoraWord& word : line.Words)
            texts.append(word.Text);
    }
    return texts.join(QLatin1Char(' '));
}

} // namespace qzo
