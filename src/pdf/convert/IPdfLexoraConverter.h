#pragma once

#include "pdf/convert/PdfLexoraConversionRequest.h"

namespace qzo {

class IPdfLexoraConverter
{
public:
    virtual ~IPdfLexoraConverter() = default;

    // Converts synchronously and returns the HTML file's path; errors propagate.
    virtual QString ConvertToLexoraFile(const PdfLexoraConversionRequest& request) const = 0;
};

} // namespace qzo
