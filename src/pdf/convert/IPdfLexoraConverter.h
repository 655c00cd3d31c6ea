#pragma once

#include "pdf/convert/PdfLexoraConversionRequest.h"

#include <stop_token>

namespace qzo {

class IPdfLexoraConverter
{
public:
    virtual ~IPdfLexoraConverter() = default;

    // Converts synchronously and returns the HTML file's path; errors propagate. A stop requested
    // on `cancellation` ends the conversion at the next page with PdfLexoraConversionCancelledError
    // and leaves no output files.
    virtual QString ConvertToLexoraFile(const PdfLexoraConversionRequest& request,
                                        std::stop_token cancellation = {}) const = 0;
};

} // namespace qzo
