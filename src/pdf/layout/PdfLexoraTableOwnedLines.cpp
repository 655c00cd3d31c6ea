/*
 * Flags the page lines covered by tables, so that a caller can test a line by its index.
 */
#include "pdf/layout/PdfLexoraTableOwnedLines.h"

#include <algorithm>

namespace qzo {

std::vector<bool> PdfLexoraTableOwnedLines::BuildTableOwnedLineIndexSet(const PdfLexoraTableList& tables,
                                                                        std::size_t lineCount)
{
    std::vector<bool> owned(lineCount, false);
    for (const PdfLexoraTablePtr& table : tables) {
        if (!table || table->EndLineIndex() < 0)
            continue;
        const auto first = static_cast<std::size_t>(std::max(0, table->StartLineIndex()));
        const auto end = std::min(static_cast<std::size_t>(table->EndLineIndex()) + 1, lineCount);
        for (std::size_t index = first; index < end; ++index)
            owned[index] = true;
    }
    return owned;
}

} // namespace qzo
