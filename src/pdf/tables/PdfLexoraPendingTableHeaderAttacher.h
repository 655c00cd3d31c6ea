#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

namespace qzo {

// Attaches header lines that wait just above a table. This version finds no header lines; the
// table structure stages replace it with the real search.
class PdfLexoraPendingTableHeaderAttacher
{
public:
    virtual ~PdfLexoraPendingTableHeaderAttacher() = default;

    // False with the given table and 0 consumed when no header lines are attached; on success
    // the caller removes `consumed` lines from the end of its pending list.
    virtual bool TryAttach(const PdfLexoraTextLineList& pendingLines, const PdfLexoraTextLineList& pageLines,
                   const PdfLexoraTablePtr& table, PdfLexoraTablePtr& result, int& consumed) const;
};

} // namespace qzo
