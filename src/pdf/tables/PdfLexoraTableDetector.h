#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/parser/IPdfParserPage.h"

namespace qzo {

// Finds the final tables of one page from its vector paths and its lines. This version finds
// none; the table detection stages replace it.
class PdfLexoraTableDetector
{
public:
    PdfLexoraTableDetector() = default;
    virtual ~PdfLexoraTableDetector() = default;

    // A new list of tables whose line ranges index `lines`; empty when the page has none.
    virtual PdfLexoraTableList DetectTables(const IPdfParserPage& page, const PdfLexoraTextLineList& lines) const;
};

} // namespace qzo
