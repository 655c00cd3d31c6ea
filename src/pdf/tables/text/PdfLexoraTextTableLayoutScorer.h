#pragma once

namespace qzo {

// The layout scorer the text network detector is built with. It has no state and no operations:
// the detector holds it and asks nothing of it.
class PdfLexoraTextTableLayoutScorer
{
public:
    PdfLexoraTextTableLayoutScorer() = default;
};

} // namespace qzo
