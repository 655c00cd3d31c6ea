#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/tables/PdfLexoraTableCellAssigner.h"

#include <memory>

namespace qzo {

// Repairs tables that arrived split into fragment rows. This version keeps every table as it
// is; the table structure stages replace it with the real rebuild.
class PdfLexoraFragmentedTableRebuilder
{
public:
    explicit PdfLexoraFragmentedTableRebuilder(std::shared_ptr<PdfLexoraTableCellAssigner> cellAssigner);

    // One table per given table, in order: the rebuilt one when TryRebuild succeeds, else the
    // given table unchanged.
    PdfLexoraTableList RebuildTables(const PdfLexoraTextLineList& lines,
                                     const PdfLexoraTableList& tables) const;

    bool TryRebuild(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table,
                    PdfLexoraTablePtr& rebuilt) const;

private:
    std::shared_ptr<PdfLexoraTableCellAssigner> m_cellAssigner;
};

} // namespace qzo
