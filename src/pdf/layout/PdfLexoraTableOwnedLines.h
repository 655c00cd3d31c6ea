#pragma once

#include "pdf/model/PdfLexoraTable.h"

#include <vector>

namespace qzo {

// Which page lines the tables take out of the reading flow.
class PdfLexoraTableOwnedLines
{
public:
    PdfLexoraTableOwnedLines() = delete;

    // One flag per line index below lineCount: set when the index lies in some table's
    // StartLineIndex..EndLineIndex (inclusive). Ranges reaching outside the list only mark
    // the indexes inside it.
    static std::vector<bool> BuildTableOwnedLineIndexSet(const PdfLexoraTableList& tables, std::size_t lineCount);
};

} // namespace qzo
