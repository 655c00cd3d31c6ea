#pragma once

#include <vector>

namespace qzo {

// One column interval of a table in PDF user space. A column list runs left to right and a
// column's index is its place in the list; the table-building helpers take the list as it comes.
struct PdfLexoraTableColumn
{
    double Left = 0.0;
    double Right = 0.0;

    double Center() const { return (Left + Right) / 2.0; }
};

using PdfLexoraTableColumnList = std::vector<PdfLexoraTableColumn>;

} // namespace qzo
