#pragma once

#include "pdf/parser/PdfParserLetter.h"
#include "pdf/parser/PdfParserPageText.h"
#include "pdf/parser/PdfParserWord.h"

#include <span>
#include <vector>

namespace qzo {

// Groups a page's letters into words. The letters come in content order; white space letters
// separate words and never belong to one.
//
// Two letters are neighbours in a word when they sit on one baseline (within a quarter of their
// point size), the second starts right of the first, the gap between their boxes is at most
// 0.12 of the point size (a space is about a quarter), and they share their size (the larger at
// most 1.2 times the smaller) and their font (subset prefixes aside) unless they sit exactly on
// one baseline. The size of a pair is the
// larger point size, or the larger box height when neither letter reports a size, and at least 1.
//
// A ligature glyph comes as several letters: the first has the glyph's width, the others follow
// it in the content with no width at its end. These tails stay behind the letter drawn before
// them, even where the next glyph starts a hair further left.
class PdfWordGrouper
{
public:
    // Geometric grouping: each letter links to its nearest neighbour on the right, independent of
    // the order the content draws them in. A letter drawn a second time over itself (a simulated
    // bold) is read once. Words come in the content order of their first-drawn letter.
    static std::vector<PdfParserWord> GroupNearestNeighbour(const PdfParserPageText& text);

    // Content-order grouping: a word ends at white space, at a change of baseline, at a step
    // backwards and at a gap wider than the neighbour rule allows.
    static std::vector<PdfParserWord> GroupInContentOrder(const PdfParserPageText& text);

    static double PairSize(const PdfParserLetter& a, const PdfParserLetter& b);

private:
    static PdfParserWord MakeWord(const PdfParserPageText& text, std::span<const PdfParserLetter* const> letters);
};

} // namespace qzo
