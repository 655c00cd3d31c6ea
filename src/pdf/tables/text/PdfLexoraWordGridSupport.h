#pragma once

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// Small arithmetic shared by the sources of the word grid detector.
namespace qzo::wordgrid {

// A count share rounded up; a product too large for an int counts as the largest int.
inline int CeilCount(double value)
{
    const double rounded = std::ceil(value);
    if (!(rounded < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return int(rounded);
}

inline int FloorCount(double value)
{
    const double rounded = std::floor(value);
    if (!(rounded < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return int(rounded);
}

inline int WordCount(const PdfLexoraTextLine& line)
{
    return int(line.Words().size());
}

// The mean width of a word's characters (0 for a word without text).
inline double CharacterWidth(const PdfLexoraWord& word)
{
    return word.Text.isEmpty() ? 0.0 : word.Width() / double(word.Text.size());
}

// Neighbouring words of a line are a word space apart when their gap is no wider than about one
// character of theirs: a monospaced font's space is a whole character wide, and such spaces line
// up by chance over a few lines, so they never bound a column.
inline bool IsWordSpace(const PdfLexoraWord& previous, const PdfLexoraWord& next)
{
    constexpr double WordSpaceToCharacter = 1.25;
    const double gap = next.Left - previous.Right;
    return gap >= 0.0 && gap <= WordSpaceToCharacter * std::min(CharacterWidth(previous), CharacterWidth(next));
}

// Whether one line's words run across x: a word spans it, or the nearest words on either side of
// it stand a word space apart. `wordOf` gives the PdfLexoraWord of an element of `words`.
template <typename Words, typename WordOf>
bool RunsAcross(const Words& words, double x, WordOf wordOf)
{
    const PdfLexoraWord* before = nullptr;
    const PdfLexoraWord* after = nullptr;
    for (const auto& element : words) {
        const PdfLexoraWord& word = wordOf(element);
        if (word.Left < x && word.Right > x)
            return true;
        if (word.Right <= x && (!before || word.Right > before->Right))
            before = &word;
        else if (word.Left >= x && (!after || word.Left < after->Left))
            after = &word;
    }
    return before && after && IsWordSpace(*before, *after);
}

inline double MeanHeight(const PdfLexoraTextLine& first, const PdfLexoraTextLine& second)
{
    return std::max(1.0, (first.Height() + second.Height()) / 2.0);
}

inline double VerticalGap(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower)
{
    return PdfLexoraTextLineMetrics::VerticalGap(upper, lower);
}

inline double MedianLineHeight(const PdfLexoraTextLineList& lines, double fallback = 10.0)
{
    std::vector<double> heights;
    heights.reserve(lines.size());
    for (const PdfLexoraTextLinePtr& line : lines)
        heights.push_back(line->Height());
    return PdfLexoraTableStatistics::Median(heights, fallback);
}

// Calls `visit(previous, next)` for each pair of neighbouring words of the line in left-edge order
// (a stable order, as a stable sort by left edge gives). Lines come almost always in that order
// already: then the words are read in place, else their places are sorted once.
template <typename Visit>
void ForEachLeftOrderedNeighbours(const PdfLexoraTextLine& line, Visit&& visit)
{
    const std::vector<PdfLexoraWord>& words = line.Words();
    if (words.size() < 2)
        return;
    const auto byLeft = [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; };
    if (std::is_sorted(words.begin(), words.end(), byLeft)) {
        for (std::size_t i = 1; i < words.size(); ++i)
            visit(words[i - 1], words[i]);
        return;
    }
    std::vector<const PdfLexoraWord*> ordered;
    ordered.reserve(words.size());
    for (const PdfLexoraWord& word : words)
        ordered.push_back(&word);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&byLeft](const PdfLexoraWord* a, const PdfLexoraWord* b) { return byLeft(*a, *b); });
    for (std::size_t i = 1; i < ordered.size(); ++i)
        visit(*ordered[i - 1], *ordered[i]);
}

} // namespace qzo::wordgrid
