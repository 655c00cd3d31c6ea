#pragma once

namespace qzo {

// Assigns words to table cells when fragmented tables are rebuilt. Until the table structure
// stages arrive it carries no behaviour; the rebuilder only needs an instance.
class PdfLexoraTableCellAssigner
{
public:
    PdfLexoraTableCellAssigner() = default;
};

} // namespace qzo
