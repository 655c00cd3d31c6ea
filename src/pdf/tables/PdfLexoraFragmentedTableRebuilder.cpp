#include "pdf/tables/PdfLexoraFragmentedTableRebuilder.h"

#include <stdexcept>

namespace qzo {

PdfLexoraFragmentedTableRebuilder::PdfLexoraFragmentedTableRebuilder(
    std::shared_ptr<PdfLexoraTableCellAssigner> cellAssigner)
    : m_cellAssigner(std::move(cellAssigner))
{
    if (!m_cellAssigner) {
        throw std::invalid_argument("cellAssigner");
    }
}

PdfLexoraTableList PdfLexoraFragmentedTableRebuilder::RebuildTables(const PdfLexoraTextLineList& lines,
                                                                    const PdfLexoraTableList& tables) const
{
    PdfLexoraTableList result;
    result.reserve(tables.size());
    for (const PdfLexoraTablePtr& table : tables) {
        PdfLexoraTablePtr rebuilt;
        result.push_back(TryRebuild(lines, table, rebuilt) && rebuilt ? rebuilt : table);
    }
    return result;
}

bool PdfLexoraFragmentedTableRebuilder::TryRebuild(const PdfLexoraTextLineList&, const PdfLexoraTablePtr&,
                                                   PdfLexoraTablePtr& rebuilt) const
{
    rebuilt.reset();
    return false;
}

} // namespace qzo
