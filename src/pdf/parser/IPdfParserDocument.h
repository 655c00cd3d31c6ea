#pragma once

#include "pdf/parser/IPdfParserPage.h"

#include <QString>

namespace qzo {

// An open PDF. Pages stay valid while the document lives.
class IPdfParserDocument
{
public:
    virtual ~IPdfParserDocument() = default;

    virtual int PageCount() const = 0;
    // index is 0-based.
    virtual PdfParserPagePtr LoadPage(int index) = 0;
    // The title the file's information dictionary gives, empty when it gives none.
    virtual QString Title() const { return {}; }
};

} // namespace qzo
