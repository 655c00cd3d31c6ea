#include "pdf/tables/PdfLexoraCellTextBlocks.h"

#include "pdf/PdfLexoraTableStatistics.h"

#include <algorithm>
#include <cmath>

namespace qzo {

std::vector<std::vector<PdfLexoraWord>> PdfLexoraCellTextBlocks::Split(const std::vector<PdfLexoraWord>& words)
{
    if (words.size() < 2)
        return {words};
    std::vector<double> heights;
    heights.reserve(words.size());
    for (const PdfLexoraWord& word : words)
        heights.push_back(word.Height());
    const double height = PdfLexoraTableStatistics::Median(heights, 10.0);
    const double sameLine = std::max(1.2, 0.35 * height);
    const auto [lowest, highest] = std::minmax_element(
        words.begin(), words.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.LineY() < b.LineY(); });
    if (highest->LineY() - lowest->LineY() <= sameLine)
        return {words}; // one line reads left to right whatever its gaps

    // The x ranges the words cover, joined where they come within a gutter of each other.
    std::vector<std::size_t> order(words.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return words[a].Left < words[b].Left; });
    const double gutter = std::max(3.0, height);
    std::vector<double> cuts; // x positions inside the gutters
    double right = words[order.front()].Right;
    for (std::size_t k = 1; k < order.size(); ++k) {
        const PdfLexoraWord& word = words[order[k]];
        if (word.Left - right > gutter)
            cuts.push_back((right + word.Left) / 2);
        right = std::max(right, word.Right);
    }
    if (cuts.empty())
        return {words};
    std::vector<std::vector<PdfLexoraWord>> split(cuts.size() + 1);
    for (const PdfLexoraWord& word : words) {
        const std::size_t block = std::size_t(std::upper_bound(cuts.begin(), cuts.end(), word.CenterX()) - cuts.begin());
        split[block].push_back(word);
    }
    // Blocks stand side by side only when they start on the same line, as the cells of one row
    // do; a label set above or below its neighbour's words (a header over two rows) is read line
    // by line with them.
    const auto top = [](const std::vector<PdfLexoraWord>& block) {
        return std::max_element(block.begin(), block.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) {
                   return a.LineY() < b.LineY();
               })->LineY();
    };
    std::vector<std::vector<PdfLexoraWord>> blocks;
    for (std::vector<PdfLexoraWord>& block : split) {
        if (block.empty())
            continue;
        if (!blocks.empty() && std::abs(top(blocks.back()) - top(block)) > sameLine) {
            blocks.back().insert(blocks.back().end(), block.begin(), block.end());
            continue;
        }
        blocks.push_back(std::move(block));
    }
    if (blocks.size() < 2)
        return {words};
    return blocks;
}

} // namespace qzo
