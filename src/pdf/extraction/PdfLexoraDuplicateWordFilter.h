#pragma once

#include "pdf/model/PdfLexoraWord.h"

#include <vector>

namespace qzo {

// Drops words drawn twice at one place (the same text whose left and right edges lie within a
// tenth of the larger height and whose baselines lie within a fifth of it), keeping the first.
// Words are found through a grid per text and size class, so a page of many words takes time in
// proportion to its words rather than to their square.
class PdfLexoraDuplicateWordFilter
{
public:
    static std::vector<PdfLexoraWord> Filter(const std::vector<PdfLexoraWord>& words);
    static bool IsDuplicate(const PdfLexoraWord& a, const PdfLexoraWord& b);
};

} // namespace qzo
