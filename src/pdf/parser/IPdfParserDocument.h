#pragma once

#include "pdf/parser/IPdfParserPage.h"

namespace qzo {

// An open PDF. Pages stay valid while the document lives.
class IPdfParserDocument
{
public:
    virtual ~IPdfParserDocument() = default;

    virtual int PageCount() const = 0;
    // index is 0-based.
    virtual PdfParserPagePtr LoadPage(int index) = 0;
};

} // namespace qzo
