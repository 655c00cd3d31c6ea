#pragma once

namespace qzo {

// The column detector that the coordinate table detector is built with. It has no state and no
// operations of its own: the coordinate detector finds its columns from projected cell centres.
class PdfLexoraTableColumnDetector
{
public:
    PdfLexoraTableColumnDetector() = default;
};

} // namespace qzo
