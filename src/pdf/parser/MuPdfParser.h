#pragma once

#include "pdf/parser/IPdfParser.h"

namespace qzo {

// The PDF parser on MuPDF: every document gets a MuPDF context of its own, to be used on the
// thread that opened it.
class MuPdfParser : public IPdfParser
{
public:
    std::unique_ptr<IPdfParserDocument> Open(const QString& path) override;
};

} // namespace qzo
