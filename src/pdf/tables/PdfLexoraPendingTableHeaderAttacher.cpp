#include "pdf/tables/PdfLexoraPendingTableHeaderAttacher.h"

namespace qzo {

bool PdfLexoraPendingTableHeaderAttacher::TryAttach(const PdfLexoraTextLineList&, const PdfLexoraTextLineList&,
                                                    const PdfLexoraTablePtr& table, PdfLexoraTablePtr& result,
                                                    int& consumed) const
{
    result = table;
    consumed = 0;
    return false;
}

} // namespace qzo
