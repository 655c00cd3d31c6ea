#include "pdf/tables/PdfLexoraCellTextBlocks.h"

#include "pdf/PdfLexoraTableStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace qzo {

namespace {

// The widest space a word of the face may stand apart from the next: the width of a character
// where every word of three characters or more is as wide per character (a monospaced face
// spaces its words by one character), else a little more than half the median width of a
// character (a proportional face spaces its words by about a quarter of an em). Unbounded when
// no word has three characters. A cell with one such word is monospaced when two words more, of
// any length, are set at the very same width per character.
double FaceSpace(std::span<const PdfLexoraWord* const> words)
{
    std::vector<double> widths;
    double narrowest = std::numeric_limits<double>::infinity();
    double widest = 0.0;
    int measured = 0;
    for (const PdfLexoraWord* word : words) {
        if (word->Text.isEmpty() || !(word->Width() > 0))
            continue;
        const double perCharacter = word->Width() / double(word->Text.size());
        narrowest = std::min(narrowest, perCharacter);
        widest = std::max(widest, perCharacter);
        ++measured;
        if (word->Text.size() >= 3)
            widths.push_back(perCharacter);
    }
    if (widths.empty())
        return std::numeric_limits<double>::infinity();
    std::sort(widths.begin(), widths.end());
    const double median = widths[widths.size() / 2];
    const bool monospaced = (widths.size() >= 2 && widths.back() <= 1.03 * widths.front())
        || (widths.size() == 1 && measured >= 3 && widest <= 1.01 * narrowest);
    return monospaced ? median : 0.55 * median;
}

// The narrowest gap between two columns' words: a quarter more than the cell's word space (the
// narrowest gap between neighbours on a line, leaving out the slivers between the pieces of a
// kerned word, and no wider than the face's space: a cell of one word a column has no word space
// of its own), kept between 0.35 and 1 of the words' height; the height where neither tells. A
// serif face spaces its words by a fifth of their height and its columns may stand under half a
// height apart; a monospaced face spaces its words by half a height and its columns may stand
// only a little wider apart than that.
double GutterWidth(std::span<const PdfLexoraWord* const> words, double height, double sameLine)
{
    std::vector<const PdfLexoraWord*> ordered(words.begin(), words.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const PdfLexoraWord* a, const PdfLexoraWord* b) {
        return a->LineY() > b->LineY();
    });
    double space = std::min(height, FaceSpace(words));
    for (std::size_t first = 0; first < ordered.size();) {
        std::size_t end = first + 1;
        while (end < ordered.size() && ordered[first]->LineY() - ordered[end]->LineY() <= sameLine)
            ++end;
        std::stable_sort(ordered.begin() + std::ptrdiff_t(first), ordered.begin() + std::ptrdiff_t(end),
                         [](const PdfLexoraWord* a, const PdfLexoraWord* b) { return a->Left < b->Left; });
        for (std::size_t k = first + 1; k < end; ++k) {
            const double gap = ordered[k]->Left - ordered[k - 1]->Right;
            if (gap >= 0.1 * height)
                space = std::min(space, gap);
        }
        first = end;
    }
    return std::max(3.0, std::clamp(1.25 * space, 0.35 * height, height));
}

} // namespace

std::vector<std::vector<PdfLexoraWord>> PdfLexoraCellTextBlocks::Split(const std::vector<PdfLexoraWord>& words)
{
    std::vector<const PdfLexoraWord*> pointers;
    pointers.reserve(words.size());
    for (const PdfLexoraWord& word : words)
        pointers.push_back(&word);
    const std::vector<std::size_t> indexes = BlockIndexes(pointers);
    const std::size_t count = indexes.empty() ? 1 : *std::max_element(indexes.begin(), indexes.end()) + 1;
    if (count < 2)
        return {words};
    std::vector<std::vector<PdfLexoraWord>> blocks(count);
    for (std::size_t i = 0; i < words.size(); ++i)
        blocks[indexes[i]].push_back(words[i]);
    return blocks;
}

std::vector<std::size_t> PdfLexoraCellTextBlocks::BlockIndexes(std::span<const PdfLexoraWord* const> words)
{
    std::vector<std::size_t> indexes(words.size(), 0);
    if (words.size() < 2)
        return indexes;
    std::vector<double> heights;
    heights.reserve(words.size());
    for (const PdfLexoraWord* word : words)
        heights.push_back(word->Height());
    const double height = PdfLexoraTableStatistics::Median(heights, 10.0);
    const double sameLine = std::max(1.2, 0.35 * height);
    const auto [lowest, highest] = std::minmax_element(
        words.begin(), words.end(), [](const PdfLexoraWord* a, const PdfLexoraWord* b) { return a->LineY() < b->LineY(); });
    if ((*highest)->LineY() - (*lowest)->LineY() <= sameLine)
        return indexes; // one line reads left to right whatever its gaps

    // The x ranges the words cover, joined where they come within a gutter of each other.
    std::vector<std::size_t> order(words.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return words[a]->Left < words[b]->Left; });
    // The gaps no gutter can be narrower than first: most cells have none, and need no measure of
    // their word space.
    struct Gap
    {
        double Left = 0.0;
        double Right = 0.0;
    };
    std::vector<Gap> gaps;
    double right = words[order.front()]->Right;
    for (std::size_t k = 1; k < order.size(); ++k) {
        const PdfLexoraWord& word = *words[order[k]];
        if (word.Left - right > std::max(3.0, 0.35 * height))
            gaps.push_back({right, word.Left});
        right = std::max(right, word.Right);
    }
    if (gaps.empty())
        return indexes;
    const double gutter = GutterWidth(words, height, sameLine);
    std::vector<double> cuts; // x positions inside the gutters
    for (const Gap& gap : gaps)
        if (gap.Right - gap.Left > gutter)
            cuts.push_back((gap.Left + gap.Right) / 2);
    if (cuts.empty())
        return indexes;
    std::vector<std::size_t> split(words.size());
    std::vector<double> tops(cuts.size() + 1, -std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < words.size(); ++i) {
        split[i] = std::size_t(std::upper_bound(cuts.begin(), cuts.end(), words[i]->CenterX()) - cuts.begin());
        tops[split[i]] = std::max(tops[split[i]], words[i]->LineY());
    }
    // Blocks stand side by side only when they start on the same line, as the cells of one row
    // do; a label set above or below its neighbour's words (a header over two rows) is read line
    // by line with them.
    std::vector<std::size_t> blockOf(tops.size(), 0);
    std::size_t blocks = 0;
    double lastTop = 0.0;
    for (std::size_t part = 0; part < tops.size(); ++part) {
        if (!std::isfinite(tops[part]))
            continue;
        if (blocks > 0 && std::abs(lastTop - tops[part]) > sameLine) {
            blockOf[part] = blocks - 1;
            lastTop = std::max(lastTop, tops[part]);
            continue;
        }
        blockOf[part] = blocks++;
        lastTop = tops[part];
    }
    if (blocks < 2)
        return indexes;
    for (std::size_t i = 0; i < words.size(); ++i)
        indexes[i] = blockOf[split[i]];
    return indexes;
}

} // namespace qzo
