#pragma once

#include "pdf/model/PdfLexoraTableCell.h"

#include <vector>

namespace qzo {

// One table row: its cells in column order (covered positions included) and the header flag.
class PdfLexoraTableRow
{
public:
    PdfLexoraTableRow(std::vector<PdfLexoraTableCell> cells, bool isHeader)
        : m_cells(std::move(cells))
        , m_isHeader(isHeader)
    {
    }

    const std::vector<PdfLexoraTableCell>& Cells() const { return m_cells; }
    bool IsHeader() const { return m_isHeader; }

private:
    std::vector<PdfLexoraTableCell> m_cells;
    bool m_isHeader;
};

} // namespace qzo
