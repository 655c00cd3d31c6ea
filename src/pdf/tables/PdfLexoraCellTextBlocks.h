#pragma once

#include "pdf/model/PdfLexoraWord.h"

#include <vector>

namespace qzo {

// Cuts the words of one cell into the blocks that stand side by side in it: a cell that took in
// the words of two columns holds each column's lines as a block of its own, and reading its lines
// across both columns would interleave them. Blocks are split at gutters, x ranges that no word of
// the cell covers on any of its lines, wider than the words' height.
class PdfLexoraCellTextBlocks
{
public:
    // The blocks left to right, each with its words in their given order; one block when the
    // words stand on one line or have no gutter between them.
    static std::vector<std::vector<PdfLexoraWord>> Split(const std::vector<PdfLexoraWord>& words);
};

} // namespace qzo
