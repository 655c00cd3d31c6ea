#pragma once

#include "pdf/model/PdfLexoraWord.h"

#include <cstddef>
#include <span>
#include <vector>

namespace qzo {

// Cuts the words of one cell into the blocks that stand side by side in it: a cell that took in
// the words of two columns holds each column's lines as a block of its own, and reading its lines
// across both columns would interleave them. Blocks are split at gutters, x ranges that no word of
// the cell covers on any of its lines, clearly wider than the cell's word space (see the source).
class PdfLexoraCellTextBlocks
{
public:
    // The blocks left to right, each with its words in their given order; one block when the
    // words stand on one line or have no gutter between them.
    static std::vector<std::vector<PdfLexoraWord>> Split(const std::vector<PdfLexoraWord>& words);

    // The block of each word (0 for the leftmost), as Split cuts them; all 0 for one block.
    static std::vector<std::size_t> BlockIndexes(std::span<const PdfLexoraWord* const> words);
};

} // namespace qzo
